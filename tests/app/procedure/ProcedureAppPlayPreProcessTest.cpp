// The play-time, shop-refresh and new-day keys: each "start" is a fresh procedure machine
// entering the procedure on the same settings store, with the local clock fixed and the time
// zone eight hours east of UTC, so a local calendar day and a UTC one differ.
#include "app/procedure/ProcedureAppPlayPreProcess.h"

#include "app/boot/AppBoot.h"
#include "app/component/DataNodeComponent.h"
#include "app/component/DataRecordComponent.h"
#include "app/component/FsmComponent.h"
#include "app/data/AppData.h"
#include "app/procedure/ProcedureAppPlayLaunch.h"
#include "kernel/module/FrameworkBoot.h"
#include "kernel/procedure/IProcedureManager.h"
#include "kernel/variable/Variable.h"
#include "platform/engine/Clock.h"
#include "services/timers/DeviceClock.h"
#include "tests/app/procedure/BootFixture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

namespace Quillborne::App {
namespace {

using AppComponent::AppBoot;
using Keys = ProcedureAppPlayPreProcess;
using Framework::Procedure::IProcedureManager;

constexpr std::int64_t kZoneSeconds = 8 * 3600;

Engine::LocalDateTime At(int year, int month, int day, int hour, int minute, int second = 0)
{
    return {year, month, day, hour, minute, second, 0};
}

// Seconds of the local reading taken as if it were UTC.
std::int64_t Civil(const Engine::LocalDateTime& local)
{
    return *Framework::Timer::DeviceClock::CivilMilliseconds(local) / 1000;
}

// The UTC stamp text of a local reading in the test's zone.
std::string UtcText(const Engine::LocalDateTime& local) { return std::to_string(Civil(local) - kZoneSeconds); }

Engine::LocalDateTime Plus(const Engine::LocalDateTime& local, std::int64_t seconds)
{
    using namespace std::chrono;
    const sys_seconds moment{std::chrono::seconds(Civil(local) + seconds)};
    const sys_days day = floor<days>(moment);
    const year_month_day date{day};
    const hh_mm_ss time{moment - day};
    return At(static_cast<int>(date.year()), static_cast<int>(static_cast<unsigned>(date.month())),
              static_cast<int>(static_cast<unsigned>(date.day())), static_cast<int>(time.hours().count()),
              static_cast<int>(time.minutes().count()), static_cast<int>(time.seconds().count()));
}

class PlayTimeKeysTest : public Testing::BootTest {
protected:
    void SetUp() override
    {
        BootTest::SetUp();
        const char* zone = std::getenv("TZ");
        if (zone != nullptr) m_zone = zone;
        ::setenv("TZ", "CST-8", 1);
        ::tzset();
        LoadComponentsOnly();
        ASSERT_NE(AppBoot::DataRecord, nullptr);
        AppData::LoadAppDatas();
    }

    void TearDown() override
    {
        Stop();
        if (m_zone)
            ::setenv("TZ", m_zone->c_str(), 1);
        else
            ::unsetenv("TZ");
        ::tzset();
        BootTest::TearDown();
    }

    // One start of the application at that local moment: a new machine enters the procedure.
    void StartAt(const Engine::LocalDateTime& local)
    {
        Stop();
        m_now = local;
        m_start = local;
        m_millis = 0;
        Engine::Clock::SetNowForTesting(local);
        std::vector<std::unique_ptr<Framework::Procedure::ProcedureBase>> procedures;
        procedures.push_back(std::make_unique<ProcedureAppPlayPreProcess>());
        procedures.push_back(std::make_unique<ProcedureAppPlayLaunch>());
        m_fsm = StartMachine(std::move(procedures));
    }

    void Stop() { DestroyMachine(m_fsm); }

    // Real seconds of running in quarter-second frames, the clock moving with them (a repeating
    // timer comes due in the first frame at or past its time, so each tick may be a frame late).
    void Run(double seconds)
    {
        for (int quarter = 0; quarter < static_cast<int>(seconds * 4); ++quarter) {
            m_millis += 250;
            Engine::Clock::SetNowForTesting(Plus(m_start, m_millis / 1000));
            Step(0.25f);
        }
        m_now = Plus(m_start, m_millis / 1000);
    }

    std::string Stamp() const { return UtcText(m_now); }
    static std::string Text(const char* key) { return AppBoot::DataRecord->GetString(key, "<none>"); }
    static int Int(const char* key) { return AppBoot::DataRecord->GetInt(key, -1); }
    static bool Node(const char* path)
    {
        auto node = AppBoot::DataNode->GetData<Framework::VarBool>(path);
        return node && node->Value();
    }

