// The language module and the language table: identifiers, the stored choice, the switch
// event, text lookups, tips, fallbacks to the default text and tolerance of bad lines.
#include "services/language/LanguageManager.h"

#include "platform/engine/Application.h"
#include "services/language/LanguageTableConfigCategory.h"
#include "services/language/OnLanguageChangeEventArgs.h"
#include "services/records/FileBasedPrefs.h"
#include "tests/services/tables/TableTestSupport.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/LogRecorder.h"

#include <gtest/gtest.h>

namespace Quillborne::Framework::LanguageManager {
namespace {

using TableConfig::LanguageTableConfig;
using TableConfig::LanguageTableConfigCategory;
using TableConfig::TableConfigHelper;
using TableConfig::TablePathConfig;
using TableConfig::TableText;
using TableConfig::Samples::EventLog;
using TableConfig::Samples::ManualDelays;
using TableConfig::Samples::MemoryBundleSource;

// Several numbers may share one identifier, as 6 and 40 do, and a number outside the table gives
// an empty identifier rather than a default.
TEST(LanguageHelperTest, IdentifiersOfTheNameTable)
{
    const std::vector<std::pair<int, std::string>> cases{
        {10, "english"}, {41, "chinesetraditional"}, {6, "chinese"}, {40, "chinese"}, {42, "english"}, {43, ""}, {-1, ""}};
    for (const auto& [number, identifier] : cases) EXPECT_EQ(LanguageHelper::GetLangugeIdentifier(number), identifier) << number;
    // The part before the underscore is kept in lower case, so "Zh_Hans" becomes "zh". With
    // nothing before the underscore, as in "_x", the text is returned unchanged.
    EXPECT_EQ(LanguageHelper::SetLang("Zh_Hans"), "zh");
    EXPECT_EQ(LanguageHelper::SetLang("_x"), "_x");
    EXPECT_EQ(LanguageHelper::FormatTableName("LanguageTableConfig", "french"), "LanguageTableConfig_french");
}

// Runs the language manager and the table loader on tables held in memory. Preferences, the table
// path, the language table and the current table text are shared statics, so they are reset here
// to keep the tests independent of their order.
class LanguageManagerTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        // The modules must be registered before GetModule below can find the language manager.
        RegisterServiceModules();
        FileBasedPrefs::SetIsEncrypt(false);
        // A choice stored by an earlier test would win over the device language that each test
        // sets.
        FileBasedPrefs::DeleteKey(LanguageManager::LanguageKey);
        LanguageTableConfigCategory::ResetForTesting();
        TablePathConfig::SetInstance(std::make_shared<TablePathConfig>("table_json_config", true));
        language = FrameworkBoot::GetModule<ILanguageManager>();
        ASSERT_NE(language, nullptr);
        source = std::make_shared<MemoryBundleSource>();
        // The default table, one JSON object per line. It has a single loading tip, so a "random"
        // tip is predictable, and its highest Id is 5.
        source->Add("LanguageTableConfig", "{\"Id\":1,\"Key\":\"hello\",\"Value\":\"Hello\"}\n"
                                           "{\"Id\":2,\"Key\":\"Lan_LoadingTip_1\",\"Value\":\"Tip\"}\n"
                                           "{\"Id\":3,\"Key\":\"greet\",\"Value\":\"Hi {0}, {1}\"}\n"
                                           "{\"Id\":4,\"Key\":\"empty\",\"Value\":\"\"}\n"
                                           "{\"Id\":5,\"Key\":\"P_K\",\"Value\":\"prefixed\"}");
        // The second line set has two faults on purpose: Id 4 repeats the key "hello" and the line
        // of Id 5 breaks off. Ids 2 and 3 carry the same tip text, and the good line after the
        // broken one shows that reading goes on.
        source->Add("LanguageTableConfig_chinese", "{\"Id\":1,\"Key\":\"hello\",\"Value\":\"Ni hao\"}\n"
                                                   "{\"Id\":2,\"Key\":\"Lan_LoadingTip_1\",\"Value\":\"Tip\"}\n"
                                                   "{\"Id\":3,\"Key\":\"Lan_LoadingTip_2\",\"Value\":\"Tip\"}\n"
                                                   "{\"Id\":4,\"Key\":\"hello\",\"Value\":\"dup\"}\n"
                                                   "{\"Id\":5,\"Key\":\n"
                                                   "{\"Id\":6,\"Key\":\"bye\",\"Value\":\"Zai jian\"}");
        helper = std::make_unique<TableConfigHelper>(source, delays.Scheduler());
        events.Listen<OnLanguageChangeEventArgs>();
    }
    void TearDown() override
    {
        // The helper goes first, while the table settings and modules it was used with are still
        // in place. The language pointer is not deleted by the fixture and must not be used after
        // Shutdown.
        helper.reset();
        TableText::SetCurrent(nullptr);
        TablePathConfig::SetInstance(nullptr);
        LanguageTableConfigCategory::ResetForTesting();
        FrameworkBoot::Shutdown();
        EngineTest::TearDown();
    }
    // Loads just the language table, with no other table types. The tests call language->Init()
    // beforehand, so the language is settled when the text is read.
    void LoadLanguageTable()
    {
        helper->InitLoad();
        helper->SetLoadTableTypes({typeid(LanguageTableConfig)}, {}, {});
        helper->PreRead();
    }

