// One player of the audio module: the audio source that plays, the clip request of the
// latest play, and the play's own clock for fades, loop counts and the end-of-pass calls.
#pragma once

#include "kernel/reference/IReference.h"
#include "platform/engine/ObjectHandle.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/tween/Tweener.h"
#include "services/audio/IAudioClipLoader.h"
#include "services/audio/IAudioManager.h"
#include "services/audio/SoundType.h"

#include <cstdint>
#include <memory>

namespace Quillborne::Framework::Audio {

class AudioUnit final : public IReference {
public:
    AudioUnit() = default;

    // Back to the state of a new unit: tweens killed, clip request released, source destroyed.
    void Clear() override;

    // A new play: what it is, and the clip request that will start it. The request's
    // completion goes through the manager, which calls Begin or fails the play.
    void SetAudio(int id, SoundType soundType, float volume, bool enableVolumn, bool isLoop, int callBackEventId,
                  float fadeInTime, float fadeOutTime);
    void KeepRequest(std::shared_ptr<IAudioClipLoader> loader, std::uint64_t request);
    // The clip has arrived: a source on `root` when there is none yet, then play and fade in.
    void Begin(std::shared_ptr<Engine::AudioClip> clip, Engine::SceneObject& root);
    // A source made ahead of any play (the pre-made cached units).
    void GiveSource(Engine::SceneObject& root);

    void Update(float elapseSeconds);
    void Stop();
    void Pause();
    void Resume();
    void IsEnable(bool enable);
    // The source's volume or pitch, not the play's target volume.
    void SetVolume(float volume);
    void SetPitch(float pitch);
    // The play's target volume: what the next fade-in and the switch return to.
    void SetTargetVolume(float volume);
    void SetStepFinish(AudioCallback callBack) { m_StepCallBack = std::move(callBack); }
    void SetStopFinish(AudioCallback callBack) { m_StopCallBack = std::move(callBack); }
    void SetFadeInTime(float fadeInTime) { _fadeInTime = fadeInTime < 0 ? 0 : fadeInTime; }
    void SetFadeOutTime(float fadeOutTime) { _fadeOutTime = fadeOutTime < 0 ? 0 : fadeOutTime; }
    // Drops the play's clip, clock, flags and callbacks; the id, kind, cache mark and source stay.
    void ClearResrouces();
    // Lets the clip request go, once: later calls find nothing to release.
    void ReleaseRequest();
    // Kills every fade of this unit; the volume stays where it is.
    void KillTweens();
    // Calls the stop callback (guarded) with the loop count.
    void CallStop();

    Engine::AudioSource* Source() const { return m_AudioSource.Get(); }
    bool IsLoading() const { return m_Loading; }
    bool IsStopping() const { return m_Stopping; }
    bool IsFinishing() const { return m_Stopping || NeedDestory; }
    std::uint64_t PlaySerial() const { return m_PlaySerial; }
    float PlayTime() const { return m_PlayTime; }
    float Volume() const { return m_Volume; }
    int LoopCount() const { return m_LoopCount; }
    bool IsPaused() const { return m_IsPause; }
    bool HasRequest() const { return _clipAsset != 0; }

    int Id = 0;
    bool NeedDestory = false;
    bool IsCache = false;
    // Started by a callback during the module's walk over the players: counted from the next update.
    bool StartedInWalk = false;
    Audio::SoundType SoundType = Audio::SoundType::MusicSound;

private:
    void SetBeginningVolumn(bool enable);
    void FinishStop();
    void WriteVolume(float volume) const;
    void InvokeGuarded(const AudioCallback& callBack, int value, const char* what) const;

    std::shared_ptr<IAudioClipLoader> m_loader;  // the loader that made `_clipAsset`
    std::uint64_t _clipAsset = 0;
    Engine::ObjectHandle<Engine::AudioSource> m_AudioSource;
    std::shared_ptr<Engine::AudioClip> m_AudioClip;
    bool m_Loop = false;
    float m_PlayTime = 0;
    float m_audioLength = 0;
    int m_LoopCount = 0;
    bool m_IsPause = false;
    int m_CallBackEventId = -1;
    float m_Volume = 1;
    AudioCallback m_StepCallBack;
    AudioCallback m_StopCallBack;
    float _fadeInTime = 0;
    float _fadeOutTime = 0;
    bool _prepareEnd = false;
    bool _isEnable = true;
    Engine::TweenHandle _fadeOutTweener;
    Engine::TweenHandle m_fadeInTweener;
    Engine::TweenHandle m_stopTweener;
    // A play between its request and its clip.
    bool m_Loading = false;
    // Stop has begun: a second Stop, a fade-in and the setters leave the unit alone.
    bool m_Stopping = false;
    // Counts plays, so that a clip arriving for an earlier play of this unit is not taken.
    std::uint64_t m_PlaySerial = 0;
};

}  // namespace Quillborne::Framework::Audio
