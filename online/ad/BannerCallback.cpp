/*
 * Logs each banner report on the thread it arrives on, and lets only the two load reports touch
 * the stored action. Those two move to the main thread through ReportHop and meet in Take, which
 * checks the report's request id against m_load. Because ExpectLoad runs there too, the id and its
 * action need no lock. The remaining reports leave both alone, so an automatic refresh cannot use
 * up the action of a load still waiting.
 */
#include "online/ad/BannerCallback.h"

#include "online/ad/ReportHop.h"

#include <utility>

namespace Quillborne::AppComponent {

// The id and the action are passed together so that they change as a pair. With load 7 expected, a
// report for load 6 yields null and load 7 keeps waiting.
AdMgr::Action AdMgr::BannerCallback::Take(Engine::AdRequestId id) { return ReportHop::TakeAnswer(m_load, OnBannerLoad, id); }

void AdMgr::BannerCallback::OnLoaded(const std::string& placementId, const Engine::AdCallbackInfo& info)
{
    // Logging needs no listener state, so it happens before the hand-over. Of info only the
    // request id is copied, since the reference may be gone when queued work runs.
    WriteDiagnostic("onBannerLoaded", placementId, nullptr);
    // The listener stays alive until the report has been handled on the main thread.
    ReportHop::OnMain([self = shared_from_this(), id = info.requestId] { ReportHop::RunGuarded(self->Take(id)); });
}

void AdMgr::BannerCallback::OnLoadFailed(const std::string& placementId, const std::string& code, const std::string& message,
                                         const Engine::AdCallbackInfo& info)
{
    WriteDiagnostic("onBannerFailed", placementId, nullptr, &code, &message);
    // The caller's action is dropped: a later "loaded" of another load must not run it.
    ReportHop::OnMain([self = shared_from_this(), id = info.requestId] { (void)self->Take(id); });
}

void AdMgr::BannerCallback::OnAutoRefreshed(const std::string& placementId, const Engine::AdCallbackInfo& info)
{
    WriteDiagnostic("onBannerAutoRefreshed", placementId, &info);
}

void AdMgr::BannerCallback::OnAutoRefreshFailed(const std::string& placementId, const std::string& code,
                                                const std::string& message, const Engine::AdCallbackInfo&)
{
    WriteDiagnostic("onBannerAutoRefreshFail", placementId, nullptr, &code, &message);
}

void AdMgr::BannerCallback::OnClicked(const std::string& placementId, const Engine::AdCallbackInfo& info)
{
    WriteDiagnostic("onBannerClicked", placementId, &info);
}

void AdMgr::BannerCallback::OnImpression(const std::string& placementId, const Engine::AdCallbackInfo& info)
{
    WriteDiagnostic("onBannerShow", placementId, &info);
}

void AdMgr::BannerCallback::OnClosed(const std::string& placementId, const Engine::AdCallbackInfo& info)
{
    WriteDiagnostic("onBannerClose", placementId, &info);
}

void AdMgr::BannerCallback::OnCloseButtonTapped(const std::string& placementId, const Engine::AdCallbackInfo& info)
{
    WriteDiagnostic("onBannerCloseButtonTapped", placementId, &info);
}

}  // namespace Quillborne::AppComponent
