// The table module: holds the table loader helper and forwards every operation to it.
#pragma once

#include "kernel/module/QuillborneFrameworkModule.h"
#include "services/tables/ITableConfigManager.h"

namespace Quillborne::Framework::TableConfig {

// Gives the framework one module through which tables are loaded and queried, while the loading
// state, the categories and the typed cache stay in the helper. The module's only state is its
// pointer to that helper, so replacing the helper changes the answers of all later calls. Stage
// calls and lookups go through the private Helper(), which reports a missing one.
class TableConfigManager final : public QuillborneFrameworkModule, public ITableConfigManager {
public:
    int Priority() const override { return 60; }
    // The module does no work per frame; delayed steps are scheduled by the helper.
    void Update(float, float) override {}
    // The helper is not released here: the module's share lasts until another helper is set or the
    // module is destroyed.
    void Shutdown() override {}

    void SetTableConfigHelper(std::shared_ptr<ITableConfigHelper> tableConfigHelper) override;
    // Gives a non-owning pointer, null before a helper is set, and logs nothing. It must not be
    // kept past a helper change unless the caller knows of another owner.
    ITableConfigHelper* GetTableConfigHelper() const override { return m_tableConfigHelper.get(); }
    void SetHelperLoadTableTypes(std::vector<TableType> preLoad, std::vector<TableType> delayLoad,
                                 std::vector<TableType> languageRelatedLoad) override;
    std::optional<std::vector<std::string>> GetHelperPreLoadTypesStringArray() const override;
    std::optional<std::vector<std::string>> GetHelperDelayLoadTypesStringArray() const override;
    std::optional<std::vector<std::string>> GetHelperLanguageRelatedLoadTypesStringArray() const override;

    void InitLoad() override;
    void SingleLoad(TableType tableType) override;
    void PreRead() override;
    void OnTablePreReadFinish() override;
    void DelayRead() override;
    void DelayRead(int miliSeconds) override;
    void OnTableDelayReadFinish() override;
    void LanguageTableRead(const std::string& tableName) override;
    void OnLanguageTableReadFinish() override;
    void LanguageRelatedRead() override;
    void LanguageRelatedRead(int miliSeconds) override;
    void OnLanguageRelatedReadFinish() override;
    void FinishLoad() override;

    RowPtr GetOne(TableType type) const override;
    RowPtr Get(TableType type, int id) const override;
    RowPtr TryGet(TableType type, int id) const override;
    std::vector<RowPtr> GetAll(TableType type) const override;
    ATableConfigCategory<>* GetCategory(TableType type) const override;
    using ITableConfigOperations::Get;
    using ITableConfigOperations::GetAll;
    using ITableConfigOperations::GetCategory;
    using ITableConfigOperations::GetOne;
    using ITableConfigOperations::TryGet;
    bool IsTableReadFinish() const override;
    bool IsTablePreReadFinish() const override;

    // The helper's cache of typed categories; none without a helper.
    void* CachedCategory(std::size_t slot) const override;
    void CacheCategory(std::size_t slot, void* category) const override;

private:
    // The helper, or null after logging that there is none.
    ITableConfigHelper* Helper() const;

    // Shared with whoever else holds the helper. TableConfigHelper keeps the category slots in
    // itself, so swapping helpers also swaps the cache.
    std::shared_ptr<ITableConfigHelper> m_tableConfigHelper;
};

}  // namespace Quillborne::Framework::TableConfig
