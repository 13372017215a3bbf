// The analytics module's bookkeeping: the install date and day count on the UTC clock across
// runs and a year boundary, the start events 15 s after Init, once-only and daily events and
// their memory in the save file, window durations, rewarded ads, and the module's life cycle.
#include "services/analytics/DataAnalyzeManager.h"

#include "platform/engine/Clock.h"
#include "platform/reflect/TypeName.h"
#include "platform/sdk/analytics/GameAnalyticsService.h"
#include "services/records/FileBasedPrefs.h"
#include "tests/services/analytics/AnalyticsFixture.h"

#include <gmock/gmock.h>

#include <string>
#include <vector>

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

namespace Quillborne::Framework::DataAnalyze::Testing {
namespace {

using Recorder1 = RecordingAdapter<1>;

// Most tests follow the same steps: fix the date, get the module, run Init, clear the journals of
// what Init wrote, then act and compare. NextRun stands between two runs that share only what was
// saved.
class DataAnalyzeManagerTest : public AnalyticsTest {
protected:
    void SetUp() override
    {
        AnalyticsTest::SetUp();
        // Registered before WithRecorder asks for the class by name; otherwise the name would not
        // be found.
        DataAnalyzeManager::RegisterAdapterType<Recorder1>();
    }

    // The module of this run with a recording adapter ahead of the configured ones.
    DataAnalyzeManager& WithRecorder()
    {
        // Meant to be called once in a run, before Init, so that the recorder hears the calls Init
        // makes. A second call would ask for a second recorder.
        DataAnalyzeManager& manager = Manager();
        manager.RegistAdapters(NamedAdapterConfig(Engine::Reflect::FullName<Recorder1>()));
        return manager;
    }

