// One outside analytics or crash-report service as the analytics module sees it: every call
// the module fans out, each adapter passing on what its service understands.
#pragma once

#include <string>
#include <unordered_map>

namespace Quillborne::Framework::DataAnalyze {

// Event attributes: name -> value.
using Attributes = std::unordered_map<std::string, std::string>;

// Main thread only.
class IDataAnalyzeAdapter {
public:
    // Virtual, so that an adapter deleted through this interface runs its own destructor.
    virtual ~IDataAnalyzeAdapter() = default;

    virtual void Init() = 0;
    // Pure like the rest: an adapter whose service has no use for a call must still override it,
    // with an empty body if need be.
    virtual void PrivacyOkInit() = 0;
    virtual void Login() = 0;
    virtual void BeginWindow(const std::string& panelName) = 0;
    virtual void EndWindow(const std::string& panelName) = 0;
    virtual void OnAdLoad(const std::string& adPlatform, const std::string& adId, bool playSuccess) = 0;
    virtual void OnAdShow(const std::string& adPlatform, const std::string& adId, bool playSuccess) = 0;
    virtual void OnAdClick(const std::string& adPlatform, const std::string& adId) = 0;
    virtual void UserFirstInstall() = 0;
    virtual void UserAppOpen() = 0;
    // The three forms are told apart by the second argument. A bare {} there is ambiguous, since
    // it could make an empty text or an empty map.
    virtual void CustomEventCount(const std::string& eventId) = 0;
    virtual void CustomEventCount(const std::string& eventId, const std::string& label) = 0;
    virtual void CustomEventCount(const std::string& eventId, const Attributes& attributes) = 0;
    // The number travels apart from the attributes, so each adapter decides how its service
    // receives it.
    virtual void CustomEventValue(const std::string& eventId, const Attributes& attributes, int value) = 0;
    virtual void StartLevel(const std::string& level) = 0;
    virtual void FinishLevel(const std::string& level) = 0;
    virtual void FailLevel(const std::string& level) = 0;
    // The two forms differ in argument count: three for coins, five for an item with its amount
    // and price.
    virtual void Pay(double cash, int source, double coin) = 0;
    virtual void Pay(double cash, int source, const std::string& item, int amount, double price) = 0;
    virtual void Buy(const std::string& item, int amount, double price) = 0;
    virtual void Use(const std::string& item, int amount, double price) = 0;
};

}  // namespace Quillborne::Framework::DataAnalyze
