// The time stamp module against a fixed device clock: rounding, time zones, the server offset,
// dates past 2038 and before 1970, and parsing stamps back.
#include "services/timers/TimeManager.h"

#include "kernel/module/FrameworkBoot.h"
#include "platform/engine/Clock.h"
#include "services/ServiceModules.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>

namespace Quillborne::Framework::Timer::Testing {
namespace {

// Sets the process's time zone for the life of the object (POSIX form: "QQQ-5" is UTC+5).
class TimeZone {
public:
    explicit TimeZone(const char* zone)
    {
        // The old value is copied before setenv(), which may invalidate the pointer getenv()
        // returned. tzset() then makes the C library read the new zone.
        if (const char* old = std::getenv("TZ")) m_old = old;
        ::setenv("TZ", zone, 1);
        ::tzset();
    }
    // Restores the old value, or removes the variable if there was none. Nested objects work
    // because the inner one is destroyed first and puts back the zone of the outer one.
    ~TimeZone()
    {
        if (m_old) ::setenv("TZ", m_old->c_str(), 1);
        else ::unsetenv("TZ");
        ::tzset();
    }
    // A copy would restore the zone a second time, at the end of its own life.
    TimeZone(const TimeZone&) = delete;
    TimeZone& operator=(const TimeZone&) = delete;

private:
    // Empty means that TZ was not set, which differs from TZ being set to an empty text.
    std::optional<std::string> m_old;
};

// The calendar form of a moment given in milliseconds since the epoch (no zone applied).
Engine::LocalDateTime MomentAt(std::int64_t milliseconds)
{
    using namespace std::chrono;
    const sys_time<std::chrono::milliseconds> at{std::chrono::milliseconds{milliseconds}};
    // floor rounds down for moments before 1970 as well: -1000 ms belongs to 1969-12-31, with
    // 23:59:59 left as the time of day. Rounding towards zero would give 1970-01-01 and a negative
    // time.
    const sys_days day = floor<days>(at);
    const year_month_day date{day};
    const hh_mm_ss time{at - day};
    return {static_cast<int>(date.year()),          static_cast<int>(static_cast<unsigned>(date.month())),
            static_cast<int>(static_cast<unsigned>(date.day())), static_cast<int>(time.hours().count()),
            static_cast<int>(time.minutes().count()), static_cast<int>(time.seconds().count()),
            static_cast<int>(time.subseconds().count())};
}

// Gives midnight UTC of the date in seconds since the epoch; 1970-01-02 gives 86400.
std::int64_t SecondsAt(int y, unsigned m, unsigned d)
{
    using namespace std::chrono;
    return sys_days{year{y} / month{m} / day{d}}.time_since_epoch().count() * 86400;
}

// Each test runs with the process in UTC and a device clock it sets through SetNow(). The server
// offset outlives both test and module, so TearDown has to clear it for the next test.
class TimeManagerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterServiceModules();
        m_Time = FrameworkBoot::GetModule<ITimeManager>();
        ASSERT_NE(m_Time, nullptr);
    }

    void TearDown() override
    {
        // The offset is process-wide: synchronising with the device's own time clears it.
        // A test may have shut the module down: ask the registry again.
        ITimeManager* time = FrameworkBoot::GetModule<ITimeManager>();
        // A test may have left the clock before 1970, where reading the local stamp throws. This
        // moment is valid and falls on a whole second, so syncing with the local stamp leaves both
        // offsets at zero. The clock override is removed only after that.
        SetNow(1'000'000'000'000);
        time->SyncServerTimeStamp(time->GetLocalTimeStampSeconds());
        Engine::Clock::SetNowForTesting(std::nullopt);
        FrameworkBoot::Shutdown();
    }

    ITimeManager& Time() { return *m_Time; }

    // The device clock reads this many milliseconds since the epoch (in UTC).
    static void SetNow(std::int64_t milliseconds) { Engine::Clock::SetNowForTesting(MomentAt(milliseconds)); }

private:
    // Set before SetUp runs and put back after TearDown, when the fixture is destroyed.
    TimeZone m_Utc{"UTC0"};
    ITimeManager* m_Time = nullptr;
};

// ---- Local stamps ----

