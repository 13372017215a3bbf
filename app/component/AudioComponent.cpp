/*
 * Sits between callers and the audio module: each operation goes through Forward, which hands the
 * module to a lambda or gives back a fixed fallback when there is none. The four user settings
 * take a second step, since their setters also write to AppBoot::DataRecord. Creation ties the two
 * together: OnCreate runs Init once per module, and Init gives the module its scene transform
 * before pushing the stored settings into it. The component keeps no copy of a setting, so getters
 * ask the module and not the store.
 */
#include "app/component/AudioComponent.h"

#include "app/boot/AppBoot.h"
#include "app/component/DataRecordComponent.h"
#include "kernel/log/Log.h"
#include "platform/engine/SceneObject.h"

#include <utility>

namespace Quillborne::AppComponent {

namespace {

// The four settings persist through the settings component, made before this one.
bool ReadBool(const char* key, bool fallback)
{
    // The pointer is tested on each call, so a missing settings component yields the fallback
    // instead of a null dereference.
    return AppBoot::DataRecord != nullptr ? AppBoot::DataRecord->GetBool(key, fallback) : fallback;
}

float ReadFloat(const char* key, float fallback)
{
    return AppBoot::DataRecord != nullptr ? AppBoot::DataRecord->GetFloat(key, fallback) : fallback;
}

void WriteBool(const char* key, bool value)
{
    // Without a settings component the value is dropped silently here; Init logs that loss once
    // per run.
    if (AppBoot::DataRecord != nullptr) AppBoot::DataRecord->SetBool(key, value);
}

void WriteFloat(const char* key, float value)
{
    if (AppBoot::DataRecord != nullptr) AppBoot::DataRecord->SetFloat(key, value);
}

}  // namespace

void AudioComponent::OnCreate()
{
    // The base hook runs first, before the first-time test decides on Init. Init itself is public
    // and has no such guard, so a direct call repeats the whole set-up.
    ModuleComponent::OnCreate();
    if (FirstTimeForModule()) Init();
}

void AudioComponent::Init()
{
    auto* audio = Module();
    // Leaving here keeps the stored settings untouched, because nothing has been read or written
    // back yet.
    if (audio == nullptr) return;
    // The module makes its audio root beside the boot object's scene node. The boot object is
    // looked up, never made here: making it would start a second creation of the components.
    if (AppBoot* boot = AppBoot::Existing())
        audio->Init(boot->sceneObject().transform());
    else
        Framework::Log::Error("Audio root is invalid: there is no boot object.");
    // This is not fatal: the reads below then return true, true, 1 and 1, the module still
    // receives them, and the write-backs do nothing.
    if (AppBoot::DataRecord == nullptr) Framework::Log::Error("Audio settings are not kept: there is no settings component.");
    // Through the persisting setters, so each restored value is also written back.
    SetIsBgmEnable(ReadBool(BgmEnableKey, true));
    SetIsSoundEnable(ReadBool(SoundEnableKey, true));
    // With 0.4 stored, ReadFloat returns 0.4, the module gets 0.4 and 0.4 is stored again; with no
    // stored key, all three steps use 1.
    SetSoundVolume(ReadFloat(SoundVolumeKey, 1));
    SetEffectSoundVolume(ReadFloat(EffectSoundVolumeKey, 1));
}

// False can mean that the music is off or that there is no module, whatever the store holds.
bool AudioComponent::IsBgmEnable() { return Forward(false, [](auto& audio) { return audio.GetBgmEnable(); }); }

void AudioComponent::SetIsBgmEnable(bool value)
{
    Forward([&](auto& audio) { audio.SetBgmEnable(value); });
    // The write does not depend on the module, so a choice made without one is still stored for
    // the next Init.
    WriteBool(BgmEnableKey, value);
}

// Only the module changes, so IsBgmEnable asks for the new state while the stored key keeps the
// last value given to SetIsBgmEnable.
void AudioComponent::SetIsBgmEnableTemp(bool value)
{
    Forward([&](auto& audio) { audio.SetBgmEnable(value); });
}

bool AudioComponent::IsSoundEnable() { return Forward(false, [](auto& audio) { return audio.GetSoundEnable(); }); }

void AudioComponent::SetIsSoundEnable(bool value)
{
    Forward([&](auto& audio) { audio.SetSoundEnable(value); });
    WriteBool(SoundEnableKey, value);
}

float AudioComponent::SoundVolume() { return Forward(0.0f, [](auto& audio) { return audio.GetSoundVolume(); }); }

void AudioComponent::SetSoundVolume(float value)
{
    // No range check happens here: the module and the store are both given the caller's number,
    // even if it lies outside 0 to 1.
    Forward([&](auto& audio) { audio.SetSoundVolume(value); });
    WriteFloat(SoundVolumeKey, value);
}

float AudioComponent::EffectSoundVolume()
{
    return Forward(0.0f, [](auto& audio) { return audio.GetEffectSoundVolume(); });
}

void AudioComponent::SetEffectSoundVolume(float value)
{
    Forward([&](auto& audio) { audio.SetEffectSoundVolume(value); });
    WriteFloat(EffectSoundVolumeKey, value);
}

void AudioComponent::SetCacheCount(int count)
{
    Forward([&](auto& audio) { audio.SetCacheCount(count); });
}

void AudioComponent::PreLoadAudioAsset(const std::string& soundName, AudioLoadCallback OnLoadComplete)
{
    // The callback is moved only inside the lambda. Without a module it is not called, so a caller
    // must not wait on it alone.
    Forward([&](auto& audio) { audio.PreLoadAudioAsset(soundName, std::move(OnLoadComplete)); });
}

void AudioComponent::ReleaseAudioAsset(const std::string& soundName)
{
    Forward([&](auto& audio) { audio.ReleaseAudioAsset(soundName); });
}

int AudioComponent::PlayBgm(const std::string& soundName, bool isLoop, int callBackEventId, float fadeInTime,
                            float fadeOutTime)
{
    // The result is the id that the per-sound calls below take; 0 comes back when there is no
    // module.
    return Forward(0, [&](auto& audio) { return audio.PlayBgm(soundName, isLoop, callBackEventId, fadeInTime, fadeOutTime); });
}

int AudioComponent::PlaySound(const std::string& soundName, bool isLoop, int callBackEventId, float fadeInTime,
                              float fadeOutTime)
{
    return Forward(0, [&](auto& audio) { return audio.PlaySound(soundName, isLoop, callBackEventId, fadeInTime, fadeOutTime); });
}

int AudioComponent::PlayEffectSound(const std::string& soundName, bool isLoop, int callBackEventId, float fadeInTime,
                                    float fadeOutTime)
{
    return Forward(0, [&](auto& audio) {
        return audio.PlayEffectSound(soundName, isLoop, callBackEventId, fadeInTime, fadeOutTime);
    });
}

// For these calls false covers both a refusal by the module and a missing module.
bool AudioComponent::Resume(int audioId) { return Forward(false, [&](auto& audio) { return audio.Resume(audioId); }); }
bool AudioComponent::Pause(int audioId) { return Forward(false, [&](auto& audio) { return audio.Pause(audioId); }); }
bool AudioComponent::Stop(int audioId) { return Forward(false, [&](auto& audio) { return audio.Stop(audioId); }); }

bool AudioComponent::SetVolume(int audioId, float volume)
{
    return Forward(false, [&](auto& audio) { return audio.SetVolume(audioId, volume); });
}

bool AudioComponent::SetPitch(int audioId, float pitch)
{
    return Forward(false, [&](auto& audio) { return audio.SetPitch(audioId, pitch); });
}

void AudioComponent::SetStepFinish(int audioId, AudioCallback callBack)
{
    Forward([&](auto& audio) { audio.SetStepFinish(audioId, std::move(callBack)); });
}

void AudioComponent::SetStopFinish(int audioId, AudioCallback callBack)
{
    Forward([&](auto& audio) { audio.SetStopFinish(audioId, std::move(callBack)); });
}

void AudioComponent::SetFadeInTime(int audioId, float fadeInTime)
{
    Forward([&](auto& audio) { audio.SetFadeInTime(audioId, fadeInTime); });
}

void AudioComponent::SetFadeOutTime(int audioId, float fadeOutTime)
{
    Forward([&](auto& audio) { audio.SetFadeOutTime(audioId, fadeOutTime); });
}

Engine::AudioSource* AudioComponent::GetAudioSource(int audioId)
{
    // The cast gives the fallback the same pointer type as the module's result; a bare nullptr
    // would have its own type, std::nullptr_t.
    return Forward(static_cast<Engine::AudioSource*>(nullptr), [&](auto& audio) { return audio.GetAudioSource(audioId); });
}

}  // namespace Quillborne::AppComponent
