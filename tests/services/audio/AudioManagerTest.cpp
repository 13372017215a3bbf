// The audio module on the engine stand-in: players made ahead and reused by id, the cache
// limit, timelines of fades, passes, events and callbacks at exact steps, Stop and the clip
// requests (each released once), music replaced while it loads, failed loads, switches and
// volumes, preloads, and callbacks that start or stop plays during an update.
#include "services/audio/AudioManager.h"

#include "kernel/event/IEventManager.h"
#include "kernel/module/FrameworkBoot.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/audio/AudioMixer.h"
#include "services/ServiceModules.h"
#include "services/audio/OnAudioClipStepFinishEventArgs.h"
#include "tests/services/audio/AudioTestSupport.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/LogRecorder.h"

#include <gmock/gmock.h>

#include <any>
#include <memory>
#include <string>
#include <vector>

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace Quillborne::Framework::Audio {
namespace {

using Samples::AudioDriver;
using Samples::FakeClipLoader;

class AudioManagerTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        loader = std::make_shared<FakeClipLoader>();
        loader->Add("song", 1.0f);
        loader->Add("click", 0.5f);
        loader->Add("beat", 0.25f);
        loader->Add("long", 0.625f);
        audio = std::make_unique<AudioManager>();
        audio->SetClipLoader(loader);
        Engine::SceneObject* boot = world().CreateObject("Boot");
        audio->Init(boot->transform());
        boot->AddComponent<AudioDriver>(*audio);
        audio->SetBgmEnable(true);
        audio->SetSoundEnable(true);
        audio->SetSoundVolume(1);
        audio->SetEffectSoundVolume(1);
    }
    void TearDown() override
    {
        audio.reset();
        FrameworkBoot::Shutdown();
        EngineTest::TearDown();
    }

    // Past the three players made ahead: ids 1, 2 and 3 are free.
    void Warm() { StepFrames(3); }
    float Volume(int id) const
    {
        const Engine::AudioSource* source = audio->GetAudioSource(id);
        return source ? source->volume() : -1;
    }
    std::vector<int> Ids() const
    {
        std::vector<int> ids;
        for (const auto& [id, unit] : audio->Units()) ids.push_back(id);
        return ids;
    }
    AudioCallback Note(const std::string& what)
    {
        return [this, what](int value) { journal.push_back(what + " " + std::to_string(value)); };
    }

    std::shared_ptr<FakeClipLoader> loader;
    std::unique_ptr<AudioManager> audio;
    std::vector<std::string> journal;
};

TEST_F(AudioManagerTest, PlayersMadeAheadAreReusedByIdAndTheCacheLimitMakesUncachedOnes)
{
    EXPECT_THAT(Ids(), ElementsAre(1));
    struct Row {
        std::vector<int> ids;
        int free;
    };
    // 0.125 s frames: the players of 0, 100 and 300 ms, each free from the update that sees it.
    const std::vector<Row> rows{{{1, 2}, 2}, {{1, 2}, 2}, {{1, 2, 3}, 3}};
    for (const Row& row : rows) {
        Step();
        EXPECT_EQ(Ids(), row.ids);
        EXPECT_EQ(audio->FreeCacheCount(), row.free);
    }
    std::vector<int> played;
    for (int i = 0; i < 7; ++i) played.push_back(audio->PlaySound("click"));
    EXPECT_THAT(played, ElementsAre(1, 2, 3, 4, 5, 6, 7));
    EXPECT_EQ(audio->UsedCacheCount(), 6);
    EXPECT_FALSE(audio->Unit(7)->IsCache);

    StepFrames(5);  // 0.5 s plays, tidied in the next update
    EXPECT_EQ(audio->FreeCacheCount(), 6);
    EXPECT_THAT(Ids(), ElementsAre(1, 2, 3, 4, 5, 6));
    EXPECT_FALSE(audio->Stop(7));
    EXPECT_TRUE(audio->Stop(1));
    EXPECT_EQ(audio->GetAudioSource(7), nullptr);
    EXPECT_THAT(loader->NotReleasedOnce(), IsEmpty());

    // Fewer cached players: the first free ones go with their ids.
    audio->SetCacheCount(2);
    EXPECT_THAT(Ids(), ElementsAre(5, 6));
    EXPECT_EQ(audio->FreeCacheCount(), 2);
}

