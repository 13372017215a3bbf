// The rewarded-video reports of the ad SDK. A report may come on any thread.
#pragma once

#include "platform/sdk/ads/AdCallbackInfo.h"

#include <string>

namespace Engine {

class RewardedVideoAdListener {
public:
    virtual ~RewardedVideoAdListener() = default;

    virtual void OnLoaded(const std::string& placementId, const AdCallbackInfo& info) = 0;
    // `code` is the network's error code as text (usually decimal digits, not always).
    virtual void OnLoadFailed(const std::string& placementId, const std::string& code, const std::string& message,
                              const AdCallbackInfo& info) = 0;
    virtual void OnPlayStarted(const std::string& placementId, const AdCallbackInfo& info) = 0;
    virtual void OnPlayEnded(const std::string& placementId, const AdCallbackInfo& info) = 0;
    virtual void OnPlayFailed(const std::string& placementId, const std::string& code, const std::string& message,
                              const AdCallbackInfo& info) = 0;
    virtual void OnClicked(const std::string& placementId, const AdCallbackInfo& info) = 0;
    virtual void OnRewardGranted(const std::string& placementId, const AdCallbackInfo& info) = 0;
    virtual void OnClosed(const std::string& placementId, bool isRewarded, const AdCallbackInfo& info) = 0;
};

}  // namespace Engine
