// The banner reports of the ad SDK. A report may come on any thread.
#pragma once

#include "platform/sdk/ads/AdCallbackInfo.h"

#include <string>

namespace Engine {

// Passes what happens to a banner on to whoever implements this interface, one pure virtual call
// per kind of report. Each call names the placement and carries the callback info, and the two
// failures add a code and a message as text. The arguments arrive by reference, so an
// implementation that hands a report on to another thread has to copy them first.
class BannerAdListener {
public:
    virtual ~BannerAdListener() = default;

    virtual void OnLoaded(const std::string& placementId, const AdCallbackInfo& info) = 0;
    virtual void OnLoadFailed(const std::string& placementId, const std::string& code, const std::string& message,
                              const AdCallbackInfo& info) = 0;
    // A refresh has its own success and failure pair, apart from the pair for a load.
    virtual void OnAutoRefreshed(const std::string& placementId, const AdCallbackInfo& info) = 0;
    virtual void OnAutoRefreshFailed(const std::string& placementId, const std::string& code, const std::string& message,
                                     const AdCallbackInfo& info) = 0;
    virtual void OnClicked(const std::string& placementId, const AdCallbackInfo& info) = 0;
    virtual void OnImpression(const std::string& placementId, const AdCallbackInfo& info) = 0;
    virtual void OnClosed(const std::string& placementId, const AdCallbackInfo& info) = 0;
    virtual void OnCloseButtonTapped(const std::string& placementId, const AdCallbackInfo& info) = 0;
};

}  // namespace Engine
