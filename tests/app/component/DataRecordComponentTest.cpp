// The settings component: its flags from the configuration asset, the save triggers, the
// records saved before the settings, save each time, and a save cut off midway.
#include "app/component/DataRecordComponent.h"

#include "app/boot/AppBoot.h"
#include "app/data/AppData.h"
#include "kernel/module/FrameworkBoot.h"
#include "kernel/updater/FrameUpdater.h"
#include "services/records/AppDataAttribute.h"
#include "services/records/AttributeManager.h"
#include "services/records/ObjectDataRecord.h"
#include "services/records/FileBasedPrefs.h"
#include "tests/app/component/SettingsFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <fstream>
#include <functional>
#include <optional>

// A record whose save writes a setting through the settings component, as hot-update code
// may do from a record hook.
namespace Quillborne::App::Testing {

struct EchoData : Framework::IObjectDataRecord {
    int saves = 0;
    void InitializeData() override {}
    void OnLoadDataFinish() override {}
    // Ties the JSON key "saves" to the member, so the counter is part of the record's saved text.
    static constexpr auto JsonFields = Framework::Json::Fields(Framework::Json::Field("saves", &EchoData::saves));
};

class EchoController : public Framework::ObjectDataRecord<EchoData> {
public:
    // The counter goes up before the base class saves, so the record and the "echo" setting carry
    // the same number. With save each time on, the SetInt at the end is itself a save trigger
    // raised inside a running save, the case the test on joining a save relies on.
    void SaveData() override
    {
        ++Data().saves;
        ObjectDataRecord::SaveData();
        AppComponent::AppBoot::DataRecord->SetInt("echo", Data().saves);
    }
};

}  // namespace Quillborne::App::Testing

