// One call through an app component against the same call on the module it fronts, both sides
// timed in alternating rounds of one run: Timer.Post2Real + Cancel (target: under 5 ns over
// the module call). The component is made once per process; when another benchmark made it
// first, its registered instance is used.
#include "app/component/ComponentBoot.h"
#include "app/component/TimerComponent.h"
#include "bench/support/BenchWorld.h"
#include "kernel/module/FrameworkBoot.h"
#include "services/timers/ITimerManager.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>

namespace {

using Quillborne::AppComponent::ComponentBoot;
using Quillborne::AppComponent::TimerComponent;
using Quillborne::Framework::FrameworkBoot;
using Quillborne::Framework::Timer::ITimerManager;
using Quillborne::Framework::Timer::TimerId;
using Clock = std::chrono::steady_clock;

constexpr double kTargetOverNs = 5.0;

template <typename T>
T* Facade()
{
    if (T* made = ComponentBoot::GetComponent<T>()) return made;
    return T::LockSingleton();
}

// Runs ours and the baseline in turns, each `rounds` calls, swapping which goes first.
template <typename Ours, typename Baseline, typename Between>
void Alternate(benchmark::State& state, int rounds, Ours&& ours, Baseline&& baseline, Between&& between,
               Clock::duration& oursTime, Clock::duration& baselineTime)
{
    bool oursFirst = true;
    for (auto _ : state) {
        for (int turn = 0; turn < 2; ++turn) {
            const bool runOurs = (turn == 0) == oursFirst;
            const auto t0 = Clock::now();
            for (int i = 0; i < rounds; ++i) runOurs ? ours() : baseline();
            (runOurs ? oursTime : baselineTime) += Clock::now() - t0;
            between();
        }
        oursFirst = !oursFirst;
    }
}

void Report(benchmark::State& state, const char* what, double calls, Clock::duration ours, Clock::duration baseline)
{
    const double oursNs = std::chrono::duration<double, std::nano>(ours).count() / calls;
    const double baselineNs = std::chrono::duration<double, std::nano>(baseline).count() / calls;
    const double over = oursNs - baselineNs;
    state.counters["ours_ns"] = oursNs;
    state.counters["baseline_ns"] = baselineNs;
    state.counters["over_ns"] = over;
    state.counters["met"] = over < kTargetOverNs ? 1 : 0;
    std::printf("%s: ours %.2f ns/call, module %.2f ns/call, difference %.2f ns (target < %.0f ns over, %s)\n", what,
                oursNs, baselineNs, over, kTargetOverNs, over < kTargetOverNs ? "met" : "NOT MET");
}

void BM_TimerPost2RealCancelFacadeVsModule(benchmark::State& state)
{
    QuillBench::BenchWorld world("forward-timer");
    TimerComponent* timers = Facade<TimerComponent>();
    if (timers == nullptr || !timers->HasModule()) {
        state.SkipWithError("the timer component has no module in this process");
        return;
    }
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
    Clock::duration oursTime{}, baselineTime{};
    Alternate(state, kRounds, ours, baseline, drain, oursTime, baselineTime);
    const double calls = static_cast<double>(state.iterations()) * kRounds;
    if (cancelled != static_cast<long>(2 * calls)) state.SkipWithError("a post was not cancelled");
    Report(state, "Timer.Post2Real + Cancel", calls, oursTime, baselineTime);
}
BENCHMARK(BM_TimerPost2RealCancelFacadeVsModule)->Iterations(4000);

}  // namespace
