// Frame-stepped routines: coroutines a component starts and the frame driver resumes at
// the point they wait for (next frame, seconds on either clock, end of frame, a condition,
// or the end of another routine they await).
#pragma once

#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <vector>

namespace Engine {

class Component;
struct RoutineState;

// The return type of a routine. It owns its coroutine frame until a component starts it
// or another routine awaits it; a routine never started is simply freed.
class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle done) const noexcept;
        void await_resume() const noexcept {}
    };

    struct promise_type {
        RoutineState* state = nullptr;   // the started routine this frame runs for
        std::coroutine_handle<> caller;  // resumed when this frame ends (an awaited routine)
        std::exception_ptr error;

        Routine get_return_object() noexcept { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() const noexcept { return {}; }
        FinalAwaiter final_suspend() const noexcept { return {}; }
        void return_void() const noexcept {}
        void unhandled_exception() noexcept { error = std::current_exception(); }
    };

    Routine() = default;
    Routine(Routine&& other) noexcept;
    Routine& operator=(Routine&& other) noexcept;
    ~Routine();

    explicit operator bool() const { return static_cast<bool>(m_handle); }

    // Awaiting a routine runs it inside the awaiting one; its exception reaches the caller.
    class Awaiter;
    Awaiter operator co_await() && noexcept;

private:
    friend class RoutineScheduler;
    explicit Routine(Handle handle) : m_handle(handle) {}
    Handle m_handle;
};

class Routine::Awaiter {
public:
    explicit Awaiter(Routine inner) : m_inner(std::move(inner)) {}
    bool await_ready() const noexcept { return !m_inner.m_handle || m_inner.m_handle.done(); }
    std::coroutine_handle<> await_suspend(Handle outer) noexcept;
    void await_resume() const;

private:
    Routine m_inner;  // the awaiting frame owns the inner one, so stopping the outer frees both
};

inline Routine::Awaiter Routine::operator co_await() && noexcept { return Awaiter(std::move(*this)); }

// ---- What a routine can wait for ----

// Resumes in the next frame's routine pass.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle routine) const;
    void await_resume() const noexcept {}
};

// Resumes once `seconds` of scaled game time have passed.
struct WaitForSeconds {
    float seconds = 0;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle routine) const;
    void await_resume() const noexcept {}
};

// Resumes once `seconds` of unscaled time have passed.
struct WaitForSecondsRealtime {
    float seconds = 0;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle routine) const;
    void await_resume() const noexcept {}
};

// Resumes in the end-of-frame pass of the current frame (of the next one between frames).
struct WaitForEndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle routine) const;
    void await_resume() const noexcept {}
};

// Resumes in the first routine pass in which the condition holds.
struct WaitUntil {
    std::function<bool()> condition;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle routine);
    void await_resume() const noexcept {}
};

// Names one started routine; id 0 is none.
struct RoutineHandle {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const RoutineHandle&) const = default;
};

// The routines of one world. Every wait set during a frame is first checked in a later
// frame's pass (end-of-frame waits excepted), so a routine never runs twice per pass.
class RoutineScheduler {
public:
    RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;
    ~RoutineScheduler();

    // Runs the routine up to its first wait.
    RoutineHandle Start(Component& host, Routine routine);
    void Stop(const Component& host, RoutineHandle handle);
    void StopAll(const Component& host);
    bool IsRunning(RoutineHandle handle) const;
    std::size_t RunningCount() const;

    void RunFramePass();
    void RunEndOfFramePass();

private:
    void Resume(RoutineState& state);
    void End(RoutineState& state);
    void Compact();

    std::vector<std::unique_ptr<RoutineState>> m_routines;
    std::uint64_t m_nextId = 1;
    int m_depth = 0;  // routines being resumed right now; their frames may not be freed
};

}  // namespace Engine
