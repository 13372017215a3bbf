// Audio sources over the world's mixer: positions that follow the game clock, the end of a
// clip with and without loop, pause and resume, pitch, and what the mixer reports.
#include "platform/engine/audio/AudioSource.h"

#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/audio/AudioMixer.h"
#include "tests/support/EngineFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using Engine::AudioClip;
using Engine::AudioMixer;
using Engine::AudioSource;

// A mono clip of that many seconds at 8 kHz.
std::shared_ptr<AudioClip> Clip(const std::string& name, float seconds)
{
    // The length is given in samples: 0.5 seconds become 4000 samples on one channel at 8000 per
    // second.
    return std::make_shared<AudioClip>(name, static_cast<int>(seconds * 8000), 1, 8000);
}

class AudioSourceTest : public EngineTest {
protected:
    AudioSource* MakeSource(const std::string& clip, float seconds, bool loop)
    {
        AudioSource* source = world().CreateObject("Speaker")->AddComponent<AudioSource>();
        // Turned off so that a source plays only when the test calls Play.
        source->SetPlayOnAwake(false);
        source->SetClip(Clip(clip, seconds));
        source->SetLoop(loop);
        return source;
    }
};

TEST_F(AudioSourceTest, PositionFollowsTheGameClockAndStopsAtTheEndUnlessLooping)
{
    AudioSource* once = MakeSource("once", 0.5f, false);
    AudioSource* looped = MakeSource("looped", 0.5f, true);
    AudioSource* fast = MakeSource("fast", 1.0f, false);
    // At pitch 2 the position moves twice as fast as the clock: a frame of 0.125 s advances it by
    // 0.25, so this 1 s clip ends in the same frame as the 0.5 s one.
    fast->SetPitch(2);
    once->Play();
    looped->Play();
    fast->Play();
    // Expected state after one frame. The 0.5 s clips reach their end in the fourth frame, as 4 x
    // 0.125 = 0.5: the plain one rewinds to 0 and stops, while the looped one wraps to 0 and reads
    // 0.125 a frame later.
    struct Row {
        float once;
        bool oncePlaying;
        float looped;
        float fast;
    };
    // After each frame of 0.125 s.
    const std::vector<Row> rows{{0.125f, true, 0.125f, 0.25f},
                                {0.25f, true, 0.25f, 0.5f},
                                {0.375f, true, 0.375f, 0.75f},
                                {0, false, 0, 0},
                                {0, false, 0.125f, 0}};
    for (std::size_t frame = 0; frame < rows.size(); ++frame) {
        Step(0.125f);
        // Exact comparison works because the times are multiples of 1/8, which a float holds
        // without rounding.
        EXPECT_EQ(once->time(), rows[frame].once) << frame;
        EXPECT_EQ(once->isPlaying(), rows[frame].oncePlaying) << frame;
        EXPECT_EQ(looped->time(), rows[frame].looped) << frame;
        EXPECT_TRUE(looped->isPlaying()) << frame;
        EXPECT_EQ(fast->time(), rows[frame].fast) << frame;
    }
    // The game clock stopped: no position moves.
    world().Step(0, 0.125f);
    EXPECT_EQ(looped->time(), 0.125f);
}

TEST_F(AudioSourceTest, PauseKeepsThePositionAndTheMixerReportsWhatPlays)
{
    AudioSource* music = MakeSource("music", 1.0f, true);
    AudioSource* idle = MakeSource("idle", 1.0f, false);
    music->SetVolume(0.5f);
    music->Play();
    Step(0.25f);
    music->Pause();
    // Half a second passes while paused. Without the pause the position would be 0.75.
    StepFrames(2, 0.25f);
    EXPECT_EQ(music->time(), 0.25f);
    EXPECT_FALSE(music->isPlaying());

    AudioMixer* mixer = AudioMixer::Current();
    ASSERT_NE(mixer, nullptr);
    auto voices = mixer->Voices();
    // A paused source still has a voice, while the idle one, never played, has none.
    ASSERT_EQ(voices.size(), 1u);
    EXPECT_EQ(voices[0].source, music);
    EXPECT_EQ(voices[0].clip, "music");
    EXPECT_EQ(voices[0].time, 0.25f);
    EXPECT_EQ(voices[0].volume, 0.5f);
    EXPECT_TRUE(voices[0].paused);
    // Paused voices are listed but not counted as audible.
    EXPECT_EQ(mixer->AudibleCount(), 0);

    music->UnPause();
    Step(0.25f);
    // Playback goes on from the kept 0.25, so one more frame of 0.25 s gives 0.5.
    EXPECT_EQ(music->time(), 0.5f);
    EXPECT_EQ(mixer->AudibleCount(), 1);
    music->SetMute(true);
    // Muting takes the source out of the audible count without stopping it.
    EXPECT_EQ(mixer->AudibleCount(), 0);

    // Volumes stay inside 0..1; Stop rewinds; a destroyed source leaves the mixer.
    idle->SetVolume(3);
    EXPECT_EQ(idle->volume(), 1.0f);
    idle->SetVolume(-1);
    EXPECT_EQ(idle->volume(), 0.0f);
    music->Stop();
    EXPECT_EQ(music->time(), 0.0f);
    EXPECT_TRUE(mixer->Voices().empty());
    // Unlike the voices, this count includes sources that are not playing: music is already
    // stopped here and still leaves the count only when it is destroyed.
    const std::size_t before = mixer->SourceCount();
    world().DestroyImmediate(&music->sceneObject());
    EXPECT_EQ(mixer->SourceCount(), before - 1);
}

TEST_F(AudioSourceTest, PlayOnAwakeStartsTheClipAndPlayWithoutAClipDoesNothing)
{
    Engine::SceneObject* object = world().CreateObject("Auto");
    // Inactive while it is set up, so that the clip is in place before the source wakes. Play on
    // awake is not set here, so the test relies on it being on by default.
    object->SetActive(false);
    AudioSource* source = object->AddComponent<AudioSource>();
    source->SetClip(Clip("auto", 1.0f));
    object->SetActive(true);
    EXPECT_TRUE(source->isPlaying());

    AudioSource* empty = world().CreateObject("Empty")->AddComponent<AudioSource>();
    // Without a clip the call is harmless and the source stays stopped.
    empty->Play();
    EXPECT_FALSE(empty->isPlaying());
}

}  // namespace
