// The table component on the built sample tables: the staged reading (initial load, then the
// pre-read of the fixed first tables and the delayed read), names of the table asset that no
// row type registered, the language tables read again after a language change (one read at a
// time, the last change winning), the end of that at quit, and its defaults without a module.
#include "app/boot/AppBoot.h"
#include "app/component/EventComponent.h"
#include "app/component/LanguageComponent.h"
#include "app/component/TableConfigComponent.h"
#include "app/table/ConstTableConfigCategory.h"
#include "kernel/module/FrameworkBoot.h"
#include "kernel/updater/FrameUpdater.h"
#include "platform/engine/Application.h"
#include "services/config/BuildSettings.h"
#include "services/files/FilePath.h"
#include "services/language/LanguageTableConfig.h"
#include "services/language/LanguageTableConfigCategory.h"
#include "services/language/OnLanguageChangeEventArgs.h"
#include "services/records/AttributeManager.h"
#include "services/records/FileBasedPrefs.h"
#include "services/tables/ITableConfigManager.h"
#include "services/tables/TableConfigAttribute.h"
#include "services/tables/TableConfigEvents.h"
#include "services/tables/TableConfigHelper.h"
#include "services/tables/TableJsonConfig.h"
#include "services/tables/TableText.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/LogRecorder.h"
#include "ui/guide/GuideTableConfig.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Quillborne::AppComponent {
namespace {

using Framework::FrameworkBoot;
using Framework::TableConfig::BundleFileTableSource;
using Framework::TableConfig::GuideTableConfig;
using Framework::TableConfig::LanguageTableConfig;
using Framework::TableConfig::LanguageTableConfigCategory;
using Framework::TableConfig::TableBundleCallback;
using Framework::TableConfig::TableBundleResult;
using Framework::TableConfig::TableConfigHelper;
using Testing::LogRecorder;

// The tables come from the build's output folder, not from the data root that the fixture makes
// for each test.
const std::filesystem::path BuiltTables = std::filesystem::path(QUILL_BUILT_DATA_DIR) / "tables" / "table_json_config.bundle";

using App::ConstTableConfig;
using App::ConstTableConfigCategory;

// The built table bundle, with names added to the asset's lists and, when held, asynchronous
// fetches that wait until the test lets them go.
class SampleTableSource final : public Framework::TableConfig::ITableBundleSource {
public:
    // Unless held, the callback runs inside this call, before LoadAsync returns. When held, path
    // and callback are stored and ReleaseOne or the test itself completes them later.
    void LoadAsync(const std::string& assetPath, TableBundleCallback completed) override
    {
        // Counted before the hold is looked at, so held fetches count as well; direct calls of
        // Load do not.
        ++fetches;
        if (hold) {
            held.emplace_back(assetPath, std::move(completed));
            return;
        }
        completed(Load(assetPath));
    }
    TableBundleResult Load(const std::string& assetPath) override
    {
        TableBundleResult result = m_file.Load(assetPath);
        // A failed load goes back unchanged, with its error text still in it.
        if (!result.asset) return result;
        // The lists are extended on a copy, so the asset that the inner source returned keeps its
        // own.
        auto edited = std::make_shared<Framework::TableConfig::TableJsonConfig>(*result.asset);
        // Added names go behind the built ones and leave the built order as it is.
        edited->PreLoadTableConfig.insert(edited->PreLoadTableConfig.end(), preLoad.begin(), preLoad.end());
        edited->DelayLoadTableConfig.insert(edited->DelayLoadTableConfig.end(), delayLoad.begin(), delayLoad.end());
        return {std::move(edited), {}};
    }
    // Lets the oldest held fetch complete.
    void ReleaseOne()
    {
        // This assertion only leaves ReleaseOne; the test that called it goes on.
        ASSERT_FALSE(held.empty());
        // The entry is moved out and erased before the callback runs, because completing a read
        // can start the next one, which appends to the same vector.
        auto [path, completed] = std::move(held.front());
        held.erase(held.begin());
        completed(Load(path));
    }

