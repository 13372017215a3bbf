// Runs a benchmark's two sides in rounds of one run, the side going first changing every
// round, so that neither always meets the caches and the clock the other left behind.
#pragma once

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstddef>

namespace QuillBench {

using BenchClock = std::chrono::steady_clock;

// The time of `calls` calls in a row.
template <class F>
BenchClock::duration TimeBatch(int calls, F&& call)
{
    const auto start = BenchClock::now();
    for (int i = 0; i < calls; ++i) call();
    return BenchClock::now() - start;
}

struct SideTotals {
    BenchClock::duration ours{};
    BenchClock::duration baseline{};
};

// One round per benchmark iteration: `ours()` and `baseline()` each run once and return the
// time they measured (so that each may leave its own set-up out of the timing); `between()`
// runs after each round, untimed.
template <class Ours, class Baseline, class Between>
SideTotals RunAlternating(benchmark::State& state, Ours&& ours, Baseline&& baseline, Between&& between)
{
    SideTotals totals;
    std::size_t round = 0;
    for (auto _ : state) {
        if (round++ % 2 == 0) {
            totals.ours += ours();
            totals.baseline += baseline();
        } else {
            totals.baseline += baseline();
            totals.ours += ours();
        }
        between();
    }
    return totals;
}

template <class Ours, class Baseline>
SideTotals RunAlternating(benchmark::State& state, Ours&& ours, Baseline&& baseline)
{
    return RunAlternating(state, ours, baseline, [] {});
}

}  // namespace QuillBench
