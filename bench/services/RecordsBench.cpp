// The save file: typed get and set with 1,000 and 100,000 keys against an
// unordered_map<std::string, int> holding the same keys, both in alternation in one run
// (get_vs_map, set_vs_map; target: at most 1.5); and the wall time of ManualySave of 10,000 keys,
// encrypted, against writing the same bytes durably with write + fsync + rename (save_vs_durable_write,
// target: at most 1.5), also beside that write with the folder's fsync the save adds, and with the
// time of the save's JSON text and cipher text on their own.
#include "platform/engine/World.h"
#include "services/config/BuildSettings.h"
#include "services/crypto/Encrypt.h"
#include "services/files/FilePath.h"
#include "services/records/FileBasedPrefs.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <numeric>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Quillborne::Framework::BuildSettings;
using Quillborne::Framework::Encrypt;
using Quillborne::Framework::FileBasedPrefs;
using Quillborne::Framework::FilePath;

// A World over a temporary data root for the whole run; removed at exit.
class Host {
public:
    Host()
    {
        std::string leaf("quill-records-bench-");
        leaf.append(std::to_string(::getpid()));
        m_root = fs::temp_directory_path() / leaf;
        Engine::WorldOptions options;
        options.dataRoot = m_root;
        m_world = std::make_unique<Engine::World>(options);
    }
    ~Host()
    {
        m_world.reset();
        std::error_code ignored;
        fs::remove_all(m_root, ignored);
    }
    const fs::path& Root() const { return m_root; }

private:
    fs::path m_root;
    std::unique_ptr<Engine::World> m_world;
};

Host& TheHost()
{
    static Host host;
    return host;
}

// A fresh store holding `count` int settings "key<i>", with the given encryption.
std::vector<std::string> FreshStore(std::size_t count, bool encrypt)
{
    TheHost();
    FileBasedPrefs::Reset();
    FilePath::Reset();
    FileBasedPrefs::SetIsEncrypt(encrypt);
    FileBasedPrefs::DeleteAll();
    std::vector<std::string> keys;
    keys.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        keys.emplace_back("key").append(std::to_string(i));
        FileBasedPrefs::SetInt(keys.back(), static_cast<int>(i));
    }
    return keys;
}

using Clock = std::chrono::steady_clock;

// One call per iteration: the wall time of the loop over its iterations, as a plain number.
void ReportNsPerCall(benchmark::State& state, Clock::time_point started)
{
    const double ns = std::chrono::duration<double, std::nano>(Clock::now() - started).count();
    state.counters["ns_per_call"] = ns / static_cast<double>(state.iterations());
}

void BM_FileBasedPrefsGetInt(benchmark::State& state)
{
    const auto keys = FreshStore(static_cast<std::size_t>(state.range(0)), false);
    const auto started = Clock::now();
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(FileBasedPrefs::GetInt(keys[i], -1));
        if (++i == keys.size()) i = 0;
    }
    ReportNsPerCall(state, started);
}
BENCHMARK(BM_FileBasedPrefsGetInt)->Arg(1000)->Arg(100000)->Unit(benchmark::kNanosecond);

void BM_FileBasedPrefsSetInt(benchmark::State& state)
{
    const auto keys = FreshStore(static_cast<std::size_t>(state.range(0)), false);
    std::size_t i = 0;
    int value = 0;
    const auto started = Clock::now();
    for (auto _ : state) {
        FileBasedPrefs::SetInt(keys[i], ++value);
        if (++i == keys.size()) i = 0;
    }
    ReportNsPerCall(state, started);
}
BENCHMARK(BM_FileBasedPrefsSetInt)->Arg(1000)->Arg(100000)->Unit(benchmark::kNanosecond);

void BM_FileBasedPrefsGetStringMissing(benchmark::State& state)
{
    FreshStore(static_cast<std::size_t>(state.range(0)), false);
    const auto started = Clock::now();
    for (auto _ : state) benchmark::DoNotOptimize(FileBasedPrefs::GetString("absent", "default"));
    ReportNsPerCall(state, started);
}
BENCHMARK(BM_FileBasedPrefsGetStringMissing)->Arg(1000)->Unit(benchmark::kNanosecond);

// Both sides in alternating turns over the same keys, in a random order (the same for both).
void GetSetVsMap(benchmark::State& state, bool set)
{
    using Ns = std::chrono::duration<double, std::nano>;
    const auto keys = FreshStore(static_cast<std::size_t>(state.range(0)), false);
    std::unordered_map<std::string, int> map;
    for (std::size_t i = 0; i < keys.size(); ++i) map.emplace(keys[i], static_cast<int>(i));
    std::vector<std::size_t> order(keys.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = (i * 7919) % order.size();
    Clock::duration ours{}, baseline{};
    int value = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        for (std::size_t i : order) {
            if (set)
                FileBasedPrefs::SetInt(keys[i], ++value);
            else
                benchmark::DoNotOptimize(FileBasedPrefs::GetInt(keys[i], -1));
        }
        const auto t1 = Clock::now();
        for (std::size_t i : order) {
            if (set) {
                map.insert_or_assign(keys[i], ++value);
            } else {
                const auto found = map.find(keys[i]);
                benchmark::DoNotOptimize(found != map.end() ? found->second : -1);
            }
        }
        const auto t2 = Clock::now();
        ours += t1 - t0;
        baseline += t2 - t1;
    }
    const double calls = static_cast<double>(state.iterations()) * static_cast<double>(order.size());
    state.counters["ours_ns_per_call"] = Ns(ours).count() / calls;
    state.counters["map_ns_per_call"] = Ns(baseline).count() / calls;
    state.counters[set ? "set_vs_map" : "get_vs_map"] = static_cast<double>(ours.count()) / static_cast<double>(baseline.count());
}

