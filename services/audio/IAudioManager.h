// The audio module's interface: music, sounds and effects played by name from pooled players
// addressed by audio id, with fades, loops, callbacks, switches and volumes per kind.
#pragma once

#include "platform/engine/Transform.h"
#include "platform/engine/audio/AudioSource.h"

#include <functional>
#include <string>

namespace Quillborne::Framework::Audio {

using AudioCallback = std::function<void(int)>;
using AudioLoadCallback = std::function<void(const std::string& soundName, bool success)>;

// The id returned by a play call is what the per-play calls below take to find that play. The
// default arguments are chosen by the static type of the caller's pointer or reference, so an
// override has to repeat the same values or the two would behave differently.
class IAudioManager {
public:
    virtual ~IAudioManager() = default;

    virtual void Init(Engine::Transform& root) = 0;
    virtual bool GetBgmEnable() const = 0;
    virtual void SetBgmEnable(bool enable) = 0;
    virtual bool GetSoundEnable() const = 0;
    virtual void SetSoundEnable(bool enable) = 0;
    virtual float GetSoundVolume() const = 0;
    virtual void SetSoundVolume(float volume) = 0;
    virtual float GetEffectSoundVolume() const = 0;
    virtual void SetEffectSoundVolume(float volume) = 0;
    virtual void SetCacheCount(int count) = 0;
    // A callBackEventId below 0 asks for no end-of-pass event. Music loops unless told otherwise;
    // the two calls below play once.
    [[nodiscard]] virtual int PlayBgm(const std::string& soundName, bool isLoop = true, int callBackEventId = -1,
                                      float fadeInTime = 0, float fadeOutTime = 0) = 0;
    [[nodiscard]] virtual int PlaySound(const std::string& soundName, bool isLoop = false, int callBackEventId = -1,
                                        float fadeInTime = 0, float fadeOutTime = 0) = 0;
    [[nodiscard]] virtual int PlayEffectSound(const std::string& soundName, bool isLoop = false,
                                              int callBackEventId = -1, float fadeInTime = 0,
                                              float fadeOutTime = 0) = 0;
    virtual bool Resume(int audioId) = 0;
    virtual bool Pause(int audioId) = 0;
    virtual bool Stop(int audioId) = 0;
    // Acts on the audio source and leaves the play's target volume as it is, so a fade or the
    // switch can write over it.
    virtual bool SetVolume(int audioId, float volume) = 0;
    virtual bool SetPitch(int audioId, float pitch) = 0;
    // The callback gets the number of finished passes, 1 after the first.
    virtual void SetStepFinish(int audioId, AudioCallback callBack) = 0;
    virtual void SetStopFinish(int audioId, AudioCallback callBack) = 0;
    virtual void SetFadeInTime(int audioId, float fadeInTime) = 0;
    virtual void SetFadeOutTime(int audioId, float fadeOutTime) = 0;
    // The source belongs to a pooled player, which may destroy it or use it for another play, so
    // the pointer should not be kept beyond this play.
    virtual Engine::AudioSource* GetAudioSource(int audioId) const = 0;
    virtual void PreLoadAudioAsset(const std::string& soundName, AudioLoadCallback OnLoadComplete) = 0;
    virtual void ReleaseAudioAsset(const std::string& soundName) = 0;
};

}  // namespace Quillborne::Framework::Audio
