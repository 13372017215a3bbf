// The timer module: pooled timer items in two min-heaps ordered by due time, one per clock,
// looked at once a frame.
#pragma once

#include "kernel/collections/BinaryHeap.h"
#include "kernel/module/QuillborneFrameworkModule.h"
#include "kernel/pool/ICacheAble.h"
#include "services/timers/ITimerManager.h"

#include <memory>

namespace Quillborne::Framework::Timer {

class TimerManager final : public QuillborneFrameworkModule, public ITimerManager {
public:
    // One timer. While registered, the process-wide table of timers owns it (so an id outlives
    // the module that posted it); otherwise it lies in the object pool. The heaps only point.
    class TimeItem final : public BinaryHeap::BinaryHeapElement, public ObjectPool::ICacheAble {
    public:
        // Public for the pool only: timers are made through TimerManager's posts.
        TimeItem() = default;
        TimeItem(const TimeItem&) = delete;
        TimeItem& operator=(const TimeItem&) = delete;

        // The registered timer of that id, or nullptr.
        static const TimeItem* GetTimeItemByID(TimerId id);

        // Drops the callback and marks the timer disabled; it leaves its heap when it surfaces.
        void Cancel();
        bool NeedRepeat() const { return m_RepeatCount != 0; }
        float DelayTime() const { return m_DelayTime; }
        int RepeatCount() const { return m_RepeatCount; }
        int CallbackTick() const { return m_CallbackTick; }
        // -1 while the item is not registered.
        TimerId Id() const { return m_Id; }
        bool isEnable() const { return m_IsEnable; }

        void OnCacheReset() override;
        bool CacheFlag() const override { return m_CacheFlag; }
        void CacheFlag(bool cached) override { m_CacheFlag = cached; }

    private:
        friend class TimerManager;

        // Takes an item from the pool, sets it and registers it under a new id; nullptr when
        // the pool may create no more.
        static TimeItem* Spawn(TimerCallback callback, float delayTime, int repeatCount);
        static void RegisterActiveTimeItem(std::unique_ptr<TimeItem> unit);
        static std::unique_ptr<TimeItem> UnRegisterActiveTimeItem(const TimeItem& unit);
        static TimeItem* Find(TimerId id);

        void Set(TimerCallback callback, float delayTime, int repeatCount);
        // Calls the callback once; a callback that throws is logged and counts as a firing.
        void OnTimeTick();
        // Unregisters the item and gives it back to the pool: it must be in no heap.
        void Recycle2Cache();

        float m_DelayTime = 0.0f;
        int m_RepeatCount = 0;
        int m_CallbackTick = 0;
        TimerId m_Id = -1;
        TimerCallback m_Callback;
        bool m_IsEnable = true;
        bool m_CacheFlag = false;
    };

    using TimeHeap = BinaryHeap::BinaryHeap<TimeItem>;

    TimerManager() = default;
    ~TimerManager() override = default;
    TimerManager(const TimerManager&) = delete;
    TimerManager& operator=(const TimerManager&) = delete;

    int Priority() const override { return 30; }
    bool NeedUpdate() const override { return true; }
    void Update(float elapseSeconds, float realElapseSeconds) override;
    void Shutdown() override;

    void Init() override;
    TimerId Post2Scale(TimerCallback callback, float delay, int repeat) override;
    TimerId Post2Scale(TimerCallback callback, float delay) override;
    TimerId Post2Real(TimerCallback callback, const Engine::LocalDateTime& toTime) override;
    TimerId Post2Real(TimerCallback callback, float delay, int repeat) override;
    TimerId Post2Real(TimerCallback callback, float delay) override;
    bool Cancel(TimerId id) override;

    // Drops every pending timer without calling it: each goes back to the pool, and its id
    // then names nothing.
    void ResetMgr();
    // Reads both clocks.
    void StartMgr();

    // For diagnostics and tests: timers waiting on each clock, cancelled ones included.
    int RealTimerCount() const { return m_unScaleTimeHeap.Count(); }
    int GameTimerCount() const { return m_scaleTimeHeap.Count(); }

private:
    using ClockRead = float (*)();

    TimerId Post(TimeHeap& heap, float& current, ClockRead read, TimerCallback callback, float delay, int repeat);
    void Schedule(TimeHeap& heap, TimeItem& item, float now);
    void RunDue(TimeHeap& heap, float& current, ClockRead read);
    static void Drop(TimeHeap& heap);

    TimeHeap m_unScaleTimeHeap{128, BinaryHeap::eBinaryHeapSortMode::kMin};
    TimeHeap m_scaleTimeHeap{128, BinaryHeap::eBinaryHeapSortMode::kMin};
    float m_currentUnScaleTime = -1.0f;
    float m_currentScaleTime = -1.0f;
    TimeItem* m_cachedItem = nullptr;
};

}  // namespace Quillborne::Framework::Timer