    // Extra table names for the two lists of the asset; a test sets them before Init.
    std::vector<std::string> preLoad, delayLoad;
    // Tests switch this on after ReadAllTables, so the start-up reads go through unhindered.
    bool hold = false;
    int fetches = 0;
    std::vector<std::pair<std::string, TableBundleCallback>> held;

private:
    BundleFileTableSource m_file{BuiltTables.string()};
};

// Runs the component over the real table module with only the bundle source replaced, and keeps
// the table events in arrival order in stages.
class TableConfigComponentTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        ASSERT_TRUE(Framework::BuildSettings::Load(Framework::BuildSettings::DefaultPath()));
        Framework::FilePath::Reset();
        Framework::FileBasedPrefs::Reset();
        LanguageTableConfigCategory::ResetForTesting();
        // Fixes the starting language; the tests rely on "english" and its texts before the first
        // switch.
        Engine::Application::SetSystemLanguage("English");
        // The event component must be in place before Record is called, since Record subscribes
        // through it.
        AppBoot::Event = EventComponent::LockSingleton();
        tables = TableConfigComponent::LockSingleton();
        ASSERT_TRUE(tables->HasModule());
        // SetBundleSource belongs to the concrete helper, so the interface pointer is cast down;
        // the assertion stops the set-up if another helper is installed.
        auto* helper = dynamic_cast<TableConfigHelper*>(FrameworkBoot::TableConfig()->GetTableConfigHelper());
        ASSERT_NE(helper, nullptr);
        // The source is shared with the helper, so the test can still hold, release and count
        // fetches. It has to be set before Init asks for the asset.
        helper->SetBundleSource(source);
        Record<Framework::OnTableConfigPreReadFinishEventArgs>("pre-read");
        Record<Framework::OnTableConfigDelayReadFinishEventArgs>("delay-read");
        Record<Framework::OnTableConfigLanguageConfigReadFinishEventArgs>("language");
        Record<Framework::OnTableConfigLanguageRelatedConfigsReadFinishEventArgs>("language-related");
        Record<Framework::OnTableConfigLoadFailEventArgs>("failed");
    }
    void TearDown() override
    {
        // Shutdown precedes the static resets, so the modules do not run on over state that has
        // already been cleared.
        FrameworkBoot::Shutdown();
        // The current table text is static as well and would otherwise carry over into the next
        // test.
        Framework::TableConfig::TableText::SetCurrent(nullptr);
        LanguageTableConfigCategory::ResetForTesting();
        Framework::FileBasedPrefs::Reset();
        Framework::FilePath::Reset();
        EngineTest::TearDown();
    }

    template <typename E>
    void Record(std::string name)
    {
        // The handler owns a copy of the name but points back to the fixture, so it may run only
        // while the fixture lives; TearDown shuts the event module down before that ends.
        AppBoot::Event->Subscribe(E::EventId, EventComponent::Handler([this, name](const std::any&, Framework::AppEventArgs&) {
            stages.push_back(name);
        }));
    }
    // One frame of the boot object: the engine, then the framework's modules (events, timers).
    void Frame()
    {
        // The order matters: what the engine step completes can still be delivered as an event by
        // the update in the same frame.
        Step(0.125f);
        FrameworkBoot::Update(0.125f, 0.125f);
    }
    // Frames until `done`, at most `limit`.
    bool FramesUntil(const std::function<bool()>& done, int limit = 40)
    {
        // The condition is asked before each frame, so nothing is stepped when it already holds.
        // Forty frames of 0.125 s bound the wait at 5 s of simulated time.
        for (int i = 0; i < limit && !done(); ++i) Frame();
        return done();
    }
    // An empty list answers false, so this can be polled before the first event arrives.
    bool LastStageIs(const std::string& name) const { return !stages.empty() && stages.back() == name; }
    void ReadAllTables()
    {
        tables->Init();
        // On a failure this leaves only the helper, and the message points to the build folder as
        // the likely cause.
        ASSERT_TRUE(FramesUntil([this] { return LastStageIs("delay-read"); })) << "the sample tables are not built at " << BuiltTables;
        // Start-up events are dropped, so later checks see only the stages that the test itself
        // caused.
        stages.clear();
    }

    std::shared_ptr<SampleTableSource> source = std::make_shared<SampleTableSource>();
    TableConfigComponent* tables = nullptr;
    std::vector<std::string> stages;
};

