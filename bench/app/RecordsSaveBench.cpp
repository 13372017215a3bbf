// DataRecordComponent::Save() with 1,000 int settings and both app records (records_save_vs_direct,
// target: at most 1.5) against the same save written directly: both records and the whole
// settings document serialised with nlohmann-json, encrypted with AES-128-CBC through OpenSSL
// under the same key pair, Base64, and written the same way (a 0600 temporary file, write,
// fsync, rename over the old file, fsync of the folder). Both sides write byte-identical
// files (checked before timing) and alternate, the one going first changing every round.
// Run twice: on the temporary folder's disk (Arg 0), where the fsyncs dominate both sides, and
// on /dev/shm (Arg 1), where they cost next to nothing and the CPU work of each side shows.
// A component is made once per process: when another benchmark of this binary already shut
// the framework down (the boot's), this one runs again alone in a fresh process of the binary
// and its figures are that run's.
#include "app/boot/AppBoot.h"
#include "app/component/DataRecordComponent.h"
#include "app/component/ComponentBoot.h"
#include "app/data/AppData.h"
#include "bench/support/BenchWorld.h"
#include "bench/support/OwnProcess.h"
#include "platform/engine/World.h"
#include "services/config/BuildSettings.h"
#include "services/crypto/Encrypt.h"
#include "services/files/FilePath.h"
#include "services/records/FileBasedPrefs.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>
#include <openssl/evp.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <numeric>
#include <optional>
#include <stdexcept>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Quillborne::App::AppData;
using Quillborne::AppComponent::AppBoot;
using Quillborne::AppComponent::DataRecordComponent;
using Quillborne::Framework::BuildSettings;
using Quillborne::Framework::Encrypt;
using Quillborne::Framework::FileBasedPrefs;
using Clock = std::chrono::steady_clock;
using Ms = std::chrono::duration<double, std::milli>;

constexpr const char* kAloneVariable = "QUILL_RECORDS_SAVE_BENCH_ALONE";
constexpr const char* kFiguresLine = "DataRecordComponent.Save()";

// The settings component of this process with its module, or null: one that another benchmark
// made is taken from the registry (or from the boot's property once the registry was emptied).
DataRecordComponent* Settings()
{
    DataRecordComponent* made = Quillborne::AppComponent::ComponentBoot::GetComponent<DataRecordComponent>();
    if (made == nullptr) made = AppBoot::DataRecord;
    if (made == nullptr) {
        try {
            made = DataRecordComponent::LockSingleton();
        } catch (const std::runtime_error&) {
            made = nullptr;  // made earlier and since unregistered
        }
        AppBoot::DataRecord = made;
    }
    return made != nullptr && made->HasModule() ? made : nullptr;
}

// Runs this benchmark alone in a fresh process of this binary and prints its figure lines.
void RunAlone(benchmark::State& state)
{
    const std::string arg = std::to_string(state.range(0));
    for (auto _ : state) {
    }
    if (QuillBench::InOwnProcess(kAloneVariable))
        return state.SkipWithError("the settings component has no module even in a process of its own");
    const bool figures =
        !QuillBench::RunInOwnProcess(kAloneVariable, "^BM_DataRecordComponentSaveVsDirect/" + arg + "/", kFiguresLine).empty();
    if (!figures) return state.SkipWithError("the run in a process of its own gave no figures");
    state.SetLabel("run in a process of its own: a boot benchmark shut the framework down here");
}

std::string ReadBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The direct way: the settings as one nlohmann document, the records as nlohmann objects.
class DirectSave {
public:
    DirectSave(const std::string& documentJson, fs::path path) : m_path(std::move(path))
    {
        m_document = nlohmann::ordered_json::parse(documentJson);
        for (auto& entry : m_document["StringData"]) {
            if (entry["Key"] == "Quillborne.App.CoreData") m_core = &entry["Value"];
            if (entry["Key"] == "Quillborne.App.NetCacheData") m_cache = &entry["Value"];
        }
        const auto& settings = BuildSettings::Instance();
        m_key = Encrypt::FormatByte(settings.Get("SaveFileKey"), Quillborne::Framework::TextEncoding::UTF8);
        m_iv = Encrypt::FormatByte(settings.Get("SaveFileIV"), Quillborne::Framework::TextEncoding::UTF8);
        m_cipher.reset(EVP_CIPHER_CTX_new());
    }