TEST_F(TimeManagerTest, LocalSecondsRoundToTheNearestSecondAndHalvesToTheEvenOne)
{
    struct Case {
        std::int64_t milliseconds;
        std::uint64_t seconds;
    };
    // Halves go to the even second: 1'700'000'000.5 goes down to ...000, while 1'700'000'001.5
    // goes up to ...002, and 0.5 goes to 0. Anything past the half goes up, so 999 ms gives 1. The
    // millisecond stamps are not rounded.
    const Case cases[] = {
        {1'700'000'000'500, 1'700'000'000}, {1'700'000'001'500, 1'700'000'002}, {1'700'000'000'499, 1'700'000'000},
        {1'700'000'000'501, 1'700'000'001}, {1'700'000'000'000, 1'700'000'000}, {999, 1},
        {500, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.milliseconds);
        SetNow(c.milliseconds);
        EXPECT_EQ(Time().GetLocalTimeStampSeconds(), c.seconds);
        EXPECT_EQ(Time().GetLocalTimeStampSecondsString(), std::to_string(c.seconds));
        EXPECT_EQ(Time().GetLocalTimeStampMilliseconds(), static_cast<std::uint64_t>(c.milliseconds));
        EXPECT_EQ(Time().GetLocalTimeStampMillisecondsString(), std::to_string(c.milliseconds));
    }
}

TEST_F(TimeManagerTest, LocalStampsDoNotDependOnTheTimeZone)
{
    // Covers the fixture's zone for this test only; its destructor brings UTC0 back before
    // TearDown runs.
    const TimeZone east("QQQ-5");
    // 22:13:20 UTC is 03:13:20 the next day five hours east.
    Engine::Clock::SetNowForTesting(Engine::LocalDateTime{2023, 11, 15, 3, 13, 20, 250});
    // 03:13:20 on the 15th minus five hours is 22:13:20 on the 14th. The 250 ms round down in the
    // seconds and stay in the milliseconds.
    EXPECT_EQ(Time().GetLocalTimeStampSeconds(), 1'700'000'000u);
    EXPECT_EQ(Time().GetLocalTimeStampMilliseconds(), 1'700'000'000'250u);

    // Without an override the real clock is read. std::time() drops the fraction, so a rounded
    // stamp cannot fall below the earlier reading but may lie one second above the later one.
    Engine::Clock::SetNowForTesting(std::nullopt);
    const auto before = static_cast<std::uint64_t>(std::time(nullptr));
    const std::uint64_t stamp = Time().GetLocalTimeStampSeconds();
    const auto after = static_cast<std::uint64_t>(std::time(nullptr));
    EXPECT_GE(stamp, before);
    EXPECT_LE(stamp, after + 1);  // rounded to the nearest second
}

TEST_F(TimeManagerTest, StampsPast2038KeepEveryDigitInEveryForm)
{
    const std::int64_t seconds = SecondsAt(2040, 6, 1) + 45;
    // Guards the test itself: the moment must lie beyond a signed 32-bit count, or lost digits
    // would go unnoticed.
    ASSERT_GT(seconds, std::numeric_limits<std::int32_t>::max());
    SetNow(seconds * 1000 + 125);

    EXPECT_EQ(Time().GetLocalTimeStampSeconds(), static_cast<std::uint64_t>(seconds));
    EXPECT_EQ(Time().GetLocalTimeStampSecondsString(), std::to_string(seconds));
    EXPECT_EQ(Time().GetLocalTimeStampMilliseconds(), static_cast<std::uint64_t>(seconds * 1000 + 125));
    EXPECT_EQ(Time().GetLocalTimeStampMillisecondsString(), std::to_string(seconds * 1000 + 125));
    EXPECT_EQ(Time().GetTimeFromStampSecond(Time().GetLocalTimeStampSecondsString()), seconds);
}

TEST_F(TimeManagerTest, BeforeTheEpochTheUnsignedStampsFailAndTheTextsGoNegative)
{
    // The unsigned stamps cannot hold -1, so they throw. Syncing needs the local seconds and
    // throws with them, while the text forms are signed.
    SetNow(-1000);  // 1969-12-31 23:59:59
    EXPECT_THROW(Time().GetLocalTimeStampSeconds(), std::out_of_range);
    EXPECT_THROW(Time().GetLocalTimeStampMilliseconds(), std::out_of_range);
    EXPECT_THROW(Time().SyncServerTimeStamp(1000), std::out_of_range);
    EXPECT_EQ(Time().GetLocalTimeStampSecondsString(), "-1");
    EXPECT_EQ(Time().GetLocalTimeStampMillisecondsString(), "-1000");
}

// ---- Server stamps ----

TEST_F(TimeManagerTest, AServerBehindTheDeviceIsFollowedAsTheDeviceClockMoves)
{
    // The device reads 1600 s and the server 1000 s, so 600 s have to be taken off the local time.
    // The difference is kept in one of two unsigned offsets, depending on which side is ahead; the
    // other is zero.
    SetNow(1'600'000);
    Time().SyncServerTimeStamp(1000);
    EXPECT_EQ(TimeManager::Server2LocalOffset(), 600u);
    EXPECT_EQ(TimeManager::Local2ServerOffset(), 0u);
    EXPECT_EQ(TimeManager::LastSyncServerTime(), 1000u);
    EXPECT_EQ(Time().GetServerTimeStampSeconds(), 1000u);

    // The device has moved on by 50.25 s without a new sync: 1650.25 - 600 gives 1050.25, shown as
    // 1050 in seconds and 1050250 in milliseconds.
    SetNow(1'650'250);
    EXPECT_EQ(Time().GetServerTimeStampSeconds(), 1050u);
    EXPECT_EQ(Time().GetServerTimeStampSecondsString(), "1050");
    EXPECT_EQ(Time().GetServerTimeStampMilliseconds(), 1'050'250u);
    EXPECT_EQ(Time().GetServerTimeStampMillisecondsString(), "1050250");
}

TEST_F(TimeManagerTest, ASyncAheadOfTheDeviceClearsTheOtherOffset)
{
    SetNow(1'600'000);
    Time().SyncServerTimeStamp(1000);
    // The server is now ahead: 5000 - 1600 = 3400. The earlier 600 must go to zero, or both would
    // be applied.
    Time().SyncServerTimeStamp(5000);
    EXPECT_EQ(TimeManager::Local2ServerOffset(), 3400u);
    EXPECT_EQ(TimeManager::Server2LocalOffset(), 0u);
    EXPECT_EQ(TimeManager::LastSyncServerTime(), 5000u);
    EXPECT_EQ(Time().GetServerTimeStampSeconds(), 5000u);

    Time().SyncServerTimeStamp(1600);  // equal: no offset at all
    EXPECT_EQ(TimeManager::Local2ServerOffset(), 0u);
    EXPECT_EQ(TimeManager::Server2LocalOffset(), 0u);
    EXPECT_EQ(Time().GetServerTimeStampSeconds(), Time().GetLocalTimeStampSeconds());
}

TEST_F(TimeManagerTest, ServerMillisecondsFollowTheOffsetInWholeSeconds)
{
    struct Case {
        const char* name;
        std::int64_t deviceSeconds;
        std::int64_t serverSeconds;
    };
    // The last second a signed 32-bit count can hold. The third case starts 40 s before it and
    // syncs to 60 s after it, so the 100 s offset carries the stamp across the limit.
    const std::int64_t limit = std::numeric_limits<std::int32_t>::max();
    const Case cases[] = {
        {"100 s behind", 1'700'000'000, 1'699'999'900},
        {"100 s ahead", 1'700'000'000, 1'700'000'100},
        {"ahead across 2^31 s", limit - 40, limit + 60},
        {"behind across 2^31 s", SecondsAt(2040, 1, 1), SecondsAt(2037, 12, 31)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetNow(c.deviceSeconds * 1000);
        Time().SyncServerTimeStamp(static_cast<std::uint64_t>(c.serverSeconds));
        // The offset was taken at a whole second and stays fixed, so the fraction comes from the
        // device alone: 7'321 more milliseconds, and 7 more seconds after rounding.
        SetNow(c.deviceSeconds * 1000 + 7'321);  // 7.321 s later
        const std::int64_t expected = c.serverSeconds * 1000 + 7'321;
        EXPECT_EQ(Time().GetServerTimeStampMilliseconds(), static_cast<std::uint64_t>(expected));
        EXPECT_EQ(Time().GetServerTimeStampMillisecondsString(), std::to_string(expected));
        EXPECT_EQ(Time().GetServerTimeStampSeconds(), static_cast<std::uint64_t>(c.serverSeconds + 7));
        EXPECT_EQ(Time().GetServerTimeStampSecondsString(), std::to_string(c.serverSeconds + 7));
        EXPECT_EQ(static_cast<std::int64_t>(Time().GetLocalTimeStampMilliseconds()) - expected,
                  (c.deviceSeconds - c.serverSeconds) * 1000);
    }
}

TEST_F(TimeManagerTest, AServerStampThatWouldFallOutOfRangeFailsInsteadOfWrapping)
{
    // Syncing to 0 stores the whole 1600 s as offset. With the clock back at 100 s the server time
    // would be 100 - 1600 = -1500, which the text form can show and the unsigned stamps cannot.
    SetNow(1'600'000);
    Time().SyncServerTimeStamp(0);
    SetNow(100'000);  // the device clock was set back below the offset
    EXPECT_THROW(Time().GetServerTimeStampSeconds(), std::out_of_range);
    EXPECT_THROW(Time().GetServerTimeStampMilliseconds(), std::out_of_range);
    EXPECT_EQ(Time().GetServerTimeStampSecondsString(), "-1500");

    // The offset now lies near the top of the unsigned 64-bit range, so even the text form of the
    // milliseconds throws.
    Time().SyncServerTimeStamp(std::numeric_limits<std::uint64_t>::max());
    EXPECT_THROW(Time().GetServerTimeStampSeconds(), std::out_of_range);
    EXPECT_THROW(Time().GetServerTimeStampMillisecondsString(), std::out_of_range);
}

// ---- Parsing ----

TEST_F(TimeManagerTest, ParsingGivesBackTheLocalStamp)
{
    // 456 ms round down, so the seconds read 1'700'000'123; the millisecond text keeps all its
    // digits through the round trip.
    SetNow(1'700'000'123'456);
    EXPECT_EQ(Time().GetTimeFromStampSecond(Time().GetLocalTimeStampSecondsString()),
              static_cast<std::int64_t>(Time().GetLocalTimeStampSeconds()));
    EXPECT_EQ(Time().GetTimeFromStampMillisecond(Time().GetLocalTimeStampMillisecondsString()), 1'700'000'123'456);
}

TEST_F(TimeManagerTest, ParsingAcceptsSurroundingWhiteSpaceAndALeadingSign)
{
    struct Case {
        const char* text;
        std::int64_t value;
    };
    // Leading zeros do not mean octal. 2208988800 lies beyond a signed 32-bit count, and the last
    // two texts are the exact limits of the signed 64-bit range.
    const Case cases[] = {
        {"42", 42},
        {" \t42\r\n", 42},
        {"+7", 7},
        {"-15", -15},
        {"0007", 7},
        {"2208988800", 2'208'988'800},
        {"9223372036854775807", std::numeric_limits<std::int64_t>::max()},
        {"-9223372036854775808", std::numeric_limits<std::int64_t>::min()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Time().GetTimeFromStampSecond(c.text), c.value);
        EXPECT_EQ(Time().GetTimeFromStampMillisecond(c.text), c.value);
    }
}

TEST_F(TimeManagerTest, ParsingRefusesOtherTextsAndValuesBeyondSixtyFourBits)
{
    // Malformed text gives invalid_argument: a sign alone, two signs, a blank between digits,
    // hexadecimal, a fraction or an exponent. The last text is a digit outside ASCII, which is
    // refused too.
    for (const char* text : {"", " ", "+", "-", "12a", "1 2", "0x10", "1.5", "--1", "+-1", "1e3", "\xd9\xa3"}) {
        SCOPED_TRACE(text);
        EXPECT_THROW(Time().GetTimeFromStampSecond(text), std::invalid_argument);
        EXPECT_THROW(Time().GetTimeFromStampMillisecond(text), std::invalid_argument);
    }
    // Well-formed numbers that do not fit give out_of_range instead. The first two lie one past
    // either limit accepted above.
    for (const char* text : {"9223372036854775808", "-9223372036854775809", "99999999999999999999999"}) {
        SCOPED_TRACE(text);
        EXPECT_THROW(Time().GetTimeFromStampSecond(text), std::out_of_range);
        EXPECT_THROW(Time().GetTimeFromStampMillisecond(text), std::out_of_range);
    }
}

// ---- The module ----

TEST_F(TimeManagerTest, TheModuleHasPriorityFortyIsNotSteppedAndItsOffsetOutlivesIt)
{
    // Priority() and NeedUpdate() are asked on the concrete class, so the interface pointer is
    // cast first.
    auto* module = dynamic_cast<TimeManager*>(&Time());
    ASSERT_NE(module, nullptr);
    EXPECT_EQ(module->Priority(), 40);
    EXPECT_FALSE(module->NeedUpdate());
    // The module must also be missing from the list the framework steps, not merely say that it
    // needs no update.
    const auto stepped = FrameworkBoot::UpdateModules();
    EXPECT_EQ(std::find(stepped.begin(), stepped.end(), module), stepped.end());

    SetNow(1'600'000);
    Time().SyncServerTimeStamp(1000);
    // Ends the life of the module the fixture points to, so Time() must not be used after this.
    // The newly fetched module still takes off the 600 s from the sync: 1600 - 600 = 1000.
    FrameworkBoot::Shutdown();
    ITimeManager* next = FrameworkBoot::GetModule<ITimeManager>();
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->GetServerTimeStampSeconds(), 1000u);
}

}  // namespace
}  // namespace Quillborne::Framework::Timer::Testing
