#include "online/ad/NativeAdListener.h"

#include "app/boot/AppBoot.h"
#include "app/boot/RunOnMainThread.h"
#include "app/component/TimerComponent.h"
#include "kernel/updater/FrameUpdater.h"
#include "online/ad/ReportHop.h"
#include "platform/engine/Debug.h"

#include <nlohmann/json.hpp>

namespace Quillborne::AppComponent {

namespace {

// On the main thread at once; from another thread through the updater's locked queue first,
// since the timers are main-thread only.
void OnMain(std::function<void()> work) { (void)RunOnMainThread(std::move(work), "AdMgr"); }

}  // namespace

std::string AdMgr::NativeAdListener::DiagnosticLine(const std::string& report, const std::string& placementId,
                                                    const Engine::AdCallbackInfo* info, const std::string* code,
                                                    const std::string* message)
{
    std::string line = "Developer " + report + " " + placementId;
    if (code != nullptr) line += "--code:" + *code;
    if (message != nullptr) line += "--msg:" + *message;
    if (info != nullptr) line += "->" + nlohmann::json(info->values).dump();
    return line;
}

void AdMgr::NativeAdListener::OnLoaded(const std::string& placementId, const Engine::AdCallbackInfo&)
{
    Engine::Debug::Log(DiagnosticLine("onNativeAdLoaded", placementId, nullptr));
    // The listener stays alive until the report has been handled on the main thread.
    OnMain([self = shared_from_this()] {
        // The action of the moment the report came; a later load sets its own.
        Action action = self->OnNativeAdLoad;
        if (!action || AppBoot::Timer == nullptr) return;
        (void)AppBoot::Timer->Post2Scale(
            [action = std::move(action)](int) {
                if (AppBoot::Updater != nullptr)
                    AppBoot::Updater->ExecuteUpdateAction([action] { ReportHop::RunGuarded(action); });
            },
            LoadedDelay);
    });
}

void AdMgr::NativeAdListener::OnLoadFailed(const std::string& placementId, const std::string& code,
                                           const std::string& message, const Engine::AdCallbackInfo&)
{
    Engine::Debug::Log(DiagnosticLine("onNativeAdLoadFail", placementId, nullptr, &code, &message));
}

void AdMgr::NativeAdListener::OnCloseButtonClicked(const std::string& placementId, const Engine::AdCallbackInfo& info)
{
    Engine::Debug::Log(DiagnosticLine("onNativeAdCloseButtonClicked", placementId, &info));
}

void AdMgr::NativeAdListener::OnImpression(const std::string& placementId, const Engine::AdCallbackInfo& info)
{
    Engine::Debug::Log(DiagnosticLine("onNativeAdImpressed", placementId, &info));
}

void AdMgr::NativeAdListener::OnClicked(const std::string& placementId, const Engine::AdCallbackInfo& info)
{
    Engine::Debug::Log(DiagnosticLine("onNativeAdClicked", placementId, &info));
}

void AdMgr::NativeAdListener::OnVideoStarted(const std::string& placementId, const Engine::AdCallbackInfo& info)
{
    Engine::Debug::Log(DiagnosticLine("onNativeAdVideoStart", placementId, &info));
}

void AdMgr::NativeAdListener::OnVideoEnded(const std::string& placementId, const Engine::AdCallbackInfo& info)
{
    Engine::Debug::Log(DiagnosticLine("onNativeAdVideoEnd", placementId, &info));
}

void AdMgr::NativeAdListener::OnVideoProgress(const std::string& placementId, int percent,
                                              const Engine::AdCallbackInfo&)
{
    Engine::Debug::Log(DiagnosticLine("onNativeAdVideoProgress", placementId, nullptr) + " " + std::to_string(percent));
}

}  // namespace Quillborne::AppComponent