TEST_F(TableConfigComponentTest, StagedReadingPreReadsTheFixedFirstTablesAndSkipsNamesWithoutARowType)
{
    LogRecorder log;
    source->preLoad = {"NoSuchTableConfig"};
    // "LanguageTableConfig" has a row type and is available after the pre-read below; listing it
    // here again must not disturb the delayed read.
    source->delayLoad = {"AlsoMissingTableConfig", "LanguageTableConfig"};
    tables->Init();
    // The asset is already there, but the pre-read waits for an event that is delivered by the
    // next update.
    EXPECT_FALSE(tables->IsTablePreReadFinish());

    // The asset arrived within Init; its finish event is delivered in the next frame.
    Frame();
    EXPECT_TRUE(tables->IsTablePreReadFinish());
    EXPECT_FALSE(tables->IsTableReadFinish());
    // Once the initial load's finish event has been handled, no handler for it is left.
    EXPECT_EQ(AppBoot::Event->Count(Framework::OnTableConfigInitLoadFinishedEventArgs::EventId), 0);
    // The size is asserted, not just expected, because the next line dereferences row 1.
    ASSERT_EQ(tables->GetAll<ConstTableConfig>().size(), 13u);
    EXPECT_EQ(tables->Get<ConstTableConfig>(1)->Key, "Float_RemoveBlockDuration");
    EXPECT_EQ(tables->TryGet<ConstTableConfig>(99), nullptr);
    EXPECT_FALSE(tables->GetAll<LanguageTableConfig>().empty());
    EXPECT_FALSE(tables->GetAll<GuideTableConfig>().empty());
    // GetOne answers the first row in the order of GetAll.
    EXPECT_EQ(tables->GetOne<ConstTableConfig>(), tables->GetAll<ConstTableConfig>().front());
    // The extra parentheses keep the comma between the template arguments from splitting the
    // macro's arguments.
    EXPECT_NE((tables->GetCategoryType<ConstTableConfig, ConstTableConfigCategory>()), nullptr);
    // Asking for a category class that does not belong to the row type gives null instead of a
    // wrongly typed pointer.
    EXPECT_EQ((tables->GetCategoryType<ConstTableConfig, LanguageTableConfigCategory>()), nullptr);
    for (const char* name : {"NoSuchTableConfig", "AlsoMissingTableConfig"})
        EXPECT_TRUE(log.Contains(std::string("Table '") + name + "' has no registered row type; it is left out of the load.")) << name;

    // The delayed tables follow one per 100 ms of real time.
    ASSERT_TRUE(FramesUntil([this] { return LastStageIs("delay-read"); }));
    EXPECT_TRUE(tables->IsTableReadFinish());
    // Comparing the full list also shows that no failure and no language event came in between.
    EXPECT_EQ(stages, (std::vector<std::string>{"pre-read", "delay-read"}));
}

// The component's own source of the table asset is the asset system.
class TableConfigComponentStartTest : public EngineTest {
protected:
    void TearDown() override
    {
        FrameworkBoot::Shutdown();
        EngineTest::TearDown();
    }
};

// The bundle source is not replaced here, so Init goes to the component's own one. The failure
// arrives as an event, and neither an exception nor a finished pre-read results.
TEST_F(TableConfigComponentStartTest, WithoutAnAssetManagerTheInitialLoadFailsAndSaysSo)
{
    AppBoot::Event = EventComponent::LockSingleton();
    TableConfigComponent* tables = TableConfigComponent::LockSingleton();
    std::vector<std::string> failures;
    AppBoot::Event->Subscribe(Framework::OnTableConfigLoadFailEventArgs::EventId,
                              EventComponent::Handler([&](const std::any&, Framework::AppEventArgs& e) {
                                  // The downcast relies on the subscription: this handler is
                                  // registered under the id of that very event type. The stage is
                                  // kept as text, so a mismatch prints readably.
                                  failures.push_back(Framework::ToString(static_cast<Framework::OnTableConfigLoadFailEventArgs&>(e).Stage));
                              }));
    LogRecorder log;
    tables->Init();
    Step();
    // The failure event is delivered by the framework update, so the list is checked only after
    // it.
    FrameworkBoot::Update(0.125f, 0.125f);
    EXPECT_EQ(failures, std::vector<std::string>{Framework::ToString(Framework::TableLoadStage::InitLoad)});
    EXPECT_FALSE(tables->IsTablePreReadFinish());
}

