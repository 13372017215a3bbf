// The world's virtual mixer.
#include "platform/engine/audio/AudioMixer.h"

#include "platform/engine/Time.h"
#include "platform/engine/audio/AudioSource.h"

#include <algorithm>

namespace Engine {

// Keeps a list of plain pointers to audio sources and moves each one on by the frame's game time.
// Sources enter and leave the list themselves, through Add and Remove, and do not belong to the
// mixer. Whichever side dies first tells the other: a source removes itself, while the mixer
// clears the sources' pointers to it.
AudioMixer::AudioMixer(World&) {}

AudioMixer::~AudioMixer()
{
    // Sources go with their objects before the world's extensions; any left forget the mixer.
    for (AudioSource* source : m_sources) source->m_mixer = nullptr;
}

AudioMixer* AudioMixer::Current()
{
    World* world = World::Current();
    return world ? &world->Extension<AudioMixer>() : nullptr;
}

void AudioMixer::Add(AudioSource& source) { m_sources.push_back(&source); }

void AudioMixer::Remove(AudioSource& source) { std::erase(m_sources, &source); }

void AudioMixer::OnFrame()
{
    const float delta = Time::deltaTime();
    // Nothing reached from Advance may make or destroy a source, as Add and Remove would
    // invalidate this loop.
    for (AudioSource* source : m_sources) source->Advance(delta);
}

std::vector<AudioMixer::Voice> AudioMixer::Voices() const
{
    std::vector<Voice> voices;
    for (const AudioSource* source : m_sources) {
        // Pausing leaves m_playing set, so paused sources are listed here, whereas AudibleCount
        // asks isPlaying and leaves them out.
        if (!source->m_playing || !source->m_clip) continue;
        voices.push_back(Voice{source, source->m_clip->name(), source->m_time, source->m_volume, source->m_pitch,
                               source->m_loop, source->m_paused, source->m_mute});
    }
    return voices;
}

int AudioMixer::AudibleCount() const
{
    return static_cast<int>(std::count_if(m_sources.begin(), m_sources.end(), [](const AudioSource* source) {
        return source->isPlaying() && !source->m_mute && source->m_volume > 0;
    }));
}

}  // namespace Engine