namespace Quillborne::AppComponent::Testing {
namespace {

namespace fs = std::filesystem;
using Framework::FrameUpdater;
using ::testing::HasSubstr;

// The journal of one complete save: both app records first, then the settings store. The order
// matters, since a record written after the store was saved would miss the file.
const std::vector<std::string> kSaved = {"record Quillborne.App.CoreData", "record Quillborne.App.NetCacheData", "save"};
const std::vector<std::string> kNotSaved = {};

// The settings component as the boot object makes it, with the app's records loaded.
DataRecordComponent& MakeSettings()
{
    // The shared pointer is set before the records load, because record code such as
    // EchoController reaches the settings through it. A test that needs its own flags must call
    // WriteConfig before this function, as the component takes them from the asset.
    AppBoot::DataRecord = DataRecordComponent::LockSingleton();
    App::AppData::LoadAppDatas();
    return *AppBoot::DataRecord;
}

// ---- The save triggers, per configuration ----

class SaveTriggerTest : public SettingsTest, public ::testing::WithParamInterface<SettingsFlags> {};

// Runs one fixed list of steps under each flag set and compares the journal after every step. With
// automatic saving alone, pause, focus lost, quit and Save write; with save each time alone, just
// SetInt and Save do.
TEST_P(SaveTriggerTest, EachTriggerSavesRecordsThenSettingsExactlyWhenTheFlagsSaySo)
{
    const SettingsFlags flags = GetParam();
    WriteConfig(flags);
    DataRecordComponent& settings = MakeSettings();
    EXPECT_EQ(settings.IsAutoSave(), flags.autoSave);
    EXPECT_EQ(settings.IsSaveEachTime(), flags.saveEachTime);
    EXPECT_EQ(settings.IsAutoSaveHooked(), flags.autoSave);
    EXPECT_EQ(Framework::FileBasedPrefs::IsEncrypt(), flags.encrypt);
    // The journal is put in after MakeSettings, so nothing done while loading the records appears
    // in it.
    UseJournal(settings);

    // A handler that comes after ours on the quit notification: it still hears the quit our
    // handler leaves it during.
    int laterQuitHandlerRan = 0;
    FrameUpdater::Instance().OnAppQuit += [&](const std::any&, Framework::EventArgs&) { ++laterQuitHandlerRan; };

    FrameUpdater& updater = FrameUpdater::Instance();
    struct Step {
        const char* what;
        std::function<void()> run;
        bool saves;
    };
    // The order of the steps counts. Quit removes the component's handlers, so the pause and focus
    // loss after it must save nothing, while the explicit Save at the end still works under all
    // four flag sets.
    const Step steps[] = {
        {"SetInt", [&] { settings.SetInt("k", 1); }, flags.saveEachTime},
        {"GetInt and HasKey", [&] { (void)settings.GetInt("k"), (void)settings.HasKey("k"); }, false},
        {"pause", [&] { updater.AppPause(true); }, flags.autoSave},
        {"resume", [&] { updater.AppPause(false); }, false},
        {"focus gained", [&] { updater.AppFocus(true); }, false},
        {"focus lost", [&] { updater.AppFocus(false); }, flags.autoSave},
        {"quit", [&] { updater.AppQuit(); }, flags.autoSave},
        {"pause after quit", [&] { updater.AppPause(true); }, false},
        {"focus lost after quit", [&] { updater.AppFocus(false); }, false},
        {"Save", [&] { settings.Save(); }, true},
    };
    for (const Step& step : steps) {
        step.run();
        // Taking the journal at each step also empties it, so a step that should not save is not
        // blamed for the entries of the one before.
        EXPECT_EQ(TakeJournal(), step.saves ? kSaved : kNotSaved) << step.what;
    }
    EXPECT_EQ(laterQuitHandlerRan, 1);
    EXPECT_FALSE(settings.IsAutoSaveHooked());
    // Both counts are zero under every flag set: with automatic saving the handlers left at quit,
    // and without it they were not added.
    EXPECT_EQ(updater.OnAppPause.Count(), 0u);
    EXPECT_EQ(updater.OnAppFocus.Count(), 0u);
    EXPECT_EQ(updater.OnAppQuit.Count(), 1u) << "only the later handler stays";
}

// The three values are encrypt, autoSave and saveEachTime, in that order.
INSTANTIATE_TEST_SUITE_P(Flags, SaveTriggerTest,
                         ::testing::Values(SettingsFlags{true, true, false}, SettingsFlags{true, true, true},
                                           SettingsFlags{false, false, false}, SettingsFlags{false, false, true}),
                         [](const auto& info) {
                             // Builds names such as "AutoSaveOnDemand" for {true, true, false}.
                             // Encryption is not part of the name, so two sets that differ only
                             // there would get the same name, which GoogleTest does not accept.
                             return std::string(info.param.autoSave ? "AutoSave" : "NoAutoSave") +
                                    (info.param.saveEachTime ? "EachTime" : "OnDemand");
                         });

// ---- Save each time ----

TEST_F(SettingsTest, WithSaveEachTimeEveryChangeSavesOnceAndNoReadSaves)
{
    // Automatic saving is off, so each save in the journal comes from the call itself and not from
    // an application event.
    WriteConfig({.encrypt = false, .autoSave = false, .saveEachTime = true});
    DataRecordComponent& settings = MakeSettings();
    UseJournal(settings);
    struct Op {
        const char* what;
        std::function<void()> run;
        bool saves;
        // Entries the operation journals before the save it sets off. SetObject writes a record of
        // its own, so its full list is "record o", the two app records, then "save".
        std::vector<std::string> ownEntries = {};
    };
    // The operations build on each other: DeleteKey removes the string set just before it, which
    // is why the reads expect the fallback "gone" for "s". DeleteAll comes last because the reads
    // need the other values.
    const Op ops[] = {
        {"SetBool", [&] { settings.SetBool("b", true); }, true},
        {"SetInt", [&] { settings.SetInt("i", 3); }, true},
        {"SetFloat", [&] { settings.SetFloat("f", 0.5f); }, true},
        {"SetString", [&] { settings.SetString("s", "text"); }, true},
        {"SetObject", [&] { settings.SetObject("o", App::CoreData()); }, true, {"record o"}},
        {"DeleteKey", [&] { settings.DeleteKey("s"); }, true},
        {"reads", [&] {
             EXPECT_TRUE(settings.GetBool("b"));
             EXPECT_EQ(settings.GetInt("i"), 3);
             EXPECT_EQ(settings.GetInt("none", 9), 9);
             EXPECT_EQ(settings.GetFloat("f"), 0.5f);
             EXPECT_EQ(settings.GetString("s", "gone"), "gone");
             EXPECT_EQ(settings.GetObject<App::CoreData>("o")->playerMoney, 0);
             EXPECT_TRUE(settings.HasKey("o"));
         }, false},
        {"DeleteAll", [&] { settings.DeleteAll(); }, true},
    };
    for (const Op& op : ops) {
        op.run();
        std::vector<std::string> expected = op.ownEntries;
        if (op.saves) expected.insert(expected.end(), kSaved.begin(), kSaved.end());
        EXPECT_EQ(TakeJournal(), expected) << op.what;
    }
    // The save after DeleteAll wrote the records again, and nothing else.
    EXPECT_FALSE(settings.HasKey("i"));
    EXPECT_THAT(SavedJson(), HasSubstr("Quillborne.App.CoreData"));
    EXPECT_THAT(SavedJson(), Not(HasSubstr("\"i\"")));
}

TEST_F(SettingsTest, ASettingWrittenThroughTheComponentDuringASaveJoinsThatSaveInsteadOfStartingOne)
{
    WriteConfig({.encrypt = false, .autoSave = false, .saveEachTime = true});
    // The extra record is registered before MakeSettings, since that is where the app's records
    // are loaded.
    Framework::AttributeLibrary library("Quillborne.App.Testing");
    library.Mark<App::Testing::EchoController>(Framework::AppDataAttribute());
    Framework::AttributeManager::Instance().Add(library);
    DataRecordComponent& settings = MakeSettings();
    UseJournal(settings);
    settings.SetInt("k", 1);
    // A single "save" at the end proves the point: had the SetInt inside EchoController started a
    // save of its own, more entries would follow.
    EXPECT_EQ(TakeJournal(), (std::vector<std::string>{"record Quillborne.App.Testing.EchoData", "record Quillborne.App.CoreData",
                                                       "record Quillborne.App.NetCacheData", "save"}));
    // Reopening the store makes the next read come from the file and not from memory.
    RestartStore();
    EXPECT_EQ(settings.GetInt("echo"), 2) << "the echo of the second record save reached the file with it";
}

TEST_F(SettingsTest, TheCreationHookRunAgainKeepsTheBackendAndSubscribesNothingTwice)
{
    WriteConfig({});
    DataRecordComponent& settings = MakeSettings();
    UseJournal(settings);
    // This value exists in memory only, as these flags do not save on each change. It therefore
    // survives the second OnSingletonInit only if the backend is kept.
    settings.SetInt("unsaved", 3);
    settings.OnSingletonInit();
    EXPECT_TRUE(Log().Contains("Quillborne Framework component type 'Quillborne.AppComponent.DataRecordComponent' is already exist."));
    EXPECT_EQ(settings.GetInt("unsaved"), 3);
    // A second subscription would make this 2, and the pause that follows would then save twice.
    EXPECT_EQ(FrameUpdater::Instance().OnAppPause.Count(), 1u);
    FrameUpdater::Instance().AppPause(true);
    EXPECT_EQ(TakeJournal(), kSaved) << "the journal backend is still the one in use, and one save ran";
}

// ---- The default configuration and the file ----

TEST_F(SettingsTest, AChangeStaysInMemoryUntilAPauseWritesRecordsAndSettingsEncrypted)
{
    WriteConfig({});
    DataRecordComponent& settings = MakeSettings();
    EXPECT_TRUE(Framework::FileBasedPrefs::IsEncrypt());
    EXPECT_EQ(settings.CustomDataRecordHelper(), DataRecordComponent::DataRecordHelper::FileBasedDataRecordHelper);
    // The first pause creates the file, which gives the comparison below a starting text that
    // already holds the records.
    FrameUpdater::Instance().AppPause(true);
    const std::string before = SavedJson();
    settings.SetInt("RUNAPPBEFORE", 1);
    EXPECT_EQ(SavedJson(), before);
    App::AppData::CoreData->SetIsPrivacyAgree(true);
    FrameUpdater::Instance().AppPause(true);
    EXPECT_THAT(SavedJson(), HasSubstr(R"({"Key":"RUNAPPBEFORE","Value":1})"));
    // The quotes are escaped because a record is stored as JSON text inside a string value of the
    // settings JSON.
    EXPECT_THAT(SavedJson(), HasSubstr(R"(\"_isPrivacyAgree\":true)"));
    EXPECT_NE(ReadText(SaveFile()).front(), '{') << "the file is cipher text";
}

// A configuration asset that is missing or is no settings asset: logged, and the asset type's
// defaults apply (encrypted, automatic saving, no save each time).
class BadConfigTest : public SettingsTest, public ::testing::WithParamInterface<std::optional<std::string>> {};

// A faulty asset is dropped as a whole. One of the cases has a valid "m_isAutoSave": false beside
// a badly typed field, and automatic saving is still expected to be on.
TEST_P(BadConfigTest, IsLoggedAndTheDefaultsApply)
{
    // An empty optional writes no file, which is the missing-asset case.
    if (GetParam()) {
        // The folders come first because std::ofstream does not create them. The stream is a
        // temporary, so the file is closed before MakeSettings reads it.
        fs::create_directories(dataRoot() / "resources" / "Preferences");
        std::ofstream(dataRoot() / "resources" / "Preferences" / "Preferences_DataRecord.json") << *GetParam();
    }
    DataRecordComponent& settings = MakeSettings();
    EXPECT_TRUE(Log().Contains("Not Find DataRecord Config File."));
    EXPECT_TRUE(settings.IsEncryptRecord());
    EXPECT_TRUE(settings.IsAutoSave());
    EXPECT_FALSE(settings.IsSaveEachTime());
    EXPECT_TRUE(settings.IsAutoSaveHooked());
    EXPECT_TRUE(Framework::FileBasedPrefs::IsEncrypt());
    UseJournal(settings);
    // Losing focus must lead to a real save, which shows that the default flag is acted on and not
    // merely reported.
    FrameUpdater::Instance().AppFocus(false);
    EXPECT_EQ(TakeJournal(), kSaved);
}

// The cases are numbered from Asset0, the missing file, because their contents could not serve as
// test names.
INSTANTIATE_TEST_SUITE_P(Assets, BadConfigTest,
                         ::testing::Values(std::nullopt, std::optional<std::string>("not json"),
                                           std::optional<std::string>(R"({"m_isEncryptRecord": "no", "m_isAutoSave": false})"),
                                           std::optional<std::string>("[true, false, true]")),
                         [](const auto& info) { return "Asset" + std::to_string(info.index); });

TEST_F(SettingsTest, AfterTheFrameworkShutsDownEveryCallAnswersItsDefaultAndLogsOnce)
{
    WriteConfig({});
    DataRecordComponent& settings = MakeSettings();
    settings.SetInt("a", 1);
    Framework::FrameworkBoot::Shutdown();
    // Clears what start-up and shutdown logged, so the error list at the end belongs to the calls
    // below.
    Log().Clear();
    EXPECT_EQ(settings.GetDataRecordManager(), nullptr);
    EXPECT_EQ(settings.GetInt("a", 5), 5);
    EXPECT_EQ(settings.GetString("a"), "");
    EXPECT_FALSE(settings.GetObject<App::CoreData>("o").has_value());
    settings.SetInt("a", 2);
    FrameUpdater::Instance().AppPause(true);
    FrameUpdater::Instance().AppQuit();
    settings.Save();
    // Eight calls ran without a manager, counting the pause and the quit, yet one message is
    // expected: the error is logged the first time and not repeated.
    EXPECT_EQ(Log().Errors(), std::vector<std::string>{"DataRecord manager is invalid."});
    EXPECT_TRUE(Framework::FrameworkBoot::Modules().empty()) << "no save brings a settings module back";
}

// ---- A save cut off midway ----

// A child process saves a store too big for the file-size limit it sets itself; the default
// action of that limit kills it in the middle of writing. The parent then finds the previous
// file whole and every setting of it readable.
TEST_F(SettingsTest, ASaveKilledMidwayLosesNothing)
{
    WriteConfig({.encrypt = true, .autoSave = true, .saveEachTime = false});
    DataRecordComponent& settings = MakeSettings();
    settings.SetInt("kept", 7);
    App::AppData::CoreData->Data().playerMoney = 250;
    settings.Save();
    // The raw bytes are kept, not the decoded settings, so the later comparison notices any change
    // to the file.
    const std::string before = ReadText(SaveFile());
    ASSERT_FALSE(before.empty());
    // Only the owner may read or write the file, mode 0600; masking with perms::all leaves out the
    // special bits.
    EXPECT_EQ(fs::status(SaveFile()).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);

    // The values alone come to 2000 times 64, or 128000 characters, far above the 4096 bytes of
    // headroom the child gets. Nothing is written yet, because save each time is off.
    for (int i = 0; i < 2000; ++i) settings.SetString("bulk" + std::to_string(i), std::string(64, 'x'));
    App::AppData::CoreData->Data().playerMoney = 999;

    // The child starts with a copy of this process's memory, so it has the unsaved bulk settings
    // and the 999 to write.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // A core limit of zero keeps the killed child from leaving a core file.
        rlimit none{0, 0};
        ::setrlimit(RLIMIT_CORE, &none);
        // An ignored signal stays ignored across fork, and the write would then fail with an error
        // instead of ending the process. Restoring the default action makes the kill certain once
        // the limit is passed.
        std::signal(SIGXFSZ, SIG_DFL);
        // The limit lies above the size of the previous file, so the write gets well under way
        // before it is stopped.
        rlimit small{static_cast<rlim_t>(before.size() + 4096), RLIM_INFINITY};
        ::setrlimit(RLIMIT_FSIZE, &small);
        // Automatic saving is on, so the pause starts the save. Should it complete, _exit ends the
        // child at once, without running the rest of the test or the parent's exit handlers a
        // second time.
        FrameUpdater::Instance().AppPause(true);
        ::_exit(0);  // only reached when the write was not cut off
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // The termination signal is meaningful only for a child that a signal ended, so this is
    // asserted before WTERMSIG is read.
    ASSERT_TRUE(WIFSIGNALED(status)) << "the save ran to its end";
    EXPECT_EQ(WTERMSIG(status), SIGXFSZ);

    EXPECT_EQ(ReadText(SaveFile()), before);
    // The parent still holds the bulk settings and the 999 in memory. The store is reopened here
    // and the records are loaded again below, so that the checks see what the file contains.
    RestartStore();
    EXPECT_EQ(settings.GetInt("kept"), 7);
    EXPECT_FALSE(settings.HasKey("bulk0"));
    App::AppData::LoadAppDatas();
    EXPECT_EQ(App::AppData::CoreData->Data().playerMoney, 250);

    // The cut-off write's temporary file goes at the next write, which completes.
    settings.SetInt("kept", 8);
    settings.Save();
    std::vector<std::string> names;
    // Lists the whole folder: a leftover temporary file would show up as a second name.
    for (const auto& entry : fs::directory_iterator(SaveFile().parent_path())) names.push_back(entry.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{SaveFile().filename().string()});
    RestartStore();
    EXPECT_EQ(settings.GetInt("kept"), 8);
}

}  // namespace
}  // namespace Quillborne::AppComponent::Testing
