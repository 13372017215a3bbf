// The staged table loader against an in-memory bundle: the format, the stages and their events,
// the stepped waits, lookups, and every way a load can fail without leaving start-up waiting.
#include "services/tables/TableConfigHelper.h"

#include "services/language/LanguageTableConfig.h"
#include "services/tables/TableConfigManager.h"
#include "tests/services/tables/TableTestSupport.h"
#include "tests/support/LogRecorder.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace Quillborne::Framework::TableConfig::Samples {
namespace {

using Quillborne::Testing::LogRecorder;

// Derives from the row base like the sample rows, but SampleLibrary() marks no category for it, so
// lookups with this type take the unknown-type path.
class Unregistered final : public TableConfigRow {
public:
    static constexpr auto JsonFields = Json::Fields(TableConfigRow::JsonFields);
};

// One JSON object per line. Level 3 and 5 make Reset() derive Doubled as 6 and 10, which the first
// test checks for row 2.
const std::string kLevels = "{\"Id\":1,\"Level\":3,\"Name\":\"one\"}\n{\"Id\":2,\"Level\":5,\"Name\":\"two\"}\n";
const std::string kLanguage = "{\"Id\":1,\"Key\":\"hello\",\"Value\":\"Hello\"}\n";

// Each test starts with a helper that has loaded nothing, a source holding four encoded texts and
// a log subscribed to six loader events. The usual order is to change the source or path settings
// first, then call InitAndSplit(), UseStages() and the reads. Loader events are queued, so counts
// are checked after Deliver().
class TableConfigHelperTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Modules have to be registered before events.Listen(), which subscribes through
        // FrameworkBoot::Event().
        RegisterServiceModules();
        // The second argument switches encryption on, which matches the encoded bodies Add()
        // writes by default. A test that switches it off has to replace the texts as well.
        TablePathConfig::SetInstance(std::make_shared<TablePathConfig>("table_json_config", true));
        AttributeManager::Instance().Add(SampleLibrary());
        // The counters are static per row type and outlive a test, so a value left by an earlier
        // one would upset the exact counts checked below.
        CountingCategory<LevelTableConfig>::s_finished = 0;
        CountingCategory<AdTableConfig>::s_finished = 0;
        CountingCategory<ShopTableConfig>::s_finished = 0;
        source = std::make_shared<MemoryBundleSource>();
        source->Add("LevelTableConfig", kLevels);
        source->Add("AdTableConfig", "{\"Id\":7,\"Place\":\"banner\"}");
        source->Add("ShopTableConfig", "{\"Id\":9,\"Price\":100}");
        source->Add("LanguageTableConfig", kLanguage);
        helper = std::make_unique<TableConfigHelper>(source, delays.Scheduler());
        events.Listen<OnTableConfigInitLoadFinishedEventArgs>();
        events.Listen<OnTableConfigPreReadFinishEventArgs>();
        events.Listen<OnTableConfigDelayReadFinishEventArgs>();
        events.Listen<OnTableConfigLanguageConfigReadFinishEventArgs>();
        events.Listen<OnTableConfigLanguageRelatedConfigsReadFinishEventArgs>();
        events.Listen<OnTableConfigLoadFailEventArgs>();
    }
    void TearDown() override
    {
        // The helper goes first, while the shared text, path settings and modules it works with
        // are still in place.
        helper.reset();
        TableText::SetCurrent(nullptr);
        TablePathConfig::SetInstance(nullptr);
        FrameworkBoot::Shutdown();
    }

    void InitAndSplit()
    {
        // The source is not deferred in the tests that call this, so the load completes inside
        // InitLoad() and only its event waits for Deliver(). A failing ASSERT returns from this
        // function alone; the calling test carries on.
        helper->InitLoad();
        events.Deliver();
        ASSERT_EQ(events.Count(OnTableConfigInitLoadFinishedEventArgs::EventId), 1);
    }
    void UseStages(std::vector<TableType> pre, std::vector<TableType> delayed, std::vector<TableType> related = {})
    {
        // The lists are, in order, the tables of the pre-read, of the delayed read and those read
        // again with a language change. An empty list is a valid stage.
        helper->SetLoadTableTypes(std::move(pre), std::move(delayed), std::move(related));
    }

    // Members are destroyed in reverse order, so the helper goes before the delays whose address
    // its scheduler captured, and the log recorder goes last.
    LogRecorder log;
    std::shared_ptr<MemoryBundleSource> source;
    ManualDelays delays;
    EventLog events;
    std::unique_ptr<TableConfigHelper> helper;
};

