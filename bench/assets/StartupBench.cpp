// The start-up check's cost: IsNew over every bundle of a 5,000-bundle manifest, with the
// package shipping half of them and the update folder holding checked copies of a tenth.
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

#include <unistd.h>

namespace {

using namespace Quillborne::Framework::Assets;

void BM_IsNewOverAManifestOf5000Bundles(benchmark::State& state)
{
    const auto root = std::filesystem::temp_directory_path() / ("quill-startbench-" + std::to_string(::getpid()));
    std::filesystem::remove_all(root);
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
        for (int i = 0; i < 5000; ++i) {
            BundleRef bundle;
            bundle.name = "bundle" + std::to_string(i) + ".bundle";
            bundle.len = 4;
            bundle.crc = "0A0B0C" + std::to_string(i);
            bundle.location = 1;
            bundle.id = i;
            server.AddBundle(bundle);
            if (i % 2 == 0) shipped.AddBundle(bundle);
            if (i % 10 == 1) {
                const std::string file = manager.updatePath + bundle.name.Str();
                std::ofstream(file, std::ios::binary) << "data";
                Engine::PlayerPrefs::SetString(file, bundle.crc);
            }
        }
        manager.buildinVersions = shipped;
        manager.currentVersions = server;

        double worst = 0;
        double total = 0;
        long passes = 0;
        for (auto _ : state) {
            const auto start = std::chrono::steady_clock::now();
            int fresh = 0;
            for (const BundleRef& bundle : manager.currentVersions->bundles) fresh += Assets::IsNew(bundle) ? 1 : 0;
            benchmark::DoNotOptimize(fresh);
            const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
            worst = std::max(worst, ms);
            total += ms;
            ++passes;
            if (fresh != 2000) state.SkipWithError("wrong count of new bundles");
        }
        const double mean = passes > 0 ? total / static_cast<double>(passes) : 0;
        std::printf("IsNew over 5000 bundles: mean pass %.3f ms (limit 10 ms, %s), worst pass %.3f ms\n", mean,
                    mean < 10 ? "ok" : "TOO SLOW", worst);
        state.counters["mean_ms"] = mean;
        state.counters["worst_ms"] = worst;
    }
    std::filesystem::remove_all(root);
}

BENCHMARK(BM_IsNewOverAManifestOf5000Bundles)->Unit(benchmark::kMillisecond);

}  // namespace