    // Init, then the events of the 15 s that follow.
    std::vector<std::string> StartEventsOfARun()
    {
        Manager().Init();
        // The extra 0.25 s is two frames, which puts the end clearly past the moment the timer is
        // due.
        RunSeconds(DataAnalyzeManager::StartEventsDelay + 0.25f);
        return GameAnalyticsEvents();
    }
};

TEST_F(DataAnalyzeManagerTest, AFirstRunStoresTheUtcInstallDateAtOnceAndSendsTheThreeStartEventsAfter15Seconds)
{
    // 23:00 UTC on the last day of the year, already the next morning on the device's clock.
    SetUtcNow(2026, 12, 31, 23, 0, 0);
    // The two clocks are put on different days and years on purpose: an install date taken from
    // local time would read 2027-01-01.
    Engine::Clock::SetNowForTesting(Engine::LocalDateTime{2027, 1, 1, 8, 0, 0, 0});
    DataAnalyzeManager& manager = WithRecorder();

    manager.Init();

    EXPECT_TRUE(manager.IsInitOK());
    EXPECT_EQ(FileBasedPrefs::GetString("installTime", ""), "2026-12-31");
    EXPECT_THAT(SaveFileText(), HasSubstr("2026-12-31"));  // written at once, not at the next save
    EXPECT_EQ(manager.InstallDays(), 0);
    EXPECT_EQ(manager.InstallDaysString(), "0");
    // The first line comes from registering the recorder; the other two come from Init, at once
    // and not after the delay.
    EXPECT_THAT(AdapterJournal::lines, ElementsAre("1 Init", "1 UserFirstInstall", "1 UserAppOpen"));

    // Stops 0.25 s short of the 15 s, where nothing may have gone out yet. The next 0.5 s ends at
    // 15.25 and takes in the moment the timer fires.
    RunSeconds(14.75f);
    EXPECT_THAT(GameAnalyticsEvents(), IsEmpty());
    RunSeconds(0.5f);
    // The label of a daily event is its own label, an underscore and the install day. Here the
    // first part is empty and the day is 0, which gives "_0".
    EXPECT_THAT(GameAnalyticsEvents(), ElementsAre("f_app_start", R"(daily_retain {"label":"_0"})", "first_install"));
    // The timer's id goes back to 0 once it has fired, so nothing is left for Shutdown to cancel.
    EXPECT_EQ(manager.StartEventsTimer(), 0);
}

TEST_F(DataAnalyzeManagerTest, TheStartEventsOfLaterRunsFollowTheInstallDayAcrossTheYearBoundary)
{
    // One row is one start of the application: the UTC date and hour, the day count expected and
    // the events expected.
    struct Run {
        int year, month, day, hour;
        int installDays;
        std::vector<std::string> events;
    };
    // The daily event follows the calendar day and not 24 hours: 23:00 on 31 December is still day
    // 0 and sends no second daily_retain, while 00:00 one hour later is day 1 and sends "_1". From
    // 2026-12-31 to 2027-12-31 makes day 365. first_install goes out only in the first row.
    const std::vector<Run> runs = {
        {2026, 12, 31, 9, 0, {"f_app_start", R"(daily_retain {"label":"_0"})", "first_install"}},
        {2026, 12, 31, 23, 0, {"f_app_start"}},  // the same day again
        {2027, 1, 1, 0, 1, {"f_app_start", R"(daily_retain {"label":"_1"})"}},
        {2027, 1, 1, 22, 1, {"f_app_start"}},
        {2027, 12, 31, 12, 365, {"f_app_start", R"(daily_retain {"label":"_365"})"}},
    };
    bool first = true;
    for (const Run& run : runs) {
        SCOPED_TRACE((UtcDate{run.year, run.month, run.day}).ToString());
        // The first row uses the world SetUp made; each later one starts from the save file alone.
        if (!first) NextRun();
        first = false;
        // The date has to be set before Init, which works out the install day from it.
        SetUtcNow(run.year, run.month, run.day, run.hour);
        EXPECT_EQ(StartEventsOfARun(), run.events);
        EXPECT_EQ(Manager().InstallDays(), run.installDays);
        // Later runs must leave the stored install date as it is, or the count would start again.
        EXPECT_EQ(FileBasedPrefs::GetString("installTime", ""), "2026-12-31");
    }
}

TEST_F(DataAnalyzeManagerTest, InstalledOnTheLastDayOfALeapYearTheNextDayStillCountsAsDayZero)
{
    SetUtcNow(2024, 12, 31);
    EXPECT_THAT(StartEventsOfARun(), ElementsAre("f_app_start", R"(daily_retain {"label":"_0"})", "first_install"));

    NextRun();
    SetUtcNow(2025, 1, 1);
    // Both runs count as day 0, so the daily memory saved by the first holds daily_retain back in
    // the second.
    EXPECT_THAT(StartEventsOfARun(), ElementsAre("f_app_start"));
    EXPECT_EQ(Manager().InstallDays(), 0);
}

TEST_F(DataAnalyzeManagerTest, OnlyTheFirstRunCallsUserFirstInstall)
{
    WithRecorder().Init();
    // Also empties the journal, so the lines below belong to the second run alone. By then the
    // install date is in the save file, and UserFirstInstall is not called again.
    NextRun();
    WithRecorder().Init();
    EXPECT_THAT(AdapterJournal::lines, ElementsAre("1 Init", "1 UserAppOpen"));
}

TEST_F(DataAnalyzeManagerTest, AnOnceOnlyEventGoesOutOnceAndIsOnDiskAtOnceSoAKilledRunNeverSendsItAgain)
{
    WithRecorder().Init();
    AdapterJournal::lines.clear();

    Manager().CustomEventLifeSingle("tutorial_done", "", nullptr);
    Manager().CustomEventLifeSingle("tutorial_done", "", nullptr);
    EXPECT_THAT(AdapterJournal::lines, ElementsAre("1 Count tutorial_done"));
    // Checked before the run ends, because a killed run gets no later chance to save.
    EXPECT_THAT(SaveFileText(), HasSubstr("tutorial_done"));

    // Everything not yet on disk is lost here, so the silence below can only come from the saved
    // memory.
    NextRun();
    WithRecorder().Init();
    AdapterJournal::lines.clear();
    Manager().CustomEventLifeSingle("tutorial_done", "", nullptr);
    EXPECT_THAT(AdapterJournal::lines, IsEmpty());
}

TEST_F(DataAnalyzeManagerTest, OnceOnlyMemoryIsKeyedOnTheIdAndDailyMemoryOnIdAndLabel)
{
    WithRecorder().Init();
    AdapterJournal::lines.clear();
    const Attributes attributes{{"coins", "5"}};

    // The once-only memory uses the id alone, so the next call, with label b, is already held
    // back.
    Manager().CustomEventLifeSingle("shop", "a", nullptr);
    Manager().CustomEventLifeSingle("shop", "b", nullptr);
    Manager().CustomEventLifeSingle("gift", "", &attributes);
    // With a label present the attributes are left out; the gift event above has no label and so
    // sends them.
    Manager().CustomEventLifeSingle("badge", "gold", &attributes);
    // An empty id sends nothing and leaves no line.
    Manager().CustomEventLifeSingle("", "", nullptr);
    // The once-only "shop" does not block this one, because the daily key joins id and label to
    // "shopa". The third daily call meets that key again on the same day and is held back,
    // although its attributes differ.
    Manager().CustomEventDailySingle("shop", "a", &attributes);
    Manager().CustomEventDailySingle("shop", "b", nullptr);
    Manager().CustomEventDailySingle("shop", "a", nullptr);

    EXPECT_THAT(AdapterJournal::lines,
                ElementsAre("1 Count shop label a", "1 Count gift attributes coins=5", "1 Count badge label gold",
                            "1 Count shop label a_0", "1 Count shop label b_0"));
    // The daily key stores the day it was last sent, here 0, so the default of -1 is needed to
    // tell a stored 0 from a missing key. The once-only key below stores 1 as a mark.
    EXPECT_EQ(FileBasedPrefs::GetInt("shopa", -1), 0);
    EXPECT_EQ(FileBasedPrefs::GetInt("shop", 0), 1);
}

TEST_F(DataAnalyzeManagerTest, TheDailyMemoryIsWrittenAtOnceAndTheDatedFormSendsNoAttributes)
{
    SetUtcNow(2026, 6, 15);
    WithRecorder().Init();
    // The first run exists only to store 15 June as the install date. Three days later the count
    // is 3, which gives the labels "_3" and "shop_3".
    NextRun();
    SetUtcNow(2026, 6, 18);
    WithRecorder().Init();
    AdapterJournal::lines.clear();
    const Attributes attributes{{"ignored", "yes"}};

    // The attributes are dropped here too: the daily event goes out with its day label alone.
    Manager().CustomEventDailySingle("level_up", "", &attributes);
    EXPECT_THAT(SaveFileText(), HasSubstr("level_up"));
    Manager().CustomEventWithDate("visit", "shop", &attributes);
    Manager().CustomEventWithDate("visit", "", nullptr);

    EXPECT_THAT(AdapterJournal::lines, ElementsAre("1 Count level_up label _3", "1 Count visit label shop_3", "1 Count visit label _3"));
}

TEST_F(DataAnalyzeManagerTest, BeforeInitTheDayBasedEventsAreRefusedAndRememberNothing)
{
    // The recorder is attached but Init has not run, so the install day is not known yet.
    DataAnalyzeManager& manager = WithRecorder();
    AdapterJournal::lines.clear();
    ClearLog();
    const Attributes attributes{{"a", "1"}};

    manager.CustomEventLifeSingle("first_pay", "", nullptr);
    manager.CustomEventDailySingle("daily_gift", "", nullptr);
    manager.CustomEventWithDate("dated", "x", nullptr);
    manager.CustomEventCount("with_attributes", attributes);  // waits for Init without a word
    manager.CustomEventCount("plain");                        // the plain forms have no such test

    EXPECT_THAT(AdapterJournal::lines, ElementsAre("1 Count plain"));
    EXPECT_THAT(Errors(), ElementsAre("DataAnalyzeManager CustomEventLifeSingle before Init: first_pay is not sent.",
                                      "DataAnalyzeManager CustomEventDailySingle before Init: daily_gift is not sent.",
                                      "DataAnalyzeManager CustomEventWithDate before Init: dated is not sent."));
    // A refused event must not be remembered. If its key were stored now, the same event would be
    // held back for good after Init.
    EXPECT_FALSE(FileBasedPrefs::HasKey("first_pay"));
    EXPECT_FALSE(FileBasedPrefs::HasKey("daily_gift"));

    manager.Init();
    AdapterJournal::lines.clear();
    // The same two calls go out now, which shows that the refusals left nothing behind.
    manager.CustomEventLifeSingle("first_pay", "", nullptr);
    manager.CustomEventDailySingle("daily_gift", "", nullptr);
    EXPECT_THAT(AdapterJournal::lines, ElementsAre("1 Count first_pay", "1 Count daily_gift label _0"));
}

TEST_F(DataAnalyzeManagerTest, AWindowOpenedAndClosedThreeSecondsLaterSendsItsDuration)
{
    Manager().Init();
    // Clears the lines from starting the service. The delayed start events do not get in the way
    // either: they need frames, and this test moves only the UTC clock.
    Engine::Sdk::GameAnalyticsService::Journal().Clear();

    // The two names have different uses: the start and end events carry the object's name, while
    // the duration is filed under the window's own name.
    windows->Open("ShopWindow(Clone)", "ShopWindow");
    EXPECT_EQ(Manager().OpenWindowRecords(), 1u);
    // 3000 ms are sent as whole seconds, the text "3".
    AdvanceUtc(3000);
    windows->Close("ShopWindow(Clone)", "ShopWindow");

    EXPECT_THAT(GameAnalyticsEvents(), ElementsAre("ui_ShopWindow(Clone)_start", "ui_ShopWindow(Clone)_end",
                                                   R"(ui_duration {"ShopWindow":"3"})"));
    EXPECT_EQ(Manager().OpenWindowRecords(), 0u);
}

TEST_F(DataAnalyzeManagerTest, AWindowClosedTwiceOrNeverSeenOpeningEndsWithoutADuration)
{
    Manager().Init();
    Engine::Sdk::GameAnalyticsService::Journal().Clear();

    windows->Open("Bag", "Bag");
    AdvanceUtc(2000);
    windows->Close("Bag", "Bag");
    AdvanceUtc(2000);
    // The first closing used up the only record of Bag, so this one sends its end event without a
    // duration. Mail, which was not seen opening, is treated the same way.
    windows->Close("Bag", "Bag");
    windows->Close("Mail", "Mail");

    EXPECT_THAT(GameAnalyticsEvents(), ElementsAre("ui_Bag_start", "ui_Bag_end", R"(ui_duration {"Bag":"2"})", "ui_Bag_end",
                                                   "ui_Mail_end"));
}

TEST_F(DataAnalyzeManagerTest, AClosingMeasuresFromTheLatestOpeningOfItsNameAndAClockSetBackSendsNothingNegative)
{
    Manager().Init();
    Engine::Sdk::GameAnalyticsService::Journal().Clear();

    // Both cards share the window name Card, so their openings are kept together under it, and a
    // closing takes the latest one left.
    windows->Open("Card#1", "Card");
    AdvanceUtc(1000);
    windows->Open("Card#2", "Card");
    AdvanceUtc(3400);  // 4.4 s and 3.4 s open: whole seconds to the nearest
    // Now at 4400 ms. The latest opening was at 1000, so 3400 ms become "3".
    windows->Close("Card#2", "Card");
    AdvanceUtc(600);
    // Now at 5000 ms. The opening at 0 is the one left, which gives "5".
    windows->Close("Card#1", "Card");
    windows->Open("Clock", "Clock");
    // One minute back makes the time open negative. The end event is still sent, but an error line
    // takes the place of the duration.
    AdvanceUtc(-60'000);
    ClearLog();
    windows->Close("Clock", "Clock");

    EXPECT_THAT(GameAnalyticsEvents(),
                ElementsAre("ui_Card#1_start", "ui_Card#2_start", "ui_Card#2_end", R"(ui_duration {"Card":"3"})",
                            "ui_Card#1_end", R"(ui_duration {"Card":"5"})", "ui_Clock_start", "ui_Clock_end"));
    EXPECT_THAT(Errors(), ElementsAre("DataAnalyzeManager: the clock went back while Clock was open; no ui_duration."));
    // The record of Clock is removed as well, although no duration was sent for it.
    EXPECT_EQ(Manager().OpenWindowRecords(), 0u);
}

TEST_F(DataAnalyzeManagerTest, RewardedAdsSendThePlatformEventWithTheAdIdThenTheTotal)
{
    Manager().Init();
    Engine::Sdk::GameAnalyticsService::Journal().Clear();

    // The platform is part of the event's name and the ad id its label; the total that follows has
    // no parameters.
    Manager().OnRewardAdComplete("admob", "ad-7");
    Manager().OnRewardAdSkipped("unity", "ad-8");

    EXPECT_THAT(GameAnalyticsEvents(), ElementsAre(R"(ad_reward_complete_admob {"label":"ad-7"})", "ad_reward_complete",
                                                   R"(ad_reward_skipped_unity {"label":"ad-8"})", "ad_reward_skipped"));
}

TEST_F(DataAnalyzeManagerTest, InitRunsOnceAndShutdownTakesTheWindowsAndThePendingStartEventsAway)
{
    DataAnalyzeManager& manager = Manager();
    manager.Init();
    ClearLog();
    // A second run of Init would double the adapters and the window handlers. The counts below
    // stay at two adapters and two subscriptions, one for opening and one for closing.
    manager.Init();
    EXPECT_THAT(Errors(), ElementsAre("DataAnalyzeManager Init runs once; this call is ignored."));
    EXPECT_EQ(manager.Adapters().size(), 2u);
    EXPECT_EQ(windows->Subscribers(), 2u);

    manager.Shutdown();
    EXPECT_EQ(windows->Subscribers(), 0u);
    // One second more than the delay: a timer left behind by Shutdown would have fired by now.
    RunSeconds(DataAnalyzeManager::StartEventsDelay + 1);
    EXPECT_THAT(GameAnalyticsEvents(), IsEmpty());
}

TEST_F(DataAnalyzeManagerTest, AnInstallDateThatIsNoDateIsKeptAsideAndTheDaysCountFromToday)
{
    FileBasedPrefs::SetString("installTime", "Thursday, 31 December 2026");
    // Saved by hand, because NextRun carries over only what is in the save file.
    ASSERT_TRUE(FileBasedPrefs::ManualySave());
    NextRun();
    SetUtcNow(2027, 2, 1);
    DataAnalyzeManager& manager = WithRecorder();
    ClearLog();

    manager.Init();

    EXPECT_THAT(Errors(), ElementsAre("DataAnalyzeManager: installTime \"Thursday, 31 December 2026\" is no yyyy-MM-dd date; "
                                      "kept as installTime_unreadable, the days count from 2027-02-01."));
    // The old text moves to a key of its own before today's date takes its place, so nothing the
    // player had stored is lost.
    EXPECT_EQ(FileBasedPrefs::GetString("installTime_unreadable", ""), "Thursday, 31 December 2026");
    EXPECT_EQ(FileBasedPrefs::GetString("installTime", ""), "2027-02-01");
    EXPECT_THAT(SaveFileText(), HasSubstr("installTime_unreadable"));
    EXPECT_EQ(manager.InstallDays(), 0);
    EXPECT_THAT(AdapterJournal::lines, ElementsAre("1 Init", "1 UserAppOpen"));  // not a first install
}

TEST_F(DataAnalyzeManagerTest, AClockSetBackBeforeTheInstallDateCountsDayZeroAndTheDailyEventStillGoesOut)
{
    // Stays within this run, so it needs no save: Init reads the value just set.
    FileBasedPrefs::SetString("installTime", "2026-06-20");
    SetUtcNow(2026, 6, 15);
    ClearLog();

    // Today is five days before the install date, but the count stops at 0 instead of going to -5.
    // Day 0 has not been sent yet, so daily_retain goes out, and so does first_install, even
    // though an install date was already stored.
    EXPECT_THAT(StartEventsOfARun(), ElementsAre("f_app_start", R"(daily_retain {"label":"_0"})", "first_install"));
    EXPECT_EQ(Manager().InstallDays(), 0);
    EXPECT_THAT(Errors(), ElementsAre("DataAnalyzeManager: today 2026-06-15 is before the install date 2026-06-20; the day "
                                      "count is 0."));
}

}  // namespace
}  // namespace Quillborne::Framework::DataAnalyze::Testing
