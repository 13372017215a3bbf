// The table module's forwards.
#include "services/tables/TableConfigManager.h"

#include "kernel/log/Log.h"

namespace Quillborne::Framework::TableConfig {

namespace {
// Each call fetches the helper through Helper(), which logs when none is set, and passes the
// arguments on unchanged. What a caller sees without a helper depends on the call: load and stage
// calls do nothing more, list getters give an empty optional, TryGet and GetCategory give null,
// and GetOne, Get and GetAll throw. The two cache calls test the pointer themselves and stay
// silent. A helper therefore has to be set before the first load or lookup.
constexpr const char* kNoHelper = "TableConfig helper is invalid.";
}

void TableConfigManager::SetTableConfigHelper(std::shared_ptr<ITableConfigHelper> tableConfigHelper)
{
    // Null is logged but still stored, so passing it drops the current helper and later calls take
    // their no-helper path.
    if (!tableConfigHelper) Log::Error("Setting helper is invalid.");
    m_tableConfigHelper = std::move(tableConfigHelper);
}

ITableConfigHelper* TableConfigManager::Helper() const
{
    if (!m_tableConfigHelper) Log::Error(kNoHelper);
    return m_tableConfigHelper.get();
}

void TableConfigManager::SetHelperLoadTableTypes(std::vector<TableType> preLoad, std::vector<TableType> delayLoad,
                                                 std::vector<TableType> languageRelatedLoad)
{
    // The lists are moved into the helper. Without one they are discarded, not kept for a helper
    // that is set later.
    if (auto* h = Helper()) h->SetLoadTableTypes(std::move(preLoad), std::move(delayLoad), std::move(languageRelatedLoad));
}

std::optional<std::vector<std::string>> TableConfigManager::GetHelperPreLoadTypesStringArray() const
{
    auto* h = Helper();
    // An empty optional can also come from the helper itself: TableConfigHelper starts with its
    // name lists unset. Only the log tells the two cases apart.
    return h ? h->GetPreLoadTypesStringArray() : std::nullopt;
}
std::optional<std::vector<std::string>> TableConfigManager::GetHelperDelayLoadTypesStringArray() const
{
    auto* h = Helper();
    return h ? h->GetDelayLoadTypesStringArray() : std::nullopt;
}
std::optional<std::vector<std::string>> TableConfigManager::GetHelperLanguageRelatedLoadTypesStringArray() const
{
    auto* h = Helper();
    return h ? h->GetLanguageRelatedLoadTypesStringArray() : std::nullopt;
}

// These forwards return nothing, so without a helper the logged error is the only sign that no
// stage was started.
void TableConfigManager::InitLoad() { if (auto* h = Helper()) h->InitLoad(); }
void TableConfigManager::SingleLoad(TableType tableType) { if (auto* h = Helper()) h->SingleLoad(tableType); }
void TableConfigManager::PreRead() { if (auto* h = Helper()) h->PreRead(); }
void TableConfigManager::OnTablePreReadFinish() { if (auto* h = Helper()) h->OnTablePreReadFinish(); }
void TableConfigManager::DelayRead() { if (auto* h = Helper()) h->DelayRead(); }
void TableConfigManager::DelayRead(int miliSeconds) { if (auto* h = Helper()) h->DelayRead(miliSeconds); }
void TableConfigManager::OnTableDelayReadFinish() { if (auto* h = Helper()) h->OnTableDelayReadFinish(); }
void TableConfigManager::LanguageTableRead(const std::string& tableName) { if (auto* h = Helper()) h->LanguageTableRead(tableName); }
void TableConfigManager::OnLanguageTableReadFinish() { if (auto* h = Helper()) h->OnLanguageTableReadFinish(); }
void TableConfigManager::LanguageRelatedRead() { if (auto* h = Helper()) h->LanguageRelatedRead(); }
void TableConfigManager::LanguageRelatedRead(int miliSeconds) { if (auto* h = Helper()) h->LanguageRelatedRead(miliSeconds); }
void TableConfigManager::OnLanguageRelatedReadFinish() { if (auto* h = Helper()) h->OnLanguageRelatedReadFinish(); }
void TableConfigManager::FinishLoad() { if (auto* h = Helper()) h->FinishLoad(); }

RowPtr TableConfigManager::GetOne(TableType type) const
{
    if (auto* h = Helper()) return h->GetOne(type);
    // Reached only when Helper() returned null. The message names just the row type, so the error
    // logged right before it is what shows that the helper was missing.
    throw QuillborneFrameworkException("ConfigComponent not found key: " + type.FullName());
}
RowPtr TableConfigManager::Get(TableType type, int id) const
{
    if (auto* h = Helper()) return h->Get(type, id);
    throw QuillborneFrameworkException("ConfigComponent not found key: " + type.FullName());
}
RowPtr TableConfigManager::TryGet(TableType type, int id) const
{
    auto* h = Helper();
    // Null stands for a missing helper here, where Get throws, so callers must test the result.
    return h ? h->TryGet(type, id) : nullptr;
}
std::vector<RowPtr> TableConfigManager::GetAll(TableType type) const
{
    if (auto* h = Helper()) return h->GetAll(type);
    throw QuillborneFrameworkException("ConfigComponent not found key: " + type.FullName());
}
ATableConfigCategory<>* TableConfigManager::GetCategory(TableType type) const
{
    auto* h = Helper();
    return h ? h->GetCategory(type) : nullptr;
}
void* TableConfigManager::CachedCategory(std::size_t slot) const
{
    // A missing helper reads as an empty slot, with no log line.
    return m_tableConfigHelper ? m_tableConfigHelper->CachedCategory(slot) : nullptr;
}
void TableConfigManager::CacheCategory(std::size_t slot, void* category) const
{
    if (m_tableConfigHelper) m_tableConfigHelper->CacheCategory(slot, category);
}
bool TableConfigManager::IsTableReadFinish() const
{
    auto* h = Helper();
    // Without a helper this reports "not finished", and a caller that polls it logs the error on
    // every poll.
    return h != nullptr && h->IsTableReadFinish();
}
bool TableConfigManager::IsTablePreReadFinish() const
{
    auto* h = Helper();
    return h != nullptr && h->IsTablePreReadFinish();
}

}  // namespace Quillborne::Framework::TableConfig
