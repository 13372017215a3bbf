// The address of the ranking page with its three values percent-encoded (the open user id, the
// application key, the version code), as the web page manager builds it, beside the same
// address formatted from the same format without encoding, and beside a plain concatenation of
// the unencoded values, the least any builder does. The sides take turns in one run.
// Target: under 5 us per address.
#include "bench/support/Alternation.h"
#include "kernel/utility/Text.h"
#include "online/web/H5Mgr.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <string>

namespace {

using namespace Quillborne;
using QuillBench::BenchClock;

constexpr double kTargetUs = 5;
constexpr const char* kBase = "https://h5.quillborne.example";
constexpr const char* kRankFormat = "/Tovu/rank.html?open_uid={0}&app_key={1}&env=prod&ver={2}&language=cn";
// An open user id in the server's base64-like form, with bytes that need encoding.
constexpr const char* kOpenUid = "oU8f3a+2b/1c9dQz7w==";
constexpr const char* kAppKey = "12345678";
constexpr int kVersionCode = 10203;

void BM_PageAddress(benchmark::State& state)
{
    const std::string uid = kOpenUid;
    const std::string key = kAppKey;
    const auto ours = [&] { return App::H5Mgr::FormatPageAddress(kBase, kRankFormat, uid, key, kVersionCode); };
    const auto unencoded = [&] {
        std::string address(kBase);
        Framework::Utility::Text::AppendFormat(address, kRankFormat, uid, key, std::to_string(kVersionCode));
        return address;
    };
    const auto concatenated = [&] {
        return std::string(kBase) + "/Tovu/rank.html?open_uid=" + uid + "&app_key=" + key +
               "&env=prod&ver=" + std::to_string(kVersionCode) + "&language=cn";
    };
    if (ours() != std::string(kBase) + "/Tovu/rank.html?open_uid=oU8f3a%2B2b%2F1c9dQz7w%3D%3D&app_key=12345678"
                                       "&env=prod&ver=10203&language=cn" ||
        unencoded() != concatenated())
        return state.SkipWithError("the sides do not build the addresses they should");

    constexpr int kCalls = 5000;
    BenchClock::duration oursTotal{}, unencodedTotal{}, concatTotal{};
    std::size_t round = 0;
    for (auto _ : state) {
        const auto timeOurs = [&] { oursTotal += QuillBench::TimeBatch(kCalls, [&] { benchmark::DoNotOptimize(ours()); }); };
        const auto timeUnencoded = [&] {
            unencodedTotal += QuillBench::TimeBatch(kCalls, [&] { benchmark::DoNotOptimize(unencoded()); });
        };
        const auto timeConcat = [&] {
            concatTotal += QuillBench::TimeBatch(kCalls, [&] { benchmark::DoNotOptimize(concatenated()); });
        };
        switch (round++ % 3) {
        case 0: timeOurs(); timeUnencoded(); timeConcat(); break;
        case 1: timeUnencoded(); timeConcat(); timeOurs(); break;
        default: timeConcat(); timeOurs(); timeUnencoded(); break;
        }
    }
    const double calls = static_cast<double>(state.iterations()) * kCalls;
    const auto perCall = [calls](BenchClock::duration total) {
        return std::chrono::duration<double, std::micro>(total).count() / calls;
    };
    const double oursUs = perCall(oursTotal);
    const double unencodedUs = perCall(unencodedTotal);
    const double concatUs = perCall(concatTotal);
    state.counters["ours_us"] = oursUs;
    state.counters["unencoded_format_us"] = unencodedUs;
    state.counters["concatenation_us"] = concatUs;
    state.counters["ratio"] = oursUs / unencodedUs;
    state.counters["met"] = oursUs < kTargetUs ? 1 : 0;
    std::printf("page address: ours %.3f us/address, the same format unencoded %.3f us, plain concatenation %.3f us, "
                "ratio %.2f to the unencoded format, %.2f to the concatenation (target < %.0f us, %s)\n",
                oursUs, unencodedUs, concatUs, oursUs / unencodedUs, oursUs / concatUs, kTargetUs,
                oursUs < kTargetUs ? "met" : "NOT MET");
    std::fflush(stdout);
}
BENCHMARK(BM_PageAddress)->Iterations(40)->Unit(benchmark::kMillisecond);

}  // namespace
