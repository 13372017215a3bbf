// Data records: their keys, loading, saving, resetting and deleting through the settings
// module, and their discovery by AppDataHelper through the attribute registry.
#include "services/records/AppDataHelper.h"

#include "kernel/module/FrameworkBoot.h"
#include "services/records/AppDataAttribute.h"
#include "services/records/AttributeManager.h"
#include "services/records/FileBasedPrefs.h"
#include "services/records/ObjectDataRecord.h"
#include "tests/services/records/RecordsFixture.h"
#include "tests/support/ThrownMessage.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

// Data classes live in a namespace of their own, as the application's do.
namespace Quillborne::App {

// Exercises data records one at a time and as a whole set. A controller wraps one data object and
// keeps it as JSON text in the settings module, under the data class's full name plus an optional
// alias. AppDataHelper finds the controller classes through the attribute registry, makes and
// loads one of each, and files them by data class. A record must be loaded before it can be saved
// or deleted. Saving has two stages: records write into the settings module, and that module's own
// Save then writes the file a restart reads.
struct RecordsCoreData : Framework::IObjectDataRecord {
    // Static, so the counts run on across every object of the class, including those a record
    // makes for itself.
    static inline int initialized = 0;
    static inline int finished = 0;

    int level = 0;
    std::string name;

    void InitializeData() override
    {
        ++initialized;
        // Differs from the member defaults of 0 and an empty name, so a test can tell an
        // initialised object from one that was merely constructed.
        level = 1;
        name = "new";
    }
    void OnLoadDataFinish() override { ++finished; }

    // The order here is the order in the stored text, which tests compare literally:
    // {"level":1,"name":"new"}.
    static constexpr auto JsonFields =
        Framework::Json::Fields(Framework::Json::Field("level", &RecordsCoreData::level), Framework::Json::Field("name", &RecordsCoreData::name));
};

struct RecordsCacheData : Framework::IObjectDataRecord {
    std::vector<int> ids;
    // The start value differs from the [5] one test stores, so loaded data cannot be mistaken for
    // new data.
    void InitializeData() override { ids = {1, 2}; }
    void OnLoadDataFinish() override {}
    static constexpr auto JsonFields = Framework::Json::Fields(Framework::Json::Field("ids", &RecordsCacheData::ids));
};

class CoreDataController : public Framework::ObjectDataRecord<RecordsCoreData> {
public:
    // Counts the controller's own finish step for this one controller, apart from the data
    // object's static counter.
    int finished = 0;
    void OnLoadDataFinish() override { ++finished; }
};

class AliasA : public Framework::ObjectDataRecord<RecordsCoreData> {
public:
    // The alias is appended to the key, which keeps two controllers of the same data class from
    // overwriting each other.
    AliasA() : ObjectDataRecord("A") {}
};

class AliasB : public Framework::ObjectDataRecord<RecordsCoreData> {
public:
    AliasB() : ObjectDataRecord("B") {}
};

class CacheDataController : public Framework::ObjectDataRecord<RecordsCacheData> {};

// Gets the data attribute in one test without deriving from a record, to make loading fail.
class NotARecord {};

}  // namespace Quillborne::App

namespace Quillborne::Framework::Testing {
namespace {

using App::CacheDataController;
using App::CoreDataController;
using App::RecordsCacheData;
using App::RecordsCoreData;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

// The full name of the data class, not of its controller, with dots in place of the C++ scope
// separators.
constexpr const char* kCoreKey = "Quillborne.App.RecordsCoreData";

class AppDataHelperTest : public RecordsTest {
protected:
    void SetUp() override
    {
        RecordsTest::SetUp();
        // Statics outlive a test when several run in one process, so each test starts them again
        // from zero.
        RecordsCoreData::initialized = 0;
        RecordsCoreData::finished = 0;
        m_settings = &UseFileBackend(false);
    }

    // The application's library: the two controllers.
    static AttributeLibrary AppLibrary()
    {
        AttributeLibrary library("Quillborne.App");
        library.Mark<CoreDataController>(AppDataAttribute()).Mark<CacheDataController>(AppDataAttribute());
        return library;
    }

