// FsmManager.Update over running machines whose state does next to nothing: the cost of the walk
// itself, per machine, at 1,000 and at 100,000 machines. The second figure is reported against
// the first, both stepped in alternation in one run (large_vs_small_per_machine, target: at
// most 2).
#include "bench/support/AllocationCounter.h"
#include "kernel/fsm/FsmManager.h"
#include "kernel/reference/ReferencePool.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

namespace {

using Quillborne::Framework::Fsm::FsmManager;
using Quillborne::Framework::Fsm::FsmState;
using Quillborne::Framework::Fsm::IFsm;

struct BenchOwner {};

// Declared before the managers, so it runs after them: the machines they gave back to the
// reference pool are freed, and the next benchmark finds the heap as a fresh process has it
// instead of strewn with 100,000 pooled machines.
struct PoolEmptiedAtEnd {
    ~PoolEmptiedAtEnd() { Quillborne::Framework::ReferencePool::ClearAll(); }
};

class Counting final : public FsmState<BenchOwner> {
public:
    int count = 0;

protected:
    void OnUpdate(IFsm<BenchOwner>*, float, float) override { ++count; }
};

void BM_FsmManagerUpdate(benchmark::State& state)
{
    const auto machines = state.range(0);
    const PoolEmptiedAtEnd emptied;
    BenchOwner owner;
    FsmManager manager;
    // Counted with the benchmark's own state object: what a caller's CreateFsm costs the heap.
    const QuillBench::AllocationScope creating;
    for (std::int64_t i = 0; i < machines; ++i)
        manager.CreateFsm<BenchOwner>(std::to_string(i), &owner, std::make_unique<Counting>())->Start<Counting>();
    const double createAllocations = static_cast<double>(creating.Count()) / static_cast<double>(machines);

    const QuillBench::AllocationScope updating;
    const auto begin = std::chrono::steady_clock::now();
    for (auto _ : state) {
        manager.Update(1.0f / 64, 1.0f / 64);
        benchmark::ClobberMemory();
    }
    const std::chrono::duration<double, std::nano> spent = std::chrono::steady_clock::now() - begin;
    state.SetItemsProcessed(state.iterations() * machines);
    state.counters["ns_per_machine"] = spent.count() / static_cast<double>(state.iterations() * machines);
    state.counters["allocations_per_machine_created"] = createAllocations;
    state.counters["allocations_per_update"] = static_cast<double>(updating.Count()) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_FsmManagerUpdate)->Arg(1000)->Arg(100000);

void Fill(FsmManager& manager, BenchOwner& owner, std::int64_t machines)
{
    for (std::int64_t i = 0; i < machines; ++i)
        manager.CreateFsm<BenchOwner>(std::to_string(i), &owner, std::make_unique<Counting>())->Start<Counting>();
}

void BM_FsmManagerUpdateLargeVsSmall(benchmark::State& state)
{
    using Clock = std::chrono::steady_clock;
    constexpr int kSmall = 1000, kLarge = 100000;
    const PoolEmptiedAtEnd emptied;
    BenchOwner owner;
    FsmManager small, large;
    Fill(small, owner, kSmall);
    Fill(large, owner, kLarge);
    Clock::duration smallTime{}, largeTime{};
    for (auto _ : state) {
        const auto t0 = Clock::now();
        for (int i = 0; i < kLarge / kSmall; ++i) small.Update(1.0f / 64, 1.0f / 64);
        const auto t1 = Clock::now();
        large.Update(1.0f / 64, 1.0f / 64);
        const auto t2 = Clock::now();
        smallTime += t1 - t0;
        largeTime += t2 - t1;
    }
    // Both sides stepped the same number of machines.
    const double machines = static_cast<double>(state.iterations()) * kLarge;
    const double smallNs = std::chrono::duration<double, std::nano>(smallTime).count() / machines;
    const double largeNs = std::chrono::duration<double, std::nano>(largeTime).count() / machines;
    state.counters["ns_per_machine_at_1000"] = smallNs;
    state.counters["ns_per_machine_at_100000"] = largeNs;
    state.counters["large_vs_small_per_machine"] = largeNs / smallNs;
}
BENCHMARK(BM_FsmManagerUpdateLargeVsSmall)->Unit(benchmark::kMicrosecond);

}  // namespace
