// The save file: typed get and set with 1,000 (and 100,000) keys, which must cost the same per
// call whatever the count (a hash index, no scan, no file access), reported as ns_per_call; and
// ManualySave of 10,000 keys encrypted against the same JSON written plain with one fwrite, in
// alternating turns of one run, reported as save_vs_fwrite.
#include "platform/engine/World.h"
#include "services/config/BuildSettings.h"
#include "services/crypto/Encrypt.h"
#include "services/files/FilePath.h"
#include "services/json/JsonHelper.h"
#include "services/records/FileBasedPrefs.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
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

// The same JSON the save writes, plain, with one fwrite: the floor of any save.
bool WriteWithOneFwrite(const fs::path& path, const std::string& json)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) return false;
    const bool wrote = std::fwrite(json.data(), 1, json.size(), file) == json.size();
    return std::fclose(file) == 0 && wrote;
}

void BM_ManualySaveEncrypted10k(benchmark::State& state)
{
    FreshStore(10000, true);
    for (auto _ : state)
        if (!FileBasedPrefs::ManualySave()) state.SkipWithError("the save failed");
}
BENCHMARK(BM_ManualySaveEncrypted10k)->Unit(benchmark::kMillisecond);

void BM_SaveBaselinePlainFwrite10k(benchmark::State& state)
{
    FreshStore(10000, true);
    const std::string json = JsonHelper::ToJson(FileBasedPrefs::GetSaveFile());
    const fs::path path = TheHost().Root() / "baseline.json";
    for (auto _ : state)
        if (!WriteWithOneFwrite(path, json)) state.SkipWithError("the write failed");
}
BENCHMARK(BM_SaveBaselinePlainFwrite10k)->Unit(benchmark::kMillisecond);

// Both in alternating turns of the same run, with two parts of the save timed on their own:
// building the JSON and encrypting it (the rest is the durable atomic write: temporary file,
// fsync, rename).
void BM_ManualySaveVsFwrite10k(benchmark::State& state)
{
    using Ms = std::chrono::duration<double, std::milli>;
    FreshStore(10000, true);
    const std::string json = JsonHelper::ToJson(FileBasedPrefs::GetSaveFile());
    const std::string key = BuildSettings::Instance().Get("SaveFileKey");
    const std::string iv = BuildSettings::Instance().Get("SaveFileIV");
    const fs::path path = TheHost().Root() / "baseline.json";
    Clock::duration save{}, fwrite{}, toJson{}, encrypt{};
    for (auto _ : state) {
        const auto t0 = Clock::now();
        if (!FileBasedPrefs::ManualySave()) state.SkipWithError("the save failed");
        const auto t1 = Clock::now();
        if (!WriteWithOneFwrite(path, json)) state.SkipWithError("the write failed");
        const auto t2 = Clock::now();
        benchmark::DoNotOptimize(JsonHelper::ToJson(FileBasedPrefs::GetSaveFile()));
        const auto t3 = Clock::now();
        benchmark::DoNotOptimize(Encrypt::AesStr(json, key, iv));
        const auto t4 = Clock::now();
        save += t1 - t0;
        fwrite += t2 - t1;
        toJson += t3 - t2;
        encrypt += t4 - t3;
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["save_ms"] = Ms(save).count() / n;
    state.counters["fwrite_ms"] = Ms(fwrite).count() / n;
    state.counters["of_which_json_ms"] = Ms(toJson).count() / n;
    state.counters["of_which_aes_ms"] = Ms(encrypt).count() / n;
    state.counters["save_vs_fwrite"] = static_cast<double>(save.count()) / static_cast<double>(fwrite.count());
    state.counters["json_bytes"] = static_cast<double>(json.size());
}
BENCHMARK(BM_ManualySaveVsFwrite10k)->Unit(benchmark::kMillisecond);

}  // namespace
