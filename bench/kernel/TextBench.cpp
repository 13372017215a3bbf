// Composite formatting against snprintf: the clock text "{0:d2}:{1:d2}" (target: at most 3x
// snprintf, reported as the counter text_vs_snprintf) and a float under "F2".
#include "kernel/utility/Text.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <string>

using Quillborne::Framework::Utility::Text;

namespace {

// Returns a std::string so that this side pays for building the result too. Two ints of up to 11
// characters, the colon and the terminator need 24 bytes, so the buffer can't truncate and length
// is the true text length.
std::string SnprintfClock(int minutes, int seconds)
{
    char buffer[32];
    const int length = std::snprintf(buffer, sizeof buffer, "%02d:%02d", minutes, seconds);
    return std::string(buffer, static_cast<std::size_t>(length));
}

// The largest finite float has 39 digits before the point; with sign, point, two decimals and
// terminator that is 44 bytes, within the buffer.
std::string SnprintfF2(float value)
{
    char buffer[64];
    const int length = std::snprintf(buffer, sizeof buffer, "%.2f", static_cast<double>(value));
    return std::string(buffer, static_cast<std::size_t>(length));
}

void BM_SnprintfClock(benchmark::State& state)
{
    int i = 0;
    for (auto _ : state) {
        // Varies the text from call to call within clock range: i = 9 gives 9 and 63 % 60 = 3, so
        // "09:03".
        benchmark::DoNotOptimize(SnprintfClock(i % 60, (i * 7) % 60));
        ++i;
    }
}
BENCHMARK(BM_SnprintfClock);

void BM_TextFormatClock(benchmark::State& state)
{
    int i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(Text::Format("{0:d2}:{1:d2}", i % 60, (i * 7) % 60));
        ++i;
    }
}
BENCHMARK(BM_TextFormatClock);

// Both forms timed in alternating batches of the same run, so the ratio does not depend on which
// benchmark ran on a quieter moment.
void BM_TextFormatClockVsSnprintf(benchmark::State& state)
{
    using Clock = std::chrono::steady_clock;
    // A batch this long spreads the cost of the clock reads over 256 calls.
    constexpr int kBatch = 256;
    Clock::duration text{};
    Clock::duration reference{};
    for (auto _ : state) {
        const auto start = Clock::now();
        for (int i = 0; i < kBatch; ++i)
            benchmark::DoNotOptimize(Text::Format("{0:d2}:{1:d2}", i % 60, (i * 7) % 60));
        // One reading ends the first batch and starts the second, so no time falls between them.
        const auto middle = Clock::now();
        for (int i = 0; i < kBatch; ++i) benchmark::DoNotOptimize(SnprintfClock(i % 60, (i * 7) % 60));
        const auto end = Clock::now();
        text += middle - start;
        reference += end - middle;
    }
    // Calls per side, not both together: 1,000 iterations make 256,000.
    const double calls = static_cast<double>(state.iterations()) * kBatch;
    state.counters["text_ns"] = std::chrono::duration<double, std::nano>(text).count() / calls;
    state.counters["snprintf_ns"] = std::chrono::duration<double, std::nano>(reference).count() / calls;
    state.counters["text_vs_snprintf"] = static_cast<double>(text.count()) / static_cast<double>(reference.count());
}
BENCHMARK(BM_TextFormatClockVsSnprintf);

void BM_SnprintfF2(benchmark::State& state)
{
    float value = 0.125f;
    for (auto _ : state) {
        benchmark::DoNotOptimize(SnprintfF2(value));
        // Walks through values of growing length, 0.125, 1.495, 2.865 and so on, and starts again
        // once past 100000, after about 73,000 steps.
        value = value > 100000.0f ? 0.125f : value + 1.37f;
    }
}
BENCHMARK(BM_SnprintfF2);

void BM_TextFormatF2(benchmark::State& state)
{
    float value = 0.125f;
    for (auto _ : state) {
        benchmark::DoNotOptimize(Text::Format("{0:F2}", value));
        // The same walk as in BM_SnprintfF2, so both format the same sequence of values.
        value = value > 100000.0f ? 0.125f : value + 1.37f;
    }
}
BENCHMARK(BM_TextFormatF2);

}  // namespace
