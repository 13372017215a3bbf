// The save file: typed get and set with 1,000 and 100,000 keys against an
// unordered_map<std::string, int> holding the same keys, both in alternation in one run
// (get_vs_map, set_vs_map; target: at most 1.5); and the wall time of ManualySave of 10,000 keys,
// encrypted, against writing the same bytes durably with write + fsync + rename (save_vs_durable_write,
// target: at most 1.5).
#include "platform/engine/World.h"
#include "services/config/BuildSettings.h"
#include "services/crypto/Encrypt.h"
#include "services/files/FilePath.h"
#include "services/json/JsonHelper.h"
#include "services/records/FileBasedPrefs.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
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
using Quillborne::Framework::JsonHelper;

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
// rename over the old file.
bool WriteDurably(const fs::path& path, const std::string& bytes)
{
    const fs::path temporary = path.string() + ".tmp";
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd < 0) return false;
    bool ok = ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
    ok = ::fsync(fd) == 0 && ok;
    ok = ::close(fd) == 0 && ok;
    return ok && std::rename(temporary.c_str(), path.c_str()) == 0;
}

void BM_ManualySaveEncrypted10k(benchmark::State& state)
{
    FreshStore(10000, true);
    for (auto _ : state)
        if (!FileBasedPrefs::ManualySave()) state.SkipWithError("the save failed");
}
BENCHMARK(BM_ManualySaveEncrypted10k)->Unit(benchmark::kMillisecond)->UseRealTime();

// Both in alternating turns of the same run, wall time, with two parts of the save timed on their
// own: building the JSON and encrypting it.
void BM_ManualySaveVsDurableWrite10k(benchmark::State& state)
{
    using Ms = std::chrono::duration<double, std::milli>;
    FreshStore(10000, true);
    const std::string json = JsonHelper::ToJson(FileBasedPrefs::GetSaveFile());
    const std::string key = BuildSettings::Instance().Get("SaveFileKey");
    const std::string iv = BuildSettings::Instance().Get("SaveFileIV");
    const std::string stored = Encrypt::AesStr(json, key, iv);
    const fs::path path = TheHost().Root() / "baseline.bytes";
    Clock::duration save{}, write{}, toJson{}, encrypt{};
    for (auto _ : state) {
        const auto t0 = Clock::now();
        if (!FileBasedPrefs::ManualySave()) state.SkipWithError("the save failed");
        const auto t1 = Clock::now();
        if (!WriteDurably(path, stored)) state.SkipWithError("the write failed");
        const auto t2 = Clock::now();
        benchmark::DoNotOptimize(JsonHelper::ToJson(FileBasedPrefs::GetSaveFile()));
        const auto t3 = Clock::now();
        benchmark::DoNotOptimize(Encrypt::AesStr(json, key, iv));
        const auto t4 = Clock::now();
        save += t1 - t0;
        write += t2 - t1;
        toJson += t3 - t2;
        encrypt += t4 - t3;
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["save_ms"] = Ms(save).count() / n;
    state.counters["durable_write_ms"] = Ms(write).count() / n;
    state.counters["of_which_json_ms"] = Ms(toJson).count() / n;
    state.counters["of_which_aes_ms"] = Ms(encrypt).count() / n;
    state.counters["save_vs_durable_write"] = static_cast<double>(save.count()) / static_cast<double>(write.count());
    state.counters["stored_bytes"] = static_cast<double>(stored.size());
}
BENCHMARK(BM_ManualySaveVsDurableWrite10k)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
