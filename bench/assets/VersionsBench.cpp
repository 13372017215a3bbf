// Reading and writing a version manifest of 50,000 assets and 5,000 bundles, in MB/s, against
// reading the same file into memory and walking it with a bare varint reader (target: the
// manifest at least 0.6 of that speed, reported as versions_speed_vs_walk).
#include "assets/manifest/Versions.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

namespace {

using Quillborne::Framework::Assets::AssetRef;
using Quillborne::Framework::Assets::BundleRef;
using Quillborne::Framework::Assets::ManifestText;
using Quillborne::Framework::Assets::Patch;
using Quillborne::Framework::Assets::Versions;

constexpr int kAssets = 50'000;
constexpr int kBundles = 5'000;
constexpr int kDirs = 500;
constexpr int kPatches = 50;

std::string Hex(std::uint32_t value, int digits)
{
    char text[17];
    std::snprintf(text, sizeof text, "%0*x", digits, value);
    return text;
}

// Names of the lengths a real game's content has: folder paths of 30-odd characters, asset
// names of 20-odd, a 32-digit hash per bundle, up to three dependencies each.
Versions MakeManifest()
{
    Versions versions;
    versions.ver = "1.4.12";
    versions.activeVariants = {"hd", "zh"};
    for (int d = 0; d < kDirs; ++d) versions.dirs.push_back("Assets/Res/AssetBundle/Group" + std::to_string(d));
    for (int a = 0; a < kAssets; ++a)
        versions.AddAsset(AssetRef{ManifestText("item_icon_" + std::to_string(a) + ".prefab"), a % kBundles, a % kDirs});
    std::uint32_t seed = 12345;
    for (int b = 0; b < kBundles; ++b) {
        seed = seed * 1664525u + 1013904223u;
        BundleRef bundle;
        bundle.name = "assets/res/group" + std::to_string(b % kDirs) + "/pack_" + std::to_string(b) + ".bundle";
        bundle.len = 4096 + (seed % 1'000'000);
        bundle.hash = Hex(seed, 8) + Hex(seed ^ 0x5a5a5a5a, 8) + Hex(seed * 7, 8) + Hex(seed * 13, 8);
        bundle.crc = Hex(seed ^ 0xdeadbeef, 8);
        bundle.location = static_cast<std::uint8_t>(b % 2);
        std::vector<std::int32_t> children;
        for (int c = 0; c < b % 4 && c < b; ++c) children.push_back((b - c - 1) % kBundles);
        bundle.children = children;
        versions.AddBundle(std::move(bundle));
    }
    for (int p = 0; p < kPatches; ++p) {
        Patch patch;
        patch.name = "patch_" + std::to_string(p);
        std::vector<std::int32_t> files;
        for (int f = p; f < kBundles; f += kPatches) files.push_back(f);
        patch.files = files;
        versions.AddPatch(std::move(patch));
    }
    return versions;
}

// One manifest file for the whole run, alone in a folder of its own under the temporary
// folder, as a game's manifest sits in its data folder: every Load looks through the manifest's
// folder for what an interrupted Save left, and the shared temporary folder holds whatever other
// programs left there. Removed when the run ends (the owner is destroyed at exit like any
// static, so the folder goes with it).
class ManifestOnDisk {
public:
    ManifestOnDisk()
        : m_folder(std::filesystem::temp_directory_path() / ("quill-versions-bench-" + std::to_string(::getpid()))),
          m_path(m_folder / "versions.bundle")
    {
        std::filesystem::create_directories(m_folder);
        std::string error;
        if (!MakeManifest().Save(m_path, &error)) std::fprintf(stderr, "%s\n", error.c_str());
    }
    ~ManifestOnDisk()
    {
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
    }
    const std::filesystem::path& Path() const { return m_path; }

private:
    std::filesystem::path m_folder;
    std::filesystem::path m_path;
};

const std::filesystem::path& ManifestFile()
{
    static const ManifestOnDisk file;
    return file.Path();
}

// The plain way to have a file in memory: its size, one buffer, one read.
std::string ReadWhole(const std::filesystem::path& path)
{
    std::string bytes(std::filesystem::file_size(path), '\0');
    std::ifstream in(path, std::ios::binary);
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    return bytes;
}

// ---- The baseline: a bare walk over the same layout, no checks, no copies ----

struct Walker {
    const unsigned char* at;
    const unsigned char* end;

