// The game-server client's own costs, each beside a baseline in the same run, the two sides
// taking turns:
// - Request build: the common map, the signature (MD5), the escaped query and the address of
//   one word-check request, beside the simulator's check of the same request (strict decoding
//   of the query, the byte-sorted pairs, MD5 and the comparison). Target: under 20 us.
// - Frame poll with nothing in flight: the client has no frame work of its own; its replies
//   arrive through the web request pump that the world runs every frame. Measured once the
//   client has talked to the server (the pump and its connections alive), beside a locked look
//   at an empty queue, the least a poll of work handed over by another thread can do. Target:
//   under 1 us.
// - Login burst: the six requests of Init (version check, visitor login, then the rank, user
//   information, payout-account and products follow-ups) against the in-process simulator,
//   frames of 0.1 s of game time stepped as fast as the replies come, beside the same six
//   requests signed alike and sent one after another by a plain cpp-httplib client over one
//   keep-alive connection. Reported in ms (no target).
// The app components are made once per process: each benchmark runs in a process of its own.
#include "app/boot/AppBoot.h"
#include "bench/support/Alternation.h"
#include "bench/support/BenchWorld.h"
#include "bench/support/OwnProcess.h"
#include "kernel/log/Log.h"
#include "online/net/HTTPNetMgr.h"
#include "platform/engine/Debug.h"
#include "platform/net/WebRequest.h"
#include "services/config/BuildSettings.h"
#include "sim/GameServerSim.h"
#include "sim/SimSignature.h"

#include <benchmark/benchmark.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace Quillborne;
using AppComponent::AppBoot;
using AppComponent::HTTPNetMgr;
using QuillBench::BenchClock;

constexpr const char* kAloneVariable = "QUILL_ONLINE_BENCH_ALONE";
constexpr float kFrame = 0.1f;
constexpr int kBurstRequests = 6;
constexpr int kBurstFrameLimit = 400;
// A word-check text with every kind of escape: reserved characters, a space, UTF-8.
constexpr const char* kContent = "a&b=c+d #e 中 and some more words to check";

constexpr double kBuildTargetUs = 20;
constexpr double kPollTargetNs = 1000;

// Counts the client's completion lines ("http {Family} {path}: {outcome}") and passes every
// line on to the helper it replaces.
class CompletionCounter final : public Framework::Log::ILogHelper {
public:
    explicit CompletionCounter(std::shared_ptr<Framework::Log::ILogHelper> next) : next(std::move(next)) {}
    void Log(Framework::LogLevel level, std::string_view message) override
    {
        if (level == Framework::LogLevel::Info && message.starts_with("http ")) {
            ++completions;
            if (!message.ends_with(": ok")) ++failures;
        }
        if (next) next->Log(level, message);
    }

    std::shared_ptr<Framework::Log::ILogHelper> next;
    int completions = 0;  // main thread only: the client completes there
    int failures = 0;
};

// A booted app world whose client talks to an in-process simulator; the build's settings
// with the simulator as the game server, written under the world's own root.
class OnlineWorld {
public:
    OnlineWorld() : m_world("online-request")
    {
        Engine::Debug::SetConsoleEcho(false);
        const auto& build = Framework::BuildSettings::Instance();
        secret = build.Get("AppSecret");
        Sim::SimOptions options;
        options.appKey = build.Get("AppKey");
        options.appSecret = secret;
        sim = std::make_unique<Sim::GameServerSim>(options);
        sim->Start();

        std::ifstream in(Framework::BuildSettings::DefaultPath(), std::ios::binary);
        nlohmann::json settings = nlohmann::json::parse(in, nullptr, false);
        if (!settings.is_object()) return;
        settings["GameServerHost"] = sim->BaseUrl();
        std::error_code ignored;
        std::filesystem::create_directories(m_world.root(), ignored);
        const std::filesystem::path file = m_world.root() / "build-settings.json";
        std::ofstream(file, std::ios::binary | std::ios::trunc) << settings.dump();
        if (!Framework::BuildSettings::Load(file)) return;

        AppBoot::InitializeAssets = [](Framework::Assets::Assets::Completed completed) { completed(""); };
        m_world->CreateObject("AppBoot")->AddComponent<AppBoot>();
        m_world->Step(kFrame);
        if (AppBoot::Timer == nullptr) return;
        client = HTTPNetMgr::Instance();
        counter = std::make_shared<CompletionCounter>(Framework::Log::GetLogHelper());
        Framework::Log::SetLogHelper(counter);
    }

