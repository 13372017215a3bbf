// The native-ad reports of the ad SDK. A report may come on any thread.
#pragma once

#include "platform/sdk/ads/AdCallbackInfo.h"

#include <string>

namespace Engine {

// Passes the events of an ad drawn inside the game's own layout on to an implementer. Only loading
// has a failure report; the video part reports its start, its end and its progress. The arguments
// are references, so work put off until after the call needs its own copies.
class NativeAdListener {
public:
    virtual ~NativeAdListener() = default;

    virtual void OnLoaded(const std::string& placementId, const AdCallbackInfo& info) = 0;
    virtual void OnLoadFailed(const std::string& placementId, const std::string& code, const std::string& message,
                              const AdCallbackInfo& info) = 0;
    // Tells only of the tap; this interface has no separate report of the ad being closed.
    virtual void OnCloseButtonClicked(const std::string& placementId, const AdCallbackInfo& info) = 0;
    virtual void OnImpression(const std::string& placementId, const AdCallbackInfo& info) = 0;
    virtual void OnClicked(const std::string& placementId, const AdCallbackInfo& info) = 0;
    virtual void OnVideoStarted(const std::string& placementId, const AdCallbackInfo& info) = 0;
    virtual void OnVideoEnded(const std::string& placementId, const AdCallbackInfo& info) = 0;
    // `percent` from 0 to 100.
    virtual void OnVideoProgress(const std::string& placementId, int percent, const AdCallbackInfo& info) = 0;
};

}  // namespace Engine
