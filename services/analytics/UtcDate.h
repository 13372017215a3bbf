// Calendar dates on the UTC clock, for the install date and the day count: the same answer in
// every time zone and culture, written and read as "yyyy-MM-dd".
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Quillborne::Framework::DataAnalyze {

struct UtcDate {
    int year = 1970;
    int month = 1;  // 1 to 12
    int day = 1;    // 1 to 31
    bool operator==(const UtcDate&) const = default;

    // Today on the engine's UTC clock (which tests can set).
    static UtcDate Today();
    // The date of a moment in milliseconds since 1970-01-01 00:00 UTC.
    static UtcDate FromUnixMilliseconds(std::int64_t milliseconds);
    // "yyyy-MM-dd": none unless the text is exactly that and names a day that exists.
    static std::optional<UtcDate> Parse(std::string_view text);
    static bool IsLeapYear(int year);

    // "yyyy-MM-dd", four digits of year (years 1 to 9999).
    std::string ToString() const;
    // 1 on 1 January.
    int DayOfYear() const;
};

// Whole seconds since 1970-01-01 00:00:00 UTC on the engine's clock, to the nearest second.
std::int64_t UnixSecondsNow();

}  // namespace Quillborne::Framework::DataAnalyze
