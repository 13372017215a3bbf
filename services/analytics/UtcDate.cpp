#include "services/analytics/UtcDate.h"

#include "platform/engine/Clock.h"

#include <array>
#include <cstdio>

namespace Quillborne::Framework::DataAnalyze {

namespace {

constexpr std::int64_t kMillisecondsPerDay = 86'400'000;

// Floor division, so moments before 1970 fall on the day before.
constexpr std::int64_t FloorDiv(std::int64_t a, std::int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

int DaysInMonth(int year, int month)
{
    static constexpr std::array<int, 12> days{31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && UtcDate::IsLeapYear(year) ? 29 : days[static_cast<std::size_t>(month - 1)];
}

}  // namespace

bool UtcDate::IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

UtcDate UtcDate::Today() { return FromUnixMilliseconds(Engine::Clock::UtcNowMilliseconds()); }

UtcDate UtcDate::FromUnixMilliseconds(std::int64_t milliseconds)
{
    // Days since 1970-01-01 to a civil date (the era-based algorithm of the proleptic calendar).
    const std::int64_t z = FloorDiv(milliseconds, kMillisecondsPerDay) + 719468;
    const std::int64_t era = FloorDiv(z, 146097);
    const std::int64_t doe = z - era * 146097;
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const std::int64_t mp = (5 * doy + 2) / 153;
    UtcDate date;
    date.day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    date.month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    date.year = static_cast<int>(yoe + era * 400 + (date.month <= 2 ? 1 : 0));
    return date;
}

std::optional<UtcDate> UtcDate::Parse(std::string_view text)
{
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
    int days = day;
    for (int m = 1; m < month; ++m) days += DaysInMonth(year, m);
    return days;
}

std::int64_t UnixSecondsNow() { return FloorDiv(Engine::Clock::UtcNowMilliseconds() + 500, 1000); }

}  // namespace Quillborne::Framework::DataAnalyze
