#include "online/ad/InterstitalCallback.h"

#include "online/ad/ReportHop.h"

#include <utility>

namespace Quillborne::AppComponent {

void AdMgr::InterstitalCallback::ExpectLoad(Engine::AdRequestId id, Action loadError)
{
    m_load = id;
    m_loadError = std::move(loadError);
}

AdMgr::Action AdMgr::InterstitalCallback::Take(Report report, Engine::AdRequestId id)
{
    const bool load = report == Report::Loaded || report == Report::LoadFailed;
    if (id == 0 || id != (load ? m_load : m_show)) return nullptr;
    switch (report) {
    case Report::Loaded:
        m_load = 0;
        m_loadError = nullptr;
        return std::exchange(OnInterstitalAdLoad, nullptr);
    case Report::LoadFailed:
        m_load = 0;
        OnInterstitalAdLoad = nullptr;
        return std::exchange(m_loadError, nullptr);
    case Report::Closed:
        m_show = 0;
        OnInterstitalAdError = nullptr;
        return std::exchange(OnInterstitalAdClose, nullptr);
    case Report::ShowFailed:
        m_show = 0;
        OnInterstitalAdClose = nullptr;
        return std::exchange(OnInterstitalAdError, nullptr);
    }
    return nullptr;
}

void AdMgr::InterstitalCallback::HandOver(Report report, Engine::AdRequestId id, Action line)
{
    ReportHop::OnMain([self = shared_from_this(), report, id, line = std::move(line)] {
        Action action = self->Take(report, id);
        if (!line) {
            ReportHop::Post(std::move(action), ReportDelay);
            return;
        }
        ReportHop::Post(
            [line, action = std::move(action)] {
                line();
                ReportHop::RunGuarded(action);
            },
            ReportDelay);
    });
}

void AdMgr::InterstitalCallback::OnLoaded(const std::string& placementId, const Engine::AdCallbackInfo& info)
{
    // The line comes with the hand-over, the action (if this load has a caller) after it.
    HandOver(Report::Loaded, info.requestId, [placementId] { WriteDiagnostic("onInterstitialAdLoaded", placementId, nullptr); });
}

void AdMgr::InterstitalCallback::OnLoadFailed(const std::string& placementId, const std::string& code,
                                              const std::string& message, const Engine::AdCallbackInfo& info)
{
    WriteDiagnostic("onInterstitialAdLoadFail", placementId, nullptr, &code, &message);
    HandOver(Report::LoadFailed, info.requestId);
}

void AdMgr::InterstitalCallback::OnClosed(const std::string& placementId, const Engine::AdCallbackInfo& info)
{
    HandOver(Report::Closed, info.requestId, [placementId, info] { WriteDiagnostic("onInterstitialAdClose", placementId, &info); });
}

void AdMgr::InterstitalCallback::OnClicked(const std::string& placementId, const Engine::AdCallbackInfo& info)
{
    WriteDiagnostic("onInterstitialAdClicked", placementId, &info);
}

void AdMgr::InterstitalCallback::OnShown(const std::string& placementId, const Engine::AdCallbackInfo& info)
{
    WriteDiagnostic("onInterstitialAdShow", placementId, &info);
}

void AdMgr::InterstitalCallback::OnShowFailed(const std::string& placementId, const std::string& code,
                                              const std::string& message, const Engine::AdCallbackInfo& info)
{
    WriteDiagnostic("onInterstitialAdFailedToShow", placementId, &info, &code, &message);
    // The show will never close: its caller hears the failure instead.
    HandOver(Report::ShowFailed, info.requestId);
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
    WriteDiagnostic("onInterstitialAdVideoError", placementId, &info, &code, &message);
}

}  // namespace Quillborne::AppComponent