    // A save of the settings facade: the records first, then the store.
    void FacadeSave()
    {
        // The order matters: saving the store first would write a file without the latest changes
        // to the records.
        AppDataHelper::Instance().SaveDatas();
        ASSERT_TRUE(m_settings->Save());
    }

    // The next start of the application.
    void NextStart()
    {
        // Loading has to follow the restart, because the helper holds no records until LoadDatas
        // has made them.
        Restart();
        AppDataHelper::Instance().LoadDatas();
    }

    IDataRecordManager& Settings() { return *m_settings; }

private:
    IDataRecordManager* m_settings = nullptr;
};

// ---- Keys ----

TEST_F(AppDataHelperTest, TheKeyIsTheDataClassFullNameFollowedByTheAlias)
{
    EXPECT_EQ(CoreDataController().KeyName(), kCoreKey);
    EXPECT_EQ(App::AliasA().KeyName(), std::string(kCoreKey) + "A");
    ObjectDataRecord<RecordsCoreData> record;
    // The alias joins the name without a separator, giving "Quillborne.App.RecordsCoreDataSlot2".
    record.SetAliasKeyname("Slot2");
    EXPECT_EQ(record.KeyName(), std::string(kCoreKey) + "Slot2");
    EXPECT_EQ(record.DataType(), std::type_index(typeid(RecordsCoreData)));
}

// ---- One record ----

TEST_F(AppDataHelperTest, TheFirstStartInitialisesOnceAndStoresTheNewObject)
{
    CoreDataController record;
    // With no stored key, loading initialises the object and stores it at once; no SaveData is
    // needed for the key to appear.
    record.LoadData();
    EXPECT_EQ(RecordsCoreData::initialized, 1);
    EXPECT_EQ(record.Data().level, 1);
    EXPECT_EQ(RecordsCoreData::finished, 1);
    EXPECT_EQ(record.finished, 1);
    EXPECT_TRUE(Settings().HasKey(kCoreKey));
    EXPECT_EQ(Settings().GetString(kCoreKey), R"({"level":1,"name":"new"})");
}

TEST_F(AppDataHelperTest, TheSecondStartReadsTheStoredObjectWithoutInitialising)
{
    {
        // The scope ends the first record before the restart, so the second can get level 12 only
        // from the saved file.
        CoreDataController record;
        record.LoadData();
        record.Data().level = 12;
        record.SaveData();
        // SaveData reaches only the settings module; without this call the change would not
        // survive the restart.
        ASSERT_TRUE(Settings().Save());
    }
    Restart();
    // The first start has already counted one initialisation, so the counter is cleared to watch
    // the second start alone.
    RecordsCoreData::initialized = 0;
    CoreDataController record;
    record.LoadData();
    EXPECT_EQ(RecordsCoreData::initialized, 0);
    EXPECT_EQ(record.Data().level, 12);
    EXPECT_EQ(record.finished, 1);
}

TEST_F(AppDataHelperTest, ResettingRunsBothFinishStepsAndStoresTheNewObject)
{
    CoreDataController record;
    record.LoadData();
    record.Data().level = 50;
    record.SaveData();
    record.ResetData();
    EXPECT_EQ(record.Data().level, 1);
    // Two in both counters: one from the load and one from the reset.
    EXPECT_EQ(RecordsCoreData::finished, 2);
    EXPECT_EQ(record.finished, 2);
    EXPECT_EQ(Settings().GetString(kCoreKey), R"({"level":1,"name":"new"})");
}

TEST_F(AppDataHelperTest, DeletingRemovesTheKeyAndTheNextLoadStartsAfresh)
{
    CoreDataController record;
    record.LoadData();
    record.Data().level = 7;
    record.DeleteData();
    EXPECT_FALSE(Settings().HasKey(kCoreKey));
    EXPECT_EQ(record.Data().level, 7) << "the object stays in memory";
    // The key is gone, so this load initialises a second time and replaces the 7 still held in
    // memory with 1.
    record.LoadData();
    EXPECT_EQ(record.Data().level, 1);
    EXPECT_EQ(RecordsCoreData::initialized, 2);
}

TEST_F(AppDataHelperTest, ADeletedRecordIsNotWrittenBackByTheNextSaveOfAllRecords)
{
    AttributeManager::Instance().Add(AppLibrary());
    AppDataHelper::Instance().LoadDatas();
    AppDataHelper::Instance().DeleteDatas();
    // The records still hold their objects after the delete. A save of all records must skip them,
    // or the deleted keys would come straight back.
    FacadeSave();
    EXPECT_FALSE(Settings().HasKey(kCoreKey));
    EXPECT_THAT(ReadText(PlainSaveFile()), ::testing::Not(HasSubstr("RecordsCoreData")));

    // New data set on purpose is saved again.
    auto core = AppDataHelper::GetController<CoreDataController, RecordsCoreData>();
    // Setting data makes the deleted record eligible for saving again, even though this object is
    // only default-constructed.
    core->SetData(RecordsCoreData());
    FacadeSave();
    EXPECT_TRUE(Settings().HasKey(kCoreKey));
}

TEST_F(AppDataHelperTest, ACorruptStoredRecordIsLoggedAndReplacedWithoutStoppingTheStart)
{
    AttributeManager::Instance().Add(AppLibrary());
    // The text breaks off after the colon and cannot be parsed. The second record is valid, to
    // show that one bad record does not cost the others their data.
    Settings().SetString(kCoreKey, "{\"level\":");
    Settings().SetString("Quillborne.App.RecordsCacheData", R"({"ids":[5]})");
    AppDataHelper::Instance().LoadDatas();

    auto core = AppDataHelper::GetController<CoreDataController, RecordsCoreData>();
    auto cache = AppDataHelper::GetController<CacheDataController, RecordsCacheData>();
    ASSERT_NE(core, nullptr);
    ASSERT_NE(cache, nullptr);
    EXPECT_EQ(core->Data().level, 1);
    EXPECT_EQ(RecordsCoreData::initialized, 1);
    EXPECT_EQ(cache->Data().ids, std::vector<int>{5});
    // The replacement is stored during the load, so the broken text is already gone from the
    // settings.
    EXPECT_EQ(Settings().GetString(kCoreKey), R"({"level":1,"name":"new"})");
    EXPECT_THAT(Errors().back(), HasSubstr("Quillborne.App.RecordsCoreData"));
}

TEST_F(AppDataHelperTest, ARecordUsedBeforeItWasLoadedLogsAndStoresNothing)
{
    CoreDataController record;
    record.SaveData();
    record.DeleteData();
    // One error from each call, since there is no data object yet to save or a loaded record to
    // delete.
    EXPECT_EQ(Errors().size(), 2u);
    EXPECT_FALSE(Settings().HasKey(kCoreKey));
}

TEST_F(AppDataHelperTest, ARecordKeptAcrossAShutdownReachesTheNewModule)
{
    CoreDataController record;
    record.LoadData();
    // The record outlives the module it was loaded through, so SaveData must look up the current
    // module and not hold on to the old one.
    FrameworkBoot::Shutdown();
    IDataRecordManager& fresh = UseFileBackend(false);
    record.Data().level = 3;
    record.SaveData();
    EXPECT_EQ(fresh.GetString(kCoreKey), R"({"level":3,"name":"new"})");
}

// ---- All records ----

TEST_F(AppDataHelperTest, LoadDatasMakesOneRecordPerClassFiledByDataClass)
{
    AttributeManager::Instance().Add(AppLibrary());
    // The extra parentheses are needed: without them the macro would split its arguments at the
    // comma inside the template brackets.
    EXPECT_EQ((AppDataHelper::GetController<CoreDataController, RecordsCoreData>()), nullptr) << "nothing before loading";
    AppDataHelper::Instance().LoadDatas();

    auto core = AppDataHelper::GetController<CoreDataController, RecordsCoreData>();
    ASSERT_NE(core, nullptr);
    EXPECT_EQ(AppDataHelper::Instance().GetController(typeid(RecordsCoreData)), core);
    // Two things must match: the data class finds the entry, and the filed controller must also be
    // of the requested class.
    EXPECT_EQ((AppDataHelper::GetController<CacheDataController, RecordsCoreData>()), nullptr) << "filed, but no such class";
    EXPECT_EQ((AppDataHelper::GetController<CoreDataController, int>()), nullptr) << "no record of that data class";
    EXPECT_EQ(AppDataHelper::Instance().Records().size(), 2u);
}

TEST_F(AppDataHelperTest, RecordsReachTheSaveFileTogetherWithThePlainSettings)
{
    AttributeManager::Instance().Add(AppLibrary());
    AppDataHelper::Instance().LoadDatas();
    // Changed in memory only; FacadeSave carries it into the settings before the file is written.
    AppDataHelper::GetController<CoreDataController, RecordsCoreData>()->Data().level = 30;
    Settings().SetInt("RUNAPPBEFORE", 1);
    FacadeSave();

    NextStart();
    EXPECT_EQ((AppDataHelper::GetController<CoreDataController, RecordsCoreData>()->Data().level), 30);
    EXPECT_EQ(Settings().GetInt("RUNAPPBEFORE"), 1);
}

TEST_F(AppDataHelperTest, TwoAliasesOfOneDataClassUseTwoKeysAndTheLaterIsFiled)
{
    AttributeLibrary library("Quillborne.App");
    library.Mark<App::AliasA>(AppDataAttribute()).Mark<App::AliasB>(AppDataAttribute());
    AttributeManager::Instance().Add(library);
    AppDataHelper::Instance().LoadDatas();
    EXPECT_TRUE(Settings().HasKey(std::string(kCoreKey) + "A"));
    EXPECT_TRUE(Settings().HasKey(std::string(kCoreKey) + "B"));
    // Both controllers were loaded and stored their keys, but records are filed by data class, so
    // the one marked later takes the place of the first.
    EXPECT_EQ(AppDataHelper::Instance().Records().size(), 1u);
    EXPECT_NE((AppDataHelper::GetController<App::AliasB, RecordsCoreData>()), nullptr);
}

TEST_F(AppDataHelperTest, ResetAndDeleteReachEveryRecord)
{
    AttributeManager::Instance().Add(AppLibrary());
    AppDataHelper::Instance().LoadDatas();
    auto core = AppDataHelper::GetController<CoreDataController, RecordsCoreData>();
    core->Data().level = 9;
    AppDataHelper::Instance().ResetDatas();
    EXPECT_EQ(core->Data().level, 1);
    AppDataHelper::Instance().DeleteDatas();
    EXPECT_FALSE(Settings().HasKey(kCoreKey));
    EXPECT_FALSE(Settings().HasKey("Quillborne.App.RecordsCacheData"));
}

TEST_F(AppDataHelperTest, AMarkedClassThatIsNoRecordStopsTheLoadAndKeepsTheRecordsBefore)
{
    AttributeLibrary library("Quillborne.App");
    // The wrong class stands between two good ones: the first is already filed when the load
    // throws, and the third is never reached.
    library.Mark<CoreDataController>(AppDataAttribute()).Mark<App::NotARecord>(AppDataAttribute()).Mark<CacheDataController>(AppDataAttribute());
    AttributeManager::Instance().Add(library);
    EXPECT_EQ(Quillborne::Testing::ThrownMessage([] { AppDataHelper::Instance().LoadDatas(); }),
              "class: NotARecord not inherit from AObjectDataRecord");
    EXPECT_NE((AppDataHelper::GetController<CoreDataController, RecordsCoreData>()), nullptr);
    EXPECT_EQ((AppDataHelper::GetController<CacheDataController, RecordsCacheData>()), nullptr);
}

TEST_F(AppDataHelperTest, ControllersFetchedBeforeAReloadStayValid)
{
    AttributeManager::Instance().Add(AppLibrary());
    AppDataHelper::Instance().LoadDatas();
    auto before = AppDataHelper::GetController<CoreDataController, RecordsCoreData>();
    // The second load files new controllers; the one fetched earlier lives on through the shared
    // pointer held here.
    AppDataHelper::Instance().LoadDatas();
    EXPECT_NE((AppDataHelper::GetController<CoreDataController, RecordsCoreData>()), before);
    before->Data().level = 2;  // still a live object
    EXPECT_EQ(before->Data().level, 2);
}

}  // namespace
}  // namespace Quillborne::Framework::Testing
