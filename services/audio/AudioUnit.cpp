// One player of the audio module.
#include "services/audio/AudioUnit.h"

#include "kernel/event/IEventManager.h"
#include "kernel/log/Log.h"
#include "kernel/module/FrameworkBoot.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/World.h"
#include "services/audio/OnAudioClipStepFinishEventArgs.h"

#include <any>
#include <exception>
#include <string>

namespace Quillborne::Framework::Audio {

namespace {

// Fades run as a fraction from 0 to 1 (or back) times the play's target volume, read at each
// step, so a volume set while a fade runs is where the fade arrives.
Engine::TweenHandle Fade(float from, float to, float duration, std::function<void(float)> onValue,
                         std::function<void()> onComplete)
{
    // Without a current tweener the fade is skipped: the end value is written and `onComplete`
    // runs before this returns. A Stop with a fade-out of 2 seconds then reaches volume 0 and
    // FinishStop within the same call, and the handle given back is empty.
    Engine::Tweener* tweener = Engine::Tweener::Current();
    if (tweener == nullptr) {
        onValue(to);
        if (onComplete) onComplete();
        return {};
    }
    Engine::TweenOptions options;
    options.onComplete = std::move(onComplete);
    return tweener->Value(from, to, duration, std::move(onValue), std::move(options));
}

}  // namespace

void AudioUnit::Clear()
{
    // The fades capture this unit, so they are killed before it is reused; one left running would
    // write over the volume of the next play.
    KillTweens();
    // Goes before the loader is dropped, because ReleaseRequest needs `m_loader` to let the clip
    // go.
    ReleaseRequest();
    m_loader.reset();
    if (Engine::AudioSource* source = m_AudioSource.Get()) {
        source->Stop();
        source->sceneObject().GetWorld().Destroy(source);
    }
    m_AudioSource = {};
    m_AudioClip.reset();
    m_Loop = false;
    m_PlayTime = 0;
    m_audioLength = 0;
    m_LoopCount = 0;
    m_IsPause = false;
    m_CallBackEventId = -1;
    m_Volume = 1;
    m_StepCallBack = nullptr;
    m_StopCallBack = nullptr;
    _fadeInTime = 0;
    _fadeOutTime = 0;
    _prepareEnd = false;
    _isEnable = true;
    m_Loading = false;
    m_Stopping = false;
    // Counted on and not set back to 0: a unit that began again from 0 could repeat the serial of
    // an earlier play, and a late clip for that play would match.
    ++m_PlaySerial;
    Id = 0;
    NeedDestory = false;
    IsCache = false;
    StartedInWalk = false;
    SoundType = Audio::SoundType::MusicSound;
}

void AudioUnit::SetAudio(int id, Audio::SoundType soundType, float volume, bool enableVolumn, bool isLoop,
                         int callBackEventId, float fadeInTime, float fadeOutTime)
{
    // A cached unit may still hold the request of its last play (when it was never tidied).
    KillTweens();
    ReleaseRequest();
    ++m_PlaySerial;
    SoundType = soundType;
    Id = id;
    m_Volume = volume;
    _isEnable = enableVolumn;
    m_Loop = isLoop;
    m_CallBackEventId = callBackEventId;
    SetFadeInTime(fadeInTime);
    SetFadeOutTime(fadeOutTime);
    m_Loading = true;
    m_Stopping = false;
    NeedDestory = false;
}

// SetAudio has to run first: it releases the previous request through the loader that is
// overwritten here. A loader may complete within LoadClip, so Begin can come before this call and
// does not rely on the request.
void AudioUnit::KeepRequest(std::shared_ptr<IAudioClipLoader> loader, std::uint64_t request)
{
    m_loader = std::move(loader);
    _clipAsset = request;
}

void AudioUnit::GiveSource(Engine::SceneObject& root)
{
    if (m_AudioSource) return;
    Engine::AudioSource* source = root.AddComponent<Engine::AudioSource>();
    source->SetPlayOnAwake(false);
    m_AudioSource = Engine::ObjectHandle<Engine::AudioSource>(source);
}

// `clip` must not be null, since its length is read at once. The clock and loop count start here
// and not in SetAudio, so loading time does not count as play time.
void AudioUnit::Begin(std::shared_ptr<Engine::AudioClip> clip, Engine::SceneObject& root)
{
    m_Loading = false;
    m_AudioClip = std::move(clip);
    GiveSource(root);
    m_IsPause = false;
    NeedDestory = false;
    m_PlayTime = 0;
    m_LoopCount = 0;
    m_audioLength = m_AudioClip->length();
    Engine::AudioSource* source = m_AudioSource.Get();
    source->SetClip(m_AudioClip);
    source->SetLoop(m_Loop);
    source->Play();
    SetBeginningVolumn(_isEnable);
}

void AudioUnit::WriteVolume(float volume) const
{
    if (Engine::AudioSource* source = m_AudioSource.Get()) source->SetVolume(volume);
}

// An exception from a callback ends here as a log line, so Update still goes on to loop or finish
// the play.
void AudioUnit::InvokeGuarded(const AudioCallback& callBack, int value, const char* what) const
{
    if (!callBack) return;
    try {
        callBack(value);
    } catch (const std::exception& e) {
        Log::Error(std::string("Audio ") + what + " callback of audio id " + std::to_string(Id) + " failed: " + e.what());
    } catch (...) {
        Log::Error(std::string("Audio ") + what + " callback of audio id " + std::to_string(Id) + " failed.");
    }
}

void AudioUnit::CallStop() { InvokeGuarded(m_StopCallBack, m_LoopCount, "stop"); }

void AudioUnit::SetBeginningVolumn(bool enable)
{
    // A looping play whose step callback began a fading Stop still gets here at the end of the
    // pass; a new fade-in would work against that Stop.
    if (IsFinishing()) return;
    _isEnable = enable;
    _prepareEnd = false;
    m_fadeInTweener.Kill();
    _fadeOutTweener.Kill();
    if (!enable) {
        WriteVolume(0);
        return;
    }
    WriteVolume(0);
    // With a target volume of 0.5, the step where `f` is 0.4 writes 0.2. Each step reads the
    // switch too, so a play muted during the fade gets 0.
    if (_fadeInTime > 0) {
        m_fadeInTweener = Fade(
            0, 1, _fadeInTime, [this](float f) { WriteVolume(_isEnable ? f * m_Volume : 0); },
            [this] { WriteVolume(_isEnable ? m_Volume : 0); });
    } else {
        WriteVolume(m_Volume);
    }
}

void AudioUnit::Update(float elapseSeconds)
{
    if (!m_AudioSource || !m_AudioClip || m_IsPause) return;
    m_PlayTime += elapseSeconds;
    // A play fading out after Stop keeps that fade; the end-of-pass fade would fight it.
    if (m_PlayTime >= m_audioLength - _fadeOutTime && !_prepareEnd && !m_Stopping) {
        _prepareEnd = true;
        if (_isEnable) {
            m_fadeInTweener.Kill();
            // The fade lasts what is left of the pass, not the full `_fadeOutTime`: with a 10
            // second clip and a 2 second fade, an update that brings the clock to 8.25 fades over
            // 1.75 seconds. `_prepareEnd` keeps later updates of the pass from starting it again.
            const float left = m_audioLength - m_PlayTime;
            if (left > 0)
                _fadeOutTweener = Fade(1, 0, left, [this](float f) { WriteVolume(_isEnable ? f * m_Volume : 0); }, {});
            else
                WriteVolume(0);
        } else {
            WriteVolume(0);
        }
    }
    if (m_PlayTime < m_audioLength) return;
    _fadeOutTweener.Kill(true);
    // A negative id means that no event was asked for. The event takes the loop count before it is
    // raised below, so after the first pass it carries 0 while the step callback gets 1.
    if (m_CallBackEventId >= 0) {
        if (Event::IEventManager* events = FrameworkBoot::Event()) {
            auto* e = OnAudioClipStepFinishEventArgs::Create(m_CallBackEventId, m_LoopCount, Id);
            events->Fire(std::any(e->Id()), e);
        } else {
            Log::Error("Event manager is invalid.");
        }
    }
    m_PlayTime = 0;
    ++m_LoopCount;
    // The callbacks may stop this play or start others; the state is read again after each.
    const std::uint64_t serial = m_PlaySerial;
    InvokeGuarded(m_StepCallBack, m_LoopCount, "step");
    // A changed serial means that the callback cleared the unit or began another play on it, so
    // the rest of this pass no longer applies to it.
    if (serial != m_PlaySerial || NeedDestory) return;
    if (m_Loop) {
        SetBeginningVolumn(_isEnable);
    } else {
        // Set before the stop callback runs, so a Stop made from inside it returns at once.
        NeedDestory = true;
        CallStop();
    }
}

void AudioUnit::Stop()
{
    if (IsFinishing()) return;
    m_Stopping = true;
    m_fadeInTweener.Kill();
    _fadeOutTweener.Kill();
    // A muted play, one without a fade-out time and one whose clip has not come have nothing to
    // fade, so they end within this call.
    if (_isEnable && _fadeOutTime > 0 && m_AudioSource && m_AudioClip) {
        m_stopTweener = Fade(
            1, 0, _fadeOutTime, [this](float f) { WriteVolume(_isEnable ? f * m_Volume : 0); }, [this] { FinishStop(); });
    } else {
        FinishStop();
    }
}

// Marks the unit as done but keeps its source and clip, which go in Clear or ClearResrouces. A
// play still waiting for its clip ends here too, and its request is let go.
void AudioUnit::FinishStop()
{
    WriteVolume(0);
    NeedDestory = true;
    m_Loading = false;
    if (Engine::AudioSource* source = m_AudioSource.Get()) source->Stop();
    ReleaseRequest();
}

// Update returns early while `m_IsPause` is set, so the play's clock stands still with the source
// and the pass does not end during a pause.
void AudioUnit::Pause()
{
    if (m_IsPause) return;
    m_IsPause = true;
    if (Engine::AudioSource* source = m_AudioSource.Get()) source->Pause();
}

void AudioUnit::Resume()
{
    if (!m_IsPause) return;
    m_IsPause = false;
    if (Engine::AudioSource* source = m_AudioSource.Get()) source->UnPause();
}

// Switching off only mutes: the source plays on and Update keeps counting, so loops, events and
// callbacks still come on time.
void AudioUnit::IsEnable(bool enable)
{
    _isEnable = enable;
    WriteVolume(enable ? m_Volume : 0);
}

// `m_Volume` is left alone, so the value holds only until a fade step, the switch or the next pass
// writes the volume again.
void AudioUnit::SetVolume(float volume)
{
    if (IsFinishing()) return;
    WriteVolume(volume);
}

void AudioUnit::SetPitch(float pitch)
{
    if (IsFinishing()) return;
    if (Engine::AudioSource* source = m_AudioSource.Get()) source->SetPitch(pitch);
}

void AudioUnit::SetTargetVolume(float volume)
{
    m_Volume = volume;
    // A running fade carries the new target from its next step.
    if (IsFinishing() || m_fadeInTweener || _fadeOutTweener || m_stopTweener) return;
    // Before the clip arrives the target is only stored; Begin applies it.
    if (m_AudioClip) WriteVolume(_isEnable ? m_Volume : 0);
}

// Readies a cached unit for its next play without destroying the source. The fade times and target
// volume are not reset because SetAudio writes them anew.
void AudioUnit::ClearResrouces()
{
    KillTweens();
    ReleaseRequest();
    if (Engine::AudioSource* source = m_AudioSource.Get()) {
        source->Stop();
        source->SetClip(nullptr);
    }
    m_AudioClip.reset();
    m_PlayTime = 0;
    m_audioLength = 0;
    m_LoopCount = 0;
    NeedDestory = false;
    m_Loop = false;
    m_IsPause = false;
    m_Loading = false;
    m_Stopping = false;
    ++m_PlaySerial;
    m_CallBackEventId = -1;
    m_StepCallBack = nullptr;
    m_StopCallBack = nullptr;
}

void AudioUnit::ReleaseRequest()
{
    const std::uint64_t request = _clipAsset;
    // Zeroed before the loader is called, so a call that comes back into this unit finds no
    // request and can not release it twice.
    _clipAsset = 0;
    if (request != 0 && m_loader) m_loader->ReleaseClip(request);
}

void AudioUnit::KillTweens()
{
    m_fadeInTweener.Kill();
    _fadeOutTweener.Kill();
    m_stopTweener.Kill();
}

}  // namespace Quillborne::Framework::Audio