    Quillborne::Testing::LogRecorder log;
    ILanguageManager* language = nullptr;
    std::shared_ptr<MemoryBundleSource> source;
    ManualDelays delays;
    EventLog events;
    std::unique_ptr<TableConfigHelper> helper;
};

TEST_F(LanguageManagerTest, NoStoredChoiceOnAnUnknownDeviceLanguageGivesEnglish)
{
    Engine::Application::SetSystemLanguage("Unknown");
    // With no stored number and a device language that has no match, Init settles on 10.
    language->Init();
    EXPECT_EQ(language->GetCurrentLanguage(), 10);
    EXPECT_EQ(language->GetLangugeIdentifier(), "english");
}

TEST_F(LanguageManagerTest, StoredChoiceWinsOverTheDevice)
{
    Engine::Application::SetSystemLanguage("English");
    // The device says English, yet both stored numbers lead to the same Chinese identifier.
    for (int stored : {6, 40}) {
        FileBasedPrefs::SetInt(LanguageManager::LanguageKey, stored);
        language->Init();
        EXPECT_EQ(language->GetLangugeIdentifier(), "chinese") << stored;
    }
    // A stored number without an identifier is still taken as the choice: the result is empty and
    // does not fall back to the device language.
    FileBasedPrefs::SetInt(LanguageManager::LanguageKey, 50);
    language->Init();
    EXPECT_EQ(language->GetLangugeIdentifier(), "");
}

TEST_F(LanguageManagerTest, SwitchStoresTheChoiceAndFiresQueuedOnlyOnChange)
{
    Engine::Application::SetSystemLanguage("Unknown");
    language->Init();
    // 10 is already the current language, so no event arrives even after delivery.
    language->SwitchLanguage(10);
    events.Deliver();
    EXPECT_TRUE(events.ids.empty());

    language->SwitchLanguage(42);
    // The stored number and the current one can differ: 42 is saved as chosen, while the current
    // language is 10, since both stand for "english". The event is still sent, and reaches
    // listeners on Deliver().
    EXPECT_EQ(FileBasedPrefs::GetInt(LanguageManager::LanguageKey, -1), 42);
    EXPECT_EQ(language->GetCurrentLanguage(), 10);
    EXPECT_TRUE(events.ids.empty());  // queued, not yet delivered
    events.Deliver();
    EXPECT_EQ(events.Count(OnLanguageChangeEventArgs::EventId), 1);

    Engine::Application::SetSystemLanguage("French");
    // Switching to -1 goes back to the device language, now French, and -1 itself is stored. The
    // fallback of 0 in GetInt shows that the value really comes from the preferences.
    language->SwitchLanguage(-1);
    EXPECT_EQ(FileBasedPrefs::GetInt(LanguageManager::LanguageKey, 0), -1);
    EXPECT_EQ(language->GetLangugeIdentifier(), "french");
}

TEST_F(LanguageManagerTest, LookupsBeforeAnyReadBehaveAsAnEmptyTable)
{
    // A key without text is returned as it is, so missing texts stay visible on screen, while the
    // marker "Null" gives an empty text even when no table is loaded.
    EXPECT_EQ(language->GetValue("hello"), "hello");
    EXPECT_EQ(language->GetValue("Null"), "");
    EXPECT_EQ(language->GetOneRandomTip(), "");
}

