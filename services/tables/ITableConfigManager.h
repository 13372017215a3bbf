// The table module's interface: the helper's stages and lookups, forwarded unchanged.
#pragma once

#include "services/tables/ITableConfigHelper.h"

#include <memory>

namespace Quillborne::Framework::TableConfig {

class ITableConfigManager {
public:
    virtual ~ITableConfigManager() = default;

    // A missing helper is logged ("Setting helper is invalid.") and stored anyway; every
    // forward without a helper then logs and does nothing (lookups give none).
    virtual void SetTableConfigHelper(std::shared_ptr<ITableConfigHelper> tableConfigHelper) = 0;
    virtual ITableConfigHelper* GetTableConfigHelper() const = 0;
    virtual void SetHelperLoadTableTypes(std::vector<TableType> preLoad, std::vector<TableType> delayLoad,
                                         std::vector<TableType> languageRelatedLoad) = 0;
    virtual std::optional<std::vector<std::string>> GetHelperPreLoadTypesStringArray() const = 0;
    virtual std::optional<std::vector<std::string>> GetHelperDelayLoadTypesStringArray() const = 0;
    virtual std::optional<std::vector<std::string>> GetHelperLanguageRelatedLoadTypesStringArray() const = 0;

    virtual void InitLoad() = 0;
    virtual void SingleLoad(TableType tableType) = 0;
    virtual void PreRead() = 0;
    virtual void OnTablePreReadFinish() = 0;
    virtual void DelayRead() = 0;
    virtual void DelayRead(int miliSeconds) = 0;
    virtual void OnTableDelayReadFinish() = 0;
    virtual void LanguageTableRead(const std::string& tableName) = 0;
    virtual void OnLanguageTableReadFinish() = 0;
    virtual void LanguageRelatedRead() = 0;
    virtual void LanguageRelatedRead(int miliSeconds) = 0;
    virtual void OnLanguageRelatedReadFinish() = 0;
    virtual void FinishLoad() = 0;

    virtual RowPtr GetOne(TableType type) const = 0;
    virtual RowPtr Get(TableType type, int id) const = 0;
    virtual RowPtr TryGet(TableType type, int id) const = 0;
    virtual std::vector<RowPtr> GetAll(TableType type) const = 0;
    virtual ATableConfigCategory<>* GetCategory(TableType type) const = 0;
    virtual bool IsTableReadFinish() const = 0;
    virtual bool IsTablePreReadFinish() const = 0;

    // Typed lookups through the helper; without one, Get/GetOne/GetAll throw as for an unknown
    // row type and TryGet/GetCategory give none.
    template <typename T>
    std::shared_ptr<const T> Get(int id) const
    {
        return Helper<T>().template Get<T>(id);
    }
    template <typename T>
    std::shared_ptr<const T> TryGet(int id) const
    {
        auto* helper = GetTableConfigHelper();
        return helper == nullptr ? nullptr : helper->TryGet<T>(id);
    }
    template <typename T>
    std::shared_ptr<const T> GetOne() const
    {
        return Helper<T>().template GetOne<T>();
    }
    template <typename T>
    std::vector<std::shared_ptr<const T>> GetAll() const
    {
        return Helper<T>().template GetAll<T>();
    }
    template <typename T>
    ATableConfigCategory<T>* GetCategory() const
    {
        auto* helper = GetTableConfigHelper();
        return helper == nullptr ? nullptr : helper->GetCategory<T>();
    }

private:
    template <typename T>
    const ITableConfigHelper& Helper() const
    {
        auto* helper = GetTableConfigHelper();
        if (helper == nullptr) throw QuillborneFrameworkException("ConfigComponent not found key: " + Engine::Reflect::FullName<T>());
        return *helper;
    }
};

}  // namespace Quillborne::Framework::TableConfig
