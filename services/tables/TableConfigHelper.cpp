// The staged table loader.
#include "services/tables/TableConfigHelper.h"

#include "kernel/base/ExceptionText.h"
#include "kernel/event/IEventManager.h"
#include "kernel/log/Log.h"
#include "kernel/module/FrameworkBoot.h"
#include "kernel/reference/ReferencePool.h"
#include "kernel/utility/Text.h"
#include "services/records/AttributeManager.h"
#include "services/tables/FrameworkTableCategories.h"
#include "services/tables/TableConfigAttribute.h"
#include "services/timers/ITimerManager.h"

#include <algorithm>
#include <exception>

namespace Quillborne::Framework::TableConfig {

namespace Detail {
// Creates the table categories and fills them in stages from the texts of a bundle asset. The init
// load splits the asset into a text map, the read stages parse their lists of row types from such
// a map, and Finish runs the closing hooks and lets the map go. PreRead and DelayRead need texts
// already loaded, so they follow a completed InitLoad. A stage that breaks off goes through
// ReportFailure, which queues the failure event in place of the finish event. Lookups reach the
// categories through allConfig, and the typed ones through a slot cache that is emptied whenever
// the categories change.
std::size_t NextTableTypeSlot()
{
    // One counter serves all row types: the first type asked for gets 0, the next 1. It is atomic
    // so that first lookups on different threads still get different slots.
    static std::atomic<std::size_t> next{0};
    return next++;
}
}  // namespace Detail

namespace {

bool TimerDelay(int miliSeconds, std::function<void()> next)
{
    Timer::ITimerManager* timers = FrameworkBoot::Timer();
    // The false travels back to Step, which reports that the read cannot go on.
    if (timers == nullptr) return false;
    // A negative wait counts as none; 250 becomes 0.25 seconds.
    const float seconds = static_cast<float>(std::max(miliSeconds, 0)) / 1000.0f;
    return timers->Post2Real([next = std::move(next)](int) { next(); }, seconds) != 0;
}

// Queued, with the event's id as sender; handlers run in the next event update.
void FireQueued(AppEventArgs* e)
{
    Event::IEventManager* events = FrameworkBoot::Event();
    if (events == nullptr) {
        Log::Error("Event manager is invalid.");
        // No manager takes the event over here, so it has to go back to the pool at this point.
        ReferencePool::Release(e);
        return;
    }
    events->Fire(std::any(e->Id()), e);
}

std::string ExceptionText(const std::exception_ptr& error)
{
    try {
        // Rethrowing is the way to get the type back from an exception_ptr. TableLineError must be
        // caught first, because its cause is kept apart from what() and would be missing from the
        // message.
        std::rethrow_exception(error);
    } catch (const TableLineError& e) {
        return std::string(e.what()) + " (" + e.Cause() + ")";
    } catch (...) {
        return Framework::ExceptionText(error);
    }
}

}  // namespace

// A stepped read: its own texts and list, so that a later load neither empties nor redirects it.
struct TableConfigHelper::SteppedRead {
    // Shared ownership keeps the texts alive between steps even when the loader has moved on to
    // another map.
    std::shared_ptr<const TableTextMap> texts;
    std::vector<TableType> types;
    // The table being read or waited on; it moves on only once the wait is over.
    std::size_t next = 0;
    int miliSeconds = 0;
    TableLoadStage stage = TableLoadStage::DelayRead;
    // Called only at the end, so a read that breaks off never takes a finish event from the pool.
    std::function<AppEventArgs*()> finished;
};

TableConfigHelper::TableConfigHelper(std::shared_ptr<ITableBundleSource> source, DelayScheduler delay)
    : m_source(std::move(source))
{
    SetDelayScheduler(std::move(delay));
}

// Pending completions and steps hold only a weak view of m_alive, so they end quietly.
TableConfigHelper::~TableConfigHelper() = default;

void TableConfigHelper::SetDelayScheduler(DelayScheduler delay)
{
    // An empty scheduler falls back to the framework's timers, so m_delay can be called without a
    // check.
    m_delay = delay ? std::move(delay) : DelayScheduler(TimerDelay);
}

std::string TableConfigHelper::TableBundleAssetPath()
{
    return std::string(TableBundleDirectory) +
           Utility::Text::Format(TableBundleFileFormat, TablePathConfig::S_ExportTableConfigFile());
}

void TableConfigHelper::SetLoadTableTypes(std::vector<TableType> preLoad, std::vector<TableType> delayLoad,
                                          std::vector<TableType> languageRelatedLoad)
{
    // A stepped read already under way keeps its own copy of the list; new lists count from the
    // next stage call.
    PreLoadType = std::move(preLoad);
    DelayLoadType = std::move(delayLoad);
    LanguageRelatedType = std::move(languageRelatedLoad);
}

// ---- Discovery and the init load ----

void TableConfigHelper::AddCategory(std::shared_ptr<ATableConfigCategory<>> category)
{
    const TableType type = category->ConfigType();
    // A second category for the same row type takes over the first one's position, so the indexes
    // held in allConfig stay right. With three categories present, a new row type gets index 3.
    if (auto it = allConfig.find(type); it != allConfig.end()) {
        m_categories[it->second] = std::move(category);
    } else {
        allConfig.emplace(type, m_categories.size());
        m_categories.push_back(std::move(category));
    }
    CategoriesChanged();
}

bool TableConfigHelper::Discover(std::string& error)
{
    // Each discovery starts from nothing, and the rows of earlier loads go with their categories.
    // Category pointers must therefore not be kept across an InitLoad.
    m_categories.clear();
    allConfig.clear();
    CategoriesChanged();
    AttributeManager& registry = AttributeManager::Instance();
    registry.Add(FrameworkTableCategories());
    for (const auto& type : registry.GetTypes<TableConfigAttribute>()) {
        if (!type->Carries<TableConfigAttribute>()) continue;
        auto category = type->Create<ATableConfigCategory<>>();
        // The first class that gives no category ends the discovery; those added before it stay
        // registered.
        if (!category) {
            error = "class: " + std::string(type->Name()) + " not inherit from ACategory";
            return false;
        }
        AddCategory(std::move(category));
    }
    return true;
}

void TableConfigHelper::InitLoad()
{
    std::string error;
    if (!Discover(error)) {
        ReportFailure(TableLoadStage::InitLoad, {}, error);
        return;
    }
    m_IsTableReadFinish = false;
    if (!m_source) {
        ReportFailure(TableLoadStage::InitLoad, {}, "the table loader has no bundle source");
        return;
    }
    // Only the latest init load's completion counts: an older one arriving late is dropped.
    const std::uint64_t load = ++m_loadGeneration;
    // The completion may arrive after the loader is destroyed, so it tests this weak view before
    // it touches any member.
    std::weak_ptr<int> alive = m_alive;
    m_source->LoadAsync(TableBundleAssetPath(), [this, alive, load](TableBundleResult result) {
        if (alive.expired()) return;
        OnInitLoadCompleted(load, std::move(result));
    });
}

void TableConfigHelper::OnInitLoadCompleted(std::uint64_t load, TableBundleResult result)
{
    // If load 2 has started when load 1 completes, 1 differs from 2 and the result is dropped
    // without any event.
    if (load != m_loadGeneration) return;
    if (!result.asset) {
        ReportFailure(TableLoadStage::InitLoad, {}, "the table bundle asset did not load: " + result.error);
        return;
    }
    // The texts gather in a local map first, so a bad header or a duplicate name leaves the texts
    // of the previous load in place.
    auto texts = std::make_shared<TableTextMap>();
    for (const TableTextAsset& asset : result.asset->ConfigTextAssets) {
        std::string body, error;
        if (!TableText::StripHeader(asset.bytes, asset.name, body, error)) {
            ReportFailure(TableLoadStage::InitLoad, asset.name, error);
            return;
        }
        if (!texts->Add(asset.name, std::move(body))) {
            ReportFailure(TableLoadStage::InitLoad, asset.name, "the table bundle asset holds two texts named " + asset.name);
            return;
        }
    }
    // These names are kept for callers to query; the read stages go by the row types given to
    // SetLoadTableTypes.
    PreLoadTypeString = result.asset->PreLoadTableConfig;
    DelayLoadTypeString = result.asset->DelayLoadTableConfig;
    LanguageRelatedTypeString = result.asset->LanguageRelatedTableConfig;
    for (const auto* names : {&*PreLoadTypeString, &*DelayLoadTypeString, &*LanguageRelatedTypeString})
        for (const std::string& name : *names)
            if (!FindTableType(name)) Log::Error("Table '{0}' of the table bundle asset has no registered category; it is skipped.", name);
    result.asset.reset();  // released: the bundle may unload
    // Held apart from the current texts, so that PreRead and DelayRead still find this load's map
    // after a language load has made another one current.
    m_loadTexts = texts;
    TableText::SetCurrent(std::move(texts));
    FireQueued(OnTableConfigInitLoadFinishedEventArgs::Create());
}

// ---- Reads ----

bool TableConfigHelper::ReadCategory(TableType type, const TableTextMap* texts, TableLoadStage stage)
{
    ATableConfigCategory<>* category = GetCategory(type);
    if (category == nullptr) {
        ReportFailure(stage, {}, "ConfigComponent not found key: " + type.FullName());
        return false;
    }
    try {
        // The scope points text lookups at this read's map for both hooks, and it has already
        // ended when the handler below reports a failure.
        TableText::ReadingScope scope(texts);
        category->BeginInit();
        category->EndInit();
    } catch (...) {
        ReportFailure(stage, category->ConfigTypeName(), ExceptionText(std::current_exception()));
        return false;
    }
    return true;
}

// Stops at the first failure: of A, B and C with B failing, A keeps its new rows and C is not
// touched. The failure is already reported by ReadCategory, so callers just return.
bool TableConfigHelper::ReadAll(const std::vector<TableType>& types, const TableTextMap* texts, TableLoadStage stage)
{
    for (const TableType& type : types)
        if (!ReadCategory(type, texts, stage)) return false;
    return true;
}

std::shared_ptr<const TableTextMap> TableConfigHelper::StageTexts() const
{
    // The init load's map comes first; once a finish has let it go, whatever map is current is
    // used.
    return m_loadTexts ? m_loadTexts : TableText::Current();
}

void TableConfigHelper::PreRead()
{
    const auto texts = StageTexts();
    if (!texts) {
        ReportFailure(TableLoadStage::PreRead, {}, "no table texts are loaded");
        return;
    }
    if (!ReadAll(PreLoadType, texts.get(), TableLoadStage::PreRead)) return;
    // Finish is not called here, because the delayed tables are still to be read from the same
    // texts.
    m_IsTablePreReadFinish = true;
    FireQueued(OnTableConfigPreReadFinishEventArgs::Create());
}

void TableConfigHelper::DelayRead()
{
    const auto texts = StageTexts();
    if (!texts) {
        ReportFailure(TableLoadStage::DelayRead, {}, "no table texts are loaded");
        return;
    }
    if (!ReadAll(DelayLoadType, texts.get(), TableLoadStage::DelayRead)) return;
    // The init load's texts are released here, before the event is queued; the local pointer keeps
    // them alive through the closing hooks.
    Finish(texts);
    FireQueued(OnTableConfigDelayReadFinishEventArgs::Create());
}

void TableConfigHelper::DelayRead(int miliSeconds)
{
    auto read = std::make_shared<SteppedRead>();
    read->texts = StageTexts();
    // The list is copied, so SetLoadTableTypes may be called between steps without shifting the
    // position in it.
    read->types = DelayLoadType;
    read->miliSeconds = miliSeconds;
    read->stage = TableLoadStage::DelayRead;
    read->finished = [] { return OnTableConfigDelayReadFinishEventArgs::Create(); };
    StartStepped(std::move(read));
}

void TableConfigHelper::LanguageRelatedRead()
{
    // Takes the current texts and not the init load's, since a language load has put its own map
    // there.
    const auto texts = TableText::Current();
    if (!texts) {
        ReportFailure(TableLoadStage::LanguageRelatedRead, {}, "no table texts are loaded");
        return;
    }
    if (!ReadAll(LanguageRelatedType, texts.get(), TableLoadStage::LanguageRelatedRead)) return;
    Finish(texts);
    FireQueued(OnTableConfigLanguageRelatedConfigsReadFinishEventArgs::Create());
}

void TableConfigHelper::LanguageRelatedRead(int miliSeconds)
{
    auto read = std::make_shared<SteppedRead>();
    read->texts = TableText::Current();
    read->types = LanguageRelatedType;
    read->miliSeconds = miliSeconds;
    read->stage = TableLoadStage::LanguageRelatedRead;
    read->finished = [] { return OnTableConfigLanguageRelatedConfigsReadFinishEventArgs::Create(); };
    StartStepped(std::move(read));
}

void TableConfigHelper::StartStepped(std::shared_ptr<SteppedRead> read)
{
    if (!read->texts) {
        ReportFailure(read->stage, {}, "no table texts are loaded");
        return;
    }
    // The first table is read within this call; only the later ones come from the scheduler.
    Step(read);
}

// Read, wait, next: n tables make n reads and n waits, and the finish follows the last wait.
void TableConfigHelper::Step(const std::shared_ptr<SteppedRead>& read)
{
    // An empty list arrives here at once and finishes without a wait. Three tables 100 ms apart
    // are read at about 0, 100 and 200 ms, and finish at about 300.
    if (read->next >= read->types.size()) {
        Finish(read->texts);
        FireQueued(read->finished());
        return;
    }
    // A failed table ends the whole chain: nothing more is scheduled, and Finish does not run.
    if (!ReadCategory(read->types[read->next], read->texts.get(), read->stage)) return;
    std::weak_ptr<int> alive = m_alive;
    // Between steps this callback is what keeps the read's state alive, so it captures the shared
    // pointer by value.
    const bool scheduled = m_delay(read->miliSeconds, [this, alive, read] {
        if (alive.expired()) return;
        ++read->next;
        Step(read);
    });
    if (!scheduled) ReportFailure(read->stage, {}, "the wait between table reads could not be scheduled");
}

void TableConfigHelper::LanguageTableRead(const std::string& tableName)
{
    if (!m_source) {
        ReportFailure(TableLoadStage::LanguageTableRead, tableName, "the table loader has no bundle source");
        return;
    }
    std::weak_ptr<int> alive = m_alive;
    // The table name is captured by value because the caller's string may be gone when the load
    // completes.
    m_source->LoadAsync(TableBundleAssetPath(), [this, alive, tableName](TableBundleResult result) {
        if (alive.expired()) return;
        OnLanguageLoadCompleted(tableName, std::move(result));
    });
}

void TableConfigHelper::OnLanguageLoadCompleted(const std::string& tableName, TableBundleResult result)
{
    if (!result.asset) {
        ReportFailure(TableLoadStage::LanguageTableRead, tableName, "the table bundle asset did not load: " + result.error);
        return;
    }
    // Only these texts are unpacked: the chosen language's, the language table's own, and those of
    // the registered language-related tables.
    std::vector<std::string> wanted{tableName, std::string(LanguageTableName)};
    for (const TableType& type : LanguageRelatedType)
        if (auto* category = GetCategory(type)) wanted.push_back(category->ConfigTypeName());

    auto texts = std::make_shared<TableTextMap>();
    for (const TableTextAsset& asset : result.asset->ConfigTextAssets) {
        if (std::find(wanted.begin(), wanted.end(), asset.name) == wanted.end()) continue;
        std::string body, error;
        if (!TableText::StripHeader(asset.bytes, asset.name, body, error)) {
            ReportFailure(TableLoadStage::LanguageTableRead, asset.name, error);
            return;
        }
        if (!texts->Add(asset.name, std::move(body))) {
            ReportFailure(TableLoadStage::LanguageTableRead, asset.name,
                          "the table bundle asset holds two texts named " + asset.name);
            return;
        }
    }
    // A category looks its text up under its own table name, so the chosen language's text is put
    // under the language table's name. If the asset lacks that text, one already stored under the
    // language table's name is read.
    if (const std::string* own = texts->Find(tableName)) texts->Set(std::string(LanguageTableName), *own);
    result.asset.reset();
    // Must come before the related read at the end, which takes its texts from the current map.
    // The init load's map stays as it is for a delay read still to come.
    TableText::SetCurrent(texts);

    const auto language = FindTableType(std::string(LanguageTableName));
    if (!language) {
        ReportFailure(TableLoadStage::LanguageTableRead, std::string(LanguageTableName), "the language table has no category");
        return;
    }
    if (!ReadCategory(*language, texts.get(), TableLoadStage::LanguageTableRead)) return;
    FireQueued(OnTableConfigLanguageConfigReadFinishEventArgs::Create());
    // The first related table is read within this call, before handlers of the event just queued
    // run. A failure here is reported after the language table has already been announced as read.
    LanguageRelatedRead(100);
}

void TableConfigHelper::SingleLoad(TableType tableType)
{
    ATableConfigCategory<>* category = GetCategory(tableType);
    if (category == nullptr) {
        ReportFailure(TableLoadStage::SingleLoad, {}, "ConfigComponent not found key: " + tableType.FullName());
        return;
    }
    const std::string name = category->ConfigTypeName();
    if (!m_source) {
        ReportFailure(TableLoadStage::SingleLoad, name, "the table loader has no bundle source");
        return;
    }
    // This load is synchronous: the caller waits for the asset, and the outcome is known when
    // SingleLoad returns.
    TableBundleResult result = m_source->Load(TableBundleAssetPath());
    if (!result.asset) {
        ReportFailure(TableLoadStage::SingleLoad, name, "the table bundle asset did not load: " + result.error);
        return;
    }
    auto texts = std::make_shared<TableTextMap>();
    for (const TableTextAsset& asset : result.asset->ConfigTextAssets) {
        if (asset.name != name) continue;
        std::string body, error;
        if (!TableText::StripHeader(asset.bytes, asset.name, body, error)) {
            ReportFailure(TableLoadStage::SingleLoad, name, error);
            return;
        }
        texts->Add(asset.name, std::move(body));
        // The first text with the name is taken, so a later duplicate is not noticed here as it is
        // in the init load.
        break;
    }
    result.asset.reset();
    // When the asset has no such text the map is empty, and the usual ReadTable then leaves an
    // empty table with a warning, not a failure.
    if (!ReadCategory(tableType, texts.get(), TableLoadStage::SingleLoad)) return;
    // The map holds at most this one table, so no other category's closing hook runs. Success
    // queues no event.
    Finish(texts);
}

// ---- The finish ----

void TableConfigHelper::FinishLoad() { Finish(TableText::Current()); }

void TableConfigHelper::Finish(const std::shared_ptr<const TableTextMap>& texts)
{
    if (texts) {
        // Runs over a copy of the list, so a hook that changes the categories can neither upset
        // the loop nor destroy the category it runs in.
        for (const auto& category : std::vector(m_categories)) {
            // Only tables with a text in this map get their hook; the finish of a language read
            // leaves the others alone.
            if (!texts->Contains(category->ConfigTypeName())) continue;
            try {
                category->FinallyFun();
            } catch (...) {
                // A failing hook is logged and the rest still run; it does not count as a failed
                // stage.
                Log::Error("FinallyFun of table '{0}' failed: " + ExceptionText(std::current_exception()), category->ConfigTypeName());
            }
        }
        TableText::DropCurrent(texts.get());
        // Compared by identity: finishing a language read keeps the init load's texts for a later
        // DelayRead.
        if (m_loadTexts == texts) m_loadTexts.reset();
    }
    // Set even without texts, so FinishLoad may be called with nothing loaded.
    m_IsTableReadFinish = true;
}

// ---- Lookups ----

ATableConfigCategory<>* TableConfigHelper::GetCategory(TableType type) const
{
    auto it = allConfig.find(type);
    // The category stays owned by the loader, and the pointer holds until it is replaced or the
    // next discovery.
    return it == allConfig.end() ? nullptr : m_categories[it->second].get();
}

RowPtr TableConfigHelper::GetOne(TableType type) const
{
    ATableConfigCategory<>* category = GetCategory(type);
    // ThrowNotFound does not return, so the category is present below.
    if (category == nullptr) ThrowNotFound(type.FullName());
    return category->GetOne();
}

RowPtr TableConfigHelper::Get(TableType type, int id) const
{
    ATableConfigCategory<>* category = GetCategory(type);
    if (category == nullptr) ThrowNotFound(type.FullName());
    // An unknown id gives null, while an unknown row type has already thrown above.
    return category->TryGet(id);
}

RowPtr TableConfigHelper::TryGet(TableType type, int id) const
{
    ATableConfigCategory<>* category = GetCategory(type);
    return category == nullptr ? nullptr : category->TryGet(id);
}

std::vector<RowPtr> TableConfigHelper::GetAll(TableType type) const
{
    ATableConfigCategory<>* category = GetCategory(type);
    if (category == nullptr) ThrowNotFound(type.FullName());
    // The caller gets its own list, but the rows in it are shared with the category.
    return category->GetAll();
}

std::optional<TableType> TableConfigHelper::FindTableType(const std::string& tableName) const
{
    // Searches in discovery order and the first match wins, which matters if two row types share a
    // simple name.
    for (const auto& category : m_categories)
        if (category->ConfigTypeName() == tableName) return category->ConfigType();
    return std::nullopt;
}

std::vector<TableType> TableConfigHelper::ResolveTableTypes(const std::vector<std::string>& names) const
{
    // Order and repeats are kept: for A, X, B with X unknown, the result is the types of A and B.
    std::vector<TableType> types;
    for (const std::string& name : names) {
        if (auto type = FindTableType(name))
            types.push_back(*type);
        else
            Log::Error("Table '{0}' has no registered category; it is skipped.", name);
    }
    return types;
}

std::vector<ATableConfigCategory<>*> TableConfigHelper::Categories() const
{
    // The pointers come in discovery order and are not owned by the caller.
    std::vector<ATableConfigCategory<>*> out;
    for (const auto& category : m_categories) out.push_back(category.get());
    return out;
}

void TableConfigHelper::ReportFailure(TableLoadStage stage, const std::string& tableName, const std::string& message)
{
    // The state is set before the event is queued, so its handlers already see the failure. The
    // stored text carries the stage, as in "PreRead: no table texts are loaded", while the event
    // holds stage and message apart.
    m_failed = true;
    m_lastError = std::string(ToString(stage)) + ": " + message;
    Log::Error("Table load failed in {0}", m_lastError);
    FireQueued(OnTableConfigLoadFailEventArgs::Create(stage, tableName, message));
}

// Cached pointers would otherwise outlive the categories they point to.
void TableConfigHelper::CategoriesChanged() const { m_slots.clear(); }

// A slot past the end is simply not cached yet; null sends the typed lookup through the map and
// the cast.
void* TableConfigHelper::CachedCategory(std::size_t slot) const { return slot < m_slots.size() ? m_slots[slot] : nullptr; }

void TableConfigHelper::CacheCategory(std::size_t slot, void* category) const
{
    // Slots can arrive in any order: slot 5 on a cache of 2 grows it to 6, and the null entries 2
    // to 4 read as not cached.
    if (slot >= m_slots.size()) m_slots.resize(slot + 1, nullptr);
    m_slots[slot] = category;
}

}  // namespace Quillborne::Framework::TableConfig
