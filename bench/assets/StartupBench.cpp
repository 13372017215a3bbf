// The start-up check's cost: which bundles of a 5,000-bundle manifest are new, with the
// package shipping half of them and the update folder holding checked copies of a tenth.
// Each pass is the first of a fresh process over a fresh folder, as at a real start: the
// manager's pass (GetNewFiles, one listing of the update folder) against IsNew asked bundle
// by bundle (a lookup of the folder per bundle), the two taking turns. Target: every cold
// pass of the manager under 10 ms.
#include "assets/manager/Assets.h"

#include "platform/engine/PlayerPrefs.h"
#include "platform/engine/World.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

namespace {

using namespace Quillborne::Framework::Assets;

constexpr int kBundles = 5000;
constexpr int kNew = 2000;

// In the child: a world over `root` with the manifests and copies, then one timed pass.
double ColdPass(const std::filesystem::path& root, bool listing)
{
    Engine::WorldOptions options;
    options.dataRoot = root;
    Engine::World world(options);
    Assets manager;
    manager.updatePath = (root / "update").string() + "/";
    std::filesystem::create_directories(root / "update");
    Versions server;
    server.ver = "1.1.0";
    Versions shipped;
    shipped.ver = "1.0.0";
    Patch all;
    all.name = "all";
    std::vector<std::int32_t> files;
    for (int i = 0; i < kBundles; ++i) {
        BundleRef bundle;
        bundle.name = "bundle" + std::to_string(i) + ".bundle";
        bundle.len = 4;
        bundle.crc = "0A0B0C" + std::to_string(i);
        bundle.location = 1;
        files.push_back(i);
        server.AddBundle(bundle);
        if (i % 2 == 0) shipped.AddBundle(bundle);
        if (i % 10 == 1) {
            const std::string file = manager.updatePath + bundle.name.Str();
            std::ofstream(file, std::ios::binary) << "data";
            Engine::PlayerPrefs::SetString(file, bundle.crc);
        }
    }
    all.files = files;
    server.AddPatch(std::move(all));
    manager.buildinVersions = shipped;
    manager.currentVersions = server;

    const auto start = std::chrono::steady_clock::now();
    std::size_t fresh = 0;
    if (listing) {
        fresh = Assets::GetNewFiles("all").size();
    } else {
        for (const BundleRef& bundle : manager.currentVersions->bundles) fresh += Assets::IsNew(bundle) ? 1 : 0;
    }
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    return fresh == kNew ? ms : -1;
}

// The cold pass in a forked child over a folder of its own; negative when it went wrong.
double InFreshProcess(bool listing, int round)
{
    const auto root = std::filesystem::temp_directory_path() /
                      ("quill-startbench-" + std::to_string(::getpid()) + "-" + std::to_string(round) + (listing ? "a" : "b"));
    int pipe[2];
    if (::pipe(pipe) != 0) return -1;
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipe[0]);
        const double ms = ColdPass(root, listing);
        const ssize_t wrote = ::write(pipe[1], &ms, sizeof ms);
        ::_exit(wrote == sizeof ms ? 0 : 1);
    }
    ::close(pipe[1]);
    double ms = -1;
    if (child < 0 || ::read(pipe[0], &ms, sizeof ms) != sizeof ms) ms = -1;
    ::close(pipe[0]);
    if (child > 0) ::waitpid(child, nullptr, 0);
    std::error_code ignored;
    std::filesystem::remove_all(root, ignored);
    return ms;
}

void BM_IsNewColdPassOver5000Bundles(benchmark::State& state)
{
    std::vector<double> ours, perBundle;
    int round = 0;
    for (auto _ : state) {
        const bool oursFirst = round % 2 == 0;
        for (const bool listing : {oursFirst, !oursFirst}) {
            const double ms = InFreshProcess(listing, round);
            if (ms < 0) {
                state.SkipWithError("a cold pass failed or counted the wrong bundles");
                return;
            }
            (listing ? ours : perBundle).push_back(ms);
        }
        ++round;
    }
    const double worst = *std::max_element(ours.begin(), ours.end());
    for (std::size_t i = 0; i < ours.size(); ++i)
        std::printf("IsNew over 5000 bundles, cold pass %zu: listing %.3f ms, IsNew bundle by bundle %.3f ms, ratio %.2f\n",
                    i + 1, ours[i], perBundle[i], ours[i] / perBundle[i]);
    std::printf("IsNew over 5000 bundles: worst cold pass %.3f ms (target < 10 ms, %s)\n", worst,
                worst < 10 ? "met" : "NOT MET");
    state.counters["worst_cold_ms"] = worst;
    state.counters["worst_cold_per_bundle_ms"] = *std::max_element(perBundle.begin(), perBundle.end());
}

BENCHMARK(BM_IsNewColdPassOver5000Bundles)->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace
