// The one interstitial listener: registered with the SDK at the first interstitial request, it
// writes one diagnostic line per report to the engine's log and hands the caller's actions on
// through the report hop, 0.2 s after the report, on the main thread:
// - "loaded" of the expected load: OnInterstitalAdLoad;
// - "load failed" of the expected load: the error action of that load's caller (the onAdError of
//   a show waiting for its load; none for a plain LoadInterstitialAd);
// - "closed" of the expected show: OnInterstitalAdClose; "failed to show": OnInterstitalAdError.
// Each action is taken out when used (a load's pair on its first report, a show's pair on its
// close or failure), so no report reaches an earlier caller or anybody twice. Reports of other
// requests (an earlier caller's, the SDK's own reloads) write their line only.
#pragma once

#include "online/ad/AdMgr.h"
#include "platform/sdk/ads/InterstitialAdListener.h"

#include <memory>
#include <string>

namespace Quillborne::AppComponent {

class AdMgr::InterstitalCallback final : public Engine::InterstitialAdListener,
                                          public std::enable_shared_from_this<AdMgr::InterstitalCallback> {
public:
    // Seconds of real time from a report to the hand-over of its action.
    static constexpr float ReportDelay = 0.2f;

    Action OnInterstitalAdLoad;
    Action OnInterstitalAdClose;
    Action OnInterstitalAdError;

    // The requests the actions belong to, set with them before the report can come. Main thread.
    // `loadError` is the failure action of this load's caller.
    void ExpectLoad(Engine::AdRequestId id, Action loadError);
    void ExpectShow(Engine::AdRequestId id) { m_show = id; }

    void OnLoaded(const std::string& placementId, const Engine::AdCallbackInfo& info) override;
    void OnLoadFailed(const std::string& placementId, const std::string& code, const std::string& message,
                      const Engine::AdCallbackInfo& info) override;
    void OnClosed(const std::string& placementId, const Engine::AdCallbackInfo& info) override;
    void OnClicked(const std::string& placementId, const Engine::AdCallbackInfo& info) override;
    void OnShown(const std::string& placementId, const Engine::AdCallbackInfo& info) override;
    void OnShowFailed(const std::string& placementId, const std::string& code, const std::string& message,
                      const Engine::AdCallbackInfo& info) override;
    void OnVideoStarted(const std::string& placementId, const Engine::AdCallbackInfo& info) override;
    void OnVideoEnded(const std::string& placementId, const Engine::AdCallbackInfo& info) override;
    void OnVideoFailed(const std::string& placementId, const std::string& code, const std::string& message,
                       const Engine::AdCallbackInfo& info) override;

private:
    enum class Report { Loaded, LoadFailed, Closed, ShowFailed };

    // Main thread: the action `report` of request `id` hands on, taken out (null when the report
    // answers another request).
    Action Take(Report report, Engine::AdRequestId id);

    Engine::AdRequestId m_load = 0;
    Action m_loadError;
    Engine::AdRequestId m_show = 0;
};

}  // namespace Quillborne::AppComponent