TEST_F(AudioManagerTest, APlayFadesCountsItsPassAndCallsBackAtExactSteps)
{
    struct Case {
        const char* clip;
        float fadeIn;
        float fadeOut;
        std::vector<float> volumes;  // after each 0.125 s frame, up to the end of the pass
    };
    const std::vector<Case> cases{
        {"song", 0.25f, 0.25f, {0.5f, 1, 1, 1, 1, 1, 0.5f, 0}},
        // A fade-out longer than the clip starts the end fade at the first counted frame.
        {"long", 0, 1, {1, 0.75f, 0.5f, 0.25f, 0}},
        // Negative fade times act as 0.
        {"click", -1, -1, {1, 1, 1, 0}},
    };
    Warm();
    Event::IEventManager* events = FrameworkBoot::Event();
    ASSERT_NE(events, nullptr);
    std::vector<std::string> delivered;
    auto handler = EventHandler<AppEventArgs>([&delivered](const std::any& sender, AppEventArgs& e) {
        auto& step = dynamic_cast<OnAudioClipStepFinishEventArgs&>(e);
        delivered.push_back(std::to_string(std::any_cast<int>(sender) == e.Id()) + " " + std::to_string(step.EventType) +
                            " " + std::to_string(step.LoopCount) + " " + std::to_string(step.MusicId));
    });
    events->Subscribe(OnAudioClipStepFinishEventArgs::EventId, handler);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.clip);
        journal.clear();
        delivered.clear();
        const int id = audio->PlaySound(c.clip, false, 5, c.fadeIn, c.fadeOut);
        audio->SetStepFinish(id, Note("step"));
        audio->SetStopFinish(id, Note("stop"));
        const float expectedStart = c.fadeIn > 0 ? 0.0f : 1.0f;
        EXPECT_EQ(Volume(id), expectedStart);
        for (std::size_t frame = 0; frame < c.volumes.size(); ++frame) {
            Step();
            EXPECT_EQ(Volume(id), c.volumes[frame]) << frame;
            const float expectedTime = frame + 1 < c.volumes.size() ? 0.125f * static_cast<float>(frame + 1) : 0.0f;
            EXPECT_EQ(audio->Unit(id)->PlayTime(), expectedTime) << frame;
        }
        EXPECT_THAT(journal, ElementsAre("step 1", "stop 1"));
        EXPECT_TRUE(audio->Unit(id)->NeedDestory);
        FrameworkBoot::Update(0, 0);  // the queued event reaches its handlers
        EXPECT_THAT(delivered, ElementsAre("1 5 0 " + std::to_string(id)));
        Step();
        EXPECT_FALSE(audio->Unit(id)->NeedDestory);
        EXPECT_EQ(audio->GetAudioSource(id)->clip(), nullptr);
        EXPECT_EQ(audio->FreeCacheCount(), 3);
    }
    events->Unsubscribe(OnAudioClipStepFinishEventArgs::EventId, handler);
    EXPECT_THAT(loader->NotReleasedOnce(), IsEmpty());
}

