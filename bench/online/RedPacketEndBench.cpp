// Building the level-pass red-packet end as its entry and sender do, without the transfer: the
// play time from NetData's start stamp, the signed common query with NetData's task id, the body
// map with the two touch texts (the sums plus one) encrypted, and its JSON. Beside it, in the
// same run and taking turns, the plain play end of the same sums built the same way (its play
// time given, nothing added to the sums), the nearest request of the same work. Target: under
// 40 us a request. The app components are made once per process: the benchmark runs in a
// process of its own.
#include "app/boot/AppBoot.h"
#include "app/component/TimeComponent.h"
#include "app/play/AppPlayMgr.h"
#include "bench/support/Alternation.h"
#include "bench/support/BenchWorld.h"
#include "bench/support/OwnProcess.h"
#include "online/net/HTTPNetMgr.h"
#include "online/state/NetData.h"
#include "platform/device/Gyroscope.h"
#include "platform/engine/Debug.h"
#include "platform/engine/input/TouchGestures.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <string>

namespace Quillborne::AppComponent {

// The sender's private steps, in the order SendGameEndLevelPassPacketRequest and its sender take them.
struct HTTPNetMgrTestPeer {
    struct Built {
        std::string url, body;
    };
    static Built LevelPassEnd(HTTPNetMgr& client)
    {
        App::NetData& net = App::NetData::Instance();
        HTTPNetMgr::ParamMap body{{"play_time", HTTPNetMgr::PlayTimeSince(net.LevelStartTimeStamp())},
                                  {"task_key", "a_level_reward"},
                                  {"task_id", net.LevelPassPacketTaskId()}};
        HTTPNetMgr::ParamMap map = client.GetCommonMap();
        client.AddGameEndLevelPassPacketCustomField(map);
        client.AddMapSign(map);
        Built built{HTTPNetMgr::HTTP_BASE_URL() + "/api/auth/game/play/end?" + HTTPNetMgr::GetParams(map), {}};
        HTTPNetMgr::AddTouchRecords(body, true);
        built.body = HTTPNetMgr::BodyJson(body);
        return built;
    }
    static Built PlayEnd(HTTPNetMgr& client)
    {
        HTTPNetMgr::ParamMap body{{"play_time", "45000"}, {"task_key", "level_7"}, {"task_id", "task-7"}};
        HTTPNetMgr::ParamMap map = client.GetCommonMap();
        client.AddMapSign(map);
        Built built{HTTPNetMgr::HTTP_BASE_URL() + "/api/auth/game/play/end?" + HTTPNetMgr::GetParams(map), {}};
        HTTPNetMgr::AddTouchRecords(body, false);
        built.body = HTTPNetMgr::BodyJson(body);
        return built;
    }
};

}  // namespace Quillborne::AppComponent

namespace {

using namespace Quillborne;
using AppComponent::AppBoot;
using AppComponent::HTTPNetMgr;
using AppComponent::HTTPNetMgrTestPeer;

constexpr const char* kAloneVariable = "QUILL_RED_PACKET_BENCH_ALONE";
constexpr const char* kPrefix = "red-packet end build";
constexpr const char* kFormat = "red-packet end build: %lf us a request, the plain play end %lf us";
constexpr double kTargetUs = 40;

void Figures(benchmark::State& state, double oursUs, double plainUs)
{
    state.counters["ours_us"] = oursUs;
    state.counters["plain_play_end_us"] = plainUs;
    state.counters["ratio"] = oursUs / plainUs;
    state.counters["met"] = oursUs < kTargetUs ? 1 : 0;
}

void BM_RedPacketEndBuildVsPlainPlayEnd(benchmark::State& state)
{
    if (!QuillBench::InOwnProcess(kAloneVariable)) {
        return QuillBench::ReportFromOwnProcess(state, kAloneVariable, "BM_RedPacketEndBuildVsPlainPlayEnd", kPrefix, kFormat,
                                                "run in a process of its own: the app components are made once per process",
                                                [&](double ours, double plain) { Figures(state, ours, plain); });
    }
    Engine::Debug::SetConsoleEcho(false);
    QuillBench::BenchWorld world("red-packet-end");
    AppBoot::InitializeAssets = [](Framework::Assets::Assets::Completed completed) { completed(""); };
    world->CreateObject("AppBoot")->AddComponent<AppBoot>();
    world->Step(0.1f);
    HTTPNetMgr* client = HTTPNetMgr::Instance();
    if (AppBoot::Time == nullptr || client == nullptr) {
        AppBoot::InitializeAssets = nullptr;
        return state.SkipWithError("the app did not start");
    }
    // Eleven touches' sums and a task of the level pass, as a finished level holds them.
    Engine::Gyroscope::SetSupported(true);
    App::AppPlayMgr& play = App::AppPlayMgr::Instance();
    play.StartRecordNext10Click();
    for (int i = 0; i < 11; ++i) {
        Engine::Gyroscope::SetAttitude({0.01f * i, -0.25f, 0.5f + 0.03f * i, 1});
        play.HandleFingerTapRecord(Engine::Finger{i, {540.5f + 13 * i, 1200.25f - 7 * i}});
    }
    play.EndRecordNext10Click();
    App::NetData& net = App::NetData::Instance();
    net.SetLevelPassTaskId("t-a_level_reward-1");
    net.SetTotalLevelNum(0);
    net.SetLevelStartTimeStamp(std::to_string(AppBoot::Time->GetLocalTimeStampMilliseconds() - 45000));

    constexpr int kCalls = 200;
    const QuillBench::SideTotals totals = QuillBench::RunAlternating(
        state,
        [&] { return QuillBench::TimeBatch(kCalls, [&] { benchmark::DoNotOptimize(HTTPNetMgrTestPeer::LevelPassEnd(*client)); }); },
        [&] { return QuillBench::TimeBatch(kCalls, [&] { benchmark::DoNotOptimize(HTTPNetMgrTestPeer::PlayEnd(*client)); }); });
    AppBoot::InitializeAssets = nullptr;
    Engine::Gyroscope::Reset();
    const double calls = static_cast<double>(state.iterations()) * kCalls;
    const double oursUs = std::chrono::duration<double, std::micro>(totals.ours).count() / calls;
    const double plainUs = std::chrono::duration<double, std::micro>(totals.baseline).count() / calls;
    Figures(state, oursUs, plainUs);
    std::printf("red-packet end build: %.3f us a request, the plain play end %.3f us, ratio %.2f (target < %.0f us, %s)\n", oursUs,
                plainUs, oursUs / plainUs, kTargetUs, oursUs < kTargetUs ? "met" : "NOT MET");
    std::fflush(stdout);
}
BENCHMARK(BM_RedPacketEndBuildVsPlainPlayEnd)->Iterations(40)->Unit(benchmark::kMillisecond);

}  // namespace
