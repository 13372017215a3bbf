// The app's two records: first values, their stored JSON texts, corrupt texts, consent,
// the play-day counter, reset and delete.
#include "app/data/AppData.h"

#include "app/boot/AppBoot.h"
#include "app/component/DataRecordComponent.h"
#include "kernel/updater/FrameUpdater.h"
#include "services/records/FileBasedPrefs.h"
#include "tests/app/component/SettingsFixture.h"
#include "tests/support/ThrownMessage.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace Quillborne::App::Testing {
namespace {

using AppComponent::AppBoot;
using AppComponent::DataRecordComponent;
using ::testing::HasSubstr;

// The tests use these keys to look into the store directly, past the records. A changed key would
// leave data already stored under the old one unread.
constexpr const char* kCoreKey = "Quillborne.App.CoreData";
constexpr const char* kCacheKey = "Quillborne.App.NetCacheData";
// Compared as a whole string, so field order, the absence of spaces and the first values all
// count. The 100 in playerMoney is how later tests recognize a new record.
constexpr const char* kNewCore = R"({"_isPrivacyAgree":false,"playerMoney":100,"playerMoneyConsume":0})";
// The float keeps its ".0" while the integer has none, and an optional without a value is written
// as null.
constexpr const char* kNewCache = R"({"_money_balance":0.0,"_gold_balance":0,"_invite_code":null,"_invite_link":null})";

// Each test starts with no records in memory and with the app's DataRecord pointer set, and it
// decides itself when to load.
class AppDataTest : public AppComponent::Testing::SettingsTest {
protected:
    void SetUp() override
    {
        SettingsTest::SetUp();
        // Without encryption the saved file can be searched as text. With saveEachTime off a
        // changed value does not reach the file by itself, which the consent test relies on, and
        // autoSave covers the save on pause. The config is written before the component is made
        // below.
        WriteConfig({.encrypt = false, .autoSave = true, .saveEachTime = false});
        // The records are static, so one left by an earlier test would hide a missing load.
        AppData::CoreData.reset();
        AppData::NetCacheData.reset();
        // The records reach the store through this pointer and throw while it is null, so it has
        // to be set before any of them is used.
        AppBoot::DataRecord = DataRecordComponent::LockSingleton();
    }
    void TearDown() override
    {
        AppData::CoreData.reset();
        AppData::NetCacheData.reset();
        SettingsTest::TearDown();
    }

    // Dereferences without a check, so it must not be called while a test has the pointer set to
    // null.
    static DataRecordComponent& Settings() { return *AppBoot::DataRecord; }

