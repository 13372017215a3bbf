// The routine frames, their waits and the passes of the frame driver that resume them.
#include "platform/engine/Routine.h"

#include "platform/engine/Guarded.h"
#include "platform/engine/Time.h"

#include <algorithm>
#include <utility>

namespace Engine {

// Runs coroutines for components, each from one wait to the next. Start takes over the outermost
// frame and resumes it at once; a wait then records itself in the shared RoutineState, and
// RunFramePass or RunEndOfFramePass resumes the routine when it is due. Awaiting another Routine
// passes control straight into the inner frame and back to its caller at the end, so the state
// needs to remember just the innermost frame. Finishing and stopping both go through End, which
// frees the frames but leaves the entry in the list until Compact erases it.
enum class RoutineWait { None, NextFrame, Seconds, SecondsRealtime, EndOfFrame, Until };

// Promises and the passes hold plain pointers to this, so the scheduler keeps each one in its own
// heap allocation, whose address stays the same while the list grows.
struct RoutineState {
    std::uint64_t id = 0;
    const Component* host = nullptr;
    Routine routine;        // the outermost frame; awaited frames hang below it
    Routine::Handle resume; // the innermost frame, suspended at its wait
    RoutineWait wait = RoutineWait::None;
    float until = 0;
    int frame = 0;  // the frame in which the wait was set
    std::function<bool()> condition;
    // Set while Resume is inside the frames; a stop arriving then only sets stopRequested, and
    // Resume acts on it once control is back.
    bool running = false;
    bool stopRequested = false;
    bool ended = false;

    void Suspend(Routine::Handle at, RoutineWait kind)
    {
        resume = at;
        wait = kind;
        frame = Time::frameCount();
    }
};

// ---- Routine ----

Routine::Routine(Routine&& other) noexcept : m_handle(std::exchange(other.m_handle, {})) {}

Routine& Routine::operator=(Routine&& other) noexcept
{
    // Without this check a self-move would destroy the very frame it is meant to keep.
    if (this != &other) {
        if (m_handle) m_handle.destroy();
        m_handle = std::exchange(other.m_handle, {});
    }
    return *this;
}

Routine::~Routine()
{
    if (m_handle) m_handle.destroy();
}

std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle done) const noexcept
{
    // Returning a handle makes the caller continue in place of this frame, so long chains of
    // awaits do not pile up on the stack. The outermost routine has no caller, and the no-op
    // coroutine returns control to Resume.
    if (auto caller = done.promise().caller) return caller;
    return std::noop_coroutine();
}

std::coroutine_handle<> Routine::Awaiter::await_suspend(Handle outer) noexcept
{
    auto& inner = m_inner.m_handle.promise();
    // Both links are set before the inner frame runs: the shared state lets a wait at any depth
    // register with the same routine, and caller is the way back for FinalAwaiter.
    inner.state = outer.promise().state;
    inner.caller = outer;
    return m_inner.m_handle;
}

void Routine::Awaiter::await_resume() const
{
    // An inner routine's exception surfaces at the outer one's co_await, where it can be caught
    // like one from a plain call.
    if (m_inner.m_handle && m_inner.m_handle.promise().error)
        std::rethrow_exception(m_inner.m_handle.promise().error);
}

// ---- Waits ----

namespace {

void Suspend(Routine::Handle at, RoutineWait kind, float until = 0)
{
    if (RoutineState* state = at.promise().state) {
        state->Suspend(at, kind);
        state->until = until;
    }
}

}  // namespace

void NextFrame::await_suspend(Routine::Handle routine) const { Suspend(routine, RoutineWait::NextFrame); }

void WaitForSeconds::await_suspend(Routine::Handle routine) const
{
    // A wait of 0.5 set at time 10 gives 10.5; the routine resumes in the first frame pass of a
    // later frame that finds the time at or past that.
    Suspend(routine, RoutineWait::Seconds, Time::time() + seconds);
}

void WaitForSecondsRealtime::await_suspend(Routine::Handle routine) const
{
    Suspend(routine, RoutineWait::SecondsRealtime, Time::realtimeSinceStartup() + seconds);
}

void WaitForEndOfFrame::await_suspend(Routine::Handle routine) const { Suspend(routine, RoutineWait::EndOfFrame); }

void WaitUntil::await_suspend(Routine::Handle routine)
{
    Suspend(routine, RoutineWait::Until);
    // The condition is polled by RunFramePass from the next frame on, so once suspended here even
    // a condition that already holds waits that long.
    if (RoutineState* state = routine.promise().state) state->condition = std::move(condition);
}

// ---- Scheduler ----

RoutineScheduler::RoutineScheduler() = default;

RoutineScheduler::~RoutineScheduler()
{
    // Freeing a frame runs its destructors, which may start or stop routines: index, don't iterate.
    for (std::size_t i = 0; i < m_routines.size(); ++i) End(*m_routines[i]);
}