TEST_F(LanguageManagerTest, TextLookupsInTheDefaultLanguage)
{
    Engine::Application::SetSystemLanguage("English");
    language->Init();
    LoadLanguageTable();
    EXPECT_EQ(language->GetValue("hello"), "Hello");
    // These five spellings mean "no text" and give an empty result, in contrast to the unknown key
    // on the next line, which is echoed.
    for (const char* invalid : {"Null", "-1", "", "null", "NULL"}) EXPECT_EQ(language->GetValue(invalid), "") << invalid;
    EXPECT_EQ(language->GetValue("unknown"), "unknown");
    EXPECT_EQ(LanguageTableConfigCategory::GetFormat("greet", "Ann", 3), "Hi Ann, 3");
    EXPECT_EQ(LanguageTableConfigCategory::GetFormat("empty", "x"), "");
    // Prefix and key are joined with an underscore, so this finds the entry "P_K".
    EXPECT_EQ(language->PrefixGetValue("P", "K"), "prefixed");
    EXPECT_EQ(language->GetOneRandomTip(), "Tip");
    EXPECT_EQ(LanguageTableConfigCategory::QueryString("missing", "dflt"), "dflt");
}

TEST_F(LanguageManagerTest, AFormatThatDoesNotFitItsArgumentsIsGivenUnformatted)
{
    Engine::Application::SetSystemLanguage("English");
    language->Init();
    LoadLanguageTable();
    // One argument for two placeholders: the raw format text comes back and an error is logged,
    // instead of an exception reaching the caller.
    EXPECT_EQ(LanguageTableConfigCategory::GetFormat("greet", "only one"), "Hi {0}, {1}");
    EXPECT_FALSE(log.Errors().empty());
}

TEST_F(LanguageManagerTest, BadAndRepeatedLinesAreLoggedAndSkippedAndTipsKeptOnce)
{
    Engine::Application::SetSystemLanguage("ChineseSimplified");
    language->Init();
    LoadLanguageTable();
    EXPECT_TRUE(helper->IsTablePreReadFinish());
    // The first of two equal keys wins, so the later "dup" is dropped. "bye" comes after the
    // broken line and is still found.
    EXPECT_EQ(language->GetValue("hello"), "Ni hao");
    EXPECT_EQ(language->GetValue("bye"), "Zai jian");
    EXPECT_EQ(LanguageTableConfigCategory::LoadingTips(), std::vector<std::string>{"Tip"});
    int parseErrors = 0;
    // Counting by prefix ignores unrelated errors. The two hits are the repeated key and the
    // broken line.
    for (const auto& e : log.Errors()) parseErrors += e.starts_with("parser json fail: ") ? 1 : 0;
    EXPECT_EQ(parseErrors, 2);
}

TEST_F(LanguageManagerTest, ALanguageWithoutItsOwnTextFallsBackToTheDefaultText)
{
    Engine::Application::SetSystemLanguage("French");
    language->Init();
    LoadLanguageTable();
    // The source has no table of this name, so the read must leave the default text in use rather
    // than an empty map.
    helper->LanguageTableRead(LanguageHelper::FormatTableName("LanguageTableConfig", "french"));
    EXPECT_EQ(language->GetValue("hello"), "Hello");
}

TEST_F(LanguageManagerTest, ASwitchReadsTheNewLanguagesTextIntoBothMaps)
{
    Engine::Application::SetSystemLanguage("English");
    language->Init();
    LoadLanguageTable();
    language->SwitchLanguage(6);
    // The test reads the new table itself after the switch. Looking up by key and by Id checks
    // both maps; Id 6 exists only in the Chinese table, so finding it proves that the second map
    // was refreshed too.
    helper->LanguageTableRead(LanguageHelper::FormatTableName("LanguageTableConfig", language->GetLangugeIdentifier()));
    EXPECT_EQ(language->GetValue("hello"), "Ni hao");
    ASSERT_NE(helper->Get<LanguageTableConfig>(6), nullptr);
    EXPECT_EQ(helper->Get<LanguageTableConfig>(6)->Value, "Zai jian");
}

TEST_F(LanguageManagerTest, LanguagesPresentFollowTheTextMapWithEnglishLast)
{
    source->Add("LanguageTableConfig_english", "{\"Id\":1,\"Key\":\"hello\",\"Value\":\"Hello\"}");
    helper->InitLoad();
    // The first two names come from the suffixes of the tables in the source; "English" is an
    // extra entry at the end, next to the lower-case one. InitLoad is enough for this, as no table
    // has to be read.
    EXPECT_EQ(language->GetHowManyLanguageConfigHave(), (std::vector<std::string>{"chinese", "english", "English"}));
}

}  // namespace
}  // namespace Quillborne::Framework::LanguageManager