TEST_F(AudioManagerTest, ALoopCallsStepEachPassAndItsFadeInReturnsToTheVolumeSetThroughTheManager)
{
    Warm();
    const int id = audio->PlaySound("beat", true, -1, 0.125f, 0);
    audio->SetStepFinish(id, Note("step"));
    audio->SetStopFinish(id, Note("stop"));
    // Each pass: fade-in over the first frame, the end at the second.
    const std::vector<float> volumes{1, 0, 0.5f, 0, 0.25f, 0};
    for (std::size_t frame = 0; frame < volumes.size(); ++frame) {
        Step();
        EXPECT_EQ(Volume(id), volumes[frame]) << frame;
        if (frame == 1) audio->SetSoundVolume(0.5f);
        if (frame == 3) {
            EXPECT_TRUE(audio->SetVolume(id, 0.25f));
        }
    }
    EXPECT_THAT(journal, ElementsAre("step 1", "step 2", "step 3"));
    EXPECT_EQ(audio->Unit(id)->LoopCount(), 3);
}

TEST_F(AudioManagerTest, EachClipRequestIsReleasedOnceHoweverThePlayEnds)
{
    Warm();
    // Stop with a fade-out, then Stop again: one release.
    const int faded = audio->PlaySound("song", false, -1, 0, 0.25f);
    Step();
    EXPECT_TRUE(audio->Stop(faded));
    EXPECT_TRUE(audio->Stop(faded));
    Step();
    EXPECT_EQ(Volume(faded), 0.5f);
    EXPECT_FALSE(audio->Unit(faded)->NeedDestory);
    Step();  // the fade ends before the module's update, which tidies the player at once
    EXPECT_EQ(Volume(faded), 0.0f);
    EXPECT_EQ(audio->GetAudioSource(faded)->clip(), nullptr);
    EXPECT_EQ(audio->FreeCacheCount(), 3);
    EXPECT_EQ(loader->Releases(1), 1);
    EXPECT_TRUE(audio->Stop(faded));
    EXPECT_EQ(loader->Releases(1), 1);

    // A natural end, then Stop through the old id of the cached player.
    const int ended = audio->PlaySound("beat");
    StepFrames(3);
    EXPECT_TRUE(audio->Stop(ended));
    EXPECT_EQ(loader->Releases(2), 1);

    // Stopped while loading: the late clip never plays.
    loader->immediate = false;
    const int early = audio->PlaySound("song");
    EXPECT_TRUE(audio->Stop(early));
    EXPECT_EQ(loader->Releases(3), 1);
    loader->Complete(3);
    EXPECT_EQ(audio->GetAudioSource(early)->clip(), nullptr);
    Step();
    EXPECT_TRUE(Engine::AudioMixer::Current()->Voices().empty());
    EXPECT_THAT(loader->NotReleasedOnce(), IsEmpty());
}

TEST_F(AudioManagerTest, MusicStartedWhileTheLastIsLoadingStopsItSoOnlyOneTrackPlays)
{
    Warm();
    loader->immediate = false;
    const int first = audio->PlayBgm("song");
    const int second = audio->PlayBgm("beat");
    EXPECT_EQ(audio->MainAudioId(), second);
    loader->Complete(1);
    loader->Complete(2);
    Step();
    const auto voices = Engine::AudioMixer::Current()->Voices();
    ASSERT_EQ(voices.size(), 1u);
    EXPECT_EQ(voices[0].clip, "beat");
    EXPECT_EQ(loader->Releases(1), 1);
    EXPECT_EQ(audio->GetAudioSource(first)->clip(), nullptr);

    // Loaded music is stopped with its own fade-out when the next one starts.
    loader->immediate = true;
    const int third = audio->PlayBgm("song", true, -1, 0, 0.25f);
    Step();
    const int fourth = audio->PlayBgm("click");
    Step();
    EXPECT_EQ(Volume(third), 0.5f);
    EXPECT_EQ(Volume(fourth), 1.0f);
    EXPECT_EQ(audio->MainAudioId(), fourth);
}

