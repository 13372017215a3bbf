// The device's wall clock as whole milliseconds in 64 bits, for timers due at a date and for
// Unix time stamps; the engine's Clock (and its test override) is the one source.
#pragma once

#include "platform/engine/Clock.h"

#include <cstdint>
#include <optional>

namespace Quillborne::Framework::Timer::DeviceClock {

// Milliseconds from 1970-01-01 00:00:00.000 to the moment read as a calendar date and time of
// day, with no time zone applied; std::nullopt for a moment that does not exist (month 13,
// 30 February, hour 24). A second of 60 (a leap second) counts as the next second.
std::optional<std::int64_t> CivilMilliseconds(const Engine::LocalDateTime& moment);

// Milliseconds since the Unix epoch now: the local clock less the time zone's current offset,
// so the result does not depend on the zone. Negative before 1970. Throws std::out_of_range
// when the local clock reads a moment that does not exist.
std::int64_t UtcMillisecondsNow();

}  // namespace Quillborne::Framework::Timer::DeviceClock