// ---- Format and lookups ----

TEST_F(TableConfigHelperTest, PreReadParsesEncryptedRowsWithTheirResetApplied)
{
    InitAndSplit();
    UseStages({typeid(LevelTableConfig)}, {});
    helper->PreRead();
    // Row 2 has Level 5, and Doubled is not in the text: 10 shows that Reset() ran after the
    // fields were filled.
    auto row = helper->Get<LevelTableConfig>(2);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->Name, "two");
    EXPECT_EQ(row->Doubled, 10);
    EXPECT_TRUE(helper->IsTablePreReadFinish());
    events.Deliver();
    EXPECT_EQ(events.Count(OnTableConfigPreReadFinishEventArgs::EventId), 1);
    // One request in total: the pre-read works from the texts the init load fetched and does not
    // ask the bundle again.
    EXPECT_EQ(source->requested, std::vector<std::string>{"Assets/Res/AssetBundle/FileBundle/TableConfig/table_json_config.asset"});
}

TEST_F(TableConfigHelperTest, BlankLinesSpacesAndCrLfReadTheSameRowsAsBareLineFeeds)
{
    // The text from SetUp has to go first, because two texts of one name make the init load fail.
    source->config.ConfigTextAssets.clear();
    // Holds an empty line, a line of blanks, a line with a tab and a row with blanks on both
    // sides. The two rows must come out in file order.
    source->Add("LevelTableConfig", "\r\n   \r\n{\"Id\":1,\"Level\":3,\"Name\":\"one\"}\r\n\t\r\n {\"Id\":2,\"Level\":5,\"Name\":\"two\"} \r\n");
    InitAndSplit();
    UseStages({typeid(LevelTableConfig)}, {});
    helper->PreRead();
    auto rows = helper->GetAll<LevelTableConfig>();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0]->Id(), 1);
    EXPECT_EQ(rows[1]->Id(), 2);
}

TEST_F(TableConfigHelperTest, PlainTextsReadWhenEncryptionIsOff)
{
    // The helper was built in SetUp with encryption on, so this relies on the setting being looked
    // up at load or read time rather than at construction.
    TablePathConfig::SetInstance(std::make_shared<TablePathConfig>("table_json_config", false));
    source->config.ConfigTextAssets.clear();
    source->Add("LevelTableConfig", kLevels, false);
    InitAndSplit();
    UseStages({typeid(LevelTableConfig)}, {});
    helper->PreRead();
    EXPECT_EQ(helper->GetOne<LevelTableConfig>()->Id(), 1);
}

TEST_F(TableConfigHelperTest, HeaderIsCutFromRawBytesBeforeAMultiByteCharacterIsDecoded)
{
    // The header copies the body's own bytes 11..n+29: here it ends in the middle of "é".
    TablePathConfig::SetInstance(std::make_shared<TablePathConfig>("table_json_config", false));
    source->config.ConfigTextAssets.clear();
    // The table name has 16 characters, so its header takes 16 + 30 = 46 bytes in front of this
    // body.
    const std::string plain = "{\"Id\":1,\"Level\":1,\"Name\":\"\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\"}";
    source->Add("LevelTableConfig", plain, false);
    InitAndSplit();
    UseStages({typeid(LevelTableConfig)}, {});
    helper->PreRead();
    ASSERT_NE(helper->Get<LevelTableConfig>(1), nullptr);
    // size() counts bytes: 54 bytes are 27 characters of two bytes each, so none was lost or
    // replaced at the cut.
    EXPECT_EQ(helper->Get<LevelTableConfig>(1)->Name.size(), 54u);
}

