// The recycling lists' cost per scroll step and the different-size list's start index.
//
// BM_ListScrollStepAt100kVs1k: a vertical simple list of 100,000 entries with 20 cells in
// view (21 item objects) scrolled by 1,000 steps of 37 units through its scroll view, against
// the same list of 1,000 entries scrolled by the same steps (ours_us and baseline_us are per
// step; target: under 20 us per step at 100,000 entries and a per-step cost within 1.25 times
// that at 1,000, met is 1 when both hold).
// BM_DiffSizeStartIndexVsWalk: GetStartIndex of a different-size list of 100,000 entries at
// 256 scroll positions spread over it, against the walk over the same measured sizes that the
// layout rules describe, reading the same position (ours_ns and baseline_ns per position,
// each less move_ns, the cost of moving the content there and reading its position back;
// target: under 1000 ns).
// Both sides alternate in one run, the one going first changing every round; times are the
// thread's CPU time.
#include "bench/support/BenchWorld.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/World.h"
#include "platform/engine/assets/ComponentRegistry.h"
#include "platform/engine/assets/SceneObjectTemplate.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/ScrollRect.h"
#include "ui/lists/IUListItemView.h"
#include "ui/lists/USimpleDiffSizeListView.h"
#include "ui/lists/USimpleListView.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <time.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

namespace {

namespace fs = std::filesystem;
// The thread's own CPU time: the machine these run on is shared, and time spent descheduled
// would land on whichever side happened to be running.
struct Clock {
    using duration = std::chrono::nanoseconds;
    using time_point = std::chrono::time_point<Clock, duration>;
    static time_point now()
    {
        timespec at{};
        ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &at);
        return time_point(duration(static_cast<std::int64_t>(at.tv_sec) * 1000000000 + at.tv_nsec));
    }
};
using namespace Quillborne::Framework::UI;

constexpr int kSteps = 1000;
constexpr float kStep = 37;
constexpr double kStepTargetUs = 20;
constexpr double kSameCost = 1.25;
constexpr int kProbes = 256;
constexpr double kStartTargetNs = 1000;

using QuillBench::BenchWorld;

// An item that keeps what it is given, as a real one reads it; entries of the different-size
// list are their heights.
class BenchItem final : public IUListItemView {
public:
    void SetData(const std::any& data) override { benchmark::DoNotOptimize(m_shown = std::any_cast<int>(&data)); }
    Engine::Vector2 GetItemSize(const std::any& data) override
    {
        const int* height = std::any_cast<int>(&data);
        return {100, height ? static_cast<float>(*height) : 100.0f};
    }

private:
    const int* m_shown = nullptr;
};

std::shared_ptr<Engine::SceneObjectTemplate> ItemTemplate()
{
    (void)Engine::ComponentRegistry::Register<BenchItem>("ListBenchItem");
    const nlohmann::json tree = {
        {"name", "Cell"},
        {"components", {{{"type", "Engine.RectTransform"}, {"sizeDelta", {100, 100}}}, {{"type", "ListBenchItem"}}}}};
    std::string error;
    auto node = Engine::TemplateNode::Parse(tree, error);
    return std::make_shared<Engine::SceneObjectTemplate>("Cell", node ? std::move(*node) : Engine::TemplateNode{});
}

template <class L>
L* MakeList(Engine::World& world, float viewportHeight, std::shared_ptr<IUListView::ListData> data)
{
    Engine::SceneObject* object = world.CreateObject("List");
    object->AddComponent<Engine::RectTransform>()->SetSizeDelta({300, viewportHeight});
    object->AddComponent<Engine::ScrollRect>();
    auto* list = object->AddComponent<L>();
    list->SetItemTemplate(ItemTemplate());
    list->SetData(std::move(data));
    return list;
}

std::shared_ptr<IUListView::ListData> Entries(int n, bool heights)
{
    auto data = std::make_shared<IUListView::ListData>();
    data->reserve(static_cast<std::size_t>(n));
    std::uint32_t seed = 17;
    for (int i = 0; i < n; ++i) {
        seed = seed * 1664525u + 1013904223u;
        data->emplace_back(heights ? 20 + static_cast<int>(seed >> 24) % 180 : i);
    }
    return data;
}

// One run of kSteps scroll steps through the scroll view, starting at `from` units down.
Clock::duration Scroll(Engine::ScrollRect& scroll, float range, float from)
{
    const auto start = Clock::now();
    for (int k = 0; k < kSteps; ++k) {
        const float y = from + kStep * static_cast<float>(k);
        scroll.SetVerticalNormalizedPosition(1 - y / range);
    }
    return Clock::now() - start;
}

