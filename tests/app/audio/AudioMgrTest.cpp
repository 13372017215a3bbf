// The audio names: unset until applied, the two folders, a missing row, table values refused by
// the path check, the players on the audio component (and their silence while a name is unset),
// and the sample table naming clips that the sample bundles hold.
#include "app/audio/AudioMgr.h"

#include "app/boot/AppBoot.h"
#include "app/component/AudioComponent.h"
#include "app/table/AudioConstTableConfigCategory.h"
#include "assets/manager/Assets.h"
#include "kernel/module/FrameworkBoot.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/assets/AudioClip.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/json/JsonDocument.h"
#include "services/audio/AudioManager.h"
#include "services/audio/IAudioClipLoader.h"
#include "tests/app/FacadeFixture.h"
#include "tests/app/RecordingClipLoader.h"
#include "tests/app/table/TableReading.h"
#include "tests/support/LogRecorder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace Quillborne::App {
namespace {

using AppComponent::AppBoot;
using Quillborne::Testing::LogRecorder;
using Testing::KeyValueRows;
using Testing::ReadFile;
using Testing::RecordingClipLoader;
using Testing::PlainTableTexts;
using Testing::ReadCategory;

// Both folders end in a slash because a name is the folder followed directly by the table value.
const std::string kBgm = "Assets/Res/AssetBundle/FileBundle/Bgm/";
const std::string kSound = "Assets/Res/AssetBundle/FolderBundle/Sound/";

// The names are static and outlive a test, so they are reset on both sides of each one. The asset
// start is replaced by a function that does nothing and never reports back, which leaves the boot
// object with its components but no running asset system.
class AudioMgrTest : public FacadeTest {
protected:
    void SetUp() override
    {
        FacadeTest::SetUp();
        for (auto* property : AudioMgr::Properties()) property->reset();
        AppBoot::InitializeAssets = [](Framework::Assets::Assets::Completed) {};
    }
    void TearDown() override
    {
        for (auto* property : AudioMgr::Properties()) property->reset();
        AppBoot::InitializeAssets = nullptr;
        FacadeTest::TearDown();
    }

    // The boot object with its components; the audio module loads clips through `loader`.
    void Boot()
    {
        // Loading the scene creates the boot object, and its creation makes the components and
        // publishes AppBoot::Audio. The loader can be set only after that, when the audio module
        // exists.
        world().RegisterScene("Launch", [](Engine::World& scene) { scene.CreateObject("Boot")->AddComponent<AppBoot>(); });
        world().LoadScene("Launch");
        auto* module = dynamic_cast<Framework::Audio::AudioManager*>(
            Framework::FrameworkBoot::GetModule<Framework::Audio::IAudioManager>());
        ASSERT_NE(module, nullptr);
        ASSERT_NE(AppBoot::Audio, nullptr);
        module->SetClipLoader(loader);
        StepFrames(3);  // the players made ahead
    }
    // The playing sources by clip name, with their loop flags.
    std::set<std::pair<std::string, bool>> Playing()
    {
        // A set, so the order of the objects in the world does not matter to the comparison. A
        // source that plays without a clip is skipped, as it has no name to report.
        std::set<std::pair<std::string, bool>> playing;
        for (Engine::SceneObject* object : world().AllObjects())
            for (Engine::AudioSource* source : object->GetComponents<Engine::AudioSource>())
                if (source->isPlaying() && source->clip()) playing.emplace(source->clip()->name(), source->loop());
        return playing;
    }

