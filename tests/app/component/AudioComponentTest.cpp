// The audio facade: the module set up beside the boot object, the four settings restored from
// the settings store at creation (the defaults on a first start) and written back by every
// persisting setter, the temporary music switch, and the player operations on the module.
#include "app/component/AudioComponent.h"

#include "app/boot/AppBoot.h"
#include "app/component/DataRecordComponent.h"
#include "assets/manager/Assets.h"
#include "kernel/module/FrameworkBoot.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/assets/AudioClip.h"
#include "services/audio/AudioManager.h"
#include "services/audio/IAudioClipLoader.h"
#include "services/records/FileBasedDataRecordHelper.h"
#include "services/records/IDataRecordManager.h"
#include "tests/app/FacadeFixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace Quillborne::AppComponent {
namespace {

using Framework::FrameworkBoot;
using Framework::IDataRecordManager;
using Framework::Audio::AudioManager;

// Every clip loads at once: one second of silence.
class InstantClipLoader final : public Framework::Audio::IAudioClipLoader {
public:
    std::uint64_t LoadClip(const std::string& soundName, Framework::Audio::AudioClipLoaded completed) override
    {
        completed(std::make_shared<Engine::AudioClip>(soundName, 8000, 1, 8000));
        return ++m_requests;
    }
    void ReleaseClip(std::uint64_t) override {}

private:
    std::uint64_t m_requests = 0;
};

class AudioComponentTest : public FacadeTest {
protected:
    void SetUp() override
    {
        FacadeTest::SetUp();
        // The asset system is not started: these tests need the boot object's creation only.
        AppBoot::InitializeAssets = [](Framework::Assets::Assets::Completed) {};
    }
    void TearDown() override
    {
        AppBoot::InitializeAssets = nullptr;
        FacadeTest::TearDown();
    }

    // The first scene with its boot object, which makes the components in their order: the
    // settings component before this one.
    AudioComponent& Boot()
    {
        world().RegisterScene("Launch", [](Engine::World& scene) { scene.CreateObject("Boot")->AddComponent<AppBoot>(); });
        world().LoadScene("Launch");
        module = dynamic_cast<AudioManager*>(FrameworkBoot::GetModule<Framework::Audio::IAudioManager>());
        EXPECT_NE(module, nullptr);
        EXPECT_NE(AppBoot::Audio, nullptr);
        EXPECT_NE(AppBoot::DataRecord, nullptr);
        settings = AppBoot::DataRecord;
        return *AppBoot::Audio;
    }

    // Settings stored by an earlier run: in the save file before the boot object wakes.
    static void StoreBeforeStart(const std::function<void(IDataRecordManager&)>& store)
    {
        IDataRecordManager& previous = *FrameworkBoot::DataRecord();
        previous.SetDataRecordHelper(std::make_unique<Framework::DataRecord::FileBasedDataRecordHelper>());
        store(previous);
        ASSERT_TRUE(previous.Save());
    }

