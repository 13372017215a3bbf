// Table loading speed: the pre-read of encrypted, header-wrapped tables against parsing the same
// JSON lines into documents with nlohmann-json and copying the rows out, and typed row lookups
// by id.
#include "services/records/AttributeManager.h"
#include "services/tables/TableConfigAttribute.h"
#include "services/tables/TableConfigHelper.h"
#include "services/tables/TablePathConfig.h"
#include "services/tables/TableText.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>

namespace Quillborne::Framework::TableConfig::Bench {

class BenchRowTableConfig final : public TableConfigRow {
public:
    int Level = 0;
    int Cost = 0;
    std::string Name;
    static constexpr auto JsonFields = Json::Fields(TableConfigRow::JsonFields, Json::Field("Level", &BenchRowTableConfig::Level),
                                                    Json::Field("Cost", &BenchRowTableConfig::Cost),
                                                    Json::Field("Name", &BenchRowTableConfig::Name));
};
class BenchRowTableConfigCategory final : public ATableConfigCategory<BenchRowTableConfig> {};

namespace {

constexpr int kTables = 20;
constexpr int kRows = 10000;

std::string PlainTable()
{
    std::string text;
    for (int i = 0; i < kRows; ++i)
        text += "{\"Id\":" + std::to_string(i) + ",\"Level\":" + std::to_string(i % 100) + ",\"Cost\":" + std::to_string(i * 7) +
                ",\"Name\":\"row number " + std::to_string(i) + "\"}\n";
    return text;
}

class InstantSource final : public ITableBundleSource {
public:
    explicit InstantSource(std::shared_ptr<const TableJsonConfig> config) : m_config(std::move(config)) {}
    void LoadAsync(const std::string& path, TableBundleCallback completed) override { completed(Load(path)); }
    TableBundleResult Load(const std::string&) override { return {m_config, {}}; }

private:
    std::shared_ptr<const TableJsonConfig> m_config;
};

struct Baseline {
    int id = 0, level = 0, cost = 0;
    std::string name;
};

// The same work without our loader: split, parse each line into a document with nlohmann-json,
// copy the row out of it, index it. Both document kinds are timed; the faster one is the
// baseline.
template <typename Document>
std::size_t BaselineTable(const std::string& plain)
{
    std::vector<Baseline> rows;
    std::unordered_map<int, std::size_t> index;
    TableText::ForEachLine(plain, [&](std::string_view, std::string_view line) {
        const auto json = Document::parse(line.data(), line.data() + line.size());
        Baseline row{json.at("Id").template get<int>(), json.at("Level").template get<int>(), json.at("Cost").template get<int>(),
                     json.at("Name").template get<std::string>()};
        index.emplace(row.id, rows.size());
        rows.push_back(std::move(row));
    });
    benchmark::DoNotOptimize(rows.data());
    return rows.size();
}

void BM_TablePreReadBaselineNlohmann(benchmark::State& state)
{
    const std::string plain = PlainTable();
    for (auto _ : state)
        for (int t = 0; t < kTables; ++t) benchmark::DoNotOptimize(BaselineTable<nlohmann::json>(plain));
    state.SetItemsProcessed(state.iterations() * kTables * kRows);
}
BENCHMARK(BM_TablePreReadBaselineNlohmann)->Unit(benchmark::kMillisecond);

// One table's texts as the init load leaves them: the header cut off, the body encrypted.
class EncryptedTables {
public:
    EncryptedTables() : m_body(TableText::EncodeBody(PlainTable())), m_raw(TableText::AddHeader(m_body, kName)) {}

    // The pre-read of one table: header cut, AES text decrypted, rows parsed and indexed.
    std::size_t ReadOne(BenchRowTableConfigCategory& category) const
    {
        std::string cut, why;
        TableText::StripHeader(m_raw, kName, cut, why);
        TableTextMap texts;
        texts.Add(std::string(kName), std::move(cut));
        TableText::ReadingScope scope(&texts);
        category.BeginInit();
        category.EndInit();
        return category.Count();
    }
    // The first step alone: header cut and decrypt.
    std::string Decrypt() const
    {
        std::string cut, why;
        TableText::StripHeader(m_raw, kName, cut, why);
        return TableText::DecodeBody(cut, true);
    }

