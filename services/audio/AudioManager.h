// The audio module: music, sounds and effects by name from pooled players. A few players are
// cached with their audio sources for reuse; each play counts its own time for fades, loop
// counts and the end-of-pass event and callbacks.
#pragma once

#include "kernel/module/QuillborneFrameworkModule.h"
#include "platform/engine/ObjectHandle.h"
#include "platform/engine/SceneObject.h"
#include "services/audio/AudioUnit.h"
#include "services/audio/IAudioClipLoader.h"
#include "services/audio/IAudioManager.h"

#include <list>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace Quillborne::Framework::Audio {

// Main thread only.
class AudioManager final : public QuillborneFrameworkModule, public IAudioManager {
public:
    AudioManager();
    ~AudioManager() override;
    AudioManager(const AudioManager&) = delete;
    AudioManager& operator=(const AudioManager&) = delete;

    int Priority() const override { return 8; }
    bool NeedUpdate() const override { return true; }
    void Update(float elapseSeconds, float realElapseSeconds) override;
    void Shutdown() override {}

    // Where clips come from; the application sets the asset system's loader. Without one
    // every play fails as a clip that did not load.
    void SetClipLoader(std::shared_ptr<IAudioClipLoader> loader) { m_loader = std::move(loader); }
    bool HasClipLoader() const { return m_loader != nullptr; }

    void Init(Engine::Transform& root) override;
    bool GetBgmEnable() const override { return m_BgmEnable; }
    void SetBgmEnable(bool enable) override;
    bool GetSoundEnable() const override { return m_SoundEnable; }
    void SetSoundEnable(bool enable) override;
    float GetSoundVolume() const override { return m_SoundVolume; }
    void SetSoundVolume(float volume) override;
    float GetEffectSoundVolume() const override { return m_EffectSoundVolume; }
    void SetEffectSoundVolume(float volume) override;
    void SetCacheCount(int count) override;
    [[nodiscard]] int PlayBgm(const std::string& soundName, bool isLoop = true, int callBackEventId = -1,
                              float fadeInTime = 0, float fadeOutTime = 0) override;
    [[nodiscard]] int PlaySound(const std::string& soundName, bool isLoop = false, int callBackEventId = -1,
                                float fadeInTime = 0, float fadeOutTime = 0) override;
    [[nodiscard]] int PlayEffectSound(const std::string& soundName, bool isLoop = false, int callBackEventId = -1,
                                      float fadeInTime = 0, float fadeOutTime = 0) override;
    bool Resume(int audioId) override;
    bool Pause(int audioId) override;
    bool Stop(int audioId) override;
    bool SetVolume(int audioId, float volume) override;
    bool SetPitch(int audioId, float pitch) override;
    void SetStepFinish(int audioId, AudioCallback callBack) override;
    void SetStopFinish(int audioId, AudioCallback callBack) override;
    void SetFadeInTime(int audioId, float fadeInTime) override;
    void SetFadeOutTime(int audioId, float fadeOutTime) override;
    Engine::AudioSource* GetAudioSource(int audioId) const override;
    void PreLoadAudioAsset(const std::string& soundName, AudioLoadCallback OnLoadComplete) override;
    void ReleaseAudioAsset(const std::string& soundName) override;

    // ---- What tests and the player look at ----
    // Every known id with its unit, in id order.
    const std::map<int, AudioUnit*>& Units() const { return m_DicAudio; }
    const AudioUnit* Unit(int audioId) const;
    int FreeCacheCount() const { return static_cast<int>(m_LstCacheAudioUnit.size()); }
    int UsedCacheCount() const { return static_cast<int>(m_LstUsedCacheAudioUnit.size()); }
    int MainAudioId() const { return m_MainUnit ? m_MainUnit->Id : 0; }
    // Preload requests held for that name.
    int PreloadCount(const std::string& soundName) const;

private:
    AudioUnit* Find(int audioId) const;
    AudioUnit* RequirOneAudioUnit();
    int StartPlay(AudioUnit& unit, const std::string& soundName, bool enable, SoundType soundType, float volume,
                  bool isLoop, int callBackEventId, float fadeInTime, float fadeOutTime);
    void OnClipLoaded(int audioId, std::uint64_t serial, const std::string& soundName,
                      std::shared_ptr<Engine::AudioClip> clip);
    // A play whose clip did not load: the unit, its id and its cache slot go at the next update.
    void FailPlay(AudioUnit& unit, const std::string& soundName);
    void MakePreloadedUnit();
    // Back to the reference pool, out of the map and every list.
    void ReleaseUnit(AudioUnit* unit);
    // Every unit back to the pool, every list emptied.
    void ReleaseAll();

    Engine::ObjectHandle<Engine::SceneObject> m_AudioRoot;
    int m_NextAudioId = 0;
    AudioUnit* m_MainUnit = nullptr;
    std::map<int, AudioUnit*> m_DicAudio;
    std::vector<int> m_LstRecyleAudio;
    std::list<AudioUnit*> m_LstCacheAudioUnit;
    std::list<AudioUnit*> m_LstUsedCacheAudioUnit;
    bool m_BgmEnable = false;
    bool m_SoundEnable = false;
    float m_SoundVolume = 0;
    float m_EffectSoundVolume = 0;
    int m_maxCacheCount = 0;
    int m_initCacheCount = 0;

    std::shared_ptr<IAudioClipLoader> m_loader;
    // Seconds of real time since Init, for the units made ahead; and how many are made.
    float m_preloadClock = 0;
    int m_preloadMade = 0;
    std::vector<int> m_updateIds;  // the snapshot each update walks
    bool m_walking = false;
    struct Preload {
        std::shared_ptr<IAudioClipLoader> loader;
        std::uint64_t request = 0;
    };
    std::unordered_map<std::string, std::vector<Preload>> m_preloads;
    // Clip completions that arrive after the module has gone find it expired.
    std::shared_ptr<AudioManager*> m_self;
};

}  // namespace Quillborne::Framework::Audio
