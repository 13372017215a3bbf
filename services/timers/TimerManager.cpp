// The timer module's posting, per-frame firing and reset.
#include "services/timers/TimerManager.h"

#include "kernel/log/Log.h"
#include "platform/engine/Time.h"
#include "services/timers/DeviceClock.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>
#include <vector>

namespace Quillborne::Framework::Timer {

namespace {

float RealClock() { return Engine::Time::unscaledTime(); }
float GameClock() { return Engine::Time::time(); }

}  // namespace

void TimerManager::Update(float, float)
{
    RunDue(m_unScaleTimeHeap, m_currentUnScaleTime, &RealClock);
    RunDue(m_scaleTimeHeap, m_currentScaleTime, &GameClock);
}

void TimerManager::Shutdown() { ResetMgr(); }

void TimerManager::Init()
{
    ResetMgr();
    StartMgr();
}

TimerId TimerManager::Post2Scale(TimerCallback callback, float delay, int repeat)
{
    return Post(m_scaleTimeHeap, m_currentScaleTime, &GameClock, std::move(callback), delay, repeat);
}

TimerId TimerManager::Post2Scale(TimerCallback callback, float delay)
{
    return Post2Scale(std::move(callback), delay, 1);
}

TimerId TimerManager::Post2Real(TimerCallback callback, const Engine::LocalDateTime& toTime)
{
    const std::optional<std::int64_t> due = DeviceClock::CivilMilliseconds(toTime);
    const std::optional<std::int64_t> now = DeviceClock::CivilMilliseconds(Engine::Clock::LocalNow());
    if (!due || !now) {
        Log::Error("A timer's date and time does not exist.");
        return 0;
    }
    // Whole seconds, truncated towards zero; a time already passed is due at once.
    const std::int64_t seconds = (*due - *now) / 1000;
    return Post2Real(std::move(callback), static_cast<float>(std::max<std::int64_t>(seconds, 0)), 1);
}

TimerId TimerManager::Post2Real(TimerCallback callback, float delay, int repeat)
{
    return Post(m_unScaleTimeHeap, m_currentUnScaleTime, &RealClock, std::move(callback), delay, repeat);
}

TimerId TimerManager::Post2Real(TimerCallback callback, float delay)
{
    return Post2Real(std::move(callback), delay, 1);
}

bool TimerManager::Cancel(TimerId id)
{
    TimeItem* found = TimeItem::Find(id);
    if (found == nullptr) return false;
    found->Cancel();
    return true;
}

void TimerManager::ResetMgr()
{
    Drop(m_unScaleTimeHeap);
    Drop(m_scaleTimeHeap);
    // A timer dropped from inside its own callback must not be posted again afterwards.
    if (m_cachedItem != nullptr) m_cachedItem->Cancel();
}

void TimerManager::StartMgr()
{
    m_currentUnScaleTime = RealClock();
    m_currentScaleTime = GameClock();
}

TimerId TimerManager::Post(TimeHeap& heap, float& current, ClockRead read, TimerCallback callback, float delay,
                           int repeat)
{
    // A delay that is not a number would never compare as due and, at the top of the heap,
    // would hold back every timer behind it.
    if (std::isnan(delay)) {
        Log::Error("A timer's delay is not a number.");
        return 0;
    }
    // A negative delay would post a repeating timer before "now", due again in the same pass
    // without end.
    delay = std::max(delay, 0.0f);
    TimeItem* item = TimeItem::Spawn(std::move(callback), delay, repeat);
    if (item == nullptr) return 0;
    current = read();
    Schedule(heap, *item, current);
    return item->Id();
}

void TimerManager::Schedule(TimeHeap& heap, TimeItem& item, float now)
{
    item.SetSortScore(now + item.DelayTime());
    try {
        heap.Insert(&item);
    } catch (...) {
        // A heap that refuses to grow must not leave a registered timer in no heap.
        item.Recycle2Cache();
        throw;
    }
}

void TimerManager::RunDue(TimeHeap& heap, float& current, ClockRead read)
{
    if (!heap.HasValue()) return;
    // The engine's clocks do not move within a frame: one "now" for the whole pass. Re-posting
    // at this "now" rather than at a new reading keeps every repeating timer out of the rest of
    // the pass, whatever the callbacks do to the clock.
    current = read();
    const float now = current;
    while (TimeItem* top = heap.Top()) {
        if (!top->isEnable()) {
            heap.Pop();
            top->Recycle2Cache();
            continue;
        }
        if (!(now > top->sortScore())) break;
        heap.Pop();
        // Saved and put back: a callback may run a nested update.
        TimeItem* outer = std::exchange(m_cachedItem, top);
        top->OnTimeTick();
        m_cachedItem = outer;
        if (top->isEnable() && top->NeedRepeat()) {
            Schedule(heap, *top, now);
        } else {
            top->Recycle2Cache();
        }
    }
}

void TimerManager::Drop(TimeHeap& heap)
{
    std::vector<TimeItem*> pending;
    pending.reserve(static_cast<std::size_t>(heap.Count()));
    for (int slot = 1; slot <= heap.Count(); ++slot) pending.push_back(heap.GetElement(slot));
    heap.Clear();
    for (TimeItem* item : pending) item->Recycle2Cache();
}

}  // namespace Quillborne::Framework::Timer
