#include "platform/engine/Clock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

using Engine::Clock;
using Engine::LocalDateTime;

namespace {

// The clock's own source: std::time reads the coarse kernel clock, which can lag a few
// milliseconds behind and so sit in the second before the one the clock reports.
std::time_t SystemSeconds() { return std::chrono::system_clock::to_time_t(std::chrono::system_clock::now()); }

// Puts the process's time zone back when the test ends.
class TimeZone {
public:
    explicit TimeZone(const char* zone)
    {
        if (const char* old = std::getenv("TZ")) m_old = old;
        ::setenv("TZ", zone, 1);
        ::tzset();
    }
    ~TimeZone()
    {
        if (m_old) ::setenv("TZ", m_old->c_str(), 1);
        else ::unsetenv("TZ");
        ::tzset();
    }

private:
    std::optional<std::string> m_old;
};

// Seconds since the epoch of a broken-down UTC moment.
std::time_t AsUtc(const LocalDateTime& t)
{
    std::tm parts{};
    parts.tm_year = t.year - 1900;
    parts.tm_mon = t.month - 1;
    parts.tm_mday = t.day;
    parts.tm_hour = t.hour;
    parts.tm_min = t.minute;
    parts.tm_sec = t.second;
    return ::timegm(&parts);
}

}  // namespace

TEST(ClockTest, AFixedMomentIsReturnedUntilItIsCleared)
{
    const LocalDateTime moment{2024, 2, 29, 23, 59, 58, 999};
    Clock::SetNowForTesting(moment);
    EXPECT_EQ(Clock::LocalNow(), moment);
    Clock::SetNowForTesting(std::nullopt);
    EXPECT_NE(Clock::LocalNow(), moment);
}

TEST(ClockTest, TheSystemClockIsReadInTheLocalTimeZone)
{
    const TimeZone zone("UTC0");
    const std::time_t before = SystemSeconds();
    const LocalDateTime utc = Clock::LocalNow();
    const std::time_t after = SystemSeconds();
    EXPECT_GE(AsUtc(utc), before);
    EXPECT_LE(AsUtc(utc), after);
    EXPECT_GE(utc.millisecond, 0);
    EXPECT_LT(utc.millisecond, 1000);

    // Five hours east of UTC (POSIX zones write the offset with the opposite sign).
    const TimeZone east("QQQ-5");
    const std::time_t from = SystemSeconds();
    const LocalDateTime local = Clock::LocalNow();
    const std::time_t to = SystemSeconds();
    EXPECT_GE(AsUtc(local) - 5 * 3600, from);
    EXPECT_LE(AsUtc(local) - 5 * 3600, to);
}

TEST(ClockTest, TheUtcMillisecondsFollowTheSystemClockOrAFixedValue)
{
    const std::int64_t before = static_cast<std::int64_t>(SystemSeconds()) * 1000;
    const std::int64_t now = Clock::UtcNowMilliseconds();
    const std::int64_t after = (static_cast<std::int64_t>(SystemSeconds()) + 1) * 1000;
    EXPECT_GE(now, before);
    EXPECT_LT(now, after);
    Clock::SetUtcNowForTesting(1'700'000'000'123);
    EXPECT_EQ(Clock::UtcNowMilliseconds(), 1'700'000'000'123);
    Clock::SetUtcNowForTesting(std::nullopt);
    EXPECT_GE(Clock::UtcNowMilliseconds(), before);
}
