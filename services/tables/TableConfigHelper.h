// The table loader: discovers the categories, splits the table bundle asset into per-table
// texts, reads the pre-load tables at once and the delayed ones one per step, and re-reads the
// language tables after a switch. Every stage owns the texts it reads, and every stage that
// cannot finish fires OnTableConfigLoadFailEventArgs instead of its finish event.
#pragma once

#include "services/tables/ITableConfigHelper.h"
#include "services/tables/TableConfigEvents.h"
#include "services/tables/TableJsonConfig.h"
#include "services/tables/TableTextMap.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace Quillborne::Framework::TableConfig {

// Runs `next` on the main thread after `miliSeconds`; false when it could not be scheduled.
using DelayScheduler = std::function<bool(int miliSeconds, std::function<void()> next)>;

// Main thread only.
class TableConfigHelper final : public ITableConfigHelper {
public:
    static constexpr std::string_view TableBundleDirectory = "Assets/Res/AssetBundle/FileBundle/TableConfig";
    static constexpr std::string_view TableBundleFileFormat = "/{0}.asset";
    static constexpr std::string_view LanguageTableName = "LanguageTableConfig";

    // Without a scheduler the delays run on the timer module's real clock.
    explicit TableConfigHelper(std::shared_ptr<ITableBundleSource> source = nullptr, DelayScheduler delay = {});
    ~TableConfigHelper() override;
    TableConfigHelper(const TableConfigHelper&) = delete;
    TableConfigHelper& operator=(const TableConfigHelper&) = delete;

    void SetBundleSource(std::shared_ptr<ITableBundleSource> source) { m_source = std::move(source); }
    void SetDelayScheduler(DelayScheduler delay);

    // The asset path of the table bundle asset for the export name in force.
    static std::string TableBundleAssetPath();
    // The current per-table texts by table name: made when the init load or a language read has
    // split the bundle asset, dropped by the finish; none outside a load. A stage that has
    // started (and a single load) reads texts of its own, so a later load replacing these never
    // changes what it reads.
    static std::shared_ptr<const TableTextMap> ConfigDict() { return TableText::Current(); }
    // The text of a table in the texts of the load in progress (see TableText::GetText).
    static const std::string* GetText(const std::string& key) { return TableText::GetText(key); }

    std::optional<std::vector<std::string>> GetPreLoadTypesStringArray() const override { return PreLoadTypeString; }
    std::optional<std::vector<std::string>> GetDelayLoadTypesStringArray() const override { return DelayLoadTypeString; }
    std::optional<std::vector<std::string>> GetLanguageRelatedLoadTypesStringArray() const override
    {
        return LanguageRelatedTypeString;
    }
    void SetLoadTableTypes(std::vector<TableType> preLoad, std::vector<TableType> delayLoad,
                           std::vector<TableType> languageRelatedLoad) override;

    void InitLoad() override;
    void SingleLoad(TableType tableType) override;
    void PreRead() override;
    void OnTablePreReadFinish() override {}
    void DelayRead() override;
    void DelayRead(int miliSeconds) override;
    void OnTableDelayReadFinish() override { FinishLoad(); }
    void LanguageTableRead(const std::string& tableName) override;
    void OnLanguageTableReadFinish() override { LanguageRelatedRead(100); }
    void LanguageRelatedRead() override;
    void LanguageRelatedRead(int miliSeconds) override;
    void OnLanguageRelatedReadFinish() override { FinishLoad(); }
    void FinishLoad() override;

    RowPtr GetOne(TableType type) const override;
    RowPtr Get(TableType type, int id) const override;
    RowPtr TryGet(TableType type, int id) const override;
    std::vector<RowPtr> GetAll(TableType type) const override;
    ATableConfigCategory<>* GetCategory(TableType type) const override;
    using ITableConfigOperations::GetAll;
    using ITableConfigOperations::GetCategory;
    using ITableConfigOperations::GetOne;
    using ITableConfigOperations::Get;
    using ITableConfigOperations::TryGet;

    bool IsTableReadFinish() const override { return m_IsTableReadFinish; }
    bool IsTablePreReadFinish() const override { return m_IsTablePreReadFinish; }
    std::optional<TableType> FindTableType(const std::string& tableName) const override;

    // The registered row types of the names, in order; a name no code registered is logged
    // and skipped.
    std::vector<TableType> ResolveTableTypes(const std::vector<std::string>& names) const;

    // ---- Failure state, for a procedure that polls instead of listening ----
    bool IsTableLoadFailed() const { return m_failed; }
    const std::string& LastLoadError() const { return m_lastError; }

    // The categories in discovery order.
    std::vector<ATableConfigCategory<>*> Categories() const;

    void* CachedCategory(std::size_t slot) const override;
    void CacheCategory(std::size_t slot, void* category) const override;

private:
    struct SteppedRead;

    // One entry per row type; a later category of a row type replaces the earlier one in place.
    void AddCategory(std::shared_ptr<ATableConfigCategory<>> category);
    bool Discover(std::string& error);
    void OnInitLoadCompleted(std::uint64_t load, TableBundleResult result);
    void OnLanguageLoadCompleted(const std::string& tableName, TableBundleResult result);

    // Reads one category from `texts`; false, reported, when it fails.
    bool ReadCategory(TableType type, const TableTextMap* texts, TableLoadStage stage);
    bool ReadAll(const std::vector<TableType>& types, const TableTextMap* texts, TableLoadStage stage);
    void StartStepped(std::shared_ptr<SteppedRead> read);
    void Step(const std::shared_ptr<SteppedRead>& read);
    void Finish(const std::shared_ptr<const TableTextMap>& texts);
    // The texts a stage started now reads: the init load's, else the current map.
    std::shared_ptr<const TableTextMap> StageTexts() const;

    void ReportFailure(TableLoadStage stage, const std::string& tableName, const std::string& message);
    void CategoriesChanged() const;

    std::shared_ptr<ITableBundleSource> m_source;
    DelayScheduler m_delay;
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);

    bool m_IsTablePreReadFinish = false;
    bool m_IsTableReadFinish = false;
    std::vector<std::shared_ptr<ATableConfigCategory<>>> m_categories;  // allConfig, in discovery order
    std::unordered_map<TableType, std::size_t> allConfig;              // row type -> index in m_categories
    std::vector<TableType> PreLoadType, DelayLoadType, LanguageRelatedType;
    std::optional<std::vector<std::string>> PreLoadTypeString, DelayLoadTypeString, LanguageRelatedTypeString;

    std::shared_ptr<const TableTextMap> m_loadTexts;  // the init load's texts, until its finish
    std::uint64_t m_loadGeneration = 0;
    bool m_failed = false;
    std::string m_lastError;
    mutable std::vector<void*> m_slots;
};

}  // namespace Quillborne::Framework::TableConfig
