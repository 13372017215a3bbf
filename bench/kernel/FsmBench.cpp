// FsmManager.Update over a thousand running machines whose state does next to nothing: the cost
// of the walk itself, per machine.
#include "kernel/fsm/FsmManager.h"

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

class Counting final : public FsmState<BenchOwner> {
public:
    int count = 0;

protected:
    void OnUpdate(IFsm<BenchOwner>*, float, float) override { ++count; }
};

void BM_FsmManagerUpdate(benchmark::State& state)
{
    const auto machines = state.range(0);
    BenchOwner owner;
    FsmManager manager;
    for (std::int64_t i = 0; i < machines; ++i)
        manager.CreateFsm<BenchOwner>(std::to_string(i), &owner, std::make_unique<Counting>())->Start<Counting>();

    const auto begin = std::chrono::steady_clock::now();
    for (auto _ : state) {
        manager.Update(1.0f / 64, 1.0f / 64);
        benchmark::ClobberMemory();
    }
    const std::chrono::duration<double, std::nano> spent = std::chrono::steady_clock::now() - begin;
    state.SetItemsProcessed(state.iterations() * machines);
    state.counters["ns_per_machine"] = spent.count() / static_cast<double>(state.iterations() * machines);
}
BENCHMARK(BM_FsmManagerUpdate)->Arg(1000);

}  // namespace