void BM_FileBasedPrefsGetIntVsMap(benchmark::State& state) { GetSetVsMap(state, false); }
BENCHMARK(BM_FileBasedPrefsGetIntVsMap)->Arg(1000)->Arg(100000)->Unit(benchmark::kMicrosecond);

void BM_FileBasedPrefsSetIntVsMap(benchmark::State& state) { GetSetVsMap(state, true); }
BENCHMARK(BM_FileBasedPrefsSetIntVsMap)->Arg(1000)->Arg(100000)->Unit(benchmark::kMicrosecond);

// The same bytes the save writes, written the durable way: a temporary file, write, fsync,
// rename over the old file; with `syncFolder`, the folder's fsync after the rename too, as the
// save does so that the rename itself survives a power cut.
bool WriteDurably(const fs::path& path, const std::string& bytes, bool syncFolder)
{
    const fs::path temporary = path.string() + ".tmp";
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd < 0) return false;
    bool ok = ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
    ok = ::fsync(fd) == 0 && ok;
    ok = ::close(fd) == 0 && ok;
    ok = ok && std::rename(temporary.c_str(), path.c_str()) == 0;
    if (ok && syncFolder) {
        const int folder = ::open(path.parent_path().c_str(), O_RDONLY | O_DIRECTORY);
        ok = folder >= 0 && ::fsync(folder) == 0;
        if (folder >= 0) ::close(folder);
    }
    return ok;
}

void BM_ManualySaveEncrypted10k(benchmark::State& state)
{
    FreshStore(10000, true);
    for (auto _ : state)
        if (!FileBasedPrefs::ManualySave()) state.SkipWithError("the save failed");
}
BENCHMARK(BM_ManualySaveEncrypted10k)->Unit(benchmark::kMillisecond)->UseRealTime();

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

// Three sides in turn, wall time, the one going first changing every round: the save, the
// durable write of its bytes, and that write with the folder's fsync. Then the save's two CPU
// parts on their own, into buffers kept between rounds as the save keeps them: the JSON text
// and the cipher text. Target: save_vs_durable_write at most 1.5.
void BM_ManualySaveVsDurableWrite10k(benchmark::State& state)
{
    using Ms = std::chrono::duration<double, std::milli>;
    FreshStore(10000, true);
    const std::string key = BuildSettings::Instance().Get("SaveFileKey");
    const std::string iv = BuildSettings::Instance().Get("SaveFileIV");
    std::string json, stored;
    FileBasedPrefs::GetSaveFile().AppendJson(json);
    Encrypt::AesStrTo(json, key, iv, stored);
    const fs::path path = TheHost().Root() / "baseline.bytes";
    std::vector<double> sides[3];  // save, durable write, durable write + folder fsync
    Clock::duration toJson{}, encrypt{};
    std::size_t round = 0;
    for (auto _ : state) {
        for (std::size_t turn = 0; turn < 3; ++turn) {
            const std::size_t side = (round + turn) % 3;
            const auto t0 = Clock::now();
            const bool ok = side == 0 ? FileBasedPrefs::ManualySave() : WriteDurably(path, stored, side == 2);
            sides[side].push_back(Ms(Clock::now() - t0).count());
            if (!ok) state.SkipWithError("a write failed");
        }
        const auto t2 = Clock::now();
        json.clear();
        FileBasedPrefs::GetSaveFile().AppendJson(json);
        const auto t3 = Clock::now();
        Encrypt::AesStrTo(json, key, iv, stored);
        const auto t4 = Clock::now();
        benchmark::DoNotOptimize(stored.data());
        toJson += t3 - t2;
        encrypt += t4 - t3;
        ++round;
    }
    const double n = static_cast<double>(state.iterations());
    double mean[3], median[3];
    for (int i = 0; i < 3; ++i) {
        mean[i] = std::accumulate(sides[i].begin(), sides[i].end(), 0.0) / n;
        median[i] = Median(sides[i]);
    }
    const double jsonMs = Ms(toJson).count() / n, aesMs = Ms(encrypt).count() / n;
    state.counters["save_ms"] = mean[0];
    state.counters["durable_write_ms"] = mean[1];
    state.counters["durable_write_folder_fsync_ms"] = mean[2];
    state.counters["of_which_json_ms"] = jsonMs;
    state.counters["of_which_aes_ms"] = aesMs;
    state.counters["save_vs_durable_write"] = mean[0] / mean[1];
    state.counters["save_vs_durable_write_folder_fsync"] = mean[0] / mean[2];
    state.counters["stored_bytes"] = static_cast<double>(stored.size());
    std::printf("ManualySave of 10,000 keys, mean of %zu rounds: save %.3f ms, write + fsync + rename %.3f ms, ratio %.2f "
                "(target <= 1.5, %s); with the folder's fsync %.3f ms, ratio %.2f; the save's JSON %.3f ms, AES %.3f ms\n",
                sides[0].size(), mean[0], mean[1], mean[0] / mean[1], mean[0] / mean[1] <= 1.5 ? "met" : "NOT MET", mean[2],
                mean[0] / mean[2], jsonMs, aesMs);
    std::printf("ManualySave of 10,000 keys, medians: save %.3f ms, write + fsync + rename %.3f ms, ratio %.2f; with the "
                "folder's fsync %.3f ms, ratio %.2f\n",
                median[0], median[1], median[0] / median[1], median[2], median[0] / median[2]);
}
BENCHMARK(BM_ManualySaveVsDurableWrite10k)->Iterations(300)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