    static constexpr std::string_view kName = "BenchRowTableConfig";

private:
    std::string m_body;
    std::string m_raw;
};

// The second step alone: every line read into a row, nothing kept; from the parser's events (as
// the tables read), or through a document per line (the JSON helper's general form).
template <bool kFromDocument>
std::size_t ParseOnly(const std::string& plain)
{
    std::size_t rows = 0;
    TableText::ForEachLine(plain, [&](std::string_view, std::string_view line) {
        std::optional<BenchRowTableConfig> row;
        if constexpr (kFromDocument)
            row = JsonHelper::FromJsonValue<BenchRowTableConfig>(JsonHelper::Parse(line));
        else
            row = JsonHelper::FromJson<BenchRowTableConfig>(line);
        benchmark::DoNotOptimize(row);
        ++rows;
    });
    return rows;
}

class EncryptedSetting {
public:
    EncryptedSetting() { TablePathConfig::SetInstance(std::make_shared<TablePathConfig>("table_json_config", true)); }
    ~EncryptedSetting() { TablePathConfig::SetInstance(nullptr); }
};

// The pre-read of 20 encrypted tables.
void BM_TablePreReadEncrypted(benchmark::State& state)
{
    EncryptedSetting encrypted;
    const EncryptedTables tables;
    for (auto _ : state) {
        BenchRowTableConfigCategory category;
        for (int t = 0; t < kTables; ++t) benchmark::DoNotOptimize(tables.ReadOne(category));
    }
    state.SetItemsProcessed(state.iterations() * kTables * kRows);
}
BENCHMARK(BM_TablePreReadEncrypted)->Unit(benchmark::kMillisecond);

// Ours and both baselines in alternation, table by table, in one run; then where our time goes:
// decrypt (header and AES text), parse (lines into rows) and records (the rest: rows kept,
// Reset, index). preread_vs_baseline is ours over the faster baseline (target: at most 0.5).
void BM_TablePreReadVsBaseline(benchmark::State& state)
{
    using Clock = std::chrono::steady_clock;
    using Ms = std::chrono::duration<double, std::milli>;
    EncryptedSetting encrypted;
    const EncryptedTables tables;
    const std::string plain = PlainTable();
    Clock::duration ours{}, json{}, ordered{}, decrypt{}, parse{}, document{};
    for (auto _ : state) {
        BenchRowTableConfigCategory category;
        for (int t = 0; t < kTables; ++t) {
            const auto t0 = Clock::now();
            benchmark::DoNotOptimize(tables.ReadOne(category));
            const auto t1 = Clock::now();
            benchmark::DoNotOptimize(BaselineTable<nlohmann::json>(plain));
            const auto t2 = Clock::now();
            benchmark::DoNotOptimize(BaselineTable<nlohmann::ordered_json>(plain));
            const auto t3 = Clock::now();
            const std::string decrypted = tables.Decrypt();
            const auto t4 = Clock::now();
            benchmark::DoNotOptimize(ParseOnly<false>(decrypted));
            const auto t5 = Clock::now();
            benchmark::DoNotOptimize(ParseOnly<true>(decrypted));
            const auto t6 = Clock::now();
            ours += t1 - t0, json += t2 - t1, ordered += t3 - t2, decrypt += t4 - t3, parse += t5 - t4, document += t6 - t5;
        }
    }
    const double passes = static_cast<double>(state.iterations());
    const auto baseline = std::min(json, ordered);
    state.counters["ours_ms"] = Ms(ours).count() / passes;
    state.counters["nlohmann_json_ms"] = Ms(json).count() / passes;
    state.counters["nlohmann_ordered_ms"] = Ms(ordered).count() / passes;
    state.counters["of_ours_decrypt_ms"] = Ms(decrypt).count() / passes;
    state.counters["of_ours_parse_ms"] = Ms(parse).count() / passes;
    state.counters["parse_through_documents_ms"] = Ms(document).count() / passes;
    state.counters["of_ours_records_ms"] = Ms(ours - decrypt - parse).count() / passes;
    state.counters["preread_vs_baseline"] = static_cast<double>(ours.count()) / static_cast<double>(baseline.count());
}
BENCHMARK(BM_TablePreReadVsBaseline)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_TableGetById(benchmark::State& state)
{
    TablePathConfig::SetInstance(std::make_shared<TablePathConfig>("table_json_config", false));
    const std::string name = "BenchRowTableConfig";
    auto config = std::make_shared<TableJsonConfig>();
    config->ConfigTextAssets.push_back({name, TableText::AddHeader(PlainTable(), name)});
    AttributeLibrary library("Quillborne.Framework.TableConfig.Bench");
    library.Mark<BenchRowTableConfigCategory>(TableConfigAttribute());
    AttributeManager::Instance().Add(library);
    TableConfigHelper helper(std::make_shared<InstantSource>(config), [](int, std::function<void()>) { return true; });
    helper.InitLoad();
    helper.SetLoadTableTypes({typeid(BenchRowTableConfig)}, {}, {});
    helper.PreRead();
    int id = 0;
    for (auto _ : state) {
        auto row = helper.Get<BenchRowTableConfig>(id);
        benchmark::DoNotOptimize(row.get());
        id = (id + 7919) % kRows;
    }

    // Against the same rows in an unordered_map<int, shared_ptr> looked up by the same ids, in
    // alternating rounds (get_vs_map, target: at most 1.5).
    using Clock = std::chrono::steady_clock;
    std::unordered_map<int, std::shared_ptr<const BenchRowTableConfig>> map;
    for (const auto& row : helper.GetAll<BenchRowTableConfig>()) map.emplace(row->Id(), row);
    Clock::duration ours{}, baseline{};
    for (int round = 0; round < 20; ++round) {
        const auto t0 = Clock::now();
        for (int i = 0, key = 0; i < kRows; ++i, key = (key + 7919) % kRows) {
            auto row = helper.Get<BenchRowTableConfig>(key);
            benchmark::DoNotOptimize(row.get());
        }
        const auto t1 = Clock::now();
        for (int i = 0, key = 0; i < kRows; ++i, key = (key + 7919) % kRows) {
            const auto found = map.find(key);
            auto row = found != map.end() ? found->second : nullptr;
            benchmark::DoNotOptimize(row.get());
        }
        const auto t2 = Clock::now();
        ours += t1 - t0;
        baseline += t2 - t1;
    }
    const double calls = 20.0 * kRows;
    state.counters["ours_ns_per_get"] = std::chrono::duration<double, std::nano>(ours).count() / calls;
    state.counters["map_ns_per_get"] = std::chrono::duration<double, std::nano>(baseline).count() / calls;
    state.counters["get_vs_map"] = static_cast<double>(ours.count()) / static_cast<double>(baseline.count());
    TableText::SetCurrent(nullptr);
    TablePathConfig::SetInstance(nullptr);
}
BENCHMARK(BM_TableGetById);

}  // namespace
}  // namespace Quillborne::Framework::TableConfig::Bench
