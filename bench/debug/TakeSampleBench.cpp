// The device page's scene sample (walk, size every object, sort, mark duplicates) against a
// plain walk of the same objects into a vector of (name, type, size) with the same size call
// and no sort, the two sides alternating in one run. At 10,000, 100,000 and 1,000,000 objects:
// sample_ms and walk_ms per sample, ns_per_object of each side (flat across the sizes shows
// the sample grows linearly, the sort's log factor aside) and sample_vs_walk, what the sort and
// the duplicate pass cost on top of the walk.
#include "bench/support/Alternation.h"
#include "bench/support/BenchWorld.h"
#include "debug/device/Billboard.h"
#include "platform/engine/Profiler.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/World.h"
#include "platform/reflect/TypeName.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

namespace {

using Quillborne::DebugConsole::Debugger;

struct Plain {
    std::string name;
    std::string type;
    std::int64_t size;
};

// A scene of `count` objects: roots of 100 objects each, every root holding ten branches of
// nine leaves. Names repeat every 5,000 objects, as spawned copies of a prefab would.
void BuildScene(Engine::World& world, int count)
{
    int made = 0;
    auto name = [&made] { return "Enemy" + std::to_string(made++ % 5000); };
    while (made < count) {
        Engine::SceneObject* root = world.CreateObject(name());
        for (int branch = 0; branch < 10 && made < count; ++branch) {
            Engine::SceneObject* node = world.CreateObject(name());
            node->SetParent(root);
            for (int leaf = 0; leaf < 9 && made < count; ++leaf) world.CreateObject(name())->SetParent(node);
        }
    }
}

void Walk(Engine::SceneObject& object, const std::string& type, std::vector<Plain>& out)
{
    for (int i = 0; i < object.ChildCount(); ++i) Walk(*object.GetChild(i), type, out);
    out.push_back({object.name(), type, Engine::Profiler::RuntimeMemorySize(object)});
}

double Millis(QuillBench::BenchClock::duration time) { return std::chrono::duration<double, std::milli>(time).count(); }

void BM_TakeSampleVsPlainWalk(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    QuillBench::BenchWorld world("take-sample");
    BuildScene(*world, count);
    Debugger::Billboard page;
    const std::string type(Engine::Reflect::ShortName<Engine::SceneObject>());
    std::vector<Plain> plain;
    std::size_t sampled = 0;

    const QuillBench::SideTotals totals = QuillBench::RunAlternating(
        state,
        [&] {
            const auto start = QuillBench::BenchClock::now();
            page.TakeSample();
            const auto time = QuillBench::BenchClock::now() - start;
            sampled = page.Samples().size();
            return time;
        },
        [&] {
            const auto start = QuillBench::BenchClock::now();
            plain.clear();
            for (Engine::SceneObject* root : world->RootObjects()) Walk(*root, type, plain);
            const auto time = QuillBench::BenchClock::now() - start;
            benchmark::DoNotOptimize(plain.data());
            return time;
        });

    if (sampled != static_cast<std::size_t>(count) || plain.size() != sampled)
        state.SkipWithError("the two sides did not see every object once");
    const double rounds = static_cast<double>(state.iterations());
    state.counters["sample_ms"] = Millis(totals.ours) / rounds;
    state.counters["walk_ms"] = Millis(totals.baseline) / rounds;
    state.counters["sample_ns_per_object"] = Millis(totals.ours) * 1e6 / rounds / count;
    state.counters["walk_ns_per_object"] = Millis(totals.baseline) * 1e6 / rounds / count;
    state.counters["sample_vs_walk"] =
        static_cast<double>(totals.ours.count()) / static_cast<double>(totals.baseline.count());
    state.counters["duplicates"] = page.DuplicateSimpleCount();
}
BENCHMARK(BM_TakeSampleVsPlainWalk)->Arg(10'000)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

}  // namespace
