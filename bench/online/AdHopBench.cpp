// A rewarded report's way back to the caller under a burst: 1,000 "loaded" reports through the
// rewarded listener (the token check, a one-shot real-clock timer of 0.05 s each, then the
// frame updater's queue, drained by the frames that follow), beside the same 1,000 actions
// posted straight to the updater's queue and drained by a frame. Both sides step frames of the
// same length until every action has run (one frame each), taking turns. Target: ours at most
// 3x per report. The cost of an empty frame is printed too, with the ratio once it is taken off
// both sides.
// The app components are made once per process: the benchmark runs in a process of its own.
#include "app/boot/AppBoot.h"
#include "bench/support/Alternation.h"
#include "bench/support/BenchWorld.h"
#include "bench/support/OwnProcess.h"
#include "kernel/updater/FrameUpdater.h"
#include "online/ad/RewardedVideoListener.h"
#include "platform/engine/Debug.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>

namespace {

using namespace Quillborne;
using AppComponent::AdMgr;
using AppComponent::AppBoot;
using QuillBench::BenchClock;

constexpr const char* kAloneVariable = "QUILL_AD_HOP_BENCH_ALONE";
constexpr const char* kPrefix = "ad hop";
constexpr const char* kFormat = "ad hop, burst of 1000 reports: ours %lf ns/report, straight to the updater %lf ns/report";
constexpr int kBurst = 1000;
constexpr float kFrame = 0.0625f;
constexpr int kFrameLimit = 16;
constexpr double kTargetRatio = 3.0;

void Figures(benchmark::State& state, double oursNs, double straightNs)
{
    state.counters["ours_ns"] = oursNs;
    state.counters["straight_ns"] = straightNs;
    state.counters["ratio"] = oursNs / straightNs;
    state.counters["met"] = oursNs / straightNs <= kTargetRatio ? 1 : 0;
}

void BM_AdRewardedReportHop(benchmark::State& state)
{
    if (!QuillBench::InOwnProcess(kAloneVariable))
        return QuillBench::ReportFromOwnProcess(state, kAloneVariable, "BM_AdRewardedReportHop", kPrefix, kFormat,
                                                "run in a process of its own: the app components are made once per process",
                                                [&](double ours, double straight) { Figures(state, ours, straight); });

    Engine::Debug::SetConsoleEcho(false);
    QuillBench::BenchWorld world("ad-hop");
    AppBoot::InitializeAssets = [](Framework::Assets::Assets::Completed completed) { completed(""); };
    world->CreateObject("AppBoot")->AddComponent<AppBoot>();
    world->Step(kFrame);
    if (AppBoot::Timer == nullptr || AppBoot::Updater == nullptr) return state.SkipWithError("the app components did not start");

    int ran = 0;
    const AdMgr::Action action = [&ran] { ++ran; };
    const std::string placement = "sample-reward-0001";
    Engine::AdRequestId nextId = 1;
    bool complete = true;

    // Frames until every action of the burst has run.
    const auto drain = [&] {
        for (int frame = 0; frame < kFrameLimit && ran < kBurst; ++frame) world->Step(kFrame);
        complete = complete && ran == kBurst;
    };
    const auto ours = [&] {
        // The requests are made before the reports come: their ids are the listener's.
        auto listener = std::make_shared<AdMgr::RewardedVideoListener>(action, nullptr);
        for (int i = 0; i < kBurst; ++i) listener->ExpectLoad(nextId + static_cast<Engine::AdRequestId>(i));
        ran = 0;
        const auto start = BenchClock::now();
        for (int i = 0; i < kBurst; ++i) {
            Engine::AdCallbackInfo info;
            info.requestId = nextId++;
            listener->OnLoaded(placement, info);
        }
        drain();
        return BenchClock::now() - start;
    };
    const auto straight = [&] {
        ran = 0;
        const auto start = BenchClock::now();
        for (int i = 0; i < kBurst; ++i) AppBoot::Updater->ExecuteUpdateAction(action);
        drain();
        return BenchClock::now() - start;
    };
    // The frame both sides take to drain, with nothing queued: printed so the share it has in
    // both figures shows, and the ratio without it.
    BenchClock::duration emptyFrames{};
    const QuillBench::SideTotals totals = QuillBench::RunAlternating(state, ours, straight, [&] {
        const auto start = BenchClock::now();
        world->Step(kFrame);
        emptyFrames += BenchClock::now() - start;
    });
    AppBoot::InitializeAssets = nullptr;
    if (!complete) return state.SkipWithError("a burst did not reach every action");
    const double reports = static_cast<double>(state.iterations()) * kBurst;
    const double oursNs = std::chrono::duration<double, std::nano>(totals.ours).count() / reports;
    const double straightNs = std::chrono::duration<double, std::nano>(totals.baseline).count() / reports;
    const double frameNs = std::chrono::duration<double, std::nano>(emptyFrames).count() / reports;
    Figures(state, oursNs, straightNs);
    state.counters["empty_frame_ns"] = frameNs;
    std::printf("ad hop, burst of 1000 reports: ours %.1f ns/report, straight to the updater %.1f ns/report, ratio %.2f "
                "(target <= %.0fx, %s); of each, the frame that drains it %.1f ns/report, ratio without it %.2f\n",
                oursNs, straightNs, oursNs / straightNs, kTargetRatio, oursNs / straightNs <= kTargetRatio ? "met" : "NOT MET",
                frameNs, (oursNs - frameNs) / (straightNs - frameNs));
    std::fflush(stdout);
}
BENCHMARK(BM_AdRewardedReportHop)->Iterations(60)->Unit(benchmark::kMillisecond);

}  // namespace
