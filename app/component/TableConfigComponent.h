// The table component: the staged reading of the application's tables (initial load, then the
// pre-read and the delayed read with the fixed first tables), the language tables read again
// after every language change, and lookups of rows by row type.
#pragma once

#include "app/component/ModuleComponent.h"
#include "kernel/event/EventArgs.h"
#include "services/tables/ITableConfigManager.h"

#include <any>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Quillborne::AppComponent {

class TableConfigComponent final : public ModuleComponent<TableConfigComponent, Framework::TableConfig::ITableConfigManager> {
public:
    static constexpr std::string_view ModuleMissingMessage = "TableConfig manager is invalid.";
    static constexpr bool ModuleMissingIsFatal = false;
    // Milliseconds between two tables of the delayed read.
    static constexpr int DelayReadMiliSeconds = 100;
    // The tables every pre-read begins with, in order.
    static constexpr std::string_view ConstTableName = "ConstTableConfig";
    static constexpr std::string_view LanguageTableName = "LanguageTableConfig";
    static constexpr std::string_view GuideTableName = "GuideTableConfig";

    using TableType = Framework::TableConfig::TableType;
    using RowPtr = Framework::TableConfig::RowPtr;
    template <typename T>
    using Category = Framework::TableConfig::ATableConfigCategory<T>;

    // Starts the initial load; its finish installs the load lists, pre-reads and starts the
    // delayed read.
    void Init();
    // Resolves the table asset's three name lists (behind the fixed first tables) through the
    // registered row types and hands them to the loader. A name no row type registered is
    // logged and left out.
    void SetPreDelayLanguageTypes();

    void InitLoad();
    void SingleLoad(TableType tableType);
    void PreRead();
    void OnTablePreReadFinish();
    void DelayRead();
    void DelayRead(int miliSeconds);
    void OnTableDelayReadFinish();
    void LanguageTableRead(const std::string& tableName);
    void OnLanguageTableReadFinish();
    void LanguageRelatedRead();
    void LanguageRelatedRead(int miliSeconds);
    void OnLanguageRelatedReadFinish();
    void FinishLoad();

    // Get, GetOne and GetAll of a row type without a category throw the loader's
    // "ConfigComponent not found key: ..."; TryGet and GetCategory give none.
    RowPtr GetOne(TableType type);
    RowPtr Get(TableType type, int id);
    RowPtr TryGet(TableType type, int id);
    std::vector<RowPtr> GetAll(TableType type);
    Framework::TableConfig::ATableConfigCategory<>* GetCategory(TableType type);
    bool IsTableReadFinish();
    bool IsTablePreReadFinish();

    template <typename T>
    std::shared_ptr<const T> GetOne()
    {
        return Forward(std::shared_ptr<const T>(), [](auto& tables) { return tables.template GetOne<T>(); });
    }
    template <typename T>
    std::shared_ptr<const T> Get(int id)
    {
        return Forward(std::shared_ptr<const T>(), [id](auto& tables) { return tables.template Get<T>(id); });
    }
    template <typename T>
    std::shared_ptr<const T> TryGet(int id)
    {
        return Forward(std::shared_ptr<const T>(), [id](auto& tables) { return tables.template TryGet<T>(id); });
    }
    template <typename T>
    std::vector<std::shared_ptr<const T>> GetAll()
    {
        return Forward(std::vector<std::shared_ptr<const T>>(), [](auto& tables) { return tables.template GetAll<T>(); });
    }
    template <typename T>
    Category<T>* GetCategory()
    {
        return Forward(static_cast<Category<T>*>(nullptr), [](auto& tables) { return tables.template GetCategory<T>(); });
    }
    // The category of T as the category class T2; none when missing or of another class.
    template <typename T, typename T2>
    T2* GetCategoryType()
    {
        return dynamic_cast<T2*>(GetCategory<T>());
    }

    // "LanguageTableConfig" + "_" + the language identifier.
    static std::string FormatTableName(std::string_view rawName, std::string_view key);

    // Whether a language read is running, and the identifier of the one that waits behind it.
    bool IsLanguageReading() const { return m_languageReading; }
    const std::optional<std::string>& PendingLanguage() const { return m_pendingLanguage; }

protected:
    // Installs the loader, registers the table categories and subscribes the language and quit
    // handlers.
    void OnCreate() override;

private:
    void AwakeLater();
    void OnTableConfigLoadFinishedEvent(const std::any& sender, Framework::AppEventArgs& e);
    void OnLanguageChangeEvent(const std::any& sender, Framework::AppEventArgs& e);
    void OnLanguageReadEnded(const std::any& sender, Framework::AppEventArgs& e);
    void OnAppQuitEvent(const std::any& sender, Framework::EventArgs& e);
    // Starts the language read of that identifier, or queues it behind the running one.
    void ReadLanguage(std::string identifier);

    bool m_awake = false;
    bool m_languageReading = false;
    std::optional<std::string> m_pendingLanguage;
    std::optional<std::string> m_readingLanguage;
};

}  // namespace Quillborne::AppComponent