    Machine m_fsm;
    Engine::LocalDateTime m_now;
    Engine::LocalDateTime m_start;
    std::int64_t m_millis = 0;
    std::optional<std::string> m_zone;
};

TEST_F(PlayTimeKeysTest, StartsAcrossHoursDaysACorruptStampAndPast2038)
{
    struct Row {
        const char* what;
        Engine::LocalDateTime at;
        std::string storedShopStamp;  // written before the start; empty keeps the store's
        int total;
        bool shopMoves;
        bool firstOfDay;
        int playDay;
    };
    const Row rows[] = {
        {"first run", At(2026, 3, 1, 10, 0), "", 1, true, true, 1},
        {"two hours later", At(2026, 3, 1, 12, 0), "", 2, false, false, 1},
        {"three hours after the refresh", At(2026, 3, 1, 13, 0), "", 3, true, false, 1},
        {"just before local midnight", At(2026, 3, 1, 23, 59, 30), "", 4, true, false, 1},
        // Still 1 March in UTC: the day is the local one.
        {"just after local midnight", At(2026, 3, 2, 0, 0, 30), "", 5, false, true, 2},
        {"a corrupt shop stamp", At(2026, 3, 2, 0, 10), "17x2", 6, true, false, 2},
        // The clock was set back: the last refresh lies an hour ahead and stays.
        {"a refresh ahead of the clock", At(2026, 3, 2, 0, 20), UtcText(At(2026, 3, 2, 1, 20)), 7, false, false, 2},
        {"past 2038", At(2040, 6, 1, 9, 0), "", 8, true, true, 3},
        {"an hour later past 2038", At(2040, 6, 1, 10, 0), "", 9, false, false, 3},
    };
    std::string shop = "<none>";
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        if (!row.storedShopStamp.empty()) {
            AppBoot::DataRecord->SetString(Keys::ShopRefreshTimeStampKey, row.storedShopStamp);
            shop = row.storedShopStamp;
        }
        StartAt(row.at);
        const std::string now = Stamp();
        EXPECT_EQ(Text(Keys::GameTimeStampKey), now);
        EXPECT_EQ(Int(Keys::GameTimeTotalKey), row.total);
        if (row.shopMoves) shop = now;
        EXPECT_EQ(Text(Keys::ShopRefreshTimeStampKey), shop);
        if (row.shopMoves) {
            EXPECT_EQ(Text(Keys::ShopNextRefreshTimeStampKey), std::to_string(std::stoll(now) + 10800));
        }
        EXPECT_EQ(Text(Keys::IsNewDayKey), std::to_string(Civil(At(row.at.year, row.at.month, row.at.day, 0, 0))));
        EXPECT_EQ(Node(Keys::IsTodayFirstOpenNode), row.firstOfDay);
        EXPECT_EQ(Node(Keys::RiliShowNode), !row.firstOfDay);
        EXPECT_EQ(Int("playDay"), row.playDay);
        EXPECT_FALSE(AppBoot::DataRecord->GetBool(Keys::IsOpenFullModuleKey, true));
        auto name = AppBoot::DataNode->GetData<Framework::VarString>(Keys::UserRankInfoUserNameNode);
        ASSERT_NE(name, nullptr);
        EXPECT_EQ(name->Value(), "");
    }
    EXPECT_TRUE(ErrorLogged("'17x2'")) << "the corrupt stamp is logged";
    // Past 2038 the stamps no longer fit 32 bits and still compare right.
    EXPECT_GT(std::stoll(Text(Keys::ShopRefreshTimeStampKey)), std::int64_t{1} << 31);
}

TEST_F(PlayTimeKeysTest, FiveMinutesOfRunningCountFiveTicksAndCheckTheShopAtTheFifth)
{
    StartAt(At(2026, 5, 10, 8, 0));
    ASSERT_EQ(Int(Keys::GameTimeTotalKey), 1);
    Run(1);
    EXPECT_EQ(typeid(*m_fsm->CurrentState()), typeid(ProcedureAppPlayLaunch)) << "moved on in its first update";
    // Any check from now on refreshes: the stored refresh is long past.
    AppBoot::DataRecord->SetString(Keys::ShopRefreshTimeStampKey, "1000");
    Run(238);
    EXPECT_EQ(Int(Keys::GameTimeTotalKey), 4);
    EXPECT_EQ(Text(Keys::ShopRefreshTimeStampKey), "1000") << "ticks one to four do not check the shop";
    // A corrupt stamp by the fifth tick: logged, refreshed, and the timer keeps going.
    AppBoot::DataRecord->SetString(Keys::ShopRefreshTimeStampKey, "garbage");
    Run(62.5);
    EXPECT_EQ(Int(Keys::GameTimeTotalKey), 6);
    const std::string fifth = Text(Keys::GameTimeStampKey);
    EXPECT_GE(std::stoll(fifth), std::stoll(UtcText(At(2026, 5, 10, 8, 5))));
    EXPECT_EQ(Text(Keys::ShopRefreshTimeStampKey), fifth);
    EXPECT_EQ(Text(Keys::ShopNextRefreshTimeStampKey), std::to_string(std::stoll(fifth) + 10800));
    EXPECT_TRUE(ErrorLogged("'garbage'"));
    Run(61);
    EXPECT_EQ(Int(Keys::GameTimeTotalKey), 7);
    EXPECT_EQ(Text(Keys::ShopRefreshTimeStampKey), fifth) << "the sixth tick does not check";

    // The machine's end stops the ticks.
    Stop();
    Run(120);
    EXPECT_EQ(Int(Keys::GameTimeTotalKey), 7);
}

TEST(DayKeyTest, IsTheLocalDatesMidnightReadAsUtc)
{
    struct Case {
        Engine::LocalDateTime at;
        std::optional<std::int64_t> key;
    };
    const Case cases[] = {
        {At(1970, 1, 1, 23, 59, 59), 0},
        {At(2026, 3, 1, 0, 0), 1772323200},
        {At(2026, 3, 1, 23, 59, 59), 1772323200},
        {At(2038, 1, 19, 3, 14, 8), 2147472000},
        {At(2040, 6, 1, 9, 0), 2222121600},
        {At(2026, 2, 30, 1, 0), std::nullopt},
        {At(2026, 4, 1, 24, 0), std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ProcedureAppPlayPreProcess::DayKey(c.at), c.key) << c.at.year << "-" << c.at.month << "-" << c.at.day;
}

}  // namespace
}  // namespace Quillborne::App