TEST_F(TableConfigHelperTest, LookupsOfUnknownTypesIdsAndUnreadTables)
{
    InitAndSplit();
    // Written as try and catch because the message is checked too. Only its start is compared, up
    // to the namespace of the type.
    try {
        helper->Get(typeid(Unregistered), 1);
        FAIL() << "no error";
    } catch (const QuillborneFrameworkException& e) {
        EXPECT_TRUE(std::string(e.what()).starts_with("ConfigComponent not found key: Quillborne.Framework.TableConfig.Samples"));
    }
    // For a type without a category, Get() and GetAll() throw, while TryGet() and GetCategory()
    // answer with null.
    EXPECT_THROW(helper->GetAll<Unregistered>(), QuillborneFrameworkException);
    EXPECT_EQ(helper->TryGet(typeid(Unregistered), 1), nullptr);
    EXPECT_EQ(helper->TryGet<Unregistered>(1), nullptr);
    EXPECT_EQ(helper->GetCategory(typeid(Unregistered)), nullptr);
    // Registered but never read: nothing, not a crash.
    EXPECT_EQ(helper->Get<ShopTableConfig>(9), nullptr);
    EXPECT_EQ(helper->GetOne<ShopTableConfig>(), nullptr);
    EXPECT_TRUE(helper->GetAll<ShopTableConfig>().empty());
    UseStages({typeid(LevelTableConfig)}, {});
    helper->PreRead();
    // Once the table is read, an id it does not hold gives null rather than an error.
    EXPECT_EQ(helper->Get<LevelTableConfig>(99), nullptr);
    EXPECT_EQ(helper->Get(typeid(LevelTableConfig), 1)->Id(), 1);
}

TEST_F(TableConfigHelperTest, EveryRowIsFoundByItsIdAndNoOtherIdFindsOneWhateverTheIdsLayout)
{
    struct Case { const char* layout; std::vector<int> ids; };
    // The smallest int is written as -2147483647 - 1 because 2147483648 does not fit an int, so
    // negating that literal would not give an int.
    const Case cases[] = {
        {"a run", {1, 2, 3, 4, 5}},
        {"a run with gaps, descending", {110, 108, 104, 103, 101, 100}},
        {"negative and around zero", {-3, -1, 0, 2}},
        {"spread far apart", {5, 1000, 2000000, -2000000}},
        {"the int extremes", {2147483647, -2147483647 - 1, 0}},
        {"one row", {42}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.layout);
        std::string lines;
        // Level is tied to the id so that a lookup returning the wrong row shows up. The remainder
        // keeps the sign: id 110 gives 110, 2000000 gives 0 and -3 gives -3.
        for (int id : c.ids) lines += "{\"Id\":" + std::to_string(id) + ",\"Level\":" + std::to_string(id % 1000) + ",\"Name\":\"n\"}\n";
        source->config.ConfigTextAssets.clear();
        source->Add("LevelTableConfig", lines);
        // Each layout gets a fresh helper, and the recorded ids are cleared because InitAndSplit()
        // expects exactly one finish event.
        helper = std::make_unique<TableConfigHelper>(source, delays.Scheduler());
        events.ids.clear();
        InitAndSplit();
        UseStages({typeid(LevelTableConfig)}, {});
        helper->PreRead();
        ASSERT_TRUE(helper->IsTablePreReadFinish());
        for (int id : c.ids) {
            const auto row = helper->Get<LevelTableConfig>(id);
            ASSERT_NE(row, nullptr) << id;
            EXPECT_EQ(row->Id(), id);
            EXPECT_EQ(row->Level, id % 1000);
        }
        // The probes sit beside or between the ids of the layouts: 102 and 109 fall in the gaps of
        // the descending run, 99 and 111 just outside it, and 2147483646 next to the largest int.
        // A probe that the current layout does contain, such as 1 in the first run, is skipped
        // below.
        for (int absent : {-2, 1, 6, 102, 109, 111, 99, 1001, 2147483646, -2147483647}) {
            if (std::find(c.ids.begin(), c.ids.end(), absent) == c.ids.end()) {
                EXPECT_EQ(helper->Get<LevelTableConfig>(absent), nullptr) << absent;
            }
        }
        EXPECT_EQ(helper->GetAll<LevelTableConfig>().size(), c.ids.size());
    }
}

