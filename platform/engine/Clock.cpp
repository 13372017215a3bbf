// The local clock: localtime_r for the broken-down form, a locked override for tests.
#include "platform/engine/Clock.h"

#include <chrono>
#include <ctime>
#include <mutex>

namespace Engine {

namespace {

// Supplies local date-times and UTC milliseconds from the system clock unless a test has pinned
// them. The two overrides are separate: pinning the local time leaves UtcNowMilliseconds on the
// real clock, and the reverse. One mutex guards both, held by readers just for the check and the
// copy. ToLocal does not consult the overrides.
struct Override {
    std::mutex lock;
    std::optional<LocalDateTime> now;
    std::optional<std::int64_t> utcMilliseconds;
};

Override& GetOverride()
{
    // Built on the first call, which the language makes thread-safe, so it is ready even for
    // callers that run during static initialization.
    static Override state;
    return state;
}

}  // namespace

LocalDateTime Clock::LocalNow()
{
    {
        Override& o = GetOverride();
        std::lock_guard lock(o.lock);
        if (o.now) return *o.now;
    }
    return ToLocal(std::chrono::system_clock::now());
}

LocalDateTime Clock::ToLocal(std::chrono::system_clock::time_point moment)
{
    using namespace std::chrono;
    const std::time_t seconds = system_clock::to_time_t(moment);
    // to_time_t may round up; take the milliseconds from the whole seconds it chose.
    const auto millis = duration_cast<milliseconds>(moment - system_clock::from_time_t(seconds)).count();
    std::tm local{};
    // localtime_r fills the caller's own tm, so threads share no buffer; when it fails, a default
    // LocalDateTime comes back.
    if (::localtime_r(&seconds, &local) == nullptr) return {};
    LocalDateTime out;
    // tm counts years from 1900 and months from 0, so 124 and 0 become 2024 and 1.
    out.year = local.tm_year + 1900;
    out.month = local.tm_mon + 1;
    out.day = local.tm_mday;
    out.hour = local.tm_hour;
    out.minute = local.tm_min;
    out.second = local.tm_sec;
    // If 1.7 s was rounded up to 2, the difference is -300 and is reported as 0.
    out.millisecond = millis < 0 ? 0 : static_cast<int>(millis % 1000);
    return out;
}

void Clock::SetNowForTesting(std::optional<LocalDateTime> now)
{
    Override& o = GetOverride();
    std::lock_guard lock(o.lock);
    o.now = now;
}

std::int64_t Clock::UtcNowMilliseconds()
{
    {
        Override& o = GetOverride();
        std::lock_guard lock(o.lock);
        if (o.utcMilliseconds) return *o.utcMilliseconds;
    }
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

void Clock::SetUtcNowForTesting(std::optional<std::int64_t> milliseconds)
{
    Override& o = GetOverride();
    std::lock_guard lock(o.lock);
    o.utcMilliseconds = milliseconds;
}

}  // namespace Engine