    ~OnlineWorld()
    {
        if (counter) Framework::Log::SetLogHelper(counter->next);
        AppBoot::InitializeAssets = nullptr;
        if (sim) sim->Stop();
    }

    Engine::World& world() { return m_world.world(); }

    // Init's burst: steps frames until its six requests have completed; false when they did
    // not within the frame limit or one of them failed.
    bool LoginBurst()
    {
        const int completions = counter->completions;
        const int failures = counter->failures;
        client->Init();
        for (int frame = 0; frame < kBurstFrameLimit && counter->completions - completions < kBurstRequests; ++frame) {
            m_world->Step(kFrame);
            Engine::WebRequest::WaitForActivity(std::chrono::milliseconds(5));
        }
        return counter->completions - completions == kBurstRequests && counter->failures == failures;
    }

    // Steps until no transfer runs (the follow-ups' connections kept alive).
    void Settle()
    {
        for (int frame = 0; frame < kBurstFrameLimit && Engine::WebRequest::RunningCount() > 0; ++frame) {
            Engine::WebRequest::WaitForActivity(std::chrono::milliseconds(5));
            m_world->Step(kFrame);
        }
    }

    std::unique_ptr<Sim::GameServerSim> sim;
    std::string secret;
    HTTPNetMgr* client = nullptr;
    std::shared_ptr<CompletionCounter> counter;

private:
    QuillBench::BenchWorld m_world;
};

// Runs the benchmark `name` alone in a fresh process of this binary: the app components are
// made once per process.
void RunAlone(benchmark::State& state, const std::string& name, const char* prefix, const char* format,
              const std::function<void(double, double)>& figures)
{
    QuillBench::ReportFromOwnProcess(state, kAloneVariable, name, prefix, format,
                                     "run in a process of its own: the app components are made once per process", figures);
}

// ---- Request build ----

constexpr const char* kBuildPrefix = "request build";
constexpr const char* kBuildFormat = "request build: ours %lf us/request, the simulator's check %lf us/request";

void BuildFigures(benchmark::State& state, double oursUs, double checkUs)
{
    state.counters["ours_us"] = oursUs;
    state.counters["sim_check_us"] = checkUs;
    state.counters["ratio"] = oursUs / checkUs;
    state.counters["met"] = oursUs < kBuildTargetUs ? 1 : 0;
}

