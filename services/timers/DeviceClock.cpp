// Calendar arithmetic through std::chrono's civil days; the zone offset from localtime_r.
#include "services/timers/DeviceClock.h"

#include <chrono>
#include <ctime>
#include <stdexcept>

namespace Quillborne::Framework::Timer::DeviceClock {

namespace {

bool Within(int value, int low, int high) { return value >= low && value <= high; }

// Seconds east of UTC in force at this instant.
long ZoneOffsetNow()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    if (::localtime_r(&now, &local) == nullptr) return 0;
    return local.tm_gmtoff;
}

}  // namespace

std::optional<std::int64_t> CivilMilliseconds(const Engine::LocalDateTime& moment)
{
    using namespace std::chrono;
    // Checked before the chrono types see them: a month of 257 would wrap to 1.
    if (!Within(moment.month, 1, 12) || !Within(moment.day, 1, 31) || !Within(moment.hour, 0, 23) ||
        !Within(moment.minute, 0, 59) || !Within(moment.second, 0, 60) || !Within(moment.millisecond, 0, 999) ||
        !Within(moment.year, static_cast<int>(year::min()), static_cast<int>(year::max())))
        return std::nullopt;
    const year_month_day date{year{moment.year}, month{static_cast<unsigned>(moment.month)},
                              day{static_cast<unsigned>(moment.day)}};
    if (!date.ok()) return std::nullopt;
    const std::int64_t days = sys_days{date}.time_since_epoch().count();
    const std::int64_t seconds = ((days * 24 + moment.hour) * 60 + moment.minute) * 60 + moment.second;
    return seconds * 1000 + moment.millisecond;
}

std::int64_t UtcMillisecondsNow()
{
    // The offset is read on both sides of the clock so that a change of zone rule (summer
    // time starting) between the two readings cannot pair a moment with the wrong offset.
    for (;;) {
        const long before = ZoneOffsetNow();
        const Engine::LocalDateTime local = Engine::Clock::LocalNow();
        const long after = ZoneOffsetNow();
        if (before != after) continue;
        const std::optional<std::int64_t> civil = CivilMilliseconds(local);
        if (!civil) throw std::out_of_range("The device clock reads a date and time that does not exist.");
        return *civil - std::int64_t{before} * 1000;
    }
}

}  // namespace Quillborne::Framework::Timer::DeviceClock
