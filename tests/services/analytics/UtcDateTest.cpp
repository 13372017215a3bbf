// Dates on the UTC clock: the invariant install-date text both ways, moments to dates around
// year and epoch boundaries, and the day count with 365 days to every year.
#include "services/analytics/UtcDate.h"

#include "services/analytics/DataAnalyzeManager.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace Quillborne::Framework::DataAnalyze::Testing {
namespace {

TEST(UtcDateTest, TheDateTextReadsBackOnlyWhenItIsExactlyADayThatExists)
{
    struct Case {
        const char* text;
        std::optional<UtcDate> date;
    };
    const std::vector<Case> cases = {
        {"2026-12-31", UtcDate{2026, 12, 31}},
        {"2024-02-29", UtcDate{2024, 2, 29}},
        {"0001-01-01", UtcDate{1, 1, 1}},
        {"2026-02-29", std::nullopt},  // not a leap year
        {"1900-02-29", std::nullopt},  // a century that is not one
        {"2026-13-01", std::nullopt},
        {"2026-04-31", std::nullopt},
        {"2026-00-10", std::nullopt},
        {"0000-01-01", std::nullopt},
        {"2026-1-01", std::nullopt},
        {"2026-01-01 ", std::nullopt},
        {" 2026-01-01", std::nullopt},
        {"2026/01/01", std::nullopt},
        {"+026-01-01", std::nullopt},
        {"Thursday, December 31, 2026", std::nullopt},  // a culture's long date
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(UtcDate::Parse(c.text), c.date) << '"' << c.text << '"';
        if (c.date) {
            EXPECT_EQ(c.date->ToString(), c.text);
        }
    }
}

TEST(UtcDateTest, MomentsFallOnTheirUtcDayEitherSideOfMidnightAndOfTheEpoch)
{
    constexpr std::int64_t day = 86'400'000;
    // 2026-12-31 00:00 UTC is day 20818 since 1970.
    const std::int64_t lastDay = 20818 * day;
    EXPECT_EQ(UtcDate::FromUnixMilliseconds(0), (UtcDate{1970, 1, 1}));
    EXPECT_EQ(UtcDate::FromUnixMilliseconds(-1), (UtcDate{1969, 12, 31}));
    EXPECT_EQ(UtcDate::FromUnixMilliseconds(lastDay), (UtcDate{2026, 12, 31}));
    EXPECT_EQ(UtcDate::FromUnixMilliseconds(lastDay + day - 1), (UtcDate{2026, 12, 31}));
    EXPECT_EQ(UtcDate::FromUnixMilliseconds(lastDay + day), (UtcDate{2027, 1, 1}));
    EXPECT_EQ(UtcDate::FromUnixMilliseconds(11016 * day), (UtcDate{2000, 2, 29}));
}

TEST(UtcDateTest, DaysOfTheYearCountTheLeapDay)
{
    EXPECT_EQ((UtcDate{2026, 1, 1}).DayOfYear(), 1);
    EXPECT_EQ((UtcDate{2026, 3, 1}).DayOfYear(), 60);
    EXPECT_EQ((UtcDate{2024, 3, 1}).DayOfYear(), 61);
    EXPECT_EQ((UtcDate{2026, 12, 31}).DayOfYear(), 365);
    EXPECT_EQ((UtcDate{2024, 12, 31}).DayOfYear(), 366);
}

TEST(UtcDateTest, TheDayCountGivesEveryYearBetween365Days)
{
    struct Case {
        UtcDate installed;
        UtcDate today;
        int days;
    };
    const std::vector<Case> cases = {
        {{2026, 6, 15}, {2026, 6, 15}, 0},
        {{2026, 6, 15}, {2026, 6, 16}, 1},
        {{2026, 12, 31}, {2027, 1, 1}, 1},
        {{2026, 1, 1}, {2027, 1, 1}, 365},
        {{2026, 3, 1}, {2028, 3, 1}, 731},  // 2028's leap day counts through its day of the year
        {{2024, 12, 31}, {2025, 1, 1}, 0},  // the last day of a leap year: the leap day is not
        {{2024, 1, 1}, {2025, 1, 1}, 365},
        {{2026, 6, 16}, {2026, 6, 15}, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DataAnalyzeManager::GetPassDay(c.installed, c.today), c.days)
            << c.installed.ToString() << " -> " << c.today.ToString();
}

}  // namespace
}  // namespace Quillborne::Framework::DataAnalyze::Testing