TEST_F(TableConfigHelperTest, ARepeatedIdStopsTheReadWithItsLineAndReportsThePreRead)
{
    source->config.ConfigTextAssets.clear();
    // The second line repeats id 1 and starts with a blank. That blank is why two stand before the
    // brace in the error text expected below: the untrimmed line is quoted.
    source->Add("LevelTableConfig", "{\"Id\":1,\"Level\":1,\"Name\":\"a\"}\n {\"Id\":1,\"Level\":2,\"Name\":\"b\"}\n{\"Id\":3,\"Level\":1,\"Name\":\"c\"}");
    InitAndSplit();
    UseStages({typeid(LevelTableConfig)}, {});
    helper->PreRead();
    EXPECT_FALSE(helper->IsTablePreReadFinish());
    EXPECT_TRUE(helper->IsTableLoadFailed());
    EXPECT_NE(helper->LastLoadError().find("parser json fail:  {\"Id\":1,\"Level\":2,\"Name\":\"b\"}"), std::string::npos);
    // The third row is valid but never reached, so the count is one and not two.
    EXPECT_EQ(helper->GetAll<LevelTableConfig>().size(), 1u);  // rows before it stay
    events.Deliver();
    // A stage ends in either its finish event or a failure event; a failed pre-read must not send
    // both.
    EXPECT_EQ(events.Count(OnTableConfigPreReadFinishEventArgs::EventId), 0);
    EXPECT_EQ(events.Count(OnTableConfigLoadFailEventArgs::EventId), 1);
}

// ---- Init load failures ----