TEST_F(AudioManagerTest, ATidiedPlayerLeavesNoFadeAndNoMusicReferenceToItsNextPlay)
{
    Warm();
    // Music stopped with a fade longer than its clip: the clip ends first and the player is tidied.
    const int music = audio->PlayBgm("beat", false, -1, 0, 1);
    EXPECT_TRUE(audio->Stop(music));
    StepFrames(3);
    EXPECT_EQ(audio->MainAudioId(), 0);
    // Free players now 2, 3, then the music's; the third play reuses its id.
    std::vector<int> ids;
    for (int i = 0; i < 3; ++i) ids.push_back(audio->PlaySound("song"));
    EXPECT_THAT(ids, ElementsAre(2, 3, music));
    audio->SetBgmEnable(false);
    for (int frame = 0; frame < 6; ++frame) {
        Step();
        EXPECT_EQ(Volume(music), 1.0f) << frame;
        EXPECT_FALSE(audio->Unit(music)->IsFinishing()) << frame;
    }
}

TEST_F(AudioManagerTest, AFailedLoadFreesThePlayerItsIdAndItsCacheSlotAndCallsStop)
{
    Testing::LogRecorder log;
    Warm();
    loader->immediate = false;
    const int id = audio->PlaySound("missing");
    audio->SetStopFinish(id, Note("stop"));
    loader->Complete(1);
    EXPECT_THAT(journal, ElementsAre("stop 0"));
    EXPECT_TRUE(log.Contains("Audio clip could not be loaded: missing, Audio ID: 1"));
    EXPECT_EQ(loader->Releases(1), 1);
    Step();
    EXPECT_FALSE(audio->Stop(id));
    EXPECT_THAT(Ids(), ElementsAre(2, 3));
    EXPECT_EQ(audio->FreeCacheCount() + audio->UsedCacheCount(), 2);
    // The freed slot is taken by a new cached player.
    loader->immediate = true;
    std::vector<int> ids;
    for (int i = 0; i < 3; ++i) ids.push_back(audio->PlaySound("click"));
    EXPECT_THAT(ids, ElementsAre(2, 3, 4));
    EXPECT_TRUE(audio->Unit(4)->IsCache);
}

TEST_F(AudioManagerTest, ReleaseAudioAssetUndoesOnePreloadOfThatNameAndNeverMore)
{
    std::vector<std::string> loaded;
    auto note = [&loaded](const std::string& name, bool success) { loaded.push_back(name + (success ? " ok" : " failed")); };
    audio->PreLoadAudioAsset("click", note);
    audio->PreLoadAudioAsset("click", note);
    audio->PreLoadAudioAsset("missing", note);
    EXPECT_THAT(loaded, ElementsAre("click ok", "click ok", "missing failed"));
    EXPECT_EQ(audio->PreloadCount("click"), 2);
    audio->ReleaseAudioAsset("click");
    EXPECT_EQ(audio->PreloadCount("click"), 1);
    EXPECT_EQ(loader->Releases(1) + loader->Releases(2), 1);
    audio->ReleaseAudioAsset("click");
    audio->ReleaseAudioAsset("click");
    audio->ReleaseAudioAsset("never");
    audio->ReleaseAudioAsset("missing");
    EXPECT_EQ(audio->PreloadCount("click"), 0);
    EXPECT_THAT(loader->NotReleasedOnce(), IsEmpty());
}

TEST_F(AudioManagerTest, CallbacksThatStartAndStopPlaysDuringAnUpdateAreSafe)
{
    Warm();
    const int other = audio->PlaySound("song", true);
    const int looped = audio->PlaySound("beat", true);
    int started = 0;
    audio->SetStepFinish(looped, [&](int) {
        started = audio->PlaySound("click");
        EXPECT_TRUE(audio->Stop(other));
    });
    StepFrames(2);
    ASSERT_NE(started, 0);
    // Not in the walk that made it: it counts from the next update.
    EXPECT_EQ(audio->Unit(started)->PlayTime(), 0.0f);
    EXPECT_TRUE(audio->Unit(other)->NeedDestory);
    Step();
    EXPECT_EQ(audio->Unit(started)->PlayTime(), 0.125f);
}

