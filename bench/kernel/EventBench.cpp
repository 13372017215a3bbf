// Queued Fire + delivery in Update, frames of 64 events, against a mutex-guarded vector of plain
// records delivered to std::function handlers (captures that fit the small buffer, so the
// baseline allocates nothing either). Both sides run frame by frame in alternation in one run;
// event_vs_baseline is the ratio of their times (target: at most 1.5), allocs_per_frame the heap
// allocations of our frame at steady state (target: 0).
#include "bench/support/AllocationCounter.h"
#include "kernel/event/EventManager.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>
#include <mutex>
#include <vector>

using namespace Quillborne::Framework;

namespace {

// Sends the same 64 integers per frame down two event paths whose listeners add them to running
// sums, so both sides do equal work. Event objects come from a pool through Create, while the
// baseline stores plain records. Sides owns both paths and subscribes the same number of listeners
// to each; a frame fires the whole batch and then delivers it with one Update. The benchmarks time
// either path alone or both in turn.
class BenchEventArgs : public AppEventArgsOf<BenchEventArgs> {
public:
    static BenchEventArgs* Create(int value)
    {
        auto* e = AcquireFromPool();
        e->Value = value;
        return e;
    }
    void Clear() override { Value = 0; }
    int Value = 0;
};

constexpr int kBatch = 64;

// The plain way: records under a mutex, swapped out with a reused buffer, each delivered to
// every handler.
class BaselineQueue {
public:
    using Handler = std::function<void(const void* sender, int value)>;

    // Takes no lock, and Update walks m_handlers without one, so handlers must be added before
    // frames run and never from inside a handler.
    void Subscribe(Handler handler) { m_handlers.push_back(std::move(handler)); }
    void Fire(const void* sender, int value)
    {
        std::lock_guard guard(m_lock);
        m_queue.push_back({sender, value});
    }
    void Update()
    {
        {
            // The lock covers only the swap. Handlers then run unlocked, so one that calls Fire
            // does not deadlock; its record lands in m_queue and waits for the next Update.
            std::lock_guard guard(m_lock);
            m_batch.swap(m_queue);
        }
        for (const Record& record : m_batch)
            for (const Handler& handler : m_handlers) handler(record.sender, record.value);
        // Clearing keeps the capacity, and the next swap hands this buffer back to Fire, so steady
        // frames reuse two buffers. Without it, delivered records would return to the queue.
        m_batch.clear();
    }

private:
    struct Record {
        const void* sender;
        int value;
    };
    std::mutex m_lock;
    std::vector<Record> m_queue, m_batch;
    std::vector<Handler> m_handlers;
};

class Sides {
public:
    explicit Sides(int listeners)
    {
        for (int i = 0; i < listeners; ++i) {
            // Capturing this is sound because the mutex inside m_baseline makes Sides impossible
            // to copy or move. With 10 listeners a frame adds 10 * 2016 = 20160 to each sum, 2016
            // being 0 + 1 + ... + 63.
            m_baseline.Subscribe([this](const void*, int value) { m_baselineSum += value; });
            m_manager.Subscribe(BenchEventArgs::EventId, EventHandler<AppEventArgs>([this](const std::any&, AppEventArgs& e) {
                                    m_ourSum += static_cast<BenchEventArgs&>(e).Value;
                                }));
        }
    }
    // The destructor body runs before any member is destroyed, so the sums that the handlers write
    // to still exist during Shutdown.
    ~Sides() { m_manager.Shutdown(); }

    void BaselineFrame()
    {
        for (int i = 0; i < kBatch; ++i) m_baseline.Fire(this, i);
        m_baseline.Update();
        benchmark::DoNotOptimize(m_baselineSum);
    }
    void OurFrame()
    {
        for (int i = 0; i < kBatch; ++i) m_manager.Fire(std::any(), BenchEventArgs::Create(i));
        m_manager.Update(0, 0);
        benchmark::DoNotOptimize(m_ourSum);
    }

private:
    BaselineQueue m_baseline;
    Event::EventManager m_manager;
    long m_baselineSum = 0;
    long m_ourSum = 0;
};

void BM_EventBaselineMutexVector(benchmark::State& state)
{
    Sides sides(static_cast<int>(state.range(0)));
    for (auto _ : state) sides.BaselineFrame();
    state.SetItemsProcessed(state.iterations() * kBatch);
}
BENCHMARK(BM_EventBaselineMutexVector)->Arg(1)->Arg(10);

void BM_EventManagerFireUpdate(benchmark::State& state)
{
    Sides sides(static_cast<int>(state.range(0)));
    for (auto _ : state) sides.OurFrame();
    state.SetItemsProcessed(state.iterations() * kBatch);
}
BENCHMARK(BM_EventManagerFireUpdate)->Arg(1)->Arg(10);

void BM_EventFireUpdateVsBaseline(benchmark::State& state)
{
    using Clock = std::chrono::steady_clock;
    Sides sides(static_cast<int>(state.range(0)));
    // Untimed frames let the buffers and the pool grow first, so that growth does not count as
    // steady-state allocation.
    for (int warm = 0; warm < 16; ++warm) sides.BaselineFrame(), sides.OurFrame();
    Clock::duration baseline{}, ours{};
    std::uint64_t allocations = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        sides.BaselineFrame();
        const auto t1 = Clock::now();
        // Opened after the baseline frame and read before t2, so the count covers our frame alone;
        // the cost of counting falls within our time.
        QuillBench::AllocationScope scope;
        sides.OurFrame();
        allocations += scope.Count();
        const auto t2 = Clock::now();
        baseline += t1 - t0;
        ours += t2 - t1;
    }
    const double frames = static_cast<double>(state.iterations());
    // Divides by events fired, not by handler calls: 6,400,000 ns over 1,000 frames is 100 ns per
    // event, whether 1 or 10 listeners received it.
    state.counters["ours_ns_per_event"] = std::chrono::duration<double, std::nano>(ours).count() / (frames * kBatch);
    state.counters["baseline_ns_per_event"] = std::chrono::duration<double, std::nano>(baseline).count() / (frames * kBatch);
    state.counters["event_vs_baseline"] = static_cast<double>(ours.count()) / static_cast<double>(baseline.count());
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / frames;
}
BENCHMARK(BM_EventFireUpdateVsBaseline)->Arg(1)->Arg(10);

}  // namespace
