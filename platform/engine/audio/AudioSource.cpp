// The audio source of the stand-in.
#include "platform/engine/audio/AudioSource.h"

#include "platform/engine/SceneObject.h"
#include "platform/engine/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>

namespace Engine {

// Tracks the position in a clip with a playing flag, a paused flag and a time. Awake or Play,
// whichever comes first, registers the source with its world's mixer, which then calls Advance
// once a frame; the destructor takes it out again so that the mixer keeps no dangling pointer.
AudioSource::~AudioSource()
{
    if (m_mixer) m_mixer->Remove(*this);
}

AudioMixer& AudioSource::Mixer()
{
    // A set m_mixer also means already registered, so repeated calls add the source only once.
    if (!m_mixer) {
        m_mixer = &sceneObject().GetWorld().Extension<AudioMixer>();
        m_mixer->Add(*this);
    }
    return *m_mixer;
}

void AudioSource::Awake()
{
    Mixer();
    if (m_playOnAwake) Play();
}

void AudioSource::SetClip(std::shared_ptr<AudioClip> clip)
{
    Stop();
    m_clip = std::move(clip);
}

void AudioSource::SetVolume(float volume) { m_volume = std::clamp(volume, 0.0f, 1.0f); }

void AudioSource::Play()
{
    Mixer();
    if (!m_clip) return;
    m_time = 0;
    m_playing = true;
    m_paused = false;
}

void AudioSource::Pause()
{
    if (m_playing) m_paused = true;
}

void AudioSource::UnPause() { m_paused = false; }

void AudioSource::Stop()
{
    m_playing = false;
    m_paused = false;
    m_time = 0;
}

void AudioSource::Advance(float delta)
{
    if (!isPlaying() || !m_clip || !isActiveAndEnabled()) return;
    const float length = m_clip->length();
    m_time += delta * std::fabs(m_pitch);
    if (m_time < length) return;
    // The remainder keeps the overshoot: 4.5 seconds in a 2 second clip becomes 0.5. A looping
    // clip of length 0 stops instead, as fmod by zero gives NaN.
    if (m_loop && length > 0) {
        m_time = std::fmod(m_time, length);
        return;
    }
    // The clip has played out.
    Stop();
}

}  // namespace Engine
