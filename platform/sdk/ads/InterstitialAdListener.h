// The interstitial reports of the ad SDK. A report may come on any thread.
#pragma once

#include "platform/sdk/ads/AdCallbackInfo.h"

#include <string>

namespace Engine {

// Passes the life of a full-screen ad on to an implementer, from loading through showing and video
// to closing. Loading, showing and video playback each have their own failure report with a code
// and a message, so an implementer can tell at which stage an ad was lost. The arguments are
// references, to be copied if they are needed after the call returns.
class InterstitialAdListener {
public:
    virtual ~InterstitialAdListener() = default;

    virtual void OnLoaded(const std::string& placementId, const AdCallbackInfo& info) = 0;
    virtual void OnLoadFailed(const std::string& placementId, const std::string& code, const std::string& message,
                              const AdCallbackInfo& info) = 0;
    // Carries no reward flag, unlike the closing report of the rewarded-video listener.
    virtual void OnClosed(const std::string& placementId, const AdCallbackInfo& info) = 0;
    virtual void OnClicked(const std::string& placementId, const AdCallbackInfo& info) = 0;
    virtual void OnShown(const std::string& placementId, const AdCallbackInfo& info) = 0;
    virtual void OnShowFailed(const std::string& placementId, const std::string& code, const std::string& message,
                              const AdCallbackInfo& info) = 0;
    virtual void OnVideoStarted(const std::string& placementId, const AdCallbackInfo& info) = 0;
    virtual void OnVideoEnded(const std::string& placementId, const AdCallbackInfo& info) = 0;
    virtual void OnVideoFailed(const std::string& placementId, const std::string& code, const std::string& message,
                               const AdCallbackInfo& info) = 0;
};

}  // namespace Engine
