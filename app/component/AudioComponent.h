// The app's door to the audio module: music, sounds and effects by name on pooled players, and
// the four user settings (music and sound switches, the two volumes), restored from the
// settings store when the component is made and written back whenever they are set.
#pragma once

#include "app/component/ModuleComponent.h"
#include "services/audio/IAudioManager.h"

#include <string>
#include <string_view>

namespace Quillborne::AppComponent {

class AudioComponent final : public ModuleComponent<AudioComponent, Framework::Audio::IAudioManager> {
public:
    static constexpr std::string_view ModuleMissingMessage = "Audio manager is invalid.";
    static constexpr bool ModuleMissingIsFatal = false;

    using AudioCallback = Framework::Audio::AudioCallback;
    using AudioLoadCallback = Framework::Audio::AudioLoadCallback;

    // Settings keys.
    static constexpr const char* BgmEnableKey = "IsBgmEnable";
    static constexpr const char* SoundEnableKey = "IsSoundEnable";
    static constexpr const char* SoundVolumeKey = "SoundVolume";
    static constexpr const char* EffectSoundVolumeKey = "EffectSoundVolume";

    // The persisting properties: the module holds the value, the settings store its copy.
    bool IsBgmEnable();
    void SetIsBgmEnable(bool value);
    // Switches the music without storing it: the next start-up does not remember it.
    void SetIsBgmEnableTemp(bool value);
    bool IsSoundEnable();
    void SetIsSoundEnable(bool value);
    float SoundVolume();
    void SetSoundVolume(float value);
    float EffectSoundVolume();
    void SetEffectSoundVolume(float value);

    // Initialises the module beside the boot object and restores the four settings (each also
    // written back, the default when the key was absent).
    void Init();

    void SetCacheCount(int count);
    void PreLoadAudioAsset(const std::string& soundName, AudioLoadCallback OnLoadComplete);
    void ReleaseAudioAsset(const std::string& soundName);
    [[nodiscard]] int PlayBgm(const std::string& soundName, bool isLoop = false, int callBackEventId = -1,
                              float fadeInTime = 0, float fadeOutTime = 0);
    [[nodiscard]] int PlaySound(const std::string& soundName, bool isLoop = false, int callBackEventId = -1,
                                float fadeInTime = 0, float fadeOutTime = 0);
    [[nodiscard]] int PlayEffectSound(const std::string& soundName, bool isLoop = false, int callBackEventId = -1,
                                      float fadeInTime = 0, float fadeOutTime = 0);
    bool Resume(int audioId);
    bool Pause(int audioId);
    bool Stop(int audioId);
    bool SetVolume(int audioId, float volume);
    bool SetPitch(int audioId, float pitch);
    void SetStepFinish(int audioId, AudioCallback callBack);
    void SetStopFinish(int audioId, AudioCallback callBack);
    void SetFadeInTime(int audioId, float fadeInTime);
    void SetFadeOutTime(int audioId, float fadeOutTime);
    Engine::AudioSource* GetAudioSource(int audioId);

protected:
    // Sets the module up once per module: the creation hook run a second time (through
    // OnSingletonInit) must not make a second audio root or restore the settings over changes.
    void OnCreate() override;

};

}  // namespace Quillborne::AppComponent
