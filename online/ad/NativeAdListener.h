// The one native-ad listener: registered with the SDK at the first load that finds no native ad
// ready, it writes one diagnostic line per report to the engine's log. The "loaded" of the
// expected load hands OnNativeAdLoad on 0.1 s later through the report hop, once (a failed load
// forgets it); the close button cleans the rendered view (none: nothing to clean) and hands
// OnNativeAdClose on 0.1 s later. Every report is handled on the main thread.
#pragma once

#include "online/ad/AdMgr.h"
#include "platform/sdk/ads/NativeAdListener.h"

#include <memory>
#include <string>

namespace Quillborne::AppComponent {

class AdMgr::NativeAdListener final : public Engine::NativeAdListener,
                                       public std::enable_shared_from_this<AdMgr::NativeAdListener> {
public:
    static constexpr float LoadedDelay = 0.1f;
    static constexpr float CloseDelay = 0.1f;

    Action OnNativeAdLoad;
    Action OnNativeAdClose;

    // The load OnNativeAdLoad belongs to, set with it before the report can come. Main thread.
    void ExpectLoad(Engine::AdRequestId id) { m_load = id; }

    void OnLoaded(const std::string& placementId, const Engine::AdCallbackInfo& info) override;
    void OnLoadFailed(const std::string& placementId, const std::string& code, const std::string& message,
                      const Engine::AdCallbackInfo& info) override;
    void OnCloseButtonClicked(const std::string& placementId, const Engine::AdCallbackInfo& info) override;
    void OnImpression(const std::string& placementId, const Engine::AdCallbackInfo& info) override;
    void OnClicked(const std::string& placementId, const Engine::AdCallbackInfo& info) override;
    void OnVideoStarted(const std::string& placementId, const Engine::AdCallbackInfo& info) override;
    void OnVideoEnded(const std::string& placementId, const Engine::AdCallbackInfo& info) override;
    void OnVideoProgress(const std::string& placementId, int percent, const Engine::AdCallbackInfo& info) override;

private:
    // Main thread: OnNativeAdLoad when `id` is the expected load, taken out; else null.
    Action Take(Engine::AdRequestId id);

    Engine::AdRequestId m_load = 0;
};

}  // namespace Quillborne::AppComponent
