// The timer module's interface: callbacks after a delay, once or repeatedly, on the real clock
// (runs on while the game is paused) or on the game clock (follows the time scale).
#pragma once

#include "platform/engine/Clock.h"

#include <cstdint>
#include <functional>

namespace Quillborne::Framework::Timer {

// 64 bits, so that an id is never handed out twice in the life of a process; 0 names no timer.
using TimerId = std::int64_t;
// Receives the 1-based number of this firing.
using TimerCallback = std::function<void(int)>;

// Every post returns the new timer's id, or 0 when nothing was posted (a delay that is not a
// number, a date that does not exist). A timer is due when its clock is strictly past the
// posting time plus the delay; a repeat count of n > 0 fires n times, 0 once, a negative
// count until cancelled. Negative delays count as 0.
class ITimerManager {
public:
    virtual ~ITimerManager() = default;

    // Drops every pending timer without calling it, and reads both clocks.
    virtual void Init() = 0;
    virtual TimerId Post2Scale(TimerCallback callback, float delay, int repeat) = 0;
    virtual TimerId Post2Scale(TimerCallback callback, float delay) = 0;
    // Fires once on the real clock when the device's local clock reaches toTime (in whole
    // seconds from now; at once when toTime has passed).
    virtual TimerId Post2Real(TimerCallback callback, const Engine::LocalDateTime& toTime) = 0;
    virtual TimerId Post2Real(TimerCallback callback, float delay, int repeat) = 0;
    virtual TimerId Post2Real(TimerCallback callback, float delay) = 0;
    // True while the id names a timer that has not yet left its clock (cancelled before or
    // not); the cancelled timer is never called again, not even when it is firing right now.
    virtual bool Cancel(TimerId id) = 0;
};

}  // namespace Quillborne::Framework::Timer