void BM_OnlineRequestBuild(benchmark::State& state)
{
    if (!QuillBench::InOwnProcess(kAloneVariable))
        return RunAlone(state, "BM_OnlineRequestBuild", kBuildPrefix, kBuildFormat,
                        [&](double ours, double check) { BuildFigures(state, ours, check); });
    OnlineWorld online;
    if (online.client == nullptr) return state.SkipWithError("the client did not start");
    HTTPNetMgr& client = *online.client;

    // What a word-check sender builds: the signed map, its query and the address.
    const auto build = [&client] {
        HTTPNetMgr::ParamMap map = client.GetCommonMap();
        map["content"] = kContent;
        client.AddMapSign(map);
        return HTTPNetMgr::HTTP_BASE_URL() + "/api/word/check?" + HTTPNetMgr::GetParams(map);
    };
    const std::string url = build();
    const std::string query = url.substr(url.find('?') + 1);
    // What the simulator does with it: decode strictly, sort, sign, compare.
    const auto check = [&query, &online] {
        Sim::QueryPairs pairs;
        std::string error;
        if (!Sim::DecodeQuery(query, pairs, error)) return false;
        const std::map<std::string, std::string> params(pairs.begin(), pairs.end());
        const auto sign = params.find("app_sign");
        return sign != params.end() && Sim::SignatureOf(params, online.secret) == sign->second;
    };
    if (!check()) return state.SkipWithError("the simulator does not accept the request the client built");

    constexpr int kCalls = 2000;
    const QuillBench::SideTotals totals = QuillBench::RunAlternating(
        state, [&] { return QuillBench::TimeBatch(kCalls, [&] { benchmark::DoNotOptimize(build()); }); },
        [&] { return QuillBench::TimeBatch(kCalls, [&] { benchmark::DoNotOptimize(check()); }); });
    const double calls = static_cast<double>(state.iterations()) * kCalls;
    const double oursUs = std::chrono::duration<double, std::micro>(totals.ours).count() / calls;
    const double checkUs = std::chrono::duration<double, std::micro>(totals.baseline).count() / calls;
    BuildFigures(state, oursUs, checkUs);
    std::printf("request build: ours %.3f us/request, the simulator's check %.3f us/request, ratio %.2f (target < %.0f us, %s)\n",
                oursUs, checkUs, oursUs / checkUs, kBuildTargetUs, oursUs < kBuildTargetUs ? "met" : "NOT MET");
    std::fflush(stdout);
}
BENCHMARK(BM_OnlineRequestBuild)->Iterations(40)->Unit(benchmark::kMillisecond);

// ---- Frame poll with nothing in flight ----

constexpr const char* kPollPrefix = "frame poll";
constexpr const char* kPollFormat = "frame poll, nothing in flight: ours %lf ns/frame, a locked empty-queue check %lf ns";

void PollFigures(benchmark::State& state, double oursNs, double lockedNs)
{
    state.counters["ours_ns"] = oursNs;
    state.counters["locked_check_ns"] = lockedNs;
    state.counters["ratio"] = oursNs / lockedNs;
    state.counters["met"] = oursNs < kPollTargetNs ? 1 : 0;
}

void BM_OnlineFramePollIdle(benchmark::State& state)
{
    if (!QuillBench::InOwnProcess(kAloneVariable))
        return RunAlone(state, "BM_OnlineFramePollIdle", kPollPrefix, kPollFormat,
                        [&](double ours, double locked) { PollFigures(state, ours, locked); });
    OnlineWorld online;
    if (online.client == nullptr) return state.SkipWithError("the client did not start");
    if (!online.LoginBurst()) return state.SkipWithError("the login burst did not complete");
    online.Settle();
    if (Engine::WebRequest::RunningCount() != 0) return state.SkipWithError("transfers still run");

    std::mutex lock;
    std::deque<int> queue;
    constexpr int kCalls = 20'000;
    const QuillBench::SideTotals totals = QuillBench::RunAlternating(
        state, [&] { return QuillBench::TimeBatch(kCalls, [] { Engine::WebRequest::Pump(); }); },
        [&] {
            return QuillBench::TimeBatch(kCalls, [&] {
                const std::lock_guard guard(lock);
                benchmark::DoNotOptimize(queue.empty());
            });
        });
    const double calls = static_cast<double>(state.iterations()) * kCalls;
    const double oursNs = std::chrono::duration<double, std::nano>(totals.ours).count() / calls;
    const double lockedNs = std::chrono::duration<double, std::nano>(totals.baseline).count() / calls;
    PollFigures(state, oursNs, lockedNs);
    std::printf("frame poll, nothing in flight: ours %.1f ns/frame, a locked empty-queue check %.1f ns, ratio %.2f "
                "(target < %.0f ns, %s)\n",
                oursNs, lockedNs, oursNs / lockedNs, kPollTargetNs, oursNs < kPollTargetNs ? "met" : "NOT MET");
    std::fflush(stdout);
}
BENCHMARK(BM_OnlineFramePollIdle)->Iterations(40)->Unit(benchmark::kMillisecond);

// ---- Login burst ----

constexpr const char* kBurstPrefix = "login burst";
constexpr const char* kBurstFormat = "login burst of 6 requests: ours %lf ms, a plain keep-alive client %lf ms";

