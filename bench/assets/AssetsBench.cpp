// The asset manager's per-frame pass with 5,000 loaded asset requests over 2,000 open bundles
// and nothing changing (target: under 50 microseconds a frame): the loading and unused lists
// are empty, so the pass must not walk the loaded set or the bundle cache.
#include "assets/manager/Assets.h"
#include "assets/manager/AssetsComponent.h"

#include "assets/download/Utility.h"
#include "platform/engine/Debug.h"
#include "platform/engine/World.h"
#include "platform/engine/assets/AssetBundleWriter.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include <unistd.h>

namespace {

namespace Res = Quillborne::Framework::Assets;

// Assets are dealt out by a % kBundles: bundles 0 to 999 get three each and 1000 to 1999 get two.
// None is left empty, so loading all the assets needs every bundle.
constexpr int kBundles = 2'000;
constexpr int kAssets = 5'000;

// The group number and file name must agree with the dirs list and the AssetRef entries built
// below. Asset 2123 gives Assets/Res/Bench/Group23/item_2123.txt.
std::string AssetPath(int asset) { return "Assets/Res/Bench/Group" + std::to_string(asset % 50) + "/item_" + std::to_string(asset) + ".txt"; }

// One world with every asset loaded, made once for all runs.
class LoadedWorld {
public:
    LoadedWorld()
    {
        Engine::Debug::SetConsoleEcho(false);
        // The process id keeps two runs at the same time from sharing, or deleting, each other's
        // files.
        m_root = std::filesystem::temp_directory_path() / ("quill-assets-bench-" + std::to_string(::getpid()));
        std::filesystem::create_directories(m_root / "Bundles");
        Engine::WorldOptions options;
        options.dataRoot = m_root;
        m_world = std::make_unique<Engine::World>(options);

        m_manager = std::make_unique<Res::Assets>();
        Res::Versions versions;
        versions.ver = "1.0.0";
        // Added in number order because an asset refers to its directory by index, a % 50.
        for (int d = 0; d < 50; ++d) versions.dirs.push_back("Assets/Res/Bench/Group" + std::to_string(d));
        std::vector<Engine::AssetBundleWriter> writers(kBundles);
        for (int a = 0; a < kAssets; ++a) {
            const int bundle = a % kBundles;
            writers[static_cast<std::size_t>(bundle)].AddText(AssetPath(a), "item " + std::to_string(a));
            // Asset 2123 is entered with bundle 123 and directory 23, the same bundle whose writer
            // has just received its text.
            versions.AddAsset(Res::AssetRef{Res::ManifestText("item_" + std::to_string(a) + ".txt"), bundle, a % 50});
        }
        for (int b = 0; b < kBundles; ++b) {
            const std::string name = "bench/pack_" + std::to_string(b) + ".bundle";
            const std::filesystem::path file = m_root / "Bundles" / name;
            std::filesystem::create_directories(file.parent_path());
            writers[static_cast<std::size_t>(b)].Write(file);
            // The file is read back so that the length and checksum describe the bytes really on
            // disk.
            std::ifstream in(file, std::ios::binary);
            // The extra parentheses around the first iterator matter: without them this line would
            // declare a function.
            const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            Res::BundleRef entry;
            entry.name = name;
            entry.len = static_cast<std::int64_t>(bytes.size());
            entry.crc = Res::Utility::GetCRC32Hash(std::string_view(bytes));
            entry.hash = entry.crc;
            entry.location = 1;
            // A few dependencies each, as real content has.
            std::vector<std::int32_t> children;
            // Bundle 7 depends on 6, bundle 8 on 7 and 6, and bundle 9 on none. Dependencies point
            // only to lower numbers, so there can be no cycle.
            for (int c = 1; c <= b % 3 && c <= b; ++c) children.push_back(b - c);
            entry.children = children;
            // Bundles go in by ascending b, the number that the assets and the children lists use
            // for them.
            versions.AddBundle(std::move(entry));
        }

        m_assets = Res::AssetsComponent::Instance();
        m_manager->basePath = (m_root / "Bundles").string() + "/";
        m_manager->updatePath = (m_root / "Update").string() + "/";
        m_manager->buildinVersions = versions;
        m_manager->currentVersions = versions;
        Res::Assets::ReloadVersions(versions);
        // The requests are kept for the life of this object, and Problem() later reads their
        // errors.
        for (int a = 0; a < kAssets; ++a) m_requests.push_back(Res::Assets::LoadAsset(AssetPath(a), Engine::AssetType::Text));
        // Gives the loads frames to finish in. Problem() checks whether they were enough, so
        // larger counts may need more steps.
        for (int frame = 0; frame < 3; ++frame) m_world->Step(0.125f);
    }

    ~LoadedWorld()
    {
        // The requests go first, then the manager, then the world it was made in, and the files
        // last. The error_code overload reports a failed removal without throwing filesystem_error
        // out of the destructor.
        m_requests.clear();
        m_manager.reset();
        m_world.reset();
        std::error_code fault;
        std::filesystem::remove_all(m_root, fault);
    }

    Res::AssetsComponent* assets() const { return m_assets; }
    // An empty result means the state to be measured has been reached: everything loaded and both
    // loading lists empty.
    std::string Problem() const
    {
        if (Res::Assets::LoadedAssets().size() != static_cast<std::size_t>(kAssets)) return "not every asset loaded";
        if (Res::Assets::BundleRequests().size() != static_cast<std::size_t>(kBundles)) return "not every bundle open";
        if (!Res::Assets::LoadingAssets().empty() || !Res::Assets::LoadingBundles().empty()) return "loads still running";
        for (const auto& request : m_requests)
            if (!request->error.empty()) return request->error;
        return {};
    }

private:
    std::filesystem::path m_root;
    std::unique_ptr<Engine::World> m_world;
    std::unique_ptr<Res::Assets> m_manager;
    // Not owned: the destructor deletes nothing through it.
    Res::AssetsComponent* m_assets = nullptr;
    std::vector<std::shared_ptr<Res::AssetRequest>> m_requests;
};

void BM_AssetsUpdateNothingChanging(benchmark::State& state)
{
    // Static because the library may call this function several times while it settles on an
    // iteration count; the costly set-up then happens once and outside the timed loop.
    static LoadedWorld loaded;
    if (std::string problem = loaded.Problem(); !problem.empty()) {
        state.SkipWithError(problem.c_str());
        return;
    }
    Res::AssetsComponent* assets = loaded.assets();
    // Update is called directly instead of stepping the world, so the rest of a frame stays out of
    // the figure.
    for (auto _ : state) assets->Update();
    state.counters["loaded_assets"] = static_cast<double>(Res::Assets::LoadedAssets().size());
    state.counters["open_bundles"] = static_cast<double>(Res::Assets::BundleRequests().size());
    // Shown beside the result for the reader; nothing here compares the time with it.
    state.counters["budget_us"] = 50;
}
BENCHMARK(BM_AssetsUpdateNothingChanging)->Unit(benchmark::kMicrosecond);

}  // namespace
