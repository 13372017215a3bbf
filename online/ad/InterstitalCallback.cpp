/*
 * Turns interstitial reports into log lines and, for four of them, into a delayed caller action.
 * Loads and shows are matched against separate ids, m_load and m_show, so a new load can be
 * pending while an earlier ad is still open. The four outcomes move to the main thread, where Take
 * picks the action before the delay starts. The hop then carries the action itself, so a request
 * made during the delay cannot change what is delivered. The other reports leave ids and actions
 * untouched.
 */
#include "online/ad/InterstitalCallback.h"

#include "app/boot/RunOnMainThread.h"
#include "online/ad/ReportHop.h"

#include <utility>

namespace Quillborne::AppComponent {

namespace {

// On the main thread at once; from another thread through the updater's locked queue first,
// since the report hop's timers are main-thread only.
void OnMain(std::function<void()> work) { (void)RunOnMainThread(std::move(work), "AdMgr"); }

}  // namespace

void AdMgr::InterstitalCallback::ExpectLoad(Engine::AdRequestId id, Action loadError)
{
    m_load = id;
    // A null loadError overwrites too, so a plain load does not inherit the error action of a show
    // that was waiting before it.
    m_loadError = std::move(loadError);
}

AdMgr::Action AdMgr::InterstitalCallback::Take(Report report, Engine::AdRequestId id)
{
    const bool load = report == Report::Loaded || report == Report::LoadFailed;
    // Zero is tested first because an idle m_load or m_show is 0 and would otherwise match a
    // report with id 0. With m_load 5 and m_show 8, a close report for 5 is compared with 8 and
    // returns null.
    if (id == 0 || id != (load ? m_load : m_show)) return nullptr;
    switch (report) {
    case Report::Loaded:
        m_load = 0;
        m_loadError = nullptr;
        // The exchange empties the member while returning its action. A repeated "loaded" for
        // request 5 then meets m_load 0 and stops at the id test.
        return std::exchange(OnInterstitalAdLoad, nullptr);
    case Report::LoadFailed:
        m_load = 0;
        OnInterstitalAdLoad = nullptr;
        return std::exchange(m_loadError, nullptr);
    case Report::Closed:
        m_show = 0;
        // A show ends by closing or by failing; whichever report comes first also drops the other
        // outcome's action.
        OnInterstitalAdError = nullptr;
        return std::exchange(OnInterstitalAdClose, nullptr);
    case Report::ShowFailed:
        m_show = 0;
        OnInterstitalAdClose = nullptr;
        return std::exchange(OnInterstitalAdError, nullptr);
    }
    return nullptr;
}

void AdMgr::InterstitalCallback::OnLoaded(const std::string& placementId, const Engine::AdCallbackInfo& info)
{
    OnMain([self = shared_from_this(), placementId, id = info.requestId] {
        // The line comes with the hand-over, the action (if this load has a caller) after it.
        ReportHop::Post(
            [placementId, action = self->Take(Report::Loaded, id)] {
                // This line is written even when Take returned null, so reports nobody waits for
                // still appear in the log.
                WriteDiagnostic("onInterstitialAdLoaded", placementId, nullptr);
                ReportHop::RunGuarded(action);
            },
            ReportDelay);
    });
}

void AdMgr::InterstitalCallback::OnLoadFailed(const std::string& placementId, const std::string& code,
                                              const std::string& message, const Engine::AdCallbackInfo& info)
{
    WriteDiagnostic("onInterstitialAdLoadFail", placementId, nullptr, &code, &message);
    OnMain([self = shared_from_this(), id = info.requestId] { ReportHop::Post(self->Take(Report::LoadFailed, id), ReportDelay); });
}

void AdMgr::InterstitalCallback::OnClosed(const std::string& placementId, const Engine::AdCallbackInfo& info)
{
    // The whole info is copied, not just its id, because the log line is built from it after the
    // delay.
    OnMain([self = shared_from_this(), placementId, info] {
        ReportHop::Post(
            [placementId, info, action = self->Take(Report::Closed, info.requestId)] {
                WriteDiagnostic("onInterstitialAdClose", placementId, &info);
                ReportHop::RunGuarded(action);
            },
            ReportDelay);
    });
}

void AdMgr::InterstitalCallback::OnClicked(const std::string& placementId, const Engine::AdCallbackInfo& info)
{
    WriteDiagnostic("onInterstitialAdClicked", placementId, &info);
}

void AdMgr::InterstitalCallback::OnShown(const std::string& placementId, const Engine::AdCallbackInfo& info)
{
    // Being shown does not end the request: m_show must stay set so that the later close still
    // finds its action.
    WriteDiagnostic("onInterstitialAdShow", placementId, &info);
}

void AdMgr::InterstitalCallback::OnShowFailed(const std::string& placementId, const std::string& code,
                                              const std::string& message, const Engine::AdCallbackInfo& info)
{
    WriteDiagnostic("onInterstitialAdFailedToShow", placementId, &info, &code, &message);
    // The show will never close: its caller hears the failure instead.
    OnMain([self = shared_from_this(), id = info.requestId] { ReportHop::Post(self->Take(Report::ShowFailed, id), ReportDelay); });
}

void AdMgr::InterstitalCallback::OnVideoStarted(const std::string& placementId, const Engine::AdCallbackInfo& info)
{
    WriteDiagnostic("onInterstitialAdVideoStart", placementId, &info);
}

void AdMgr::InterstitalCallback::OnVideoEnded(const std::string& placementId, const Engine::AdCallbackInfo& info)
{
    WriteDiagnostic("onInterstitialAdVideoEnd", placementId, &info);
}

void AdMgr::InterstitalCallback::OnVideoFailed(const std::string& placementId, const std::string& code,
                                               const std::string& message, const Engine::AdCallbackInfo& info)
{
    // A video error leaves m_show and its actions in place; the close or show failure still
    // decides which one runs.
    WriteDiagnostic("onInterstitialAdVideoError", placementId, &info, &code, &message);
}

}  // namespace Quillborne::AppComponent
