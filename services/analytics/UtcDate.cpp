/*
 * Converts between engine clock milliseconds, calendar dates and fixed-width text, using the
 * standard chrono calendar. Parse accepts just what ToString writes for years 1 to 9999, so a
 * stored date reads back as the same date.
 */
#include "services/analytics/UtcDate.h"

#include "platform/engine/Clock.h"

#include <array>
#include <chrono>
#include <cstdio>

namespace Quillborne::Framework::DataAnalyze {

namespace {

namespace chrono = std::chrono;

// Gives 29 for February 2024 and 28 for February 2023. The month must already be 1 to 12.
int DaysInMonth(int year, int month)
{
    const chrono::year_month_day_last last{chrono::year{year} / chrono::month{static_cast<unsigned>(month)} / chrono::last};
    return static_cast<int>(static_cast<unsigned>(last.day()));
}

}  // namespace

bool UtcDate::IsLeapYear(int year) { return chrono::year{year}.is_leap(); }

UtcDate UtcDate::Today() { return FromUnixMilliseconds(Engine::Clock::UtcNowMilliseconds()); }

UtcDate UtcDate::FromUnixMilliseconds(std::int64_t milliseconds)
{
    // Floored, so moments before 1970 fall on the day before.
    const chrono::sys_time<chrono::milliseconds> moment{chrono::milliseconds{milliseconds}};
    // At -1 ms this gives 1969-12-31, where plain truncation would give 1970-01-01.
    const chrono::year_month_day date{chrono::floor<chrono::days>(moment)};
    return UtcDate{static_cast<int>(date.year()), static_cast<int>(static_cast<unsigned>(date.month())),
                   static_cast<int>(static_cast<unsigned>(date.day()))};
}

std::optional<UtcDate> UtcDate::Parse(std::string_view text)
{
    // The length is tested first, which keeps the indexed reads in range.
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
    auto number = [&](std::size_t from, std::size_t count) -> std::optional<int> {
        int value = 0;
        for (std::size_t i = from; i < from + count; ++i) {
            if (text[i] < '0' || text[i] > '9') return std::nullopt;
            value = value * 10 + (text[i] - '0');
        }
        return value;
    };
    const auto year = number(0, 4), month = number(5, 2), day = number(8, 2);
    // The month range is tested before DaysInMonth relies on it. "2023-02-29" fails at the last
    // test, "0000-01-01" at the year.
    if (!year || !month || !day || *year < 1 || *month < 1 || *month > 12 || *day < 1 ||
        *day > DaysInMonth(*year, *month))
        return std::nullopt;
    return UtcDate{*year, *month, *day};
}

std::string UtcDate::ToString() const
{
    std::array<char, 40> buffer{};
    std::snprintf(buffer.data(), buffer.size(), "%04d-%02d-%02d", year, month, day);
    return buffer.data();
}

int UtcDate::DayOfYear() const
{
    const chrono::year y{year};
    // Counts days from 1 January, plus one: 1 March is 61 in 2024 and 60 in 2023.
    const chrono::sys_days date{y / chrono::month{static_cast<unsigned>(month)} / chrono::day{static_cast<unsigned>(day)}};
    const chrono::sys_days newYear{y / chrono::January / 1};
    return static_cast<int>((date - newYear).count()) + 1;
}

std::int64_t UnixSecondsNow()
{
    // Adding half a second before flooring rounds to nearest: 1499 ms gives 1 and 1500 ms gives 2.
    return chrono::floor<chrono::seconds>(chrono::milliseconds{Engine::Clock::UtcNowMilliseconds() + 500}).count();
}

}  // namespace Quillborne::Framework::DataAnalyze
