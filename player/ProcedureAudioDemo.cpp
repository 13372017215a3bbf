/*
 * Plays one looping music track and one sound effect through the audio manager and prints what the
 * players do until the music has been stopped. OnEnter prepares the manager and starts both plays;
 * OnUpdate then moves m_stage from 0 (waiting for the clip) through 1 (both started) and 2 (stop
 * asked for) to 3, where ProcedureRunning takes over. Times after stage 0 count from the clip's
 * arrival, not from entry. A missing manager, a missing boot object or a late clip leads straight
 * to stage 3.
 */
#include "player/ProcedureAudioDemo.h"

#include "app/boot/AssetsAudioClipLoader.h"
#include "kernel/module/FrameworkBoot.h"
#include "kernel/procedure/IProcedureManager.h"
#include "kernel/utility/Text.h"
#include "platform/engine/Time.h"
#include "platform/engine/World.h"
#include "platform/engine/audio/AudioMixer.h"
#include "player/PlayerDemo.h"
#include "player/PlayerProcedures.h"
#include "services/audio/AudioManager.h"

namespace Quillborne::Player {

using namespace Framework;
using Text = Utility::Text;

namespace {

// Null when the module behind the interface is not an AudioManager. OnEnter then goes to stage 3,
// so the stages of OnUpdate that use the result unchecked are not reached.
Audio::AudioManager* Module() { return dynamic_cast<Audio::AudioManager*>(FrameworkBoot::GetModule<Audio::IAudioManager>()); }

}  // namespace

void ProcedureAudioDemo::OnEnter(Procedure::ProcedureOwner* owner)
{
    ProcedureBase::OnEnter(owner);
    m_stage = 0;
    Audio::AudioManager* audio = Module();
    Engine::SceneObject* boot = Engine::World::Current()->Find("AppBoot");
    if (audio == nullptr || boot == nullptr) {
        PlayerDemo::Report("Audio manager is invalid.");
        m_stage = 3;
        return;
    }
    audio->SetClipLoader(std::make_shared<AppComponent::AssetsAudioClipLoader>());
    audio->Init(boot->transform());
    // As the application's audio facade sets it up from the stored settings' defaults.
    audio->SetBgmEnable(true);
    audio->SetSoundEnable(true);
    audio->SetSoundVolume(1);
    audio->SetEffectSoundVolume(1);
    m_music = audio->PlayBgm(kClip, true, -1, kFadeIn, 0);
    m_effect = audio->PlayEffectSound(kClip, false);
    // The callback captures nothing of this procedure, so it may still run after the step has been
    // left.
    audio->SetStopFinish(m_effect, [](int loops) {
        PlayerDemo::Report(Text::Format("sound effect ended on frame {0} after {1} pass", Engine::Time::frameCount(), loops));
    });
    PlayerDemo::Report(Text::Format("music {0} with a {1:F3} s fade-in and sound effect {2} started on frame {3}: {4}",
                                       m_music, kFadeIn, m_effect, Engine::Time::frameCount(), kClip));
}

void ProcedureAudioDemo::ReportStates(const char* when)
{
    Audio::AudioManager* audio = Module();
    PlayerDemo::Report(Text::Format("audio players {0} (frame {1}):", when, Engine::Time::frameCount()));
    for (const auto& [id, unit] : audio->Units()) {
        const Engine::AudioSource* source = unit->Source();
        // A source without a clip counts as idle, so a play still waiting for its clip is listed
        // that way.
        const bool playing = source != nullptr && source->clip() != nullptr && source->isPlaying();
        // The music is told by its id before the sound type is looked at.
        const char* kind = id == audio->MainAudioId()                      ? "music"
                           : unit->SoundType == Audio::SoundType::EffectSound ? "effect"
                                                                              : "sound";
        if (!playing) {
            PlayerDemo::Report(Text::Format("  id {0}: idle{1}", id, unit->IsCache ? ", cached" : ""));
            continue;
        }
        PlayerDemo::Report(Text::Format("  id {0}: {1} playing, {2:F3} s into the pass, volume {3:F2}, passes {4}", id,
                                           kind, unit->PlayTime(), source->volume(), unit->LoopCount()));
    }
    PlayerDemo::Report(Text::Format("  mixer: {0} audible", Engine::AudioMixer::Current()->AudibleCount()));
}

void ProcedureAudioDemo::OnUpdate(Procedure::ProcedureOwner* owner, float elapseSeconds, float realElapseSeconds)
{
    ProcedureBase::OnUpdate(owner, elapseSeconds, realElapseSeconds);
    const float time = owner->CurrentStateTime();
    if (m_stage == 0) {
        const Engine::AudioSource* music = Module()->GetAudioSource(m_music);
        if (music != nullptr && music->isPlaying()) {
            // The clip has come from its bundle: both plays start in this frame.
            ReportStates("as the clip arrives: the music fades in, the effect plays");
            // With the clip arriving at 0.5 s, the stop falls in the first update at or after 0.75
            // s and the last look in the first at or after 0.875 s.
            m_startedAt = time;
            m_stage = 1;
        } else if (time > kLimitSeconds) {
            PlayerDemo::Report(Text::Format("audio clip {0} did not arrive within {1} s", kClip, kLimitSeconds));
            m_stage = 3;
        }
    } else if (m_stage == 1 && time - m_startedAt >= kStopAfter) {
        // Listed before Stop, so that the two listings show the players on either side of it.
        ReportStates("before the stop");
        const bool stopped = Module()->Stop(m_music);
        PlayerDemo::Report(Text::Format("music {0} stop {1} on frame {2}", m_music, stopped ? "requested" : "refused",
                                           Engine::Time::frameCount()));
        m_stage = 2;
    } else if (m_stage == 2 && time - m_startedAt >= kLeaveAfter) {
        ReportStates("after the stop");
        // Stage 3 is handled in the next update, as one call runs one branch of the chain.
        m_stage = 3;
    } else if (m_stage == 3) {
        ChangeState<ProcedureRunning>(owner);
    }
}

}  // namespace Quillborne::Player
