// The app's door to the timer module: callbacks after a delay, once or repeated, on the game
// clock (Post2Scale) or the real clock (Post2Real). Ids start at 1, are shared by both clocks
// and never come back; a callback receives its tick number from 1; a repeat of -1 runs until
// cancelled. The module is initialised when the component is made.
#pragma once

#include "app/component/ModuleComponent.h"
#include "services/timers/ITimerManager.h"

#include <string_view>
#include <utility>

namespace Quillborne::AppComponent {

class TimerComponent final : public ModuleComponent<TimerComponent, Framework::Timer::ITimerManager> {
public:
    static constexpr std::string_view ModuleMissingMessage = "Timer manager is invalid.";
    static constexpr bool ModuleMissingIsFatal = false;

    using TimerId = Framework::Timer::TimerId;
    using TimerCallback = Framework::Timer::TimerCallback;

    // Drops every pending timer and reads both clocks again.
    void Init()
    {
        Forward([](auto& timers) { timers.Init(); });
    }

    // Each post answers the timer's id, or 0 when nothing was posted (no module either).
    [[nodiscard]] TimerId Post2Scale(TimerCallback callback, float delay, int repeat)
    {
        return Forward(TimerId{0}, [&](auto& timers) { return timers.Post2Scale(std::move(callback), delay, repeat); });
    }
    [[nodiscard]] TimerId Post2Scale(TimerCallback callback, float delay)
    {
        return Forward(TimerId{0}, [&](auto& timers) { return timers.Post2Scale(std::move(callback), delay); });
    }
    [[nodiscard]] TimerId Post2Real(TimerCallback callback, const Engine::LocalDateTime& toTime)
    {
        return Forward(TimerId{0}, [&](auto& timers) { return timers.Post2Real(std::move(callback), toTime); });
    }
    [[nodiscard]] TimerId Post2Real(TimerCallback callback, float delay, int repeat)
    {
        return Forward(TimerId{0}, [&](auto& timers) { return timers.Post2Real(std::move(callback), delay, repeat); });
    }
    [[nodiscard]] TimerId Post2Real(TimerCallback callback, float delay)
    {
        return Forward(TimerId{0}, [&](auto& timers) { return timers.Post2Real(std::move(callback), delay); });
    }
    // True when the id named a timer the module still held; it never runs again.
    bool Cancel(TimerId id)
    {
        return Forward(false, [&](auto& timers) { return timers.Cancel(id); });
    }

protected:
    // Initialises the module once per module: the creation hook run a second time (through
    // OnSingletonInit) must not drop the timers already posted.
    void OnCreate() override;

};

}  // namespace Quillborne::AppComponent
