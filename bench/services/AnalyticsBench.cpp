// An analytics event fanned out by DataAnalyzeManager to 4 adapters (target: under 2 µs a call
// above the adapters' own cost), beside calling the same 4 adapters directly through their
// interface: the plain count and the labelled count, both sides in alternation in one run.
#include "bench/support/Alternation.h"
#include "platform/reflect/TypeName.h"
#include "services/analytics/DataAnalyzeAdapterBase.h"
#include "services/analytics/DataAnalyzeManager.h"
#include "services/analytics/SDKConfigAdapter.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

using Quillborne::Framework::SDKConfigAdapter;
using Quillborne::Framework::DataAnalyze::Attributes;
using Quillborne::Framework::DataAnalyze::DataAnalyzeAdapterBase;
using Quillborne::Framework::DataAnalyze::DataAnalyzeManager;
using Quillborne::Framework::DataAnalyze::IDataAnalyzeAdapter;

// An adapter whose own cost is a little work on what it is given, the same on both sides.
class CountingAdapter final : public DataAnalyzeAdapterBase {
public:
    // Each override adds the lengths of its arguments here, so a delivered event always ends in a
    // read and a write of the adapter's own memory.
    std::size_t seen = 0;

    void CustomEventCount(const std::string& eventId) override { seen += eventId.size(); }
    void CustomEventCount(const std::string& eventId, const std::string& label) override { seen += eventId.size() + label.size(); }
    void CustomEventCount(const std::string& eventId, const Attributes& attributes) override { seen += eventId.size() + attributes.size(); }
};

class CountingConfig final : public SDKConfigAdapter {
public:
    // The config carries a type name, not an adapter object. Taking it from the same
    // CountingAdapter that Stage registers keeps the two in step when the class is renamed.
    std::string AdapterFullName() const override { return Engine::Reflect::FullName<CountingAdapter>(); }
};

// The module with 4 counting adapters, and 4 more adapters of the same kind called directly.
struct Stage {
    Stage()
    {
        // Registration comes first, so the type is already known when the configs name it.
        DataAnalyzeManager::RegisterAdapterType<CountingAdapter>();
        // Each pass adds one adapter to both sides. The count must stay equal on both, and the
        // printed text in Alternate says 4 as well.
        for (int i = 0; i < 4; ++i) {
            manager.RegistAdapters(CountingConfig());
            direct.push_back(std::make_unique<CountingAdapter>());
        }
    }
    DataAnalyzeManager manager;
    // Held by interface pointer, so the direct side makes its calls through the interface too.
    std::vector<std::unique_ptr<IDataAnalyzeAdapter>> direct;
};

// One call of either callable must deliver one event to all four adapters; the figures are
// therefore per event, not per adapter.
template <typename Ours, typename Direct>
void Alternate(benchmark::State& state, const char* what, Ours&& ours, Direct&& direct)
{
    constexpr int kBatch = 256;
    // The manager side goes first and the baseline second, matching totals.ours and
    // totals.baseline; swapping them would invert the ratio.
    const QuillBench::SideTotals totals = QuillBench::RunAlternating(
        state, [&] { return QuillBench::TimeBatch(kBatch, ours); }, [&] { return QuillBench::TimeBatch(kBatch, direct); });
    const double calls = static_cast<double>(state.iterations()) * kBatch;
    const double oursNs = std::chrono::duration<double, std::nano>(totals.ours).count() / calls;
    const double directNs = std::chrono::duration<double, std::nano>(totals.baseline).count() / calls;
    state.counters["fanout_ns"] = oursNs;
    state.counters["direct_ns"] = directNs;
    state.counters["fanout_vs_direct"] = oursNs / directNs;
    // Each benchmark passes its own lambda types, so each instantiation has its own flag and
    // prints its own line once. The iteration threshold skips the library's short trial runs.
    static bool printed = false;
    if (!printed && state.iterations() > 1000) {
        printed = true;
        // The target applies to the difference, not the ratio: 300 ns against 20 ns gives a ratio
        // of 15 but an overhead of 280 ns, which is met.
        const double over = oursNs - directNs;
        std::printf("DataAnalyzeManager %s to 4 adapters: %.1f ns a call, the 4 adapters called directly %.1f ns, "
                    "ratio %.2f, overhead %.1f ns (target: overhead < 2000 ns, %s)\n",
                    what, oursNs, directNs, oursNs / directNs, over, over < 2000 ? "met" : "NOT MET");
    }
}

void BM_AnalyticsFanOutCountVsDirect(benchmark::State& state)
{
    Stage stage;
    const std::string eventId = "f_app_start";
    Alternate(
        state, "CustomEventCount(eventId)", [&] { stage.manager.CustomEventCount(eventId); },
        [&] {
            for (const auto& adapter : stage.direct) adapter->CustomEventCount(eventId);
        });
    benchmark::DoNotOptimize(stage.direct.front().get());
}
BENCHMARK(BM_AnalyticsFanOutCountVsDirect);

void BM_AnalyticsFanOutLabelledCountVsDirect(benchmark::State& state)
{
    Stage stage;
    // 24 characters here and 16 in the label, so one labelled event adds 40 to each adapter's sum.
    const std::string eventId = "ad_reward_complete_admob";
    const std::string label = "rewarded-video-7";
    Alternate(
        state, "CustomEventCount(eventId, label)", [&] { stage.manager.CustomEventCount(eventId, label); },
        [&] {
            for (const auto& adapter : stage.direct) adapter->CustomEventCount(eventId, label);
        });
}
BENCHMARK(BM_AnalyticsFanOutLabelledCountVsDirect);

}  // namespace