    bool Save(const Quillborne::App::CoreData& core, const Quillborne::App::NetCacheData& cache)
    {
        if (m_core == nullptr || m_cache == nullptr) return false;
        auto text = [](const std::optional<std::string>& s) { return s ? nlohmann::ordered_json(*s) : nlohmann::ordered_json(); };
        *m_core = nlohmann::ordered_json{{"_isPrivacyAgree", core._isPrivacyAgree},
                                         {"playerMoney", core.playerMoney},
                                         {"playerMoneyConsume", core.playerMoneyConsume}}
                      .dump();
        *m_cache = nlohmann::ordered_json{{"_money_balance", cache._money_balance},
                                          {"_gold_balance", cache._gold_balance},
                                          {"_invite_code", text(cache._invite_code)},
                                          {"_invite_link", text(cache._invite_link)}}
                       .dump();
        // Into a buffer kept between saves, as ours keeps its own.
        m_plain.clear();
        nlohmann::detail::serializer<nlohmann::ordered_json> writer(nlohmann::detail::output_adapter<char>(m_plain), ' ',
                                                                   nlohmann::json::error_handler_t::strict);
        writer.dump(m_document, false, true, 0);
        return Encrypted(m_plain) && WriteDurably();
    }

    const std::string& Bytes() const { return m_base64; }

private:
    struct CtxFree {
        void operator()(EVP_CIPHER_CTX* ctx) const { EVP_CIPHER_CTX_free(ctx); }
    };

    bool Encrypted(const std::string& plain)
    {
        m_raw.resize(plain.size() + 16);
        int out = 0, last = 0;
        EVP_CIPHER_CTX* ctx = m_cipher.get();
        if (EVP_EncryptInit_ex(ctx, EVP_aes_128_cbc(), nullptr, m_key.data(), m_iv.data()) != 1) return false;
        if (EVP_EncryptUpdate(ctx, m_raw.data(), &out, reinterpret_cast<const unsigned char*>(plain.data()), static_cast<int>(plain.size())) != 1)
            return false;
        if (EVP_EncryptFinal_ex(ctx, m_raw.data() + out, &last) != 1) return false;
        const int length = out + last;
        m_base64.resize(static_cast<std::size_t>(4 * ((length + 2) / 3)) + 1);
        const int written = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(m_base64.data()), m_raw.data(), length);
        m_base64.resize(static_cast<std::size_t>(written));
        return true;
    }

    bool WriteDurably()
    {
        std::string temporary = (m_path.parent_path() / ("." + m_path.filename().string() + ".XXXXXX")).string();
        const int fd = ::mkstemp(temporary.data());
        if (fd < 0) return false;
        bool ok = ::write(fd, m_base64.data(), m_base64.size()) == static_cast<ssize_t>(m_base64.size());
        ok = ::fsync(fd) == 0 && ok;
        ok = ::close(fd) == 0 && ok;
        ok = ok && ::rename(temporary.c_str(), m_path.c_str()) == 0;
        if (!ok) ::unlink(temporary.c_str());
        const int folder = ::open(m_path.parent_path().c_str(), O_RDONLY | O_DIRECTORY);
        if (folder >= 0) {
            (void)::fsync(folder);
            ::close(folder);
        }
        return ok;
    }

    fs::path m_path;
    nlohmann::ordered_json m_document;
    nlohmann::ordered_json* m_core = nullptr;
    nlohmann::ordered_json* m_cache = nullptr;
    Encrypt::Bytes m_key, m_iv;
    std::unique_ptr<EVP_CIPHER_CTX, CtxFree> m_cipher;
    std::string m_plain;
    std::vector<unsigned char> m_raw;
    std::string m_base64;
};

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

