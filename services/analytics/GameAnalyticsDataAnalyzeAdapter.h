// The game-analytics adapter: app use, custom events with parameters, the player profile,
// missions and virtual items, passed to the game-analytics service.
#pragma once

#include "platform/sdk/analytics/GameAnalyticsService.h"
#include "services/analytics/IDataAnalyzeAdapter.h"

#include <memory>

namespace Quillborne::Framework::DataAnalyze {

class GameAnalyticsDataAnalyzeAdapter final : public IDataAnalyzeAdapter {
public:
    // The service's player profile, set at Login.
    std::shared_ptr<Engine::Sdk::GameAnalyticsService::Profile> profile;

    // Starts the service with the configuration's app id and the channel of the native tools.
    void Init() override;
    void PrivacyOkInit() override {}
    // The profile of the settings store's "uid".
    void Login() override;
    void BeginWindow(const std::string& panelName) override;
    void EndWindow(const std::string& panelName) override;
    void OnAdLoad(const std::string& adPlatform, const std::string& adId, bool playSuccess) override;
    void OnAdShow(const std::string& adPlatform, const std::string& adId, bool playSuccess) override;
    void OnAdClick(const std::string& adPlatform, const std::string& adId) override;
    void UserFirstInstall() override {}
    void UserAppOpen() override {}
    void CustomEventCount(const std::string& eventId) override;
    void CustomEventCount(const std::string& eventId, const std::string& label) override;
    void CustomEventCount(const std::string& eventId, const Attributes& attributes) override;
    void CustomEventValue(const std::string& eventId, const Attributes& attributes, int value) override;
    void StartLevel(const std::string& level) override;
    void FinishLevel(const std::string& level) override;
    void FailLevel(const std::string& level) override;
    void Pay(double, int, double) override {}
    void Pay(double, int, const std::string&, int, double) override {}
    void Buy(const std::string& item, int amount, double price) override;
    void Use(const std::string& item, int amount, double price) override;
};

}  // namespace Quillborne::Framework::DataAnalyze
