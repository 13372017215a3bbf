// The one banner listener: registered with the SDK at the first LoadBannerAd, it writes one
// diagnostic line per report to the engine's log and runs the caller's OnBannerLoad when the
// load it belongs to reports "loaded": on the main thread (at once when the report comes there,
// else handed over first), once, and then forgets it. A failed load forgets it too; every other
// report only writes its line.
#pragma once

#include "online/ad/AdMgr.h"
#include "platform/sdk/ads/BannerAdListener.h"

#include <memory>
#include <string>

namespace Quillborne::AppComponent {

class AdMgr::BannerCallback final : public Engine::BannerAdListener,
                                     public std::enable_shared_from_this<AdMgr::BannerCallback> {
public:
    Action OnBannerLoad;

    // The load OnBannerLoad belongs to: set with the action before the load report can come.
    // Main thread.
    void ExpectLoad(Engine::AdRequestId id) { m_load = id; }

    void OnLoaded(const std::string& placementId, const Engine::AdCallbackInfo& info) override;
    void OnLoadFailed(const std::string& placementId, const std::string& code, const std::string& message,
                      const Engine::AdCallbackInfo& info) override;
    void OnAutoRefreshed(const std::string& placementId, const Engine::AdCallbackInfo& info) override;
    void OnAutoRefreshFailed(const std::string& placementId, const std::string& code, const std::string& message,
                             const Engine::AdCallbackInfo& info) override;
    void OnClicked(const std::string& placementId, const Engine::AdCallbackInfo& info) override;
    void OnImpression(const std::string& placementId, const Engine::AdCallbackInfo& info) override;
    void OnClosed(const std::string& placementId, const Engine::AdCallbackInfo& info) override;
    void OnCloseButtonTapped(const std::string& placementId, const Engine::AdCallbackInfo& info) override;

private:
    // Main thread: the action of load `id` when it is the one expected, taken out; else null.
    Action Take(Engine::AdRequestId id);

    Engine::AdRequestId m_load = 0;
};

}  // namespace Quillborne::AppComponent