    // The next start: the store reads the file again and the records load from it.
    static void NextStart()
    {
        // Without the restart, the load would find values that are in memory but were never saved,
        // and the tests of lasting values would prove nothing.
        RestartStore();
        AppData::LoadAppDatas();
    }
};

// Loading alone already puts both new texts into the store: they are read back before SaveAppDatas
// is called.
TEST_F(AppDataTest, TheFirstStartStoresBothNewRecordsAsCompactJson)
{
    EXPECT_EQ(AppData::CoreData, nullptr);
    AppData::LoadAppDatas();
    ASSERT_NE(AppData::CoreData, nullptr);
    ASSERT_NE(AppData::NetCacheData, nullptr);
    EXPECT_EQ(Settings().GetString(kCoreKey), kNewCore);
    EXPECT_EQ(Settings().GetString(kCacheKey), kNewCache);
    EXPECT_EQ(AppData::CoreData->KeyName(), kCoreKey);
    EXPECT_FALSE(AppData::CoreData->GetIsPrivacyAgree());

    AppData::SaveAppDatas();
    NextStart();
    EXPECT_EQ(AppData::CoreData->Data().playerMoney, 100);
    // The stored null comes back as an empty optional, not as an empty string.
    EXPECT_FALSE(AppData::NetCacheData->Data()._invite_code.has_value());
}

// Each round changes the record, saves, checks the stored text and then loads it again, so writing
// and reading are both covered for the same value.
TEST_F(AppDataTest, TheMoneyBalanceIsStoredAsAFloatAndReadsBackExactly)
{
    AppData::LoadAppDatas();
    struct Case {
        float money;
        const char* stored;
    };
    // 0.1f widened to double would print as 0.10000000149011612, and the comma after 0.1 in the
    // pattern rules that out. 16777216 is 2^24 and must be written without an exponent.
    const Case cases[] = {{0.1f, R"("_money_balance":0.1,)"}, {3.0f, R"("_money_balance":3.0,)"}, {-2.5f, R"("_money_balance":-2.5,)"},
                          {16777216.0f, R"("_money_balance":16777216.0,)"}};
    for (const Case& c : cases) {
        AppData::NetCacheData->SetGoldAndMoney_Balance(12, c.money);
        AppData::NetCacheData->Data()._invite_code = "INV";
        AppData::SaveAppDatas();
        EXPECT_THAT(Settings().GetString(kCacheKey), HasSubstr(c.stored));
        NextStart();
        // Exact equality is meant: the short text has to lead back to the same float.
        EXPECT_EQ(AppData::NetCacheData->Data()._money_balance, c.money);
        EXPECT_EQ(AppData::NetCacheData->Data()._gold_balance, 12);
        EXPECT_EQ(AppData::NetCacheData->Data()._invite_code, "INV");
    }
}

// A record that can't be read costs the player its values but never stops the start, and the other
// record is not affected.
TEST_F(AppDataTest, ACorruptStoredRecordIsLoggedAndANewOneReplacesIt)
{
    // In order: broken syntax, two valid texts that are not objects, a string for a number, a
    // fraction for an integer, and a number too large for 32 bits.
    const char* corrupt[] = {"{", "[]", "null", R"({"playerMoney":"many"})", R"({"playerMoney":1.5})", R"({"playerMoney":99999999999})"};
    for (const char* text : corrupt) {
        Settings().SetString(kCoreKey, text);
        // Cleared each round, so an error logged for the previous text can't satisfy the check for
        // this one.
        Log().Clear();
        AppData::LoadAppDatas();
        ASSERT_NE(AppData::CoreData, nullptr) << text;
        EXPECT_EQ(AppData::CoreData->Data().playerMoney, 100) << text;
        // The bad text is overwritten during the load itself, so the next load would not meet it
        // again.
        EXPECT_EQ(Settings().GetString(kCoreKey), kNewCore) << text;
        EXPECT_THAT(Log().Errors(), ::testing::Contains(HasSubstr(kCoreKey))) << text;
        EXPECT_NE(AppData::NetCacheData, nullptr) << "the other record still loads";
    }
}

// A setter changes only the object in memory. The first half restarts without any save after the
// setter, the second half saves first.
TEST_F(AppDataTest, ConsentLastsOnlyWhenTheRecordIsWritten)
{
    AppData::LoadAppDatas();
    // Puts a record without consent into the file, so the restart below has something older to
    // fall back to.
    AppData::SaveAppDatas();
    AppData::CoreData->SetIsPrivacyAgree(true);
    NextStart();
    EXPECT_FALSE(AppData::CoreData->GetIsPrivacyAgree()) << "set, never written, never saved";

    AppData::CoreData->SetIsPrivacyAgree(true);
    AppData::CoreData->SaveData();
    AppData::SaveAppDatas();
    NextStart();
    EXPECT_TRUE(AppData::CoreData->GetIsPrivacyAgree());
}

// The method does not look at the date: three calls in a row count 1, 2, 3, so the caller has to
// make sure it is called once a day.
TEST_F(AppDataTest, PlayDaysCountOnePerNewDayAndResetOrDeleteLeaveThemAlone)
{
    AppData::LoadAppDatas();
    // A missing key counts as 0, which makes the first day 1.
    EXPECT_FALSE(Settings().HasKey("playDay"));
    for (int expected = 1; expected <= 3; ++expected) {
        AppData::CoreData->TodayIsNewDayFirstLogin();
        EXPECT_EQ(Settings().GetInt("playDay"), expected);
    }
    // The counter has a key of its own outside both records, so neither call touches it.
    AppData::ResetAppDatas();
    AppData::DeleteAppDatas();
    EXPECT_EQ(Settings().GetInt("playDay"), 3);
}

// No save follows the reset, so the texts checked at the end were written by the reset itself.
TEST_F(AppDataTest, ResetWritesBothNewRecordsAtOnce)
{
    AppData::LoadAppDatas();
    // Values in both records are moved off their first values and saved, otherwise the reset would
    // have nothing to undo.
    AppData::CoreData->Data().playerMoney = 5;
    AppData::CoreData->SetIsPrivacyAgree(true);
    AppData::NetCacheData->SetGoldAndMoney_Balance(3, 1.5f);
    AppData::SaveAppDatas();
    AppData::ResetAppDatas();
    EXPECT_EQ(AppData::CoreData->Data().playerMoney, 100);
    EXPECT_FALSE(AppData::CoreData->GetIsPrivacyAgree());
    EXPECT_EQ(Settings().GetString(kCoreKey), kNewCore);
    EXPECT_EQ(Settings().GetString(kCacheKey), kNewCache);
}

// Two preconditions are checked one after the other: first the records are missing, then they are
// loaded but the component is missing.
TEST_F(AppDataTest, UsesBeforeTheirPreconditionsThrowTheFrameworkException)
{
    using Quillborne::Testing::ThrownMessage;
    EXPECT_EQ(ThrownMessage([] { AppData::OnTablePreReadDone(); }), "App data records are not loaded.");
    EXPECT_EQ(ThrownMessage([] { AppData::OnTableDelayReadDone(); }), "App data records are not loaded.");
    AppData::LoadAppDatas();
    // The same two calls now have to return normally, since an exception here would fail the test.
    AppData::OnTablePreReadDone();
    AppData::OnTableDelayReadDone();

    // exchange sets the pointer to null and keeps the old value, so it can be put back below.
    DataRecordComponent* settings = std::exchange(AppBoot::DataRecord, nullptr);
    EXPECT_EQ(ThrownMessage([] { AppData::SaveAppDatas(); }), "DataRecord component is not created.");
    // The record itself exists at this point, so the message shows that the missing component is
    // what stops the call.
    EXPECT_EQ(ThrownMessage([] { AppData::CoreData->TodayIsNewDayFirstLogin(); }), "DataRecord component is not created.");
    // Put back before Settings() is used again, as that dereferences the pointer.
    AppBoot::DataRecord = settings;
    EXPECT_FALSE(Settings().HasKey("playDay"));
}

// Deleting removes the keys from the store; the controllers keep their objects, and the next
// automatic save writes them back with their values in memory.
TEST_F(AppDataTest, DeletedRecordsComeBackWithTheirValuesAtTheNextPause)
{
    AppData::LoadAppDatas();
    // Changed in memory only, so a 42 found in the file later can't come from an earlier save.
    AppData::CoreData->Data().playerMoney = 42;
    AppData::DeleteAppDatas();
    EXPECT_FALSE(Settings().HasKey(kCoreKey));
    EXPECT_FALSE(Settings().HasKey(kCacheKey));
    // The pause triggers the automatic save, and no other save is called in this test.
    Framework::FrameUpdater::Instance().AppPause(true);
    // A record is stored as a string inside the saved JSON, so its quotes appear there with a
    // backslash.
    EXPECT_THAT(SavedJson(), HasSubstr(R"(\"playerMoney\":42)"));
    EXPECT_THAT(SavedJson(), HasSubstr(kCacheKey));
    NextStart();
    EXPECT_EQ(AppData::CoreData->Data().playerMoney, 42);
}

}  // namespace
}  // namespace Quillborne::App::Testing