    PlainTableTexts plain;
    // Shared with the audio module, so a test can read the names asked for while the module uses
    // the loader.
    std::shared_ptr<RecordingClipLoader> loader = std::make_shared<RecordingClipLoader>();
};

TEST_F(AudioMgrTest, NamesFillTheirFoldersAndAMissingRowGivesTheFolderItself)
{
    for (auto* property : AudioMgr::Properties()) EXPECT_FALSE(property->has_value());
    // The rows cover three shapes: a plain file name, a name in a subfolder, and braces that must
    // stay as they are. Rows such as Snd_22 and Snd_4 are left out on purpose for the checks on
    // s_hongbao and s_closeUI.
    auto table = ReadCategory<AudioConstTableConfigCategory>(
        KeyValueRows({{"Bgm_1", "theme.ogg"}, {"Snd_2", "clear.wav"}, {"Snd_3", "ui/open {0}.wav"}, {"Snd_21", "win2.wav"}}));
    LogRecorder log;
    AudioMgr::ApplyAudioNames();
    EXPECT_EQ(AudioMgr::m_mainBgm, kBgm + "theme.ogg");
    EXPECT_EQ(AudioMgr::s_clearBlock, kSound + "clear.wav");
    EXPECT_EQ(AudioMgr::s_openUI, kSound + "ui/open {0}.wav");
    EXPECT_EQ(AudioMgr::s_levelComplete2, kSound + "win2.wav");
    // A missing row still gives the name a value, the bare folder, and logs no error. That differs
    // from a refused value, which leaves the name unset.
    EXPECT_EQ(AudioMgr::s_hongbao, kSound);
    EXPECT_EQ(AudioMgr::s_closeUI, kSound);
    EXPECT_TRUE(log.Errors().empty());

    // The braces in the value are plain text and are not filled in as a format placeholder.
    EXPECT_EQ(AudioMgr::ApplyBgmFullPath("a{0}"), kBgm + "a{0}");
    EXPECT_EQ(AudioMgr::ApplySoundFullPath(""), kSound);

    // Applied again, every name follows the table as it is now.
    table = ReadCategory<AudioConstTableConfigCategory>(KeyValueRows({{"Snd_22", "packet.wav"}}));
    AudioMgr::ApplyAudioNames();
    // The new table has no Bgm_1 row, so the name falls back to the folder and does not keep
    // "theme.ogg" from the first run.
    EXPECT_EQ(AudioMgr::m_mainBgm, kBgm);
    EXPECT_EQ(AudioMgr::s_hongbao, kSound + "packet.wav");
}

TEST_F(AudioMgrTest, ATableValueOutsideItsFolderIsLoggedAndLeavesItsNameUnset)
{
    // Each value tries another way out of the folder: parent steps at the start or further in, a
    // rooted path, a network share, a drive letter, a scheme, an embedded zero byte and a bare
    // parent. The length 7 is needed because a string made from the literal alone would stop at
    // the zero byte and hold just "a".
    const std::string bad[] = {"../secret.wav", "a/../../b.wav", "/etc/passwd", "\\\\host\\share.wav",
                               "C:evil.wav", "file:x.wav", std::string("a\0b.wav", 7), ".."};
    for (const std::string& value : bad) {
        // An old value is put in first, so the test tells a name that was cleared from one that
        // was merely never assigned.
        AudioMgr::s_openUI = "stale";
        // Snd_4 is valid and comes after the refused row, which shows that one refusal does not
        // stop the rest.
        auto table = ReadCategory<AudioConstTableConfigCategory>(KeyValueRows({{"Snd_3", value}, {"Snd_4", "close.wav"}}));
        LogRecorder log;
        AudioMgr::ApplyAudioNames();
        EXPECT_FALSE(AudioMgr::s_openUI.has_value()) << value;
        EXPECT_EQ(AudioMgr::s_closeUI, kSound + "close.wav") << value;
        // Exactly one error: the names without a row add none.
        ASSERT_EQ(log.Errors().size(), 1u) << value;
        EXPECT_NE(log.Errors().front().find("Snd_3"), std::string::npos) << log.Errors().front();
        EXPECT_NE(log.Errors().front().find("s_openUI stays unset"), std::string::npos) << log.Errors().front();
    }
}

TEST_F(AudioMgrTest, PlayersUseTheAudioComponentAndAnUnsetNamePlaysNothing)
{
    Boot();
    LogRecorder log;
    // SetUp has reset the names and nothing has applied them yet. Each player must log its own
    // name and return without asking the loader.
    AudioMgr::Bgm_1();
    AudioMgr::Sound_2();
    EXPECT_TRUE(loader->asked.empty());
    EXPECT_EQ(log.Errors(),
              (std::vector<std::string>{
                  "AudioMgr: m_mainBgm is not set (ApplyAudioNames has not run, or its table value was refused); nothing plays.",
                  "AudioMgr: s_clearBlock is not set (ApplyAudioNames has not run, or its table value was refused); nothing plays."}));

    auto table = ReadCategory<AudioConstTableConfigCategory>(
        KeyValueRows({{"Bgm_1", "theme.wav"}, {"Snd_2", "clear.wav"}, {"Snd_22", "packet.wav"}}));
    AudioMgr::ApplyAudioNames();
    // Cleared so that the last check sees only what the second round of playing logs.
    log.Clear();
    AudioMgr::Bgm_1();
    AudioMgr::Sound_2();
    AudioMgr::Sound_22(true);
    EXPECT_EQ(loader->asked, (std::vector<std::string>{kBgm + "theme.wav", kSound + "clear.wav", kSound + "packet.wav"}));
    // The background music loops without being asked, a sound does not, and Sound_22 loops because
    // true is passed. The loader completes inside LoadClip, so the sources already play with no
    // frame stepped.
    const std::set<std::pair<std::string, bool>> expected{
        {kBgm + "theme.wav", true}, {kSound + "clear.wav", false}, {kSound + "packet.wav", true}};
    EXPECT_EQ(Playing(), expected);
    EXPECT_TRUE(log.Errors().empty());
}

TEST_F(AudioMgrTest, TheSampleTableNamesAClipOfTheSampleBundlesForEveryName)
{
    const std::filesystem::path data = std::filesystem::path(QUILL_SAMPLE_RESOURCES).parent_path();
    // The real sample table, found beside the resources folder, takes the place of rows written in
    // the test.
    auto table = ReadCategory<AudioConstTableConfigCategory>(ReadFile(data / "tables" / "AudioConstTableConfig.jsonl"));
    const nlohmann::json bundles = Engine::Json::ReadDocument(ReadFile(data / "bundles" / "bundles.json"));
    std::set<std::string> clips;
    for (const auto& bundle : bundles.at("bundles"))
        for (const auto& asset : bundle.at("assets"))
            if (asset.at("type") == "AudioClip") clips.insert(asset.at("path").get<std::string>());

    LogRecorder log;
    AudioMgr::ApplyAudioNames();
    EXPECT_TRUE(log.Errors().empty());
    std::set<std::string> named;
    for (auto* property : AudioMgr::Properties()) {
        ASSERT_TRUE(property->has_value());
        // This check is the one that finds a missing row: such a name has a value, the bare
        // folder, but no clip has that path.
        EXPECT_TRUE(clips.contains(**property)) << **property;
        named.insert(**property);
    }
    // A set drops duplicates, so the sizes agree only when the names are all different.
    EXPECT_EQ(named.size(), AudioMgr::Properties().size()) << "two names share a clip";
    // rfind from position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(AudioMgr::m_mainBgm->rfind(kBgm, 0), 0u);
}

}  // namespace
}  // namespace Quillborne::App