TEST_F(TableConfigComponentTest, ALanguageChangeReadsTheLanguageTableOfTheNewLanguage)
{
    LanguageComponent* language = LanguageComponent::LockSingleton();
    ReadAllTables();
    EXPECT_EQ(language->GetLangugeIdentifier(), "english");
    EXPECT_EQ(language->GetValue("Lan_Start"), "Start");
    // A baseline, since the start-up reads have already counted fetches.
    const int fetchesBefore = source->fetches;

    language->SwitchLanguage(6);
    // The identifier changes at once, while the texts follow only when the table has been read;
    // hence the frames before GetValue is checked.
    EXPECT_EQ(language->GetLangugeIdentifier(), "chinese");
    ASSERT_TRUE(FramesUntil([this] { return LastStageIs("language-related"); }));
    EXPECT_EQ(stages, (std::vector<std::string>{"language", "language-related"}));
    // One switch costs one fetch, although two stages are announced for it.
    EXPECT_EQ(source->fetches, fetchesBefore + 1);
    EXPECT_EQ(language->GetValue("Lan_Start"), "开始");
    EXPECT_EQ(language->GetFormatValue("Lan_Download_Size", std::vector<LanguageComponent::FormatArg>{"2MB"}), "下载 2MB？");
    EXPECT_FALSE(tables->IsLanguageReading());

    // Running the creation hook again keeps the loader, its tables and one set of handlers.
    LogRecorder log;
    tables->OnSingletonInit();
    EXPECT_EQ(language->GetValue("Lan_Start"), "开始");
    EXPECT_EQ(tables->GetAll<ConstTableConfig>().size(), 13u);
    // A second set of handlers would make this 2, and each language change would then be handled
    // twice.
    EXPECT_EQ(AppBoot::Event->Count(Framework::OnLanguageChangeEventArgs::EventId), 1);
    EXPECT_EQ(log.Errors(), std::vector<std::string>{"Quillborne Framework component type "
                                                     "'Quillborne.AppComponent.TableConfigComponent' is already exist."});
}

TEST_F(TableConfigComponentTest, QuickLanguageChangesAreReadOneAtATimeAndTheLastWins)
{
    LanguageComponent* language = LanguageComponent::LockSingleton();
    ReadAllTables();
    source->hold = true;

    // Chinese, then back to English and to Chinese again, then English: all before the first
    // read's asset has arrived.
    language->SwitchLanguage(6);
    // The change travels as an event, so this frame is what makes the component start its read.
    Frame();
    ASSERT_TRUE(tables->IsLanguageReading());
    // Here 10 is English and 6 is Chinese. Each change is delivered in a frame of its own while
    // the Chinese read is still held.
    for (int next : {10, 6, 10}) {
        language->SwitchLanguage(next);
        Frame();
    }
    // Only the Chinese fetch is outstanding; the three later changes were folded into one waiting
    // language instead of being queued.
    EXPECT_EQ(source->held.size(), 1u);
    EXPECT_EQ(tables->PendingLanguage(), std::optional<std::string>("english"));

    // The running read ends first; only then is the last language read.
    source->ReleaseOne();
    ASSERT_TRUE(FramesUntil([this] { return source->held.size() == 1u; }));
    // The finished Chinese read shows its texts for now, although the chosen language is English
    // already; the second read corrects that.
    EXPECT_EQ(language->GetValue("Lan_Start"), "开始");
    source->ReleaseOne();
    ASSERT_TRUE(FramesUntil([this] { return !tables->IsLanguageReading(); }));
    // Further frames give a surplus read the chance to show up in held.
    StepFrames(4);
    EXPECT_TRUE(source->held.empty());
    EXPECT_EQ(language->GetLangugeIdentifier(), "english");
    EXPECT_EQ(language->GetValue("Lan_Start"), "Start");

    // Changes that end where the running read started read nothing more.
    language->SwitchLanguage(6);
    Frame();
    language->SwitchLanguage(10);
    Frame();
    // The running read is already for Chinese, so this change cancels the waiting English one, and
    // a single release ends the reading.
    language->SwitchLanguage(6);
    Frame();
    source->ReleaseOne();
    ASSERT_TRUE(FramesUntil([this] { return !tables->IsLanguageReading(); }));
    StepFrames(4);
    EXPECT_TRUE(source->held.empty());
    EXPECT_EQ(language->GetValue("Lan_Start"), "开始");
}

