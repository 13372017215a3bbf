// One call through an app component against the same call on the module it fronts, both sides
// timed in alternating rounds of one run: DataRecord.GetInt and Timer.Post2Real + Cancel
// (target: under 5 ns over the module call). A component is made once per process: one that
// another benchmark made is used while it still has its module; once that benchmark shut the
// framework down, the benchmark runs again alone in a fresh process of this binary and reports
// that run's figures.
#include "app/component/ComponentBoot.h"
#include "app/component/DataRecordComponent.h"
#include "app/component/TimerComponent.h"
#include "bench/support/Alternation.h"
#include "bench/support/BenchWorld.h"
#include "bench/support/OwnProcess.h"
#include "kernel/module/FrameworkBoot.h"
#include "services/records/IDataRecordManager.h"
#include "services/timers/ITimerManager.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <stdexcept>
#include <string>

namespace {

using Quillborne::AppComponent::ComponentBoot;
using Quillborne::AppComponent::DataRecordComponent;
using Quillborne::AppComponent::TimerComponent;
using Quillborne::Framework::IDataRecordManager;
using Quillborne::Framework::FrameworkBoot;
using Quillborne::Framework::Timer::ITimerManager;
using Quillborne::Framework::Timer::TimerId;
using Clock = std::chrono::steady_clock;

constexpr double kTargetOverNs = 5.0;

// The component of this process with its module, or null.
template <typename T>
T* Facade()
{
    T* made = ComponentBoot::GetComponent<T>();
    if (made == nullptr) {
        try {
            made = T::LockSingleton();
        } catch (const std::runtime_error&) {
            made = nullptr;  // made earlier and since unregistered
        }
    }
    return made != nullptr && made->HasModule() ? made : nullptr;
}

constexpr const char* kAloneVariable = "QUILL_FORWARD_BENCH_ALONE";

void SetFigures(benchmark::State& state, double oursNs, double baselineNs)
{
    const double over = oursNs - baselineNs;
    state.counters["ours_ns"] = oursNs;
    state.counters["baseline_ns"] = baselineNs;
    state.counters["over_ns"] = over;
    state.counters["met"] = over < kTargetOverNs ? 1 : 0;
}

// Runs the benchmark `name` alone in a fresh process of this binary and takes its figures from
// the line that starts with `what`; the line is printed here as it came.
void RunAlone(benchmark::State& state, const std::string& name, const std::string& what)
{
    if (QuillBench::InOwnProcess(kAloneVariable)) {
        state.SkipWithError("the component has no module even in a process of its own");
        return;
    }
    const std::string head = what + ": ours %lf ns/call, module %lf";
    QuillBench::ReportFromOwnProcess(state, kAloneVariable, name, what, head.c_str(),
                                     "run in a process of its own: a boot benchmark shut the framework down here",
                                     [&](double oursNs, double baselineNs) { SetFigures(state, oursNs, baselineNs); });
}

// Runs ours and the baseline in turns, each `rounds` calls, swapping which goes first;
// `between()` runs after each turn, outside the timing.
template <typename Ours, typename Baseline, typename Between>
QuillBench::SideTotals Alternate(benchmark::State& state, int rounds, Ours&& ours, Baseline&& baseline, Between&& between)
{
    const auto turn = [&](auto& call) {
        const auto time = QuillBench::TimeBatch(rounds, call);
        between();
        return time;
    };
    return QuillBench::RunAlternating(state, [&] { return turn(ours); }, [&] { return turn(baseline); });
}

void Report(benchmark::State& state, const char* what, double calls, Clock::duration ours, Clock::duration baseline)
{
    const double oursNs = std::chrono::duration<double, std::nano>(ours).count() / calls;
    const double baselineNs = std::chrono::duration<double, std::nano>(baseline).count() / calls;
    const double over = oursNs - baselineNs;
    SetFigures(state, oursNs, baselineNs);
    std::printf("%s: ours %.2f ns/call, module %.2f ns/call, difference %.2f ns (target < %.0f ns over, %s)\n", what,
                oursNs, baselineNs, over, kTargetOverNs, over < kTargetOverNs ? "met" : "NOT MET");
    std::fflush(stdout);
}

void BM_ForwardDataRecordGetInt(benchmark::State& state)
{
    QuillBench::BenchWorld world("forward-settings");
    DataRecordComponent* settings = Facade<DataRecordComponent>();
    if (settings == nullptr) return RunAlone(state, "BM_ForwardDataRecordGetInt", "DataRecord.GetInt");
    IDataRecordManager* module = FrameworkBoot::GetModule<IDataRecordManager>();
    // The same stored key on both sides, read through the installed backend.
    const std::string key = "ForwardBenchCoins";
    settings->SetInt(key, 1234);
    constexpr int kRounds = 256;
    long sum = 0;
    const auto ours = [&] { sum += settings->GetInt(key); };
    const auto baseline = [&] { sum += module->GetInt(key); };
    const QuillBench::SideTotals totals = Alternate(state, kRounds, ours, baseline, [] {});
    const double calls = static_cast<double>(state.iterations()) * kRounds;
    if (sum != static_cast<long>(2 * calls) * 1234) state.SkipWithError("the two sides read different values");
    settings->DeleteKey(key);
    Report(state, "DataRecord.GetInt", calls, totals.ours, totals.baseline);
}
BENCHMARK(BM_ForwardDataRecordGetInt)->Iterations(20000);

void BM_ForwardTimerPost2RealCancel(benchmark::State& state)
{
    QuillBench::BenchWorld world("forward-timer");
    TimerComponent* timers = Facade<TimerComponent>();
    if (timers == nullptr) return RunAlone(state, "BM_ForwardTimerPost2RealCancel", "Timer.Post2Real + Cancel");
    ITimerManager* module = FrameworkBoot::GetModule<ITimerManager>();
    constexpr int kRounds = 256;
    const auto callback = [](int tick) { benchmark::DoNotOptimize(tick); };
    long cancelled = 0;
    const auto ours = [&] {
        const TimerId id = timers->Post2Real(callback, 60.0f);
        cancelled += timers->Cancel(id);
    };
    const auto baseline = [&] {
        const TimerId id = module->Post2Real(callback, 60.0f);
        cancelled += module->Cancel(id);
    };
    // Cancelled timers leave their queue at the next update: outside the timed rounds.
    const auto drain = [&] { FrameworkBoot::Update(0, 0); };
    ours();
    baseline();
    drain();
    cancelled = 0;
    const QuillBench::SideTotals totals = Alternate(state, kRounds, ours, baseline, drain);
    const double calls = static_cast<double>(state.iterations()) * kRounds;
    if (cancelled != static_cast<long>(2 * calls)) state.SkipWithError("a post was not cancelled");
    Report(state, "Timer.Post2Real + Cancel", calls, totals.ours, totals.baseline);
}
BENCHMARK(BM_ForwardTimerPost2RealCancel)->Iterations(4000);

}  // namespace
