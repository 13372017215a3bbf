// The frame driver and the scene tree against the plain code that does the same work:
// - World.Step over 10,000 components that each have an update, against a loop making the
//   same virtual calls (fixed update, update, late update, GUI pass) on the same objects
//   (target: step_vs_loop at most 1.5, allocs_per_frame 0);
// - creating and destroying 10,000 scene objects with one component each, against new and
//   delete of as many objects holding the same name and component, kept in a std::vector of
//   pointers (target: world_vs_new at most 2; world_us and new_us are per 10,000;
//   allocs_per_object counts the world side's heap allocations, the baseline makes 2).
#include "bench/support/AllocationCounter.h"

#include "bench/support/BenchWorld.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/World.h"

#include <benchmark/benchmark.h>

#include <malloc.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kCount = 10'000;
// One fixed step per frame, exactly.
constexpr float kFrame = 1.0f / 64;

}  // namespace

// Each hook does a little work that the compiler cannot drop; the hooks are public so that
// the baseline makes the very calls the world makes. Outside the anonymous namespace, not
// final and not inlined, so that the baseline's calls stay calls through the vtable.
namespace QuillBench {
class Ticker : public Engine::Component {
public:
    [[gnu::noinline]] void FixedUpdate() override { ++fixed; }
    [[gnu::noinline]] void Update() override { ++updates; }
    [[gnu::noinline]] void LateUpdate() override { ++late; }
    [[gnu::noinline]] void OnGUI() override { ++gui; }

    long fixed = 0;
    long updates = 0;
    long late = 0;
    long gui = 0;
};
}  // namespace QuillBench

namespace {

using QuillBench::BenchWorld;
using QuillBench::Ticker;

// Worlds that step at the benchmark's frame length.
Engine::WorldOptions FixedStepOptions()
{
    Engine::WorldOptions options;
    options.fixedDeltaTime = kFrame;
    return options;
}

double Micros(Clock::duration time) { return std::chrono::duration<double, std::micro>(time).count(); }

void BM_WorldStepVsPlainLoop(benchmark::State& state)
{
    constexpr int kFrames = 8;
    BenchWorld world("world", FixedStepOptions());
    std::vector<Ticker*> tickers;
    tickers.reserve(kCount);
    for (int i = 0; i < kCount; ++i)
        tickers.push_back(world->CreateObject("Ticker")->AddComponent<Ticker>());
    // Past the first frames (Start, first fixed step): the steady state is what is measured.
    for (int i = 0; i < 4; ++i) world->Step(kFrame);

    const long fixedBefore = tickers.back()->fixed;
    const long updatesBefore = tickers.back()->updates;
    Clock::duration stepping{};
    Clock::duration looping{};
    std::uint64_t allocations = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        {
            const QuillBench::AllocationScope scope;
            for (int frame = 0; frame < kFrames; ++frame) world->Step(kFrame);
            allocations += scope.Count();
        }
        const auto middle = Clock::now();
        for (int frame = 0; frame < kFrames; ++frame) {
            for (Ticker* ticker : tickers) ticker->FixedUpdate();
            for (Ticker* ticker : tickers) ticker->Update();
            for (Ticker* ticker : tickers) ticker->LateUpdate();
            for (Ticker* ticker : tickers) ticker->OnGUI();
        }
        const auto end = Clock::now();
        stepping += middle - start;
        looping += end - middle;
    }
    // Both sides called every hook equally often: the world ran each component as the loop did.
    if (tickers.front()->updates != tickers.back()->updates ||
        tickers.back()->fixed - fixedBefore != tickers.back()->updates - updatesBefore)
        state.SkipWithError("the world did not call every hook once per frame");
    const double frames = static_cast<double>(state.iterations()) * kFrames;
    state.counters["step_us"] = Micros(stepping) / frames;
    state.counters["loop_us"] = Micros(looping) / frames;
    state.counters["step_vs_loop"] = static_cast<double>(stepping.count()) / static_cast<double>(looping.count());
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / frames;
}
BENCHMARK(BM_WorldStepVsPlainLoop)->Unit(benchmark::kMicrosecond);

// What the baseline makes for each scene object: an object of the same size with the same
// name and component, and nothing else done.
struct PlainObject {
    std::string name;
    std::unique_ptr<Ticker> component;
    std::array<std::byte, sizeof(Engine::SceneObject) - sizeof(std::string) - sizeof(std::unique_ptr<Ticker>)> rest{};
};
static_assert(sizeof(PlainObject) == sizeof(Engine::SceneObject));

// The world keeps the storage of destroyed objects for the next ones. The heap's default is
// to give the top of its memory back to the system whenever enough is free, and so the
// baseline would pay, every round, for unmapping its pages and faulting them in again: for
// the length of the benchmark it keeps what is freed too.
class HeapKeepsFreedMemory {
public:
    HeapKeepsFreedMemory() { ::mallopt(M_TRIM_THRESHOLD, kKeep); }
    ~HeapKeepsFreedMemory() { ::mallopt(M_TRIM_THRESHOLD, kDefaultTrim); }
    HeapKeepsFreedMemory(const HeapKeepsFreedMemory&) = delete;
    HeapKeepsFreedMemory& operator=(const HeapKeepsFreedMemory&) = delete;

private:
    static constexpr int kKeep = 1 << 30;
    static constexpr int kDefaultTrim = 128 * 1024;
};

void BM_CreateDestroyObjectsVsNewDelete(benchmark::State& state)
{
    const HeapKeepsFreedMemory keep;
    BenchWorld world("world", FixedStepOptions());
    std::vector<Engine::SceneObject*> objects;
    std::vector<PlainObject*> plain;
    objects.reserve(kCount);
    plain.reserve(kCount);
    Clock::duration inWorld{};
    Clock::duration withNew{};
    std::uint64_t allocations = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        {
            const QuillBench::AllocationScope scope;
            for (int i = 0; i < kCount; ++i) {
                Engine::SceneObject* object = world->CreateObject("Item");
                object->AddComponent<Ticker>();
                objects.push_back(object);
            }
            // Oldest first, as a scene that lets go of what it made earliest.
            for (Engine::SceneObject* object : objects) world->DestroyImmediate(object);
            objects.clear();
            allocations += scope.Count();
        }
        const auto middle = Clock::now();
        for (int i = 0; i < kCount; ++i) plain.push_back(new PlainObject{"Item", std::make_unique<Ticker>()});
        for (PlainObject* object : plain) delete object;
        plain.clear();
        const auto end = Clock::now();
        inWorld += middle - start;
        withNew += end - middle;
    }
    if (!world->RootObjects().empty()) state.SkipWithError("objects were left in the world");
    const double rounds = static_cast<double>(state.iterations());
    state.counters["world_us"] = Micros(inWorld) / rounds;
    state.counters["new_us"] = Micros(withNew) / rounds;
    state.counters["world_vs_new"] = static_cast<double>(inWorld.count()) / static_cast<double>(withNew.count());
    state.counters["allocs_per_object"] = static_cast<double>(allocations) / (rounds * kCount);
}
BENCHMARK(BM_CreateDestroyObjectsVsNewDelete)->Unit(benchmark::kMicrosecond);

}  // namespace
