// The audio module.
#include "services/audio/AudioManager.h"

#include "kernel/log/Log.h"
#include "kernel/reference/ReferencePool.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/World.h"

#include <algorithm>
#include <exception>

namespace Quillborne::Framework::Audio {

namespace {

// The pre-made cached unit `index` (from 0) is made this many seconds after Init: 0, 0.1, 0.3,
// 0.6 ... (each wait 100 ms longer than the one before), so the start adds no burst of sources.
float PreloadDue(int index) { return 0.05f * static_cast<float>(index) * static_cast<float>(index + 1); }

// Keeps an exception from the caller's callback out of the clip loader, which may be the one
// running it. An empty callback is skipped.
void CallLoaded(const AudioLoadCallback& callBack, const std::string& soundName, bool success)
{
    if (!callBack) return;
    try {
        callBack(soundName, success);
    } catch (const std::exception& e) {
        Log::Error("Audio preload callback of " + soundName + " failed: " + e.what());
    } catch (...) {
        Log::Error("Audio preload callback of " + soundName + " failed.");
    }
}

}  // namespace

// The shared pointer is a life token: load callbacks hold it weakly and reach the manager only
// while it exists.
AudioManager::AudioManager() : m_self(std::make_shared<AudioManager*>(this)) {}

AudioManager::~AudioManager()
{
    // Dropped first, so a clip that arrives during or after the teardown finds no manager. Each
    // preload then goes back to the loader that made it.
    m_self.reset();
    ReleaseAll();
    for (auto& [name, held] : m_preloads)
        for (const Preload& preload : held) preload.loader->ReleaseClip(preload.request);
}

void AudioManager::ReleaseAll()
{
    // The map holds every unit, cached or not, so releasing from it covers the lists too, once per
    // unit. The containers are emptied before the first release, so none of them still points to a
    // released unit.
    std::vector<AudioUnit*> units;
    for (const auto& [id, unit] : m_DicAudio) units.push_back(unit);
    m_DicAudio.clear();
    m_LstCacheAudioUnit.clear();
    m_LstUsedCacheAudioUnit.clear();
    m_MainUnit = nullptr;
    for (AudioUnit* unit : units) ReferencePool::Release(unit);
}

void AudioManager::Init(Engine::Transform& root)
{
    if (m_AudioRoot) {
        Log::Write(LogLevel::Warning, "AudioManager is already initialized.");
        return;
    }
    // A root that has gone (its world ended) took the players' sources: start afresh.
    ReleaseAll();
    Engine::World& world = root.sceneObject().GetWorld();
    m_AudioRoot = Engine::ObjectHandle<Engine::SceneObject>(world.CreateObject("AudioRoot"));
    Engine::Transform* parent = root.parent();
    // With a parent, the audio root becomes a sibling of the given root and shares the parent's
    // lifetime.
    if (parent != nullptr)
        m_AudioRoot->SetParent(&parent->sceneObject());
    else
        world.DontDestroyOnLoad(m_AudioRoot.Get());  // the module lives for the process, as its players do
    // Ids are incremented before use, so the first one is 1. Counting starts again here, so ids
    // from before a restart may name new units.
    m_NextAudioId = 0;
    m_maxCacheCount = 6;
    m_initCacheCount = 3;
    m_preloadClock = 0;
    m_preloadMade = 0;
    // The first unit is due at 0 seconds, so it is made at once; Update makes the others.
    if (m_preloadMade < m_initCacheCount) MakePreloadedUnit();
}

// The new unit joins the used list already marked as finished, so the next walk of Update moves it
// to the free list by the same path as an ended play. The audio root must exist by now.
void AudioManager::MakePreloadedUnit()
{
    auto* unit = ReferencePool::Acquire<AudioUnit>();
    unit->IsCache = true;
    m_LstUsedCacheAudioUnit.push_back(unit);
    unit->Id = ++m_NextAudioId;
    m_DicAudio[unit->Id] = unit;
    unit->GiveSource(*m_AudioRoot.Get());
    unit->NeedDestory = true;
    ++m_preloadMade;
}

AudioUnit* AudioManager::Find(int audioId) const
{
    const auto found = m_DicAudio.find(audioId);
    return found == m_DicAudio.end() ? nullptr : found->second;
}

const AudioUnit* AudioManager::Unit(int audioId) const { return Find(audioId); }

int AudioManager::PreloadCount(const std::string& soundName) const
{
    const auto found = m_preloads.find(soundName);
    return found == m_preloads.end() ? 0 : static_cast<int>(found->second.size());
}

// Takes the longest-free cached unit, or else makes a new one, cached while there is room. With a
// limit of 6 and six units in use, a seventh play gets an uncached unit that is released after it
// ends.
AudioUnit* AudioManager::RequirOneAudioUnit()
{
    if (!m_LstCacheAudioUnit.empty()) {
        // A cached unit keeps its id, map entry and source across plays: an id kept from an
        // earlier play of this unit now addresses the new play.
        AudioUnit* unit = m_LstCacheAudioUnit.front();
        m_LstCacheAudioUnit.pop_front();
        m_LstUsedCacheAudioUnit.push_back(unit);
        return unit;
    }
    auto* unit = ReferencePool::Acquire<AudioUnit>();
    // The new unit is in neither list yet, so a count of 5 under a limit of 6 still admits it.
    if (static_cast<int>(m_LstCacheAudioUnit.size() + m_LstUsedCacheAudioUnit.size()) < m_maxCacheCount) {
        unit->IsCache = true;
        m_LstUsedCacheAudioUnit.push_back(unit);
    }
    unit->Id = ++m_NextAudioId;
    m_DicAudio[unit->Id] = unit;
    return unit;
}

int AudioManager::PlayBgm(const std::string& soundName, bool isLoop, int callBackEventId, float fadeInTime,
                          float fadeOutTime)
{
    // Stopped also while its clip is still loading: that play would otherwise start later,
    // beside the new one.
    if (m_MainUnit != nullptr) m_MainUnit->Stop();
    // The stopped unit stays in the used list until an Update frees it, so this is a different
    // unit and the old play can end on its own.
    AudioUnit* unit = RequirOneAudioUnit();
    m_MainUnit = unit;
    // Same sound type and volume as PlaySound, so SetSoundVolume reaches both; the enable flag is
    // the music's own.
    return StartPlay(*unit, soundName, m_BgmEnable, SoundType::MusicSound, m_SoundVolume, isLoop, callBackEventId,
                     fadeInTime, fadeOutTime);
}

int AudioManager::PlaySound(const std::string& soundName, bool isLoop, int callBackEventId, float fadeInTime,
                            float fadeOutTime)
{
    AudioUnit* unit = RequirOneAudioUnit();
    return StartPlay(*unit, soundName, m_SoundEnable, SoundType::MusicSound, m_SoundVolume, isLoop, callBackEventId,
                     fadeInTime, fadeOutTime);
}

int AudioManager::PlayEffectSound(const std::string& soundName, bool isLoop, int callBackEventId, float fadeInTime,
                                  float fadeOutTime)
{
    AudioUnit* unit = RequirOneAudioUnit();
    // Effects have their own type and volume but share the enable flag with PlaySound.
    const int id = StartPlay(*unit, soundName, m_SoundEnable, SoundType::EffectSound, m_EffectSoundVolume, isLoop,
                             callBackEventId, fadeInTime, fadeOutTime);
    Log::Error("播放EffectSound， Audio ID: " + std::to_string(id));
    return id;
}

// Prepares the unit and asks for its clip. The id comes back even when the play fails, so callers
// learn of a failure through the stop callback or by the id becoming unknown.
int AudioManager::StartPlay(AudioUnit& unit, const std::string& soundName, bool enable, SoundType soundType,
                            float volume, bool isLoop, int callBackEventId, float fadeInTime, float fadeOutTime)
{
    const int id = unit.Id;
    // Marks a play started from a callback inside Update, so that the walk does not advance it in
    // the same pass.
    unit.StartedInWalk = m_walking;
    unit.SetAudio(id, soundType, volume, enable, isLoop, callBackEventId, fadeInTime, fadeOutTime);
    if (!m_loader) {
        Log::Error("Audio clip loader is not set: " + soundName + " cannot play.");
        FailPlay(unit, soundName);
        return id;
    }
    // Read after SetAudio, so it names this play. The id alone is not enough, as a cached unit
    // keeps its id from play to play.
    const std::uint64_t serial = unit.PlaySerial();
    std::weak_ptr<AudioManager*> self = m_self;
    // A copy, so the request goes back to the loader that issued it even if the manager's loader
    // changes meanwhile.
    std::shared_ptr<IAudioClipLoader> loader = m_loader;
    const std::uint64_t request =
        loader->LoadClip(soundName, [self, id, serial, soundName](std::shared_ptr<Engine::AudioClip> clip) {
            // The lock fails once the manager is destroyed, and the clip is then dropped.
            if (const auto alive = self.lock()) (*alive)->OnClipLoaded(id, serial, soundName, std::move(clip));
        });
    // The load may have ended within the call; a play that has already failed or been stopped
    // has no use for the request.
    if (Find(id) == &unit && unit.PlaySerial() == serial && !unit.IsFinishing())
        unit.KeepRequest(loader, request);
    else
        loader->ReleaseClip(request);
    return id;
}

void AudioManager::OnClipLoaded(int audioId, std::uint64_t serial, const std::string& soundName,
                                std::shared_ptr<Engine::AudioClip> clip)
{
    // Looked up afresh, since the unit may have been released during the load. If unit 3 was
    // stopped at serial 5 and reused at serial 6, the clip for serial 5 is ignored.
    AudioUnit* unit = Find(audioId);
    // A clip for a play that was stopped, or for an earlier play of a reused unit.
    if (unit == nullptr || unit->PlaySerial() != serial || !unit->IsLoading()) return;
    if (!clip) {
        Log::Error("Audio clip could not be loaded: " + soundName + ", Audio ID: " + std::to_string(audioId));
        FailPlay(*unit, soundName);
        return;
    }
    // The root can vanish with its world while the clip loads, so it is tested here and not when
    // the play starts.
    if (!m_AudioRoot) {
        Log::Error("AudioManager is not initialized: " + soundName + " cannot play.");
        FailPlay(*unit, soundName);
        return;
    }
    unit->Begin(std::move(clip), *m_AudioRoot.Get());
}

void AudioManager::FailPlay(AudioUnit& unit, const std::string&)
{
    // If the load failed inside LoadClip itself, the request number is not known yet; StartPlay
    // then sees the finished unit and releases the request.
    unit.ReleaseRequest();
    unit.KillTweens();
    unit.NeedDestory = true;
    // The unit leaves the cache, so the next update returns it to the pool and forgets its id,
    // and a later play may make a cached unit in its place.
    if (unit.IsCache) {
        unit.IsCache = false;
        m_LstUsedCacheAudioUnit.remove(&unit);
    }
    if (m_MainUnit == &unit) m_MainUnit = nullptr;
    // Last, because the callback may start another play: by now the cache place is free and the
    // unit is no longer the current music.
    unit.CallStop();
}

void AudioManager::Update(float elapseSeconds, float realElapseSeconds)
{
    m_LstRecyleAudio.clear();
    if (m_AudioRoot && m_preloadMade < m_initCacheCount) {
        // Runs on real time. With nothing yet elapsed, a frame of 0.35 s makes both remaining
        // units, due at 0.1 and 0.3 s. Units made here enter the snapshot below, so this same pass
        // moves them to the free list.
        m_preloadClock += realElapseSeconds;
        while (m_preloadMade < m_initCacheCount && m_preloadClock >= PreloadDue(m_preloadMade)) MakePreloadedUnit();
    }
    // A snapshot: callbacks of a pass may start or stop plays, which changes the map.
    m_updateIds.clear();
    // Ids and not pointers, because a callback may release a unit before the walk reaches it; Find
    // then gives null. Plays that get new ids during the walk wait for the next update.
    for (const auto& [id, unit] : m_DicAudio) m_updateIds.push_back(id);
    m_walking = true;
    for (const int id : m_updateIds) {
        AudioUnit* unit = Find(id);
        if (unit == nullptr) continue;
        if (unit->StartedInWalk) {
            // A free cached player taken by a callback of this walk is still in the snapshot.
            unit->StartedInWalk = false;
        } else if (unit->NeedDestory) {
            if (unit->IsCache) {
                // A unit that is already free is not in the used list, so this search keeps it
                // from entering the free list twice.
                const auto used = std::find(m_LstUsedCacheAudioUnit.begin(), m_LstUsedCacheAudioUnit.end(), unit);
                if (used != m_LstUsedCacheAudioUnit.end()) {
                    m_LstUsedCacheAudioUnit.erase(used);
                    m_LstCacheAudioUnit.push_back(unit);
                }
            } else {
                // Only noted here; the release waits until the walk has ended.
                m_LstRecyleAudio.push_back(id);
            }
            unit->ClearResrouces();
            // A finished unit must not remain the current music, or the next PlayBgm would stop
            // whatever play had reused it.
            if (m_MainUnit == unit) m_MainUnit = nullptr;
        } else {
            unit->Update(elapseSeconds);
        }
    }
    m_walking = false;
    // Clears marks that the walk did not reach, such as those on new ids or on units reused after
    // their turn. Left set, they would cost the play its next update.
    for (auto& [id, unit] : m_DicAudio) unit->StartedInWalk = false;
    // Looked up again, because a later callback in the same walk may already have released the
    // unit.
    for (const int id : m_LstRecyleAudio)
        if (AudioUnit* unit = Find(id)) ReleaseUnit(unit);
}

// Removes every reference before the pool takes the unit back, since the pool may hand the same
// object out again. The id is read while the unit is still ours.
void AudioManager::ReleaseUnit(AudioUnit* unit)
{
    m_DicAudio.erase(unit->Id);
    m_LstCacheAudioUnit.remove(unit);
    m_LstUsedCacheAudioUnit.remove(unit);
    if (m_MainUnit == unit) m_MainUnit = nullptr;
    ReferencePool::Release(unit);
}

void AudioManager::SetBgmEnable(bool enable)
{
    // Stored for later plays as well as applied to the current one; music enabled by this flag is
    // the main unit alone.
    m_BgmEnable = enable;
    if (m_MainUnit != nullptr) m_MainUnit->IsEnable(enable);
}

void AudioManager::SetSoundEnable(bool enable)
{
    m_SoundEnable = enable;
    // The current music is left to SetBgmEnable. Music that was replaced and is still ending is no
    // longer the main unit, so it follows this flag.
    for (const auto& [id, unit] : m_DicAudio)
        if (unit != m_MainUnit) unit->IsEnable(enable);
}

void AudioManager::SetSoundVolume(float volume)
{
    m_SoundVolume = volume;
    // Chosen by type, so this covers the current music and PlaySound plays but no effects.
    for (const auto& [id, unit] : m_DicAudio)
        if (unit->SoundType == SoundType::MusicSound) unit->SetTargetVolume(volume);
}

void AudioManager::SetEffectSoundVolume(float volume)
{
    m_EffectSoundVolume = volume;
    for (const auto& [id, unit] : m_DicAudio)
        if (unit->SoundType == SoundType::EffectSound) unit->SetTargetVolume(volume);
}

void AudioManager::SetCacheCount(int count)
{
    // A negative count means no cache. Free units go first: with 2 free and 4 used, a count of 3
    // releases both free ones and detaches the oldest used one. Raising the count makes no units
    // by itself.
    m_maxCacheCount = std::max(count, 0);
    while (static_cast<int>(m_LstCacheAudioUnit.size() + m_LstUsedCacheAudioUnit.size()) > m_maxCacheCount) {
        if (m_LstCacheAudioUnit.empty()) {
            // It plays on and is released when its play ends.
            AudioUnit* unit = m_LstUsedCacheAudioUnit.front();
            m_LstUsedCacheAudioUnit.pop_front();
            // With the flag cleared, Update recycles the unit when it ends and does not return it
            // to the free list.
            unit->IsCache = false;
        } else {
            AudioUnit* unit = m_LstCacheAudioUnit.front();
            unit->IsCache = false;
            // ReleaseUnit takes the unit off the free list, so there is no pop here and the loop
            // still shrinks.
            ReleaseUnit(unit);
        }
    }
}

// The result tells only whether the id is known. A free cached unit still has its id, so true does
// not mean that something is playing.
bool AudioManager::Resume(int audioId)
{
    AudioUnit* unit = Find(audioId);
    if (unit == nullptr) return false;
    unit->Resume();
    return true;
}

bool AudioManager::Pause(int audioId)
{
    AudioUnit* unit = Find(audioId);
    if (unit == nullptr) return false;
    unit->Pause();
    return true;
}

bool AudioManager::Stop(int audioId)
{
    AudioUnit* unit = Find(audioId);
    if (unit == nullptr) return false;
    unit->Stop();
    return true;
}

bool AudioManager::SetVolume(int audioId, float volume)
{
    AudioUnit* unit = Find(audioId);
    if (unit == nullptr) return false;
    // A play that is already finishing keeps its volume, yet the call still returns true.
    if (!unit->IsFinishing()) unit->SetTargetVolume(volume);
    return true;
}

bool AudioManager::SetPitch(int audioId, float pitch)
{
    AudioUnit* unit = Find(audioId);
    if (unit == nullptr) return false;
    unit->SetPitch(pitch);
    return true;
}

void AudioManager::SetStepFinish(int audioId, AudioCallback callBack)
{
    // For an unknown id the callback is dropped and never runs.
    if (AudioUnit* unit = Find(audioId)) unit->SetStepFinish(std::move(callBack));
}

void AudioManager::SetStopFinish(int audioId, AudioCallback callBack)
{
    if (AudioUnit* unit = Find(audioId)) unit->SetStopFinish(std::move(callBack));
}

void AudioManager::SetFadeInTime(int audioId, float fadeInTime)
{
    if (AudioUnit* unit = Find(audioId)) unit->SetFadeInTime(fadeInTime);
}

void AudioManager::SetFadeOutTime(int audioId, float fadeOutTime)
{
    if (AudioUnit* unit = Find(audioId)) unit->SetFadeOutTime(fadeOutTime);
}

Engine::AudioSource* AudioManager::GetAudioSource(int audioId) const
{
    // A cached unit keeps its source across plays, so a pointer kept from one play may later
    // belong to another.
    const AudioUnit* unit = Find(audioId);
    return unit == nullptr ? nullptr : unit->Source();
}

void AudioManager::PreLoadAudioAsset(const std::string& soundName, AudioLoadCallback OnLoadComplete)
{
    if (!m_loader) {
        Log::Error("Audio clip loader is not set: " + soundName + " cannot preload.");
        // The callback runs before this call returns, and nothing is recorded, so no release is
        // owed.
        CallLoaded(OnLoadComplete, soundName, false);
        return;
    }
    std::shared_ptr<IAudioClipLoader> loader = m_loader;
    // Kept whether or not the clip loaded, so each ReleaseAudioAsset undoes exactly one of these.
    const std::uint64_t request =
        loader->LoadClip(soundName, [soundName, OnLoadComplete](std::shared_ptr<Engine::AudioClip> clip) {
            // Captures no manager, so the callback works whether or not the manager still exists.
            CallLoaded(OnLoadComplete, soundName, clip != nullptr);
        });
    // Recorded once LoadClip has returned, so a callback that runs inside that call cannot yet
    // release this preload. Two preloads of one name make two entries and need two releases.
    m_preloads[soundName].push_back(Preload{std::move(loader), request});
}

void AudioManager::ReleaseAudioAsset(const std::string& soundName)
{
    const auto found = m_preloads.find(soundName);
    if (found == m_preloads.end() || found->second.empty()) {
        Log::Write(LogLevel::Warning, "ReleaseAudioAsset without a preload of " + soundName + ".");
        return;
    }
    // Copied out before the pop, which also keeps the loader alive for the last line. The entry
    // goes before the clip is released, so PreloadCount is already right if the loader calls back.
    const Preload preload = found->second.back();
    found->second.pop_back();
    if (found->second.empty()) m_preloads.erase(found);
    preload.loader->ReleaseClip(preload.request);
}

}  // namespace Quillborne::Framework::Audio
