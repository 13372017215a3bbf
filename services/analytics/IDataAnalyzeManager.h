// The analytics module's interface: every analytics call goes to each configured adapter, with
// the bookkeeping the services do not do themselves (install day, once-only and dated events,
// window durations, start events).
#pragma once

#include "services/analytics/IDataAnalyzeAdapter.h"

#include <string>

namespace Quillborne::Framework::DataAnalyze {

// Main thread only.
class IDataAnalyzeManager {
public:
    virtual ~IDataAnalyzeManager() = default;

    virtual void Init() = 0;
    virtual void PrivacyOkInit() = 0;
    virtual void Login() = 0;
    virtual void BeginWindow(const std::string& windowName) = 0;
    virtual void EndWindow(const std::string& windowName) = 0;
    virtual void OnAdLoad(const std::string& adPlatform, const std::string& adId, bool playSuccess) = 0;
    virtual void OnAdShow(const std::string& adPlatform, const std::string& adId, bool playSuccess) = 0;
    virtual void OnAdClick(const std::string& adPlatform, const std::string& adId) = 0;
    virtual void OnRewardAdComplete(const std::string& adPlatform, const std::string& adId) = 0;
    virtual void OnRewardAdSkipped(const std::string& adPlatform, const std::string& adId) = 0;
    virtual void UserFirstInstall() = 0;
    virtual void UserAppOpen() = 0;
    virtual void CustomEventCount(const std::string& eventId) = 0;
    virtual void CustomEventCount(const std::string& eventId, const std::string& label) = 0;
    virtual void CustomEventCount(const std::string& eventId, const Attributes& attributes) = 0;
    virtual void CustomEventValue(const std::string& eventId, const Attributes& attributes, int value) = 0;
    virtual void StartLevel(const std::string& level) = 0;
    virtual void FinishLevel(const std::string& level) = 0;
    virtual void FailLevel(const std::string& level) = 0;
    virtual void Pay(double cash, int source, double coin) = 0;
    virtual void Pay(double cash, int source, const std::string& item, int amount, double price) = 0;
    virtual void Buy(const std::string& item, int amount, double price) = 0;
    virtual void Use(const std::string& item, int amount, double price) = 0;
    // Null attributes are "no attributes"; the once-only, daily and dated forms accept them and
    // never send them except where the once-per-installation form says.
    virtual void CustomEventLifeSingle(const std::string& eventId, const std::string& label,
                                       const Attributes* attributes) = 0;
    virtual void CustomEventDailySingle(const std::string& eventId, const std::string& label,
                                        const Attributes* attributes) = 0;
    virtual void CustomEventWithDate(const std::string& eventId, const std::string& label,
                                     const Attributes* attributes) = 0;
};

}  // namespace Quillborne::Framework::DataAnalyze
