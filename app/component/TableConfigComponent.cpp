// The staged table reading and the language reload, over the table module.
#include "app/component/TableConfigComponent.h"

#include "app/boot/AppBoot.h"
#include "app/component/EventComponent.h"
#include "app/data/AppData.h"
#include "app/table/AppTableCategories.h"
#include "assets/manager/Assets.h"
#include "assets/requests/BundleAssetRequest.h"
#include "assets/requests/BundleRequest.h"
#include "kernel/log/Log.h"
#include "kernel/updater/FrameUpdater.h"
#include "services/language/LanguageHelper.h"
#include "services/language/OnLanguageChangeEventArgs.h"
#include "services/records/AttributeManager.h"
#include "services/tables/TableConfigEvents.h"
#include "services/tables/TableConfigHelper.h"
#include "services/tables/TableJsonConfig.h"
#include "ui/guide/GuideTableConfig.h"

#include <exception>
#include <utility>

namespace Quillborne::AppComponent {

using Framework::AppEventArgs;
using Framework::Log;
using Framework::TableConfig::ITableConfigManager;
using Framework::TableLoadStage;

namespace {

using Handler = EventComponent::Handler;

// Drives the table module through two event-driven flows. OnCreate installs the table helper,
// registers the attributed classes and subscribes the long-lived handlers. Init then starts the
// initial load, whose finish event sets the load lists, pre-reads and starts the delayed read.
// Separately, a language change starts a read of that language's table, and the end or failure of
// that read lets a waiting one start. Both flows subscribe through the event component, so it has
// to exist before OnCreate and Init run. The remaining methods mostly forward to the module.
EventComponent* Events()
{
    if (AppBoot::Event == nullptr) Log::Error("TableConfigComponent: the event component is not made yet.");
    return AppBoot::Event;
}

// Without an event component the subscription is logged and dropped, not kept for later.
void Subscribe(int id, const Handler& handler)
{
    if (EventComponent* events = Events()) events->Subscribe(id, handler);
}

// Only what is subscribed: the event manager refuses to remove a handler it does not hold.
void Unsubscribe(int id, const Handler& handler)
{
    // Reads the pointer directly instead of through Events(), so a missing component is no logged
    // error here: there is nothing left to remove.
    if (EventComponent* events = AppBoot::Event; events != nullptr && events->Check(id, handler))
        events->Unsubscribe(id, handler);
}

// The table bundle asset through the asset system, which knows the bundle that holds it
// (built in or downloaded). The request is given back as soon as the texts are taken.
class AssetsTableSource final : public Framework::TableConfig::ITableBundleSource {
public:
    using TableBundleCallback = Framework::TableConfig::TableBundleCallback;
    using TableBundleResult = Framework::TableConfig::TableBundleResult;

    // The callback can run before this method returns: a throw and a missing request both complete
    // at once. A result carries either a config or a null config with an error text.
    void LoadAsync(const std::string& assetPath, TableBundleCallback completed) override
    {
        std::shared_ptr<Framework::Assets::AssetRequest> request;
        // Before the boot made the asset manager there is none to ask: a failed fetch, not a throw.
        try {
            request = Framework::Assets::Assets::LoadAssetAsync(assetPath, Engine::AssetType::Config);
        } catch (const std::exception& e) {
            completed({nullptr, e.what()});
            return;
        }
        if (!request) {
            completed({nullptr, "no request for '" + assetPath + "'"});
            return;
        }
        // The path is captured by copy because the caller's string may be gone when the request
        // completes.
        request->completed += [assetPath, completed = std::move(completed)](Framework::Assets::AssetRequest& done) {
            // Take gives the request back before the callback runs, so whatever the callback
            // starts does not find this request still held.
            TableBundleResult result = Take(done, assetPath);
            completed(std::move(result));
        };
    }