TEST_F(AudioManagerTest, PauseFreezesThePlayAndSwitchesAndVolumesFollowTheKindOfPlay)
{
    Testing::LogRecorder log;
    Warm();
    const int music = audio->PlayBgm("song");
    const int sound = audio->PlaySound("click");
    audio->SetStopFinish(sound, Note("stop"));
    audio->SetEffectSoundVolume(0.5f);
    const int effect = audio->PlayEffectSound("long", true);
    EXPECT_TRUE(log.Contains("播放EffectSound， Audio ID: " + std::to_string(effect)));
    EXPECT_EQ(Volume(effect), 0.5f);

    Step();
    EXPECT_TRUE(audio->Pause(sound));
    StepFrames(2);
    EXPECT_EQ(audio->Unit(sound)->PlayTime(), 0.125f);
    EXPECT_TRUE(audio->GetAudioSource(sound)->isPaused());
    EXPECT_TRUE(audio->Resume(sound));
    StepFrames(3);
    EXPECT_THAT(journal, ElementsAre("stop 1"));

    struct Row {
        bool bgm;
        bool sound;
        float music;
        float effect;
    };
    const std::vector<Row> rows{{false, true, 0, 0.5f}, {true, false, 1, 0}, {true, true, 1, 0.5f}};
    for (const Row& row : rows) {
        audio->SetBgmEnable(row.bgm);
        audio->SetSoundEnable(row.sound);
        EXPECT_EQ(Volume(music), row.music);
        EXPECT_EQ(Volume(effect), row.effect);
    }
    EXPECT_TRUE(audio->SetPitch(music, 2));
    EXPECT_EQ(audio->GetAudioSource(music)->pitch(), 2.0f);
    EXPECT_FALSE(audio->Pause(99));
    EXPECT_FALSE(audio->SetVolume(99, 1));
    EXPECT_EQ(audio->GetAudioSource(99), nullptr);
}

TEST_F(AudioManagerTest, TheRootGoesBesideTheBootObjectAndAGoneRootIsMadeAgainOnTheNextInit)
{
    Warm();
    Engine::SceneObject* app = world().CreateObject("App");
    Engine::SceneObject* boot = world().CreateObject("NestedBoot");
    boot->SetParent(app);
    AudioManager nested;
    nested.SetClipLoader(loader);
    nested.Init(boot->transform());
    ASSERT_NE(app->Find("AudioRoot"), nullptr);

    // A second Init while the root lives changes nothing.
    const int id = audio->PlaySound("song");
    audio->Init(boot->transform());
    EXPECT_THAT(Ids(), ElementsAre(1, 2, 3));
    EXPECT_EQ(audio->Unit(id)->PlayTime(), 0.0f);

    // The root destroyed (its world ended): the next Init starts from id 1 with no stale player.
    Engine::SceneObject* root = world().Find("AudioRoot");
    ASSERT_NE(root, nullptr);
    world().DestroyImmediate(root);
    audio->Init(boot->transform());
    EXPECT_THAT(Ids(), ElementsAre(1));
    EXPECT_EQ(audio->PlaySound("click"), 2);
    Step();
    EXPECT_TRUE(audio->GetAudioSource(2)->isPlaying());
    EXPECT_EQ(loader->Releases(1), 1);  // the play that lost its source
}

TEST(AudioModuleTest, TheServicesLayerRegistersTheModule)
{
    RegisterServiceModules();
    auto* audio = FrameworkBoot::GetModule<IAudioManager>();
    ASSERT_NE(audio, nullptr);
    EXPECT_EQ(dynamic_cast<QuillborneFrameworkModule*>(audio)->Priority(), 8);
    EXPECT_EQ(audio->GetSoundVolume(), 0.0f);
    EXPECT_FALSE(audio->GetBgmEnable());
    FrameworkBoot::Shutdown();
}

}  // namespace
}  // namespace Quillborne::Framework::Audio