void BM_DataRecordComponentSaveVsDirect(benchmark::State& state)
{
    const bool inMemory = state.range(0) == 1;
    std::optional<QuillBench::BenchWorld> world;
    if (inMemory) {
        // BenchWorld roots under the temporary folder: point that at /dev/shm for this world.
        ::setenv("TMPDIR", "/dev/shm", 1);
        world.emplace("records-save-shm");
        ::unsetenv("TMPDIR");
    } else {
        world.emplace("records-save");
    }
    QuillBench::BenchWorld& host = *world;
    fs::create_directories(host.root() / "resources" / "Preferences");
    std::ofstream(host.root() / "resources" / "Preferences" / "Preferences_DataRecord.json")
        << R"({"m_isEncryptRecord": true, "m_isAutoSave": true, "m_isSaveEachTime": false})";
    BuildSettings::Load(BuildSettings::DefaultPath());
    // The save file of this benchmark's world, not of one an earlier benchmark had.
    FileBasedPrefs::Reset();
    Quillborne::Framework::FilePath::Reset();
    DataRecordComponent* made = Settings();
    if (made == nullptr) return RunAlone(state);
    DataRecordComponent& settings = *made;
    settings.DeleteAll();
    AppData::LoadAppDatas();
    for (int i = 0; i < 1000; ++i) settings.SetInt("key" + std::to_string(i), i);
    AppData::CoreData->Data().playerMoney = 1234;
    AppData::NetCacheData->SetGoldAndMoney_Balance(56, 7.25f);
    AppData::NetCacheData->Data()._invite_code = "INVITE42";
    settings.Save();

    const fs::path saveFile = FileBasedPrefs::GetSaveFilePath();
    const fs::path directFile = host.root() / "direct.bytes";
    std::string plain;
    FileBasedPrefs::GetSaveFile().AppendJson(plain);
    DirectSave direct(plain, directFile);
    if (!direct.Save(AppData::CoreData->Data(), AppData::NetCacheData->Data()) || ReadBytes(directFile) != ReadBytes(saveFile)) {
        state.SkipWithError("the direct save does not write the same bytes");
        return;
    }

    std::vector<double> sides[2];  // ours, direct
    std::size_t round = 0;
    for (auto _ : state) {
        for (std::size_t turn = 0; turn < 2; ++turn) {
            const std::size_t side = (round + turn) % 2;
            const auto t0 = Clock::now();
            bool ok = true;
            if (side == 0)
                settings.Save();
            else
                ok = direct.Save(AppData::CoreData->Data(), AppData::NetCacheData->Data());
            sides[side].push_back(Ms(Clock::now() - t0).count());
            if (!ok) state.SkipWithError("the direct write failed");
        }
        ++round;
    }
    if (ReadBytes(directFile) != ReadBytes(saveFile)) state.SkipWithError("the two files differ after the run");

    const double n = static_cast<double>(sides[0].size());
    const double ours = std::accumulate(sides[0].begin(), sides[0].end(), 0.0) / n;
    const double baseline = std::accumulate(sides[1].begin(), sides[1].end(), 0.0) / n;
    const double ratio = ours / baseline;
    state.counters["ours_ms"] = ours;
    state.counters["direct_ms"] = baseline;
    state.counters["records_save_vs_direct"] = ratio;
    state.counters["file_bytes"] = static_cast<double>(direct.Bytes().size());
    const char* where = inMemory ? "/dev/shm" : "disk";
    std::printf("DataRecordComponent.Save() of 1,000 keys and both records (%s), mean of %zu rounds: ours %.3f ms, "
                "nlohmann-json + OpenSSL AES + the same durable write %.3f ms, ratio %.2f (target <= 1.5, %s)\n",
                where, sides[0].size(), ours, baseline, ratio, ratio <= 1.5 ? "met" : "NOT MET");
    const double ourMedian = Median(sides[0]), directMedian = Median(sides[1]);
    std::printf("DataRecordComponent.Save() medians (%s): ours %.3f ms, direct %.3f ms, ratio %.2f\n", where, ourMedian,
                directMedian, ourMedian / directMedian);
}
BENCHMARK(BM_DataRecordComponentSaveVsDirect)->Arg(0)->Arg(1)->Iterations(300)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