    // The blocking counterpart of LoadAsync: the same failures come back as the return value
    // instead of through a callback.
    TableBundleResult Load(const std::string& assetPath) override
    {
        std::shared_ptr<Framework::Assets::AssetRequest> request;
        try {
            request = Framework::Assets::Assets::LoadAsset(assetPath, Engine::AssetType::Config);
        } catch (const std::exception& e) {
            return {nullptr, e.what()};
        }
        if (!request) return {nullptr, "no request for '" + assetPath + "'"};
        return Take(*request, assetPath);
    }

private:
    // Turns a finished request into a result. Both loads end here, so the request is released in
    // one place.
    static TableBundleResult Take(Framework::Assets::AssetRequest& done, const std::string& assetPath)
    {
        // A copy, because the steps below may overwrite it and it is still needed after the
        // request is unloaded.
        std::string error = done.error;
        auto* inBundle = dynamic_cast<Framework::Assets::BundleAssetRequest*>(&done);
        // Null when the request is of another kind or has no bundle. The shared pointer holds the
        // bundle while the config is read from it.
        std::shared_ptr<Engine::AssetBundle> bundle =
            inBundle != nullptr && inBundle->bundle ? inBundle->bundle->assetBundle() : nullptr;
        // The request's own error takes precedence; a missing bundle is often just its consequence
        // and would hide the cause.
        if (error.empty() && !bundle) error = "the asset '" + assetPath + "' is not in a bundle";
        std::optional<Framework::TableConfig::TableJsonConfig> config;
        // An empty error at this point means the bundle is not null, so the dereference holds. The
        // same string is passed on and returned below if no config results.
        if (error.empty()) config = Framework::TableConfig::TableJsonConfig::FromBundle(*bundle, assetPath, error);
        // Comes after the config is built from the bundle, and is also reached when an error was
        // found, so failed requests are given back too.
        Framework::Assets::Assets::UnloadAsset(done.shared_from_this());
        if (!config) return {nullptr, error};
        return {std::make_shared<const Framework::TableConfig::TableJsonConfig>(std::move(*config)), {}};
    }
};

// Load failures of different stages arrive as one event type; this picks out those that end a
// language read.
bool IsLanguageStage(TableLoadStage stage)
{
    return stage == TableLoadStage::LanguageTableRead || stage == TableLoadStage::LanguageRelatedRead;
}

}  // namespace

// ---- Start-up ----

void TableConfigComponent::OnCreate()
{
    ModuleComponent::OnCreate();
    ITableConfigManager* tables = Module();
    // A second run of the creation hook keeps the loader and its tables, and never subscribes
    // the handlers twice (the event manager would refuse it).
    if (tables == nullptr || m_awake) return;
    // Set only once a module was found, so a run without one can still be followed by a full
    // set-up.
    m_awake = true;
    // Installed at creation, ahead of any load Init starts; SetPreDelayLanguageTypes later asks
    // the module for this helper to resolve table names.
    tables->SetTableConfigHelper(
        std::make_shared<Framework::TableConfig::TableConfigHelper>(std::make_shared<AssetsTableSource>()));
    // The app's own attributed classes (its records and its tables), and the guide's step
    // table, which stands in every pre-read and whose category lives with the guide.
    Framework::AttributeManager::Instance().Add(App::AppDataRecords());
    Framework::AttributeManager::Instance().Add(App::AppTableCategories());
    Framework::AttributeManager::Instance().Add(Framework::TableConfig::GuideTableCategories());
    AwakeLater();
}

// These subscriptions last until the application quits. OnAppQuitEvent removes the same set, so a
// handler added here needs its removal there.
void TableConfigComponent::AwakeLater()
{
    Subscribe(Framework::OnLanguageChangeEventArgs::EventId, Handler(this, &TableConfigComponent::OnLanguageChangeEvent));
    Subscribe(Framework::OnTableConfigLanguageRelatedConfigsReadFinishEventArgs::EventId,
              Handler(this, &TableConfigComponent::OnLanguageReadEnded));
    // Failure shares the handler of success because either one ends a language read. Without it a
    // failed read would leave m_languageReading set, and later changes would only queue.
    Subscribe(Framework::OnTableConfigLoadFailEventArgs::EventId, Handler(this, &TableConfigComponent::OnLanguageReadEnded));
    Framework::FrameUpdater::Instance().OnAppQuit += Framework::FrameUpdater::Event<Framework::EventArgs>::Handler(
        this, &TableConfigComponent::OnAppQuitEvent);
}

// ---- The staged load ----

void TableConfigComponent::Init()
{
    // Without a module no load would start, so nothing is subscribed to wait for its end.
    if (Module() == nullptr) return;
    // Subscribed before the load starts, so a finish event raised during InitLoad is not missed.
    Subscribe(Framework::OnTableConfigInitLoadFinishedEventArgs::EventId,
              Handler(this, &TableConfigComponent::OnTableConfigLoadFinishedEvent));
    InitLoad();
}

void TableConfigComponent::OnTableConfigLoadFinishedEvent(const std::any&, AppEventArgs&)
{
    // Runs once for each Init: it removes itself first, so a further finish event does not install
    // the lists and start the reads again.
    Unsubscribe(Framework::OnTableConfigInitLoadFinishedEventArgs::EventId,
                Handler(this, &TableConfigComponent::OnTableConfigLoadFinishedEvent));
    // The lists must be in place before the two reads that work through them.
    SetPreDelayLanguageTypes();
    PreRead();
    DelayRead(DelayReadMiliSeconds);
}

void TableConfigComponent::SetPreDelayLanguageTypes()
{
    ITableConfigManager* tables = Module();
    if (tables == nullptr) return;
    // Each list is optional; an absent one adds nothing and leaves just the fixed tables.
    const auto preNames = tables->GetHelperPreLoadTypesStringArray();
    const auto delayNames = tables->GetHelperDelayLoadTypesStringArray();
    const auto languageNames = tables->GetHelperLanguageRelatedLoadTypesStringArray();

    const Framework::TableConfig::ITableConfigHelper* helper = tables->GetTableConfigHelper();
    // A name picks only among the row types our code registered. One that names none is left
    // out (logged): an empty entry would stop the whole read at its place.
    auto resolve = [helper](std::vector<TableType>& types, const std::string& name) {
        // Without a helper each name takes the error branch, so the lists come out empty instead
        // of a null pointer being used.
        if (auto type = helper == nullptr ? std::nullopt : helper->FindTableType(name))
            types.push_back(*type);
        else
            Log::Error("Table '{0}' has no registered row type; it is left out of the load.", name);
    };
    auto resolveAll = [&](std::vector<TableType>& types, const std::optional<std::vector<std::string>>& names) {
        if (names)
            for (const std::string& name : *names) resolve(types, name);
    };

    std::vector<TableType> preLoad, delayLoad, languageRelated;
    // The fixed tables go in first and order is kept: with pre-load names {"A", "B"} the list is
    // Const, Language, Guide, A, B. Names are not compared with each other, so a repeated one is
    // added again.
    for (std::string_view first : {ConstTableName, LanguageTableName, GuideTableName}) resolve(preLoad, std::string(first));
    resolveAll(preLoad, preNames);
    resolveAll(delayLoad, delayNames);
    resolve(languageRelated, std::string(GuideTableName));
    resolveAll(languageRelated, languageNames);
    tables->SetHelperLoadTableTypes(std::move(preLoad), std::move(delayLoad), std::move(languageRelated));
}

// ---- The language reload ----

void TableConfigComponent::OnLanguageChangeEvent(const std::any&, AppEventArgs& e)
{
    auto* change = dynamic_cast<Framework::OnLanguageChangeEventArgs*>(&e);
    if (change == nullptr) {
        Log::Error("TableConfigComponent: an event of another kind arrived as a language change; it is ignored.");
        return;
    }
    // A change without a prefix becomes the empty identifier and still starts, or queues, a read.
    ReadLanguage(change->LanPrefix.value_or(std::string()));
}

// One language read at a time: the bundle asset arrives asynchronously, so two reads started
// back to back could finish in either order and leave the earlier language in force. A change
// during a read waits; a later change replaces a waiting one, so the last change wins.
void TableConfigComponent::ReadLanguage(std::string identifier)
{
    // With "en" being read, a change to "fr" waits and a following "de" replaces it; when "en"
    // ends, "de" is read and "fr" is skipped.
    if (m_languageReading) {
        m_pendingLanguage = std::move(identifier);
        return;
    }
    // Flag and identifier are set before the read starts, so an end event raised within the call
    // already finds them.
    m_languageReading = true;
    m_readingLanguage = identifier;
    LanguageTableRead(FormatTableName(LanguageTableName, identifier));
}

void TableConfigComponent::OnLanguageReadEnded(const std::any&, AppEventArgs& e)
{
    // A failure in another stage, such as the pre-read, says nothing about the language read and
    // must not release it. For the finish event the cast gives null and the handler goes on.
    if (auto* failed = dynamic_cast<Framework::OnTableConfigLoadFailEventArgs*>(&e); failed != nullptr && !IsLanguageStage(failed->Stage))
        return;
    // Language reads can also be started through the public methods; when ReadLanguage has none
    // running, their end changes nothing here.
    if (!m_languageReading) return;
    // Cleared before ReadLanguage is called below; otherwise that call would queue its identifier
    // behind a read that is already over.
    m_languageReading = false;
    // Both values move into locals and leave the members empty, since ReadLanguage sets them
    // afresh for the next read.
    std::optional<std::string> next = std::exchange(m_pendingLanguage, std::nullopt);
    const std::optional<std::string> done = std::exchange(m_readingLanguage, std::nullopt);
    // If "en" was being read and the changes were "fr" and then "en", the waiting language equals
    // the finished one and no second read starts. The same holds after a failure: an equal
    // identifier is not retried.
    if (next && next != done) ReadLanguage(std::move(*next));
}

void TableConfigComponent::OnAppQuitEvent(const std::any&, Framework::EventArgs&)
{
    // The handlers are built anew from the same object and method, so removal depends on two such
    // handlers comparing equal.
    Unsubscribe(Framework::OnLanguageChangeEventArgs::EventId, Handler(this, &TableConfigComponent::OnLanguageChangeEvent));
    Unsubscribe(Framework::OnTableConfigLanguageRelatedConfigsReadFinishEventArgs::EventId,
                Handler(this, &TableConfigComponent::OnLanguageReadEnded));
    Unsubscribe(Framework::OnTableConfigLoadFailEventArgs::EventId, Handler(this, &TableConfigComponent::OnLanguageReadEnded));
    Framework::FrameUpdater::Instance().OnAppQuit -= Framework::FrameUpdater::Event<Framework::EventArgs>::Handler(
        this, &TableConfigComponent::OnAppQuitEvent);
}

std::string TableConfigComponent::FormatTableName(std::string_view rawName, std::string_view key)
{
    return Framework::LanguageManager::LanguageHelper::FormatTableName(rawName, key);
}

// ---- Forwarding ----

void TableConfigComponent::InitLoad() { Forward([](ITableConfigManager& t) { t.InitLoad(); }); }
void TableConfigComponent::SingleLoad(TableType tableType) { Forward([=](ITableConfigManager& t) { t.SingleLoad(tableType); }); }
void TableConfigComponent::PreRead() { Forward([](ITableConfigManager& t) { t.PreRead(); }); }
void TableConfigComponent::OnTablePreReadFinish() { Forward([](ITableConfigManager& t) { t.OnTablePreReadFinish(); }); }
void TableConfigComponent::DelayRead() { Forward([](ITableConfigManager& t) { t.DelayRead(); }); }
void TableConfigComponent::DelayRead(int miliSeconds) { Forward([=](ITableConfigManager& t) { t.DelayRead(miliSeconds); }); }
void TableConfigComponent::OnTableDelayReadFinish() { Forward([](ITableConfigManager& t) { t.OnTableDelayReadFinish(); }); }
// Expects the full name of one language's table, as FormatTableName builds it for ReadLanguage,
// not the bare table name.
void TableConfigComponent::LanguageTableRead(const std::string& tableName)
{
    Forward([&](ITableConfigManager& t) { t.LanguageTableRead(tableName); });
}
void TableConfigComponent::OnLanguageTableReadFinish() { Forward([](ITableConfigManager& t) { t.OnLanguageTableReadFinish(); }); }
void TableConfigComponent::LanguageRelatedRead() { Forward([](ITableConfigManager& t) { t.LanguageRelatedRead(); }); }
void TableConfigComponent::LanguageRelatedRead(int miliSeconds)
{
    Forward([=](ITableConfigManager& t) { t.LanguageRelatedRead(miliSeconds); });
}
void TableConfigComponent::OnLanguageRelatedReadFinish() { Forward([](ITableConfigManager& t) { t.OnLanguageRelatedReadFinish(); }); }
void TableConfigComponent::FinishLoad() { Forward([](ITableConfigManager& t) { t.FinishLoad(); }); }

TableConfigComponent::RowPtr TableConfigComponent::GetOne(TableType type)
{
    // The empty pointer covers a missing module only; a row type without a category throws
    // instead.
    return Forward(RowPtr(), [=](ITableConfigManager& t) { return t.GetOne(type); });
}
TableConfigComponent::RowPtr TableConfigComponent::Get(TableType type, int id)
{
    return Forward(RowPtr(), [=](ITableConfigManager& t) { return t.Get(type, id); });
}
TableConfigComponent::RowPtr TableConfigComponent::TryGet(TableType type, int id)
{
    return Forward(RowPtr(), [=](ITableConfigManager& t) { return t.TryGet(type, id); });
}
std::vector<TableConfigComponent::RowPtr> TableConfigComponent::GetAll(TableType type)
{
    // Without a module callers get an empty list, which they can loop over without a check.
    return Forward(std::vector<RowPtr>(), [=](ITableConfigManager& t) { return t.GetAll(type); });
}
Framework::TableConfig::ATableConfigCategory<>* TableConfigComponent::GetCategory(TableType type)
{
    return Forward(static_cast<Framework::TableConfig::ATableConfigCategory<>*>(nullptr),
                   [=](ITableConfigManager& t) { return t.GetCategory(type); });
}
// False also stands for a missing module, so it does not by itself mean that a read is under way.
bool TableConfigComponent::IsTableReadFinish() { return Forward(false, [](ITableConfigManager& t) { return t.IsTableReadFinish(); }); }
bool TableConfigComponent::IsTablePreReadFinish()
{
    return Forward(false, [](ITableConfigManager& t) { return t.IsTablePreReadFinish(); });
}

}  // namespace Quillborne::AppComponent
