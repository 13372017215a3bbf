// A typed getter of the widget base on children it has already cached (GetButton of a button
// found once before), against the plain lookup of the same names in an
// unordered_map<std::string, Button*> that holds the same buttons. Both sides look up the
// same eight names in the same order, alternating in one run (target: ours_ns under 20;
// ours_ns and baseline_ns are per lookup; met is 1 when the target is met).
#include "bench/support/BenchWorld.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/World.h"
#include "platform/engine/ui/Widgets.h"
#include "ui/widgets/UIBase.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <array>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <unordered_map>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using Quillborne::Framework::UI::UIBase;

constexpr double kTargetNs = 20;
constexpr int kLookups = 4096;

using QuillBench::BenchWorld;

void BM_CachedGetButtonVsMapLookup(benchmark::State& state)
{
    BenchWorld world("widget");
    const std::array<std::string, 8> names = {"Btn_Ok",    "Btn_Close", "Btn_Buy",  "Btn_Sell",
                                              "Btn_Share", "Btn_Help",  "Btn_Back", "Btn_Settings"};
    Engine::SceneObject* root = world->CreateObject("ShopWindow");
    auto* widget = root->AddComponent<UIBase>();
    std::vector<Engine::SceneObject*> children;
    std::unordered_map<std::string, Engine::Button*> baseline;
    for (const std::string& name : names) {
        Engine::SceneObject* child = world->CreateObject(name);
        child->SetParent(root);
        baseline.emplace(name, child->AddComponent<Engine::Button>());
        children.push_back(child);
    }
    widget->SetObjectList(children);
    widget->Init(std::nullopt, 0);
    // The first call of each name finds and caches its button.
    for (const std::string& name : names)
        if (widget->GetButton(name) != baseline.at(name)) state.SkipWithError("the getter found another button");

    Clock::duration ours{};
    Clock::duration plain{};
    for (auto _ : state) {
        const auto start = Clock::now();
        for (int i = 0; i < kLookups; ++i) benchmark::DoNotOptimize(widget->GetButton(names[i & 7]));
        const auto middle = Clock::now();
        for (int i = 0; i < kLookups; ++i) benchmark::DoNotOptimize(baseline.find(names[i & 7])->second);
        const auto end = Clock::now();
        ours += middle - start;
        plain += end - middle;
    }
    const double lookups = static_cast<double>(state.iterations()) * kLookups;
    const double oursNs = std::chrono::duration<double, std::nano>(ours).count() / lookups;
    const double plainNs = std::chrono::duration<double, std::nano>(plain).count() / lookups;
    state.counters["ours_ns"] = oursNs;
    state.counters["baseline_ns"] = plainNs;
    state.counters["ours_vs_baseline"] = oursNs / plainNs;
    state.counters["target_ns"] = kTargetNs;
    state.counters["met"] = oursNs < kTargetNs ? 1 : 0;
}
BENCHMARK(BM_CachedGetButtonVsMapLookup)->Unit(benchmark::kMicrosecond);

}  // namespace