TEST_F(TableConfigHelperTest, InitLoadFailuresAreReportedInsteadOfLeavingTheStartUpWaiting)
{
    struct Case {
        const char* what;
        std::function<void(MemoryBundleSource&)> spoil;
    };
    // Add() appends without looking for the name, which gives the second AdTableConfig.
    // "AdTableConfig2" needs 14 + 30 = 44 header bytes and has 11. The 64 bytes for "X" exceed its
    // 31-byte header, so the length check alone does not stop that one; its remaining 33 bytes
    // must fail with encryption on.
    const std::vector<Case> cases{
        {"missing bundle", [](MemoryBundleSource& s) { s.fail = true; }},
        {"two texts of one name", [](MemoryBundleSource& s) { s.Add("AdTableConfig", "{}"); }},
        {"text shorter than its header", [](MemoryBundleSource& s) { s.config.ConfigTextAssets.push_back({"AdTableConfig2", "quillborne!"}); }},
        {"text without header", [](MemoryBundleSource& s) { s.config.ConfigTextAssets.push_back({"X", std::string(64, 'a')}); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Spoils a copy, so the next case starts again from the intact source.
        MemoryBundleSource spoiled = *source;
        c.spoil(spoiled);
        // The same helper goes through all the cases, so each failure must also leave it able to
        // start another load.
        helper->SetBundleSource(std::make_shared<MemoryBundleSource>(spoiled));
        events.ids.clear();
        helper->InitLoad();
        events.Deliver();
        EXPECT_EQ(events.Count(OnTableConfigInitLoadFinishedEventArgs::EventId), 0);
        EXPECT_EQ(events.Count(OnTableConfigLoadFailEventArgs::EventId), 1);
    }
}

TEST_F(TableConfigHelperTest, AMarkedClassThatIsNoCategoryStopsDiscoveryBeforeTheBundleIsAsked)
{
    AttributeLibrary bad("Quillborne.Framework.TableConfig.Bad");
    // The mark is accepted for a class of any kind here; the type is checked when InitLoad() looks
    // for categories.
    bad.Mark<NotACategory>(TableConfigAttribute());
    AttributeManager::Instance().Add(bad);
    helper->InitLoad();
    events.Deliver();
    EXPECT_TRUE(source->requested.empty());
    ASSERT_EQ(events.failures.size(), 1u);
    EXPECT_EQ(events.failures[0], "class: NotACategory not inherit from ACategory");
    // Drops the manager instance that holds the bad library. SetUp adds the sample library again
    // for the next test.
    AttributeManager::ResetInstance();
}

TEST_F(TableConfigHelperTest, NamesNoCodeRegisteredAreLoggedAndSkipped)
{
    // One name is known and one is not. InitAndSplit() still expects the finish event, so an
    // unknown name is no load failure.
    source->config.PreLoadTableConfig = {"LevelTableConfig", "HackedTableConfig"};
    InitAndSplit();
    EXPECT_TRUE(log.Contains("Table 'HackedTableConfig' of the table bundle asset has no registered category; it is skipped."));
    // Two names go in and one type comes out, so the result may be shorter than the list of names.
    const auto types = helper->ResolveTableTypes(*helper->GetPreLoadTypesStringArray());
    ASSERT_EQ(types.size(), 1u);
    EXPECT_TRUE(types[0] == TableType(typeid(LevelTableConfig)));
}

// ---- Stepped reads ----

TEST_F(TableConfigHelperTest, ThreeDelayedTablesAreReadOnePerStepAndFinishAfterTheThirdWait)
{
    InitAndSplit();
    UseStages({}, {typeid(LevelTableConfig), typeid(AdTableConfig), typeid(ShopTableConfig)});
    // The first table is read inside this call, the second at 100 ms and the third at 200 ms. The
    // finish takes one more wait and comes at 300 ms; the steps of 99 and 1 check both sides of a
    // wait.
    helper->DelayRead(100);
    EXPECT_EQ(helper->GetAll<LevelTableConfig>().size(), 2u);
    EXPECT_TRUE(helper->GetAll<AdTableConfig>().empty());
    delays.Advance(99);
    EXPECT_TRUE(helper->GetAll<AdTableConfig>().empty());
    delays.Advance(1);
    EXPECT_EQ(helper->GetAll<AdTableConfig>().size(), 1u);
    delays.Advance(100);
    EXPECT_EQ(helper->GetAll<ShopTableConfig>().size(), 1u);
    EXPECT_FALSE(helper->IsTableReadFinish());
    delays.Advance(99);
    EXPECT_FALSE(helper->IsTableReadFinish());
    delays.Advance(1);
    EXPECT_TRUE(helper->IsTableReadFinish());
    // The finish also lets go of the shared text, which the delayed steps needed until then.
    EXPECT_EQ(TableText::Current(), nullptr);
    events.Deliver();
    EXPECT_EQ(events.Count(OnTableConfigDelayReadFinishEventArgs::EventId), 1);
}

TEST_F(TableConfigHelperTest, NoDelayedTablesFinishesAndQueuesItsEventWithinTheCall)
{
    InitAndSplit();
    UseStages({}, {});
    // The clock is never advanced in this test, so a finish that waited even once would fail it.
    helper->DelayRead(100);
    EXPECT_TRUE(helper->IsTableReadFinish());
    events.Deliver();
    EXPECT_EQ(events.Count(OnTableConfigDelayReadFinishEventArgs::EventId), 1);
}

TEST_F(TableConfigHelperTest, FinishRunsFinallyFunOfEveryTableInTheBundleEvenOnesInNoStage)
{
    InitAndSplit();
    UseStages({typeid(LevelTableConfig)}, {});
    helper->PreRead();
    helper->DelayRead();
    // One and not two, although both stages ran: the pre-read does not call FinallyFun(), only the
    // finish does.
    EXPECT_EQ(CountingCategory<LevelTableConfig>::s_finished, 1);
    EXPECT_EQ(CountingCategory<ShopTableConfig>::s_finished, 1);
    EXPECT_TRUE(helper->GetAll<ShopTableConfig>().empty());
}

TEST_F(TableConfigHelperTest, AFailedDelayedStepDropsTheRestAndIsReported)
{
    source->config.ConfigTextAssets.clear();
    source->Add("LevelTableConfig", kLevels);
    // The JSON breaks off after the colon. It is packed correctly, so the init load succeeds and
    // the error appears only when this row is parsed.
    source->Add("AdTableConfig", "{\"Id\":7,\"Place\":");
    source->Add("ShopTableConfig", "{\"Id\":9,\"Price\":100}");
    InitAndSplit();
    UseStages({}, {typeid(LevelTableConfig), typeid(AdTableConfig), typeid(ShopTableConfig)});
    helper->DelayRead(100);
    // Long enough for the remaining waits together. The step at 100 ms fails and schedules no
    // further one, so the third table stays empty and nothing is left waiting.
    delays.Advance(1000);
    EXPECT_TRUE(helper->GetAll<ShopTableConfig>().empty());
    EXPECT_FALSE(helper->IsTableReadFinish());
    EXPECT_EQ(delays.Waiting(), 0u);
    events.Deliver();
    EXPECT_EQ(events.Count(OnTableConfigDelayReadFinishEventArgs::EventId), 0);
    EXPECT_EQ(events.Count(OnTableConfigLoadFailEventArgs::EventId), 1);
}

TEST_F(TableConfigHelperTest, AWaitThatCannotBeScheduledIsReported)
{
    // Returning false means the wait was refused. The first table needs no wait, so the refusal is
    // met on the way to the second.
    helper->SetDelayScheduler([](int, std::function<void()>) { return false; });
    InitAndSplit();
    UseStages({}, {typeid(LevelTableConfig), typeid(AdTableConfig)});
    helper->DelayRead(100);
    events.Deliver();
    EXPECT_EQ(events.Count(OnTableConfigLoadFailEventArgs::EventId), 1);
}

TEST_F(TableConfigHelperTest, PreReadWithoutLoadedTextsIsReported)
{
    UseStages({typeid(LevelTableConfig)}, {});
    // InitLoad() was not called, so there are no texts to read from. The call returns normally and
    // the failure arrives as an event.
    helper->PreRead();
    events.Deliver();
    EXPECT_EQ(events.Count(OnTableConfigLoadFailEventArgs::EventId), 1);
    EXPECT_FALSE(helper->IsTablePreReadFinish());
}

TEST_F(TableConfigHelperTest, PendingStepsOfADestroyedHelperEndQuietly)
{
    InitAndSplit();
    UseStages({}, {typeid(LevelTableConfig), typeid(AdTableConfig)});
    helper->DelayRead(100);
    // The second step is still held by delays, which outlives the helper, so Advance() really runs
    // the leftover callback.
    helper.reset();
    delays.Advance(1000);  // must not touch the destroyed helper
    SUCCEED();
}

// ---- Language reads ----

TEST_F(TableConfigHelperTest, ALanguageSwitchDuringTheDelayedReadsDoesNotEmptyTheRemainingTables)
{
    source->Add("LanguageTableConfig_french", "{\"Id\":1,\"Key\":\"hello\",\"Value\":\"Bonjour\"}");
    source->deferred = true;
    // InitAndSplit() cannot be used here: with a deferred source the load finishes only in
    // CompleteAll(), and the helper would have no texts yet when the event was checked.
    helper->InitLoad();
    source->CompleteAll();
    // AdTableConfig is in both the delayed and the language-related list, so it is read twice. It
    // must still end with one row, so reading again may not trip over the repeated id 7.
    UseStages({typeid(LanguageTableConfig)}, {typeid(LevelTableConfig), typeid(AdTableConfig), typeid(ShopTableConfig)},
              {typeid(AdTableConfig)});
    helper->PreRead();
    helper->DelayRead(100);
    // Queues a second load at the source. At this point one delayed table has been read and two
    // are still waiting.
    helper->LanguageTableRead("LanguageTableConfig_french");
    source->CompleteAll();  // the language read and its finish run between the delayed steps
    delays.Advance(1000);
    EXPECT_EQ(helper->GetAll<AdTableConfig>().size(), 1u);
    EXPECT_EQ(helper->GetAll<ShopTableConfig>().size(), 1u);
    EXPECT_EQ(helper->GetAll<LevelTableConfig>().size(), 2u);
    EXPECT_TRUE(helper->IsTableReadFinish());
    events.Deliver();
    EXPECT_EQ(events.Count(OnTableConfigDelayReadFinishEventArgs::EventId), 1);
    EXPECT_EQ(events.Count(OnTableConfigLanguageConfigReadFinishEventArgs::EventId), 1);
    EXPECT_EQ(events.Count(OnTableConfigLanguageRelatedConfigsReadFinishEventArgs::EventId), 1);
    EXPECT_EQ(events.Count(OnTableConfigLoadFailEventArgs::EventId), 0);
}

TEST_F(TableConfigHelperTest, SingleLoadReadsOneTableAgainWithoutAnEvent)
{
    InitAndSplit();
    helper->DelayRead();
    events.Deliver();
    // Clears the events of the earlier stages, so the empty check below sees only what
    // SingleLoad() sends.
    events.ids.clear();
    helper->SingleLoad(typeid(ShopTableConfig));
    EXPECT_EQ(helper->Get<ShopTableConfig>(9)->Price, 100);
    // The first count comes from the finish of DelayRead(), the second from SingleLoad(), which
    // runs FinallyFun() for the table it read.
    EXPECT_EQ(CountingCategory<ShopTableConfig>::s_finished, 2);
    events.Deliver();
    EXPECT_TRUE(events.ids.empty());
}

// ---- Module ----

TEST_F(TableConfigHelperTest, TheModuleForwardsToItsHelperAndLogsAMissingOne)
{
    auto* module = FrameworkBoot::TableConfig();
    ASSERT_NE(module, nullptr);
    // A null helper is logged. Afterwards TryGet() still gives null, while Get() throws.
    module->SetTableConfigHelper(nullptr);
    EXPECT_TRUE(log.Contains("Setting helper is invalid."));
    EXPECT_EQ(module->TryGet<LevelTableConfig>(1), nullptr);
    EXPECT_THROW(module->Get<LevelTableConfig>(1), QuillborneFrameworkException);
    // Ownership leaves the fixture here, so helper is null from now on and its reset in TearDown
    // does nothing.
    std::shared_ptr<TableConfigHelper> shared = std::move(helper);
    module->SetTableConfigHelper(shared);
    module->InitLoad();
    module->SetHelperLoadTableTypes({typeid(LevelTableConfig)}, {}, {});
    module->PreRead();
    EXPECT_EQ(module->Get<LevelTableConfig>(1)->Name, "one");
    EXPECT_TRUE(module->IsTablePreReadFinish());
}

TEST(TablePathConfigTest, AssetsResourcesPathDropsTheFirstSeventeenCharacters)
{
    // "Assets/Resources/" has 17 characters. The cut goes by count alone, and a shorter text such
    // as "short" gives an empty result instead of an error.
    EXPECT_EQ(TablePathConfig::AssetsResourcesPath2Path("Assets/Resources/Preferences/Preferences_TableConfig"),
              "Preferences/Preferences_TableConfig");
    EXPECT_EQ(TablePathConfig::AssetsResourcesPath2Path("short"), "");
}

TEST(TableTextTest, HeaderRoundTripsAndHeaderOffsetCountsUtf16Units)
{
    const std::string packed = TableText::AddHeader("body", "AdTableConfig");
    // 13 for the characters of the name, 30 for the fixed part of the header and 4 for the body.
    EXPECT_EQ(packed.size(), 13u + 30u + 4u);
    std::string body, error;
    ASSERT_TRUE(TableText::StripHeader(packed, "AdTableConfig", body, error)) << error;
    EXPECT_EQ(body, "body");
    // The first text has 4 bytes but 3 units; the second is one character of 4 bytes that takes a
    // pair of units.
    EXPECT_EQ(TableText::HeaderOffset("ab\xC3\xA9"), 3u);
    EXPECT_EQ(TableText::HeaderOffset("\xF0\x9F\x98\x80"), 2u);
}

}  // namespace
}  // namespace Quillborne::Framework::TableConfig::Samples