    std::uint32_t Varint()
    {
        std::uint32_t value = 0;
        for (int shift = 0; at < end; shift += 7) {
            const unsigned char byte = *at++;
            value |= static_cast<std::uint32_t>(byte & 0x7f) << shift;
            if ((byte & 0x80) == 0) break;
        }
        return value;
    }
    std::int32_t Int32()
    {
        std::int32_t value;
        std::memcpy(&value, at, 4);
        at += 4;
        return value;
    }
    // The text's first byte stands in for using it.
    std::uint64_t Text()
    {
        const std::uint32_t length = Varint();
        const std::uint64_t first = length > 0 ? *at : 0;
        at += length;
        return first + length;
    }
};

std::uint64_t Walk(const std::string& bytes)
{
    Walker w{reinterpret_cast<const unsigned char*>(bytes.data()), reinterpret_cast<const unsigned char*>(bytes.data()) + bytes.size()};
    std::uint64_t sum = w.Text();
    for (int pass = 0; pass < 2; ++pass)
        for (std::int32_t n = w.Int32(); n > 0; --n) sum += w.Text();
    for (std::int32_t n = w.Int32(); n > 0; --n) sum += w.Text() + static_cast<std::uint64_t>(w.Int32() + w.Int32());
    for (std::int32_t n = w.Int32(); n > 0; --n) {
        sum += *w.at++;
        std::int64_t len;
        std::memcpy(&len, w.at, 8);
        w.at += 8;
        sum += static_cast<std::uint64_t>(len) + w.Text() + w.Text() + w.Text();
        for (std::int32_t c = w.Int32(); c > 0; --c) sum += static_cast<std::uint64_t>(w.Int32());
    }
    for (std::int32_t n = w.Int32(); n > 0; --n) {
        sum += w.Text();
        for (std::int32_t f = w.Int32(); f > 0; --f) sum += static_cast<std::uint64_t>(w.Int32());
    }
    return sum;
}

void SetBytes(benchmark::State& state, std::size_t perIteration)
{
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(perIteration));
}

// ---- The manifest ----

void BM_VersionsLoadFile(benchmark::State& state)
{
    const auto& file = ManifestFile();
    for (auto _ : state) {
        auto result = Versions::Load(file, false);
        if (!result) state.SkipWithError(result.error.c_str());
        benchmark::DoNotOptimize(result.versions->bundles.data());
    }
    SetBytes(state, std::filesystem::file_size(file));
}
BENCHMARK(BM_VersionsLoadFile)->Unit(benchmark::kMicrosecond);

void BM_VersionsDeserialize(benchmark::State& state)
{
    const std::string bytes = ReadWhole(ManifestFile());
    for (auto _ : state) {
        auto result = Versions::Read(bytes, false);
        benchmark::DoNotOptimize(result.versions->bundles.data());
    }
    SetBytes(state, bytes.size());
}
BENCHMARK(BM_VersionsDeserialize)->Unit(benchmark::kMicrosecond);

void BM_VersionsSerialize(benchmark::State& state)
{
    const auto versions = Versions::Read(ReadWhole(ManifestFile()), false).versions;
    std::size_t size = 0;
    for (auto _ : state) {
        std::string bytes = versions->Serialize();
        size = bytes.size();
        benchmark::DoNotOptimize(bytes.data());
    }
    SetBytes(state, size);
}
BENCHMARK(BM_VersionsSerialize)->Unit(benchmark::kMicrosecond);

void BM_VersionsBaselineReadAndWalk(benchmark::State& state)
{
    const auto& file = ManifestFile();
    for (auto _ : state) {
        const std::string bytes = ReadWhole(file);
        benchmark::DoNotOptimize(Walk(bytes));
    }
    SetBytes(state, std::filesystem::file_size(file));
}
BENCHMARK(BM_VersionsBaselineReadAndWalk)->Unit(benchmark::kMicrosecond);

// Loading the file as a manifest and the baseline, timed in alternation in the same run, so
// the ratio does not depend on which one ran at a quieter moment; the ratio compares the
// fastest pass of each, so that a pass the scheduler interrupted decides nothing.
void BM_VersionsLoadVsWalk(benchmark::State& state)
{
    using Clock = std::chrono::steady_clock;
    const auto& file = ManifestFile();
    Clock::duration manifest{};
    Clock::duration walk{};
    Clock::duration fastestManifest = Clock::duration::max();
    Clock::duration fastestWalk = Clock::duration::max();
    for (auto _ : state) {
        const auto start = Clock::now();
        {
            auto result = Versions::Load(file, false);
            benchmark::DoNotOptimize(result.versions->bundles.data());
        }
        const auto middle = Clock::now();
        {
            const std::string bytes = ReadWhole(file);
            benchmark::DoNotOptimize(Walk(bytes));
        }
        const auto end = Clock::now();
        manifest += middle - start;
        walk += end - middle;
        fastestManifest = std::min(fastestManifest, middle - start);
        fastestWalk = std::min(fastestWalk, end - middle);
    }
    const double megabytes = static_cast<double>(std::filesystem::file_size(file)) / 1e6;
    const double passes = static_cast<double>(state.iterations());
    state.counters["manifest_MBps"] = megabytes * passes / std::chrono::duration<double>(manifest).count();
    state.counters["walk_MBps"] = megabytes * passes / std::chrono::duration<double>(walk).count();
    state.counters["versions_speed_vs_walk"] =
        static_cast<double>(fastestWalk.count()) / static_cast<double>(fastestManifest.count());
    state.counters["file_MB"] = megabytes;
}
BENCHMARK(BM_VersionsLoadVsWalk)->Unit(benchmark::kMicrosecond);

}  // namespace