void BM_ListScrollStepAt100kVs1k(benchmark::State& state)
{
    BenchWorld bench("list");
    // 2,000 high with cells of 100: 20 in view, 21 item objects.
    auto* big = MakeList<USimpleListView>(bench.world(), 2000, Entries(100000, false));
    auto* small = MakeList<USimpleListView>(bench.world(), 2000, Entries(1000, false));
    if (big->lstItems().size() != 21 || small->lstItems().size() != 21) state.SkipWithError("not 21 item objects");
    const float bigRange = 100000 * 100.0f - 2000;
    const float smallRange = 1000 * 100.0f - 2000;
    Clock::duration ours{};
    Clock::duration plain{};
    int round = 0;
    for (auto _ : state) {
        // The big list scrolls through a part in its middle, the small one from its start.
        const float bigFrom = 4000000 + static_cast<float>(round % 7) * 1000;
        const float smallFrom = static_cast<float>(round % 7) * 1000;
        if (round++ % 2 == 0) {
            ours += Scroll(*big->scrollRect(), bigRange, bigFrom);
            plain += Scroll(*small->scrollRect(), smallRange, smallFrom);
        } else {
            plain += Scroll(*small->scrollRect(), smallRange, smallFrom);
            ours += Scroll(*big->scrollRect(), bigRange, bigFrom);
        }
    }
    if (big->lstItems().size() != 21 || small->lstItems().size() != 21) state.SkipWithError("items were added");
    const double steps = static_cast<double>(state.iterations()) * kSteps;
    const double oursUs = std::chrono::duration<double, std::micro>(ours).count() / steps;
    const double plainUs = std::chrono::duration<double, std::micro>(plain).count() / steps;
    state.counters["ours_us"] = oursUs;
    state.counters["baseline_us"] = plainUs;
    state.counters["ours_vs_baseline"] = oursUs / plainUs;
    state.counters["target_us"] = kStepTargetUs;
    state.counters["met"] = oursUs < kStepTargetUs && oursUs / plainUs <= kSameCost ? 1 : 0;
}
BENCHMARK(BM_ListScrollStepAt100kVs1k)->Unit(benchmark::kMillisecond);

// The walk the layout rules describe: the first entry whose running total, from +P.y, exceeds
// the position.
int WalkStart(const std::vector<float>& heights, float spacing, float pos)
{
    float total = spacing;
    for (std::size_t i = 0; i < heights.size(); ++i) {
        total += heights[i] + spacing;
        if (total > pos) return static_cast<int>(i);
    }
    return 0;
}

void BM_DiffSizeStartIndexVsWalk(benchmark::State& state)
{
    BenchWorld bench("list");
    constexpr int n = 100000;
    auto* list = MakeList<USimpleDiffSizeListView>(bench.world(), 2000, Entries(n, true));
    Engine::RectTransform* content = list->content();
    std::vector<float> heights(n);
    float length = 0;
    for (int i = 0; i < n; ++i) length += heights[static_cast<std::size_t>(i)] = list->GetItemSize(i).y;
    std::vector<float> probes(kProbes);
    // Spread over the whole list by the golden ratio's fractional parts.
    for (int i = 0; i < kProbes; ++i)
        probes[static_cast<std::size_t>(i)] = length * static_cast<float>(std::fmod(i * 0.6180339887, 1.0));
    for (float pos : probes) {
        content->SetAnchoredPosition({0, pos});
        if (list->GetStartIndex() != WalkStart(heights, 0, content->anchoredPosition().y))
            state.SkipWithError("the two disagree");
    }
    // Each side moves the content to the position and asks; moving it alone is timed too and
    // taken off both, so that the figures are the start index's own.
    auto moveRun = [&] {
        const auto start = Clock::now();
        for (float pos : probes) {
            content->SetAnchoredPosition({0, pos});
            benchmark::DoNotOptimize(content->anchoredPosition().y);
        }
        return Clock::now() - start;
    };
    auto oursRun = [&] {
        const auto start = Clock::now();
        for (float pos : probes) {
            content->SetAnchoredPosition({0, pos});
            benchmark::DoNotOptimize(list->GetStartIndex());
        }
        return Clock::now() - start;
    };
    auto walkRun = [&] {
        const auto start = Clock::now();
        for (float pos : probes) {
            content->SetAnchoredPosition({0, pos});
            benchmark::DoNotOptimize(WalkStart(heights, 0, content->anchoredPosition().y));
        }
        return Clock::now() - start;
    };
    Clock::duration ours{};
    Clock::duration plain{};
    Clock::duration moves{};
    int round = 0;
    for (auto _ : state) {
        moves += moveRun();
        if (round++ % 2 == 0) {
            ours += oursRun();
            plain += walkRun();
        } else {
            plain += walkRun();
            ours += oursRun();
        }
    }
    const double queries = static_cast<double>(state.iterations()) * kProbes;
    const double moveNs = std::chrono::duration<double, std::nano>(moves).count() / queries;
    const double oursNs = std::chrono::duration<double, std::nano>(ours).count() / queries - moveNs;
    const double plainNs = std::chrono::duration<double, std::nano>(plain).count() / queries - moveNs;
    state.counters["move_ns"] = moveNs;
    state.counters["ours_ns"] = oursNs;
    state.counters["baseline_ns"] = plainNs;
    state.counters["ours_vs_baseline"] = oursNs / plainNs;
    state.counters["target_ns"] = kStartTargetNs;
    state.counters["met"] = oursNs < kStartTargetNs ? 1 : 0;
}
BENCHMARK(BM_DiffSizeStartIndexVsWalk)->Unit(benchmark::kMillisecond);

}  // namespace
