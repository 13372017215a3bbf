// The one native-ad listener: registered with the SDK at the first load that finds no native ad
// ready, it writes one diagnostic line per report to the engine's log and hands the "loaded"
// report's action on 0.1 s of game time later.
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

    Action OnNativeAdLoad;
    Action OnNativeAdClose;

    void OnLoaded(const std::string& placementId, const Engine::AdCallbackInfo& info) override;
    void OnLoadFailed(const std::string& placementId, const std::string& code, const std::string& message,
                      const Engine::AdCallbackInfo& info) override;
    void OnCloseButtonClicked(const std::string& placementId, const Engine::AdCallbackInfo& info) override;
    void OnImpression(const std::string& placementId, const Engine::AdCallbackInfo& info) override;
    void OnClicked(const std::string& placementId, const Engine::AdCallbackInfo& info) override;
    void OnVideoStarted(const std::string& placementId, const Engine::AdCallbackInfo& info) override;
    void OnVideoEnded(const std::string& placementId, const Engine::AdCallbackInfo& info) override;
    void OnVideoProgress(const std::string& placementId, int percent, const Engine::AdCallbackInfo& info) override;

    // "Developer {report} {placement}", "--code:{code}--msg:{message}" for failures, and
    // "->{info as JSON}" when the report carries callback information.
    static std::string DiagnosticLine(const std::string& report, const std::string& placementId,
                                      const Engine::AdCallbackInfo* info, const std::string* code = nullptr,
                                      const std::string* message = nullptr);
};

}  // namespace Quillborne::AppComponent