    DataRecordComponent* settings = nullptr;
    AudioManager* module = nullptr;
};

TEST_F(AudioComponentTest, AFirstStartTurnsEverythingOnAndStoresTheDefaults)
{
    AudioComponent& audio = Boot();
    EXPECT_TRUE(module->GetBgmEnable());
    EXPECT_TRUE(module->GetSoundEnable());
    EXPECT_EQ(module->GetSoundVolume(), 1.0f);
    EXPECT_EQ(module->GetEffectSoundVolume(), 1.0f);
    EXPECT_TRUE(audio.IsBgmEnable() && audio.IsSoundEnable());
    for (const char* key : {"IsBgmEnable", "IsSoundEnable", "SoundVolume", "EffectSoundVolume"}) {
        SCOPED_TRACE(key);
        EXPECT_TRUE(settings->HasKey(key));
    }
    EXPECT_TRUE(settings->GetBool("IsBgmEnable", false));
    EXPECT_TRUE(settings->GetBool("IsSoundEnable", false));
    EXPECT_EQ(settings->GetFloat("SoundVolume", 0), 1.0f);
    EXPECT_EQ(settings->GetFloat("EffectSoundVolume", 0), 1.0f);

    // The module's root sits beside the boot object.
    Engine::SceneObject* root = world().Find("AudioRoot");
    ASSERT_NE(root, nullptr);
    ASSERT_NE(AppBoot::Existing(), nullptr);
    EXPECT_EQ(root->transform().parent(), AppBoot::Existing()->sceneObject().transform().parent());
}

TEST_F(AudioComponentTest, StoredSettingsComeBackAndEverySetterWritesItsKey)
{
    StoreBeforeStart([](IDataRecordManager& stored) {
        stored.SetBool("IsBgmEnable", false);
        stored.SetFloat("SoundVolume", 0.25f);
        stored.SetFloat("EffectSoundVolume", 0.5f);
    });
    AudioComponent& audio = Boot();
    EXPECT_FALSE(module->GetBgmEnable());
    EXPECT_TRUE(module->GetSoundEnable());
    EXPECT_EQ(module->GetSoundVolume(), 0.25f);
    EXPECT_EQ(module->GetEffectSoundVolume(), 0.5f);
    EXPECT_TRUE(settings->GetBool("IsSoundEnable", false));

    const struct {
        const char* key;
        std::function<void()> set;
        std::function<std::string()> inModule;
        std::function<std::string()> stored;
        std::string expected;
    } setters[] = {
        {"IsBgmEnable", [&] { audio.SetIsBgmEnable(true); }, [&] { return std::to_string(audio.IsBgmEnable()); },
         [&] { return std::to_string(settings->GetBool("IsBgmEnable", false)); }, "1"},
        {"IsSoundEnable", [&] { audio.SetIsSoundEnable(false); }, [&] { return std::to_string(module->GetSoundEnable()); },
         [&] { return std::to_string(settings->GetBool("IsSoundEnable", true)); }, "0"},
        {"SoundVolume", [&] { audio.SetSoundVolume(0.75f); }, [&] { return std::to_string(audio.SoundVolume()); },
         [&] { return std::to_string(settings->GetFloat("SoundVolume", 0)); }, std::to_string(0.75f)},
        {"EffectSoundVolume", [&] { audio.SetEffectSoundVolume(0.125f); },
         [&] { return std::to_string(module->GetEffectSoundVolume()); },
         [&] { return std::to_string(settings->GetFloat("EffectSoundVolume", 0)); }, std::to_string(0.125f)},
    };
    for (const auto& setter : setters) {
        SCOPED_TRACE(setter.key);
        setter.set();
        EXPECT_EQ(setter.inModule(), setter.expected);
        EXPECT_EQ(setter.stored(), setter.expected);
    }

    // The temporary switch silences the music and leaves the stored choice alone.
    audio.SetIsBgmEnableTemp(false);
    EXPECT_FALSE(module->GetBgmEnable());
    EXPECT_TRUE(settings->GetBool("IsBgmEnable", false));

    // The creation hook run again sets nothing up a second time: one audio root, and the
    // settings as they are now rather than restored over the temporary switch.
    audio.OnSingletonInit();
    EXPECT_FALSE(module->GetBgmEnable());
    int roots = 0;
    for (Engine::SceneObject* object : world().AllObjects()) roots += object->name() == "AudioRoot" ? 1 : 0;
    EXPECT_EQ(roots, 1);
}

TEST_F(AudioComponentTest, PlayerOperationsReachTheModuleAndMusicDoesNotLoopUnlessAsked)
{
    AudioComponent& audio = Boot();
    module->SetClipLoader(std::make_shared<InstantClipLoader>());
    StepFrames(3);  // the players made ahead
    const int plain = audio.PlayBgm("song");
    ASSERT_NE(audio.GetAudioSource(plain), nullptr);
    EXPECT_EQ(audio.GetAudioSource(plain), module->GetAudioSource(plain));
    EXPECT_FALSE(audio.GetAudioSource(plain)->loop());
    const int looped = audio.PlaySound("song", true);
    EXPECT_TRUE(module->GetAudioSource(looped)->loop());

    const struct {
        const char* name;
        std::function<bool(int)> call;
    } byId[] = {
        {"SetVolume", [&](int id) { return audio.SetVolume(id, 0.5f); }},
        {"SetPitch", [&](int id) { return audio.SetPitch(id, 1.5f) && module->GetAudioSource(id)->pitch() == 1.5f; }},
        {"Pause", [&](int id) { return audio.Pause(id); }},
        {"Resume", [&](int id) { return audio.Resume(id); }},
        {"Stop", [&](int id) { return audio.Stop(id); }},
    };
    for (const auto& operation : byId) {
        SCOPED_TRACE(operation.name);
        EXPECT_TRUE(operation.call(looped));
        EXPECT_FALSE(operation.call(9999));
    }
    EXPECT_EQ(audio.GetAudioSource(9999), nullptr);
}

}  // namespace
}  // namespace Quillborne::AppComponent
