// The local wall clock, broken down the way people read it (for time stamps and file
// names); tests can fix it to a chosen moment.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>

namespace Engine {

struct LocalDateTime {
    int year = 1970;
    int month = 1;  // 1 to 12
    int day = 1;    // 1 to 31
    int hour = 0;
    int minute = 0;
    int second = 0;
    int millisecond = 0;
    bool operator==(const LocalDateTime&) const = default;
};

class Clock {
public:
    // The fixed moment while one is set, else the system clock in the local time zone.
    static LocalDateTime LocalNow();
    // A moment of the system clock in the local time zone.
    static LocalDateTime ToLocal(std::chrono::system_clock::time_point moment);
    // Safe from any thread; std::nullopt goes back to the system clock.
    static void SetNowForTesting(std::optional<LocalDateTime> now);
    // Milliseconds since 1970-01-01 00:00 UTC: the fixed value while one is set, else the
    // system clock. Safe from any thread.
    static std::int64_t UtcNowMilliseconds();
    static void SetUtcNowForTesting(std::optional<std::int64_t> milliseconds);
};

}  // namespace Engine