RoutineHandle RoutineScheduler::Start(Component& host, Routine routine)
{
    if (!routine) return {};
    auto owned = std::make_unique<RoutineState>();
    RoutineState& state = *owned;
    state.id = m_nextId++;
    state.host = &host;
    state.routine = std::move(routine);
    state.routine.m_handle.promise().state = &state;
    state.resume = state.routine.m_handle;
    m_routines.push_back(std::move(owned));
    // The routine runs up to its first wait before Start returns, and may even end. The entry is
    // still there afterwards, since only the passes compact the list, so its id can be read.
    Resume(state);
    return {state.id};
}

void RoutineScheduler::Stop(const Component& host, RoutineHandle handle)
{
    for (std::size_t i = 0; i < m_routines.size(); ++i) {
        RoutineState& state = *m_routines[i];
        if (state.id != handle.id) continue;
        // A handle stops a routine only through the component that started it; for another host
        // the call does nothing.
        if (state.host != &host || state.ended) return;
        // A frame that is executing cannot be freed under itself: it ends at its next wait.
        if (state.running) state.stopRequested = true;
        else End(state);
        return;
    }
}

void RoutineScheduler::StopAll(const Component& host)
{
    for (std::size_t i = 0; i < m_routines.size(); ++i) {
        RoutineState& state = *m_routines[i];
        if (state.host != &host || state.ended) continue;
        if (state.running) state.stopRequested = true;
        else End(state);
    }
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const
{
    for (const auto& state : m_routines)
        if (state->id == handle.id) return !state->ended && !state->stopRequested;
    return false;
}

// A routine asked to stop while executing is still counted here until it ends, although IsRunning
// already denies it.
std::size_t RoutineScheduler::RunningCount() const
{
    return static_cast<std::size_t>(std::count_if(m_routines.begin(), m_routines.end(),
                                                  [](const auto& state) { return !state->ended; }));
}

void RoutineScheduler::RunFramePass()
{
    const int frame = Time::frameCount();
    // Collected before resuming anything, because a resumed routine may start others and grow
    // m_routines, which would break a loop over it.
    std::vector<RoutineState*> due;
    for (const auto& state : m_routines) {
        // A wait set in this frame is not yet due: one set in frame 7 is first looked at in frame
        // 8.
        if (state->ended || state->frame >= frame) continue;
        if (state->wait == RoutineWait::None || state->wait == RoutineWait::EndOfFrame) continue;
        due.push_back(state.get());
    }
    for (RoutineState* state : due) {
        if (state->ended || !state->resume) continue;  // stopped by a routine resumed before it
        bool ready = false;
        switch (state->wait) {
        case RoutineWait::NextFrame: ready = true; break;
        case RoutineWait::Seconds: ready = Time::time() >= state->until; break;
        case RoutineWait::SecondsRealtime: ready = Time::realtimeSinceStartup() >= state->until; break;
        case RoutineWait::Until:
            if (!state->condition) {
                ready = true;
            } else if (!InvokeGuarded("Routine condition", [&] { ready = state->condition(); })) {
                // When the guarded call reports failure the routine is ended, so a broken
                // condition is not polled again every frame.
                End(*state);
                continue;
            }
            break;
        case RoutineWait::None:
        case RoutineWait::EndOfFrame: break;
        }
        if (ready) Resume(*state);
    }
    Compact();
}

void RoutineScheduler::RunEndOfFramePass()
{
    // Only the routines waiting when the pass begins: one that waits again goes to the next frame.
    std::vector<RoutineState*> due;
    for (const auto& state : m_routines)
        if (!state->ended && state->wait == RoutineWait::EndOfFrame) due.push_back(state.get());
    for (RoutineState* state : due)
        if (!state->ended && state->resume) Resume(*state);
    Compact();
}

void RoutineScheduler::Resume(RoutineState& state)
{
    // The old wait is cleared before resuming, because the routine may set its next wait during
    // at.resume(); clearing afterwards would wipe that out and the routine would never be due
    // again.
    Routine::Handle at = std::exchange(state.resume, {});
    state.wait = RoutineWait::None;
    state.condition = nullptr;
    state.running = true;
    ++m_depth;
    at.resume();
    --m_depth;
    state.running = false;

    Routine::Handle top = state.routine.m_handle;
    // The outermost frame decides: an inner routine that finishes merely hands control back to its
    // caller.
    if (top.done()) {
        // The error lives in the promise, which End frees, so it is copied out first and rethrown
        // inside the guard.
        std::exception_ptr error = top.promise().error;
        End(state);
        if (error) InvokeGuarded("Routine", [&] { std::rethrow_exception(error); });
    } else if (state.stopRequested) {
        End(state);
    }
}

void RoutineScheduler::End(RoutineState& state)
{
    // Marked before anything is freed, so that destructors calling Stop or StopAll find the
    // routine already over and do not end it twice.
    state.ended = true;
    state.resume = {};
    state.wait = RoutineWait::None;
    auto condition = std::move(state.condition);
    // Freed last: the frames' destructors may call back into the scheduler.
    Routine frames = std::move(state.routine);
}

void RoutineScheduler::Compact()
{
    // Depth is above zero while any routine executes, and erasing then could free a state that
    // Resume or an outer pass still uses. Ended entries left behind go in a later pass.
    if (m_depth == 0) std::erase_if(m_routines, [](const auto& state) { return state->ended && !state->running; });
}

}  // namespace Engine
