/*
 * Logs native ad reports and acts on three of them: loaded, load failed and close button clicked.
 * The load reports go through Take on the main thread, which matches the request id with m_load
 * and releases the waiting action. The close button follows another path: it cleans the rendered
 * view first and then posts OnNativeAdClose, without looking at a request id. Impression, click
 * and video reports change no state.
 */
#include "online/ad/NativeAdListener.h"

#include "online/ad/ReportHop.h"
#include "platform/engine/Debug.h"
#include "platform/sdk/ads/AdSdk.h"

#include <utility>

namespace Quillborne::AppComponent {

// Success and failure share this step; only the success path posts the result, while the failure
// path discards it.
AdMgr::Action AdMgr::NativeAdListener::Take(Engine::AdRequestId id) { return ReportHop::TakeAnswer(m_load, OnNativeAdLoad, id); }

void AdMgr::NativeAdListener::OnLoaded(const std::string& placementId, const Engine::AdCallbackInfo& info)
{
    WriteDiagnostic("onNativeAdLoaded", placementId, nullptr);
    // The listener stays alive until the report has been handled on the main thread.
    ReportHop::OnMain([self = shared_from_this(), id = info.requestId] { ReportHop::Post(self->Take(id), LoadedDelay); });
}

void AdMgr::NativeAdListener::OnLoadFailed(const std::string& placementId, const std::string& code,
                                           const std::string& message, const Engine::AdCallbackInfo& info)
{
    WriteDiagnostic("onNativeAdLoadFail", placementId, nullptr, &code, &message);
    // The caller's action is dropped: a later "loaded" of another load must not run it.
    ReportHop::OnMain([self = shared_from_this(), id = info.requestId] { (void)self->Take(id); });
}

void AdMgr::NativeAdListener::OnCloseButtonClicked(const std::string& placementId, const Engine::AdCallbackInfo& info)
{
    WriteDiagnostic("onNativeAdCloseButtonClicked", placementId, &info);
    // The placement id is copied into the work because the reference may not outlive this call.
    ReportHop::OnMain([self = shared_from_this(), placementId] {
        Engine::Debug::Log("Developer CleanNativeView " + placementId);
        // The view is cleaned before the close action is posted, so the caller's code runs after
        // the cleaning call. The raw SDK pointer is used within this call and not kept.
        CleanNativeAdView(Engine::AdSdk::Current().get(), placementId);
        // The action is passed on without being taken out, so it stays set for a later close.
        ReportHop::Post(self->OnNativeAdClose, CloseDelay);
    });
}

void AdMgr::NativeAdListener::OnImpression(const std::string& placementId, const Engine::AdCallbackInfo& info)
{
    WriteDiagnostic("onNativeAdImpressed", placementId, &info);
}

void AdMgr::NativeAdListener::OnClicked(const std::string& placementId, const Engine::AdCallbackInfo& info)
{
    WriteDiagnostic("onNativeAdClicked", placementId, &info);
}

void AdMgr::NativeAdListener::OnVideoStarted(const std::string& placementId, const Engine::AdCallbackInfo& info)
{
    WriteDiagnostic("onNativeAdVideoStart", placementId, &info);
}

void AdMgr::NativeAdListener::OnVideoEnded(const std::string& placementId, const Engine::AdCallbackInfo& info)
{
    WriteDiagnostic("onNativeAdVideoEnd", placementId, &info);
}

void AdMgr::NativeAdListener::OnVideoProgress(const std::string& placementId, int percent,
                                              const Engine::AdCallbackInfo&)
{
    // The line is built here because WriteDiagnostic has no parameter for the percentage. For
    // placement "p1" at 25 it reads "Developer onNativeAdVideoProgress p1 25".
    Engine::Debug::Log(DiagnosticLine("onNativeAdVideoProgress", placementId, nullptr) + " " + std::to_string(percent));
}

}  // namespace Quillborne::AppComponent
