// The analytics facade: every call goes unchanged to the analytics module, which hands it to
// each configured adapter.
#pragma once

#include "app/component/ModuleComponent.h"
#include "services/analytics/IDataAnalyzeManager.h"

#include <string>

namespace Quillborne::AppComponent {

// Main thread only. Without the module every call does nothing (the loss is logged once).
class DataAnalyzeComponent final : public ModuleComponent<DataAnalyzeComponent, Framework::DataAnalyze::IDataAnalyzeManager> {
public:
    static constexpr std::string_view ModuleMissingMessage = "Data manager is invalid.";
    static constexpr bool ModuleMissingIsFatal = false;

    using Attributes = Framework::DataAnalyze::Attributes;

    void Init();
    void PrivacyOkInit();
    void Login();
    void BeginWindow(const std::string& panelName);
    void EndWindow(const std::string& panelName);
    void CustomEventCount(const std::string& eventId);
    void CustomEventCount(const std::string& eventId, const std::string& label);
    void CustomEventCount(const std::string& eventId, const Attributes& attributes);
    void CustomEventValue(const std::string& eventId, const Attributes& attributes, int value);
    void StartLevel(const std::string& level);
    void FinishLevel(const std::string& level);
    void FailLevel(const std::string& level);
    // `source` is the payment channel (1 to 30), passed through as it is.
    void Pay(double cash, int source, double coin);
    void Pay(double cash, int source, const std::string& item, int amount, double price);
    void Buy(const std::string& item, int amount, double price);
    void Use(const std::string& item, int amount, double price);
    // Null attributes are none.
    void CustomEventLifeSingle(const std::string& eventId, const std::string& label = "", const Attributes* attributes = nullptr);
    void CustomEventDailySingle(const std::string& eventId, const std::string& label = "", const Attributes* attributes = nullptr);
    void CustomEventWithDate(const std::string& eventId, const std::string& label = "", const Attributes* attributes = nullptr);
    void OnAdLoad(const std::string& adPlatform, const std::string& adId, bool playSuccess);
    void OnAdShow(const std::string& adPlatform, const std::string& adId, bool playSuccess);
    void OnAdClick(const std::string& adPlatform, const std::string& adId);
    void OnRewardAdComplete(const std::string& adPlatform, const std::string& adId);
    void OnRewardAdSkipped(const std::string& adPlatform, const std::string& adId);
};

}  // namespace Quillborne::AppComponent