TEST_F(TableConfigComponentTest, AFailedLanguageReadLetsTheNextOneRun)
{
    LanguageComponent* language = LanguageComponent::LockSingleton();
    ReadAllTables();
    source->hold = true;
    language->SwitchLanguage(6);
    Frame();
    language->SwitchLanguage(10);
    Frame();
    // The first fetch fails: the waiting change still runs.
    auto [path, completed] = std::move(source->held.front());
    // Cleared before the callback is called: a fetch started by the completion would land in this
    // vector and be lost if it were cleared afterwards.
    source->held.clear();
    // A null asset with an error text is how a source reports failure.
    completed({nullptr, "the bundle went away"});
    ASSERT_TRUE(FramesUntil([this] { return source->held.size() == 1u; }));
    // ReadAllTables emptied the list, so the failure is the first event that the switches
    // produced.
    EXPECT_EQ(stages.front(), "failed");
    source->ReleaseOne();
    ASSERT_TRUE(FramesUntil([this] { return !tables->IsLanguageReading(); }));
    EXPECT_EQ(language->GetValue("Lan_Start"), "Start");
}

TEST_F(TableConfigComponentTest, AfterQuitALanguageChangeNoLongerReadsTables)
{
    LanguageComponent* language = LanguageComponent::LockSingleton();
    ReadAllTables();
    Framework::FrameUpdater::Instance().AppQuit();
    // Quitting removes the component's language handler, so changes after it reach nobody here.
    EXPECT_EQ(AppBoot::Event->Count(Framework::OnLanguageChangeEventArgs::EventId), 0);
    const int fetchesBefore = source->fetches;
    language->SwitchLanguage(6);
    StepFrames(2);
    // Delivers any queued event; without this update the unchanged fetch count would prove
    // nothing.
    FrameworkBoot::Update(0.125f, 0.125f);
    EXPECT_EQ(source->fetches, fetchesBefore);
    // The language was switched, but with no read the English text stays in place.
    EXPECT_EQ(language->GetValue("Lan_Start"), "Start");
}

TEST_F(TableConfigComponentTest, AfterTheRegistryShutsDownEveryCallAnswersItsDefault)
{
    ReadAllTables();
    // The tables are fully read beforehand, so the false flags and empty answers below come from
    // the missing module and not from unread tables.
    FrameworkBoot::Shutdown();
    LogRecorder log;
    tables->Init();
    tables->PreRead();
    tables->LanguageTableRead("LanguageTableConfig_chinese");
    EXPECT_FALSE(tables->IsTableReadFinish());
    EXPECT_FALSE(tables->IsTablePreReadFinish());
    EXPECT_TRUE(tables->GetAll<ConstTableConfig>().empty());
    EXPECT_EQ(tables->GetOne<ConstTableConfig>(), nullptr);
    EXPECT_EQ(tables->Get<ConstTableConfig>(1), nullptr);
    EXPECT_EQ(tables->GetCategory<ConstTableConfig>(), nullptr);
    // The overloads taking a run-time type give the same defaults as the templates.
    EXPECT_EQ(tables->GetOne(typeid(ConstTableConfig)), nullptr);
    EXPECT_TRUE(tables->GetAll(typeid(ConstTableConfig)).empty());
    // Every call since the shutdown shares this one report.
    EXPECT_EQ(log.Errors(), std::vector<std::string>{"TableConfig manager is invalid."});
}

}  // namespace
}  // namespace Quillborne::AppComponent
