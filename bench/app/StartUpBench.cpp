// The start-up chain on the sample data without the version check.
// Cold start: from the first scene's load to the main window's opening, in ms of main-thread
// work, beside the same number of frames stepped by the same boot object with a procedure
// machine of one empty procedure (the asset system started alike). The app components are made
// once per process, so every run of either side is a fresh process of this binary, the two
// sides taking turns.
// Scene poll: one step of the main-scene routine while the scene request runs (progress into
// the live start window) beside a plain loop reading the same request's progress.
#include "app/boot/AppBoot.h"
#include "app/component/ProcedureComponent.h"
#include "app/procedure/ProcedureHotFix.h"
#include "assets/manager/Assets.h"
#include "bench/support/Alternation.h"
#include "bench/support/BenchWorld.h"
#include "bench/support/OwnProcess.h"
#include "kernel/procedure/ProcedureBase.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Resources.h"
#include "ui/windows/UIManager.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <time.h>

namespace {

using namespace Quillborne;
using AppComponent::AppBoot;

constexpr const char* kOursVariable = "QUILL_COLD_START_OURS";
constexpr const char* kBaselineVariable = "QUILL_COLD_START_BASELINE";
constexpr const char* kFramesVariable = "QUILL_COLD_START_FRAMES";
constexpr const char* kPollVariable = "QUILL_SCENE_POLL_ALONE";
constexpr float kFrame = 1.0f / 30;
constexpr int kFrameLimit = 3000;

class EmptyProcedure final : public Framework::Procedure::ProcedureBase {};

// The first scene of the sample: the boot object with the sample's built-in bundles.
AppBoot* LoadFirstScene(Engine::World& world)
{
    const std::string built = (std::filesystem::path(QUILL_BUILT_DATA_DIR) / "streaming" / "Bundles").string() + "/";
    AppBoot* boot = nullptr;
    world.RegisterScene("Launch", [&](Engine::World& w) {
        Engine::SceneObject* object = w.CreateObject("Boot");
        object->SetActive(false);
        boot = object->AddComponent<AppBoot>();
        boot->ApplyFields({{"buildInBundlesPath", built}, {"assetsPlatform", "Linux"}, {"m_needCheckVersion", false}});
        object->SetActive(true);
    });
    world.LoadScene("Launch");
    return boot;
}

struct Quiet {
    Quiet() : echo(Engine::Debug::ConsoleEcho()) { Engine::Debug::SetConsoleEcho(false); }
    ~Quiet() { Engine::Debug::SetConsoleEcho(echo); }
    bool echo;
};

// CPU time of the calling thread: the work of the main thread, without its waits.
double ThreadCpuMs()
{
    timespec now{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

// One side of the cold start, in this process; prints "cold start <side>: <ms> ms, <frames> frames".
// Frames are paced 0.5 ms apart, as a device's frames are, so the waits for the network thread and
// the real-time delays cost frames rather than busy work; the figure is the main thread's CPU time
// in the scene load and the frames.
void ColdStartSide(bool ours, int frames)
{
    Quiet quiet;
    QuillBench::BenchWorld world("coldstart");
    Engine::Resources::SetRoot(QUILL_SAMPLE_RESOURCES);
    bool assetsReady = false;
    if (!ours) {
        // The same asset system start; its success starts the empty machine instead of the chain.
        AppBoot::InitializeAssets = [&assetsReady](Framework::Assets::Assets::Completed) {
            Framework::Assets::Assets::Initialize([&assetsReady](const std::string& error) { assetsReady = error.empty(); });
        };
    }
    double ms = 0;
    auto timed = [&ms](auto&& work) {
        const double before = ThreadCpuMs();
        work();
        ms += ThreadCpuMs() - before;
    };
    auto frame = [&] {
        timed([&] { world->Step(kFrame); });
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    };
    timed([&] { LoadFirstScene(*world); });
    int stepped = 0;
    if (ours) {
        while (Framework::UI::UIManager::GetUI("MainWindow") == nullptr && stepped < kFrameLimit) {
            frame();
            ++stepped;
        }
    } else {
        bool started = false;
        for (; stepped < frames; ++stepped) {
            if (assetsReady && !started) {
                started = true;
                std::vector<std::unique_ptr<Framework::Procedure::ProcedureBase>> procedures;
                procedures.push_back(std::make_unique<EmptyProcedure>());
                Framework::Procedure::ProcedureBase* entrance = procedures.front().get();
                timed([&] { AppBoot::Procedure->Start(std::move(procedures), entrance); });
            }
            frame();
        }
    }
    const bool reached = !ours || Framework::UI::UIManager::GetUI("MainWindow") != nullptr;
    std::printf("cold start %s: %.3f ms, %d frames%s\n", ours ? "ours" : "baseline", ms, stepped,
                reached ? "" : " (the main window never opened)");
    std::fflush(stdout);
    AppBoot::InitializeAssets = nullptr;
    Engine::Resources::SetRoot({});
}

double Median(std::vector<double> values)
{
    if (values.empty()) return -1;
    std::sort(values.begin(), values.end());
    const std::size_t mid = values.size() / 2;
    return values.size() % 2 != 0 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}

void BM_ColdStartToMainWindow(benchmark::State& state)
{
    if (QuillBench::InOwnProcess(kOursVariable) || QuillBench::InOwnProcess(kBaselineVariable)) {
        const bool ours = QuillBench::InOwnProcess(kOursVariable);
        const char* frames = std::getenv(kFramesVariable);
        for (auto _ : state) ColdStartSide(ours, frames != nullptr ? std::atoi(frames) : 0);
        return;
    }
    constexpr int kRounds = 6;
    std::vector<double> ours, baseline;
    int frames = 0;
    const std::string filter = "^BM_ColdStartToMainWindow/";
    auto runOurs = [&] {
        for (const std::string& line : QuillBench::RunInOwnProcess(kOursVariable, filter, "cold start ours")) {
            double ms = 0;
            int stepped = 0;
            if (std::sscanf(line.c_str(), "cold start ours: %lf ms, %d frames", &ms, &stepped) == 2 &&
                line.find("never") == std::string::npos) {
                ours.push_back(ms);
                frames = stepped;
            }
        }
    };
    auto runBaseline = [&] {
        if (frames == 0) return;
        ::setenv(kFramesVariable, std::to_string(frames).c_str(), 1);
        for (const std::string& line : QuillBench::RunInOwnProcess(kBaselineVariable, filter, "cold start baseline")) {
            double ms = 0;
            int stepped = 0;
            if (std::sscanf(line.c_str(), "cold start baseline: %lf ms, %d frames", &ms, &stepped) == 2) baseline.push_back(ms);
        }
    };
    for (auto _ : state) {
        // The first round needs the frame count of ours; the later ones take turns going first.
        runOurs();
        runBaseline();
        for (int round = 1; round < kRounds; ++round) {
            if (round % 2 == 1) {
                runBaseline();
                runOurs();
            } else {
                runOurs();
                runBaseline();
            }
        }
    }
    ::unsetenv(kFramesVariable);
    if (ours.empty() || baseline.empty()) return state.SkipWithError("a cold start gave no figures");
    const double oursMs = Median(ours);
    const double baseMs = Median(baseline);
    state.counters["ours_ms"] = oursMs;
    state.counters["empty_machine_ms"] = baseMs;
    state.counters["ratio"] = oursMs / baseMs;
    state.counters["frames"] = frames;
    std::printf("Cold start to MainWindow (no version check, %d frames of %.4f s, median of %zu fresh processes each): "
                "ours %.3f ms, empty procedure machine %.3f ms, ratio %.2f, work of the chain %.3f ms (main-thread CPU); target: none set\n",
                frames, static_cast<double>(kFrame), ours.size(), oursMs, baseMs, oursMs / baseMs, oursMs - baseMs);
}
BENCHMARK(BM_ColdStartToMainWindow)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// The scene poll, in a process of its own (the boot object makes the components).
void ScenePollAlone(benchmark::State& state)
{
    Quiet quiet;
    QuillBench::BenchWorld world("scenepoll");
    Engine::Resources::SetRoot(QUILL_SAMPLE_RESOURCES);
    LoadFirstScene(*world);
    App::ProcedureHotFix* hotFix = nullptr;
    for (int i = 0; i < kFrameLimit; ++i) {
        world->Step(kFrame);
        // The machine exists once the asset system is ready; before, the procedure module refuses.
        try {
            hotFix = AppBoot::Procedure != nullptr ? AppBoot::Procedure->GetProcedure<App::ProcedureHotFix>() : nullptr;
        } catch (const std::exception&) {
            hotFix = nullptr;
        }
        if (hotFix != nullptr && hotFix->SceneRequest() && !hotFix->SceneRequest()->isDone()) break;
        hotFix = nullptr;
    }
    if (hotFix == nullptr) {
        std::printf("scene poll: the main-scene request never ran\n");
        for (auto _ : state) {
        }
        return;
    }
    const auto request = hotFix->SceneRequest();
    constexpr int kCalls = 20'000;
    bool running = true;
    float seen = 0;
    auto pollOurs = [&] { return QuillBench::TimeBatch(kCalls, [&] { running = hotFix->PollSceneRequest() && running; }); };
    auto pollPlain = [&] {
        return QuillBench::TimeBatch(kCalls, [&] {
            seen = request->progress();
            benchmark::DoNotOptimize(seen);
        });
    };
    constexpr int kRounds = 40;
    QuillBench::SideTotals totals;
    for (auto _ : state) {
        for (int round = 0; round < kRounds; ++round) {
            if (round % 2 == 0) {
                totals.ours += pollOurs();
                totals.baseline += pollPlain();
            } else {
                totals.baseline += pollPlain();
                totals.ours += pollOurs();
            }
        }
    }
    const double calls = static_cast<double>(kRounds) * kCalls;
    const double oursNs = std::chrono::duration<double, std::nano>(totals.ours).count() / calls;
    const double baseNs = std::chrono::duration<double, std::nano>(totals.baseline).count() / calls;
    std::printf("scene poll: ours %.2f ns, baseline %.2f ns, ratio %.2f, target < 200 ns: %s%s\n", oursNs, baseNs,
                oursNs / baseNs, oursNs < 200 ? "met" : "not met", running ? "" : " (the request ended during the run)");
    std::fflush(stdout);
    Engine::Resources::SetRoot({});
}

void BM_ScenePollPerFrame(benchmark::State& state)
{
    if (QuillBench::InOwnProcess(kPollVariable)) return ScenePollAlone(state);
    double oursNs = -1, baseNs = -1, ratio = 0;
    for (const std::string& line : QuillBench::RunInOwnProcess(kPollVariable, "^BM_ScenePollPerFrame/", "scene poll"))
        if (std::sscanf(line.c_str(), "scene poll: ours %lf ns, baseline %lf ns, ratio %lf", &oursNs, &baseNs, &ratio) != 3)
            oursNs = -1;
    for (auto _ : state) {
    }
    if (oursNs < 0) return state.SkipWithError("the scene poll gave no figures");
    state.counters["ours_ns"] = oursNs;
    state.counters["baseline_ns"] = baseNs;
    state.counters["ratio"] = ratio;
    state.counters["target_ns"] = 200;
    state.counters["met"] = oursNs < 200 ? 1 : 0;
    state.SetLabel("run in a process of its own: the boot object makes the components once per process");
}
BENCHMARK(BM_ScenePollPerFrame)->Iterations(1);

}  // namespace
