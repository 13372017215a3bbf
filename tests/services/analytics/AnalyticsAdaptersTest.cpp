// What the two adapters pass to their services, read back from the services' journals: the
// start with the configuration's ids and the channel, the player's id at login, and the event
// names and parameters of every call.
#include "services/analytics/CrashReportDataAnalyzeAdapter.h"
#include "services/analytics/GameAnalyticsDataAnalyzeAdapter.h"

#include "kernel/module/FrameworkBoot.h"
#include "platform/sdk/analytics/CrashReportService.h"
#include "platform/sdk/analytics/GameAnalyticsService.h"
#include "services/files/AppConfig.h"
#include "services/records/IDataRecordManager.h"
#include "tests/services/analytics/AnalyticsFixture.h"

#include <gmock/gmock.h>

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace Quillborne::Framework::DataAnalyze::Testing {
namespace {

using Engine::Sdk::CrashReportService;
using Engine::Sdk::GameAnalyticsService;

// The adapters are made directly, without the manager, so the journals hold only what the adapter
// under test sent. The base fixture supplies the configuration, the channel and empty journals.
class AnalyticsAdaptersTest : public AnalyticsTest {};

TEST_F(AnalyticsAdaptersTest, GameAnalyticsStartsCountingInTheBackgroundWithTheAppIdAndChannel)
{
    GameAnalyticsDataAnalyzeAdapter adapter;
    adapter.Init();

    const nlohmann::json start = {{"call", "start"}, {"appId", "GA-APP"}, {"channel", Channel}};
    // An assertion that ends the test, because the lines below are read by index.
    ASSERT_EQ(GameAnalyticsLines().size(), 2u);
    // Parsing both sides compares the content whatever the order of the keys. The parentheses
    // around the expected object are needed because the macro would otherwise split its arguments
    // at the commas inside the braces.
    EXPECT_EQ(nlohmann::json::parse(GameAnalyticsLines()[0]), (nlohmann::json{{"call", "backgroundUseCounting"}, {"enabled", true}}));
    EXPECT_EQ(nlohmann::json::parse(GameAnalyticsLines()[1]), start);
    EXPECT_TRUE(GameAnalyticsService::Started());
}

TEST_F(AnalyticsAdaptersTest, AtLoginBothServicesGetTheStoredUid)
{
    // Stored before Login, since the adapters take the id from the records at that moment. Neither
    // adapter is started here, so the crash-report journal holds the login line alone.
    FrameworkBoot::DataRecord()->SetString("uid", "u-1024");
    GameAnalyticsDataAnalyzeAdapter game;
    CrashReportDataAnalyzeAdapter crash;

    game.Login();
    crash.Login();

    // Ends the test before the pointer is used below.
    ASSERT_NE(game.profile, nullptr);
    EXPECT_EQ(game.profile->userId, "u-1024");
    // Compares the pointers, so the service must hold this very profile and not one with equal
    // content.
    EXPECT_EQ(GameAnalyticsService::CurrentProfile(), game.profile);
    EXPECT_EQ(CrashReportService::UserId(), "u-1024");
    EXPECT_THAT(CrashReportLines(), ElementsAre(R"({"call":"userId","userId":"u-1024"})"));
}

TEST_F(AnalyticsAdaptersTest, GameAnalyticsEventsCarryTheirNamesAndParameters)
{
    GameAnalyticsDataAnalyzeAdapter adapter;
    // The attributes have no fixed order, but the parsed JSON keeps its keys sorted, so "shop"
    // comes before "slot" in the expected text on every run.
    const Attributes attributes{{"shop", "main"}, {"slot", "2"}};

    adapter.BeginWindow("ui_Shop");
    adapter.EndWindow("ui_Shop");
    // Each ad call sends two events: a detailed one, then a plain total. Loading gives
    // ad_load_admob with the ad id as key and "1" for success, then ad_load_num.
    adapter.OnAdLoad("admob", "banner-1", true);
    // A failed show is sent as "0", and its total ad_show_num is sent all the same.
    adapter.OnAdShow("admob", "banner-1", false);
    // A click has no result to report, so the platform is the key and the ad id its value, under
    // one event name for all platforms.
    adapter.OnAdClick("admob", "banner-1");
    adapter.CustomEventCount("plain");
    adapter.CustomEventCount("labelled", "x");
    adapter.CustomEventCount("with_attributes", attributes);
    adapter.CustomEventValue("valued", attributes, 42);
    // The attribute already uses the key "value". The number replaces the text, so the event ends
    // with 7 and not "text".
    adapter.CustomEventValue("valued", Attributes{{"value", "text"}}, 7);  // the value wins

    EXPECT_THAT(GameAnalyticsEvents(),
                ElementsAre("ui_Shop_start", "ui_Shop_end", R"(ad_load_admob {"banner-1":"1"})", "ad_load_num",
                            R"(ad_show_admob {"banner-1":"0"})", "ad_show_num", R"(ad_click {"admob":"banner-1"})",
                            "ad_click_num", "plain", R"(labelled {"label":"x"})",
                            R"(with_attributes {"shop":"main","slot":"2"})", R"(valued {"shop":"main","slot":"2","value":42})",
                            R"(valued {"value":7})"));
}

TEST_F(AnalyticsAdaptersTest, GameAnalyticsMissionsAndItemsAndTheCallsItIgnores)
{
    GameAnalyticsDataAnalyzeAdapter adapter;

    adapter.StartLevel("7");
    adapter.FinishLevel("7");
    // The service wants a cause for a failed mission, which the call does not have; the adapter
    // fills in the fixed text "failed".
    adapter.FailLevel("8");
    adapter.Buy("gem", 3, 0.5);
    // The price stops at the adapter: the itemUse line carries only item and amount, while the
    // purchase above keeps its 0.5.
    adapter.Use("gem", 2, 0.5);
    // This call and the four after it leave no line. The full list compared below has only the
    // five lines of the calls above.
    adapter.PrivacyOkInit();
    adapter.UserFirstInstall();
    adapter.UserAppOpen();
    adapter.Pay(1, 2, 3);
    adapter.Pay(1, 2, "gem", 3, 4);

    EXPECT_THAT(GameAnalyticsLines(),
                ElementsAre(R"({"call":"missionBegin","mission":"7"})", R"({"call":"missionCompleted","mission":"7"})",
                            R"({"call":"missionFailed","mission":"8","cause":"failed"})",
                            R"({"call":"itemPurchase","item":"gem","amount":3,"price":0.5})",
                            R"({"call":"itemUse","item":"gem","amount":2})"));
}

TEST_F(AnalyticsAdaptersTest, CrashReportStartsWithChannelAndVersionReportingErrorsWithoutQuitting)
{
    auto config = SampleConfig();
    // Set before Init, which passes the flag on to the service.
    config->dataAnalyzeConfig.crashReportAnalyzeConfig.isDebug = true;
    SDKConfig::SetInstance(config);
    const std::shared_ptr<AppConfig> app = AppConfig::Instance();
    ASSERT_NE(app, nullptr);
    // An empty version would make the comparison below pass without showing that the real one was
    // sent.
    ASSERT_FALSE(app->AppVersion().empty());
    CrashReportDataAnalyzeAdapter adapter;

    adapter.Init();

    ASSERT_EQ(CrashReportLines().size(), 3u);
    // The debug switch has to come before the start, so its place in the journal is checked along
    // with its content.
    EXPECT_EQ(CrashReportLines()[0], R"({"call":"debug","enabled":true})");
    const nlohmann::json start = nlohmann::json::parse(CrashReportLines()[1]);
    // The sample gives Android and iOS different ids, so "CR-ANDROID" shows which one was chosen.
    // No user is known yet at the start; the id follows at login.
    EXPECT_EQ(start, (nlohmann::json{{"call", "start"},
                                     {"appId", "CR-ANDROID"},
                                     {"channel", Channel},
                                     {"version", app->AppVersion()},
                                     {"user", nullptr},
                                     {"delay", 0.0},
                                     {"autoReportLevel", "error"},
                                     {"quitAfterReport", false},
                                     {"logCallback", false}}));
    // Exception capture is switched on only after the service has started.
    EXPECT_EQ(CrashReportLines()[2], R"({"call":"exceptionCapture","enabled":true})");
}

TEST_F(AnalyticsAdaptersTest, CrashReportIgnoresEveryEvent)
{
    // Init is not called, so there are no start lines and the journal must stay completely empty.
    CrashReportDataAnalyzeAdapter adapter;
    adapter.BeginWindow("ui_A");
    adapter.CustomEventCount("e");
    adapter.CustomEventCount("e", "l");
    adapter.CustomEventCount("e", Attributes{{"a", "b"}});
    adapter.OnAdClick("admob", "x");
    adapter.StartLevel("1");
    adapter.Buy("gem", 1, 1);
    EXPECT_THAT(CrashReportLines(), IsEmpty());
}

}  // namespace
}  // namespace Quillborne::Framework::DataAnalyze::Testing