void BurstFigures(benchmark::State& state, double oursMs, double plainMs)
{
    state.counters["ours_ms"] = oursMs;
    state.counters["plain_client_ms"] = plainMs;
    state.counters["ratio"] = oursMs / plainMs;
}

// The burst's requests as the client sends them: path after the base address, method, own fields.
struct BurstRequest {
    const char* path;
    bool post;
    std::vector<std::pair<const char*, const char*>> fields;
};

const std::vector<BurstRequest>& BurstRequests()
{
    static const std::vector<BurstRequest> requests = {
        {"/api/version/check", false, {}},
        {"/api/login/visitor", true, {}},
        {"/api/auth/game/rank/user", false, {{"language", "cn"}}},
        {"/api/auth/user/info", false, {}},
        {"/api/auth/withdraw/account/info", false, {}},
        {"/api/auth/withdraw/products", false, {{"product_type", "wxpay"}}},
    };
    return requests;
}

void BM_OnlineLoginBurst(benchmark::State& state)
{
    if (!QuillBench::InOwnProcess(kAloneVariable))
        return RunAlone(state, "BM_OnlineLoginBurst", kBurstPrefix, kBurstFormat,
                        [&](double ours, double plain) { BurstFigures(state, ours, plain); });
    OnlineWorld online;
    if (online.client == nullptr) return state.SkipWithError("the client did not start");
    HTTPNetMgr& client = *online.client;
    // Once untimed: the server knows the device, and both sides send the issued open_uid.
    if (!online.LoginBurst()) return state.SkipWithError("the login burst did not complete");
    online.Settle();

    httplib::Client plain(online.sim->BaseUrl());
    plain.set_keep_alive(true);
    const std::string base = HTTPNetMgr::HTTP_BASE_URL().substr(online.sim->BaseUrl().size());
    bool plainFailed = false;
    bool oursFailed = false;
    const auto plainBurst = [&] {
        const auto start = BenchClock::now();
        for (const BurstRequest& request : BurstRequests()) {
            HTTPNetMgr::ParamMap map = client.GetCommonMap();
            for (const auto& [key, value] : request.fields) map[key] = value;
            map["app_sign"] = HTTPNetMgr::GetSign(map, online.secret);
            const std::string target = base + request.path + "?" + HTTPNetMgr::GetParams(map);
            const httplib::Result reply = request.post ? plain.Post(target) : plain.Get(target);
            if (!reply || reply->status != 200 || reply->body.find("\"status\":1000") == std::string::npos) plainFailed = true;
        }
        return BenchClock::now() - start;
    };
    const auto oursBurst = [&] {
        const auto start = BenchClock::now();
        if (!online.LoginBurst()) oursFailed = true;
        const auto time = BenchClock::now() - start;
        online.Settle();
        return time;
    };
    const QuillBench::SideTotals totals = QuillBench::RunAlternating(state, oursBurst, plainBurst);
    if (oursFailed || plainFailed) return state.SkipWithError(oursFailed ? "a burst of the client failed" : "a plain request failed");
    const double rounds = static_cast<double>(state.iterations());
    const double oursMs = std::chrono::duration<double, std::milli>(totals.ours).count() / rounds;
    const double plainMs = std::chrono::duration<double, std::milli>(totals.baseline).count() / rounds;
    BurstFigures(state, oursMs, plainMs);
    int violations = 0;
    const std::vector<Sim::JournalEntry> journal = online.sim->Journal();
    for (const Sim::JournalEntry& entry : journal) violations += entry.violation ? 1 : 0;
    std::printf("login burst of 6 requests: ours %.2f ms, a plain keep-alive client %.2f ms, ratio %.2f (frames of %.1f s "
                "game time; report only; simulator journal: %zu requests, %d violations)\n",
                oursMs, plainMs, oursMs / plainMs, kFrame, journal.size(), violations);
    std::fflush(stdout);
}
BENCHMARK(BM_OnlineLoginBurst)->Iterations(30)->Unit(benchmark::kMillisecond);

}  // namespace
