// Table loading speed: the pre-read of encrypted, header-wrapped tables against parsing the same
// JSON lines with nlohmann-json alone, and typed row lookups by id.
#include "services/records/AttributeManager.h"
#include "services/tables/TableConfigAttribute.h"
#include "services/tables/TableConfigHelper.h"
#include "services/tables/TablePathConfig.h"
#include "services/tables/TableText.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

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

// The same work without our loader: split, parse each line with nlohmann-json, fill a row, index it.
void BM_TablePreReadBaselineNlohmann(benchmark::State& state)
{
    const std::string plain = PlainTable();
    for (auto _ : state) {
        for (int t = 0; t < kTables; ++t) {
            std::vector<Baseline> rows;
            std::unordered_map<int, std::size_t> index;
            TableText::ForEachLine(plain, [&](std::string_view, std::string_view line) {
                const auto json = nlohmann::json::parse(line);
                Baseline row{json["Id"].get<int>(), json["Level"].get<int>(), json["Cost"].get<int>(), json["Name"].get<std::string>()};
                index.emplace(row.id, rows.size());
                rows.push_back(std::move(row));
            });
            benchmark::DoNotOptimize(rows.data());
        }
    }
    state.SetItemsProcessed(state.iterations() * kTables * kRows);
}
BENCHMARK(BM_TablePreReadBaselineNlohmann)->Unit(benchmark::kMillisecond);

// The pre-read of 20 encrypted tables: header cut, AES text decrypt, rows parsed and indexed.
void BM_TablePreReadEncrypted(benchmark::State& state)
{
    TablePathConfig::SetInstance(std::make_shared<TablePathConfig>("table_json_config", true));
    const std::string body = TableText::EncodeBody(PlainTable());
    const std::string name = "BenchRowTableConfig";
    for (auto _ : state) {
        state.PauseTiming();
        auto config = std::make_shared<TableJsonConfig>();
        config->ConfigTextAssets.push_back({name, TableText::AddHeader(body, name)});
        BenchRowTableConfigCategory category;
        state.ResumeTiming();
        for (int t = 0; t < kTables; ++t) {
            std::string cut, why;
            TableText::StripHeader(config->ConfigTextAssets[0].bytes, name, cut, why);
            TableTextMap texts;
            texts.Add(name, std::move(cut));
            TableText::ReadingScope scope(&texts);
            category.BeginInit();
            category.EndInit();
            benchmark::DoNotOptimize(category.Count());
        }
    }
    state.SetItemsProcessed(state.iterations() * kTables * kRows);
    TablePathConfig::SetInstance(nullptr);
}
BENCHMARK(BM_TablePreReadEncrypted)->Unit(benchmark::kMillisecond);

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
    TableText::SetCurrent(nullptr);
    TablePathConfig::SetInstance(nullptr);
}
BENCHMARK(BM_TableGetById);

}  // namespace
}  // namespace Quillborne::Framework::TableConfig::Bench
