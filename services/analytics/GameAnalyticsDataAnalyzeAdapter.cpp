/*
 * Turns the analytics calls of one adapter into static calls on the game-analytics service. Init
 * starts the service with the app id from SDKConfig, and Login stores the profile that it returns.
 * Window, ad and custom calls become named events, while level and item calls go to the service's
 * own mission and item functions. The profile is the only state kept here.
 */
#include "services/analytics/GameAnalyticsDataAnalyzeAdapter.h"

#include "kernel/module/FrameworkBoot.h"
#include "services/analytics/SDKConfig.h"
#include "services/device/SDKTools.h"
#include "services/records/IDataRecordManager.h"

namespace Quillborne::Framework::DataAnalyze {

namespace {

using Service = Engine::Sdk::GameAnalyticsService;

// Copies each attribute as text, so a value of "5" stays text. The source map has unique keys, so
// emplace drops none.
Service::Params ToParams(const Attributes& attributes)
{
    Service::Params params;
    for (const auto& [key, value] : attributes) params.emplace(key, value);
    return params;
}

}  // namespace

void GameAnalyticsDataAnalyzeAdapter::Init()
{
    // A null configuration still starts the service, with an empty app id.
    const std::shared_ptr<SDKConfig> config = SDKConfig::Instance();
    Service::SetBackgroundUseCounting(true);
    Service::Start(config ? config->dataAnalyzeConfig.gameAnalyticsConfig.appID : std::string(),
                   SDKTools::Instance().GetChannelID());
}

void GameAnalyticsDataAnalyzeAdapter::Login()
{
    // Without a settings store the profile is asked for with an empty id. Each Login replaces the
    // profile held before.
    IDataRecordManager* settings = FrameworkBoot::DataRecord();
    profile = Service::SetProfile(settings != nullptr ? settings->GetString("uid") : std::string());
}

// Start and end are separate events paired by name alone: panel "Shop" gives "Shop_start" here and
// "Shop_end" from EndWindow.
void GameAnalyticsDataAnalyzeAdapter::BeginWindow(const std::string& panelName) { Service::OnEvent(panelName + "_start"); }

void GameAnalyticsDataAnalyzeAdapter::EndWindow(const std::string& panelName) { Service::OnEvent(panelName + "_end"); }

void GameAnalyticsDataAnalyzeAdapter::OnAdLoad(const std::string& adPlatform, const std::string& adId, bool playSuccess)
{
    // The ad id is the parameter's name and the result its value: platform "net" and id "42" give
    // "ad_load_net" with 42 = "1" on success. The plain count below is sent for failures too.
    Service::OnEvent("ad_load_" + adPlatform, Service::Params{{adId, std::string(playSuccess ? "1" : "0")}});
    Service::OnEvent("ad_load_num");
}

void GameAnalyticsDataAnalyzeAdapter::OnAdShow(const std::string& adPlatform, const std::string& adId, bool playSuccess)
{
    Service::OnEvent("ad_show_" + adPlatform, Service::Params{{adId, std::string(playSuccess ? "1" : "0")}});
    Service::OnEvent("ad_show_num");
}

void GameAnalyticsDataAnalyzeAdapter::OnAdClick(const std::string& adPlatform, const std::string& adId)
{
    // Unlike load and show, one event name serves all platforms: the platform is the parameter's
    // name and the ad id its value.
    Service::OnEvent("ad_click", Service::Params{{adPlatform, adId}});
    Service::OnEvent("ad_click_num");
}

void GameAnalyticsDataAnalyzeAdapter::CustomEventCount(const std::string& eventId) { Service::OnEvent(eventId); }

void GameAnalyticsDataAnalyzeAdapter::CustomEventCount(const std::string& eventId, const std::string& label)
{
    Service::OnEvent(eventId, Service::Params{{"label", label}});
}

void GameAnalyticsDataAnalyzeAdapter::CustomEventCount(const std::string& eventId, const Attributes& attributes)
{
    Service::OnEvent(eventId, ToParams(attributes));
}

void GameAnalyticsDataAnalyzeAdapter::CustomEventValue(const std::string& eventId, const Attributes& attributes, int value)
{
    Service::Params params = ToParams(attributes);
    // Replaces an attribute that is itself called "value", where emplace would have kept the text.
    // The number goes as a 64-bit integer.
    params.insert_or_assign("value", static_cast<std::int64_t>(value));
    Service::OnEvent(eventId, params);
}

void GameAnalyticsDataAnalyzeAdapter::StartLevel(const std::string& level) { Service::MissionBegin(level); }

void GameAnalyticsDataAnalyzeAdapter::FinishLevel(const std::string& level) { Service::MissionCompleted(level); }

void GameAnalyticsDataAnalyzeAdapter::FailLevel(const std::string& level) { Service::MissionFailed(level, "failed"); }

void GameAnalyticsDataAnalyzeAdapter::Buy(const std::string& item, int amount, double price)
{
    Service::ItemPurchase(item, amount, price);
}

void GameAnalyticsDataAnalyzeAdapter::Use(const std::string& item, int amount, double) { Service::ItemUse(item, amount); }

}  // namespace Quillborne::Framework::DataAnalyze
