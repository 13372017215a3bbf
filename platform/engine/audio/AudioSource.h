// A sound source on a scene object: plays one clip at a volume and pitch, once or looping.
// The stand-in makes no sound; the world's mixer moves the playing position with the game
// clock and stops the source at the clip's end unless it loops.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/assets/AudioClip.h"

#include <memory>

namespace Engine {

class AudioMixer;

class AudioSource final : public Component {
public:
    AudioSource() = default;
    ~AudioSource() override;

    const std::shared_ptr<AudioClip>& clip() const { return m_clip; }
    // A new clip stops the source and puts the position at its start.
    void SetClip(std::shared_ptr<AudioClip> clip);
    bool loop() const { return m_loop; }
    void SetLoop(bool loop) { m_loop = loop; }
    // Clamped to 0..1.
    float volume() const { return m_volume; }
    void SetVolume(float volume);
    // Speed of the play; the position advances by |pitch| times the game time.
    float pitch() const { return m_pitch; }
    void SetPitch(float pitch) { m_pitch = pitch; }
    bool mute() const { return m_mute; }
    void SetMute(bool mute) { m_mute = mute; }
    bool playOnAwake() const { return m_playOnAwake; }
    void SetPlayOnAwake(bool play) { m_playOnAwake = play; }

    // From the start of the clip; nothing without a clip.
    void Play();
    // Keeps the position; UnPause goes on from it.
    void Pause();
    void UnPause();
    // Back to the start, not playing.
    void Stop();
    bool isPlaying() const { return m_playing && !m_paused; }
    bool isPaused() const { return m_paused; }
    // Seconds into the clip.
    float time() const { return m_time; }

protected:
    void Awake() override;

private:
    friend class AudioMixer;
    // The mixer's step: `delta` seconds of game time.
    void Advance(float delta);
    AudioMixer& Mixer();

    std::shared_ptr<AudioClip> m_clip;
    float m_volume = 1;
    float m_pitch = 1;
    float m_time = 0;
    bool m_loop = false;
    bool m_mute = false;
    bool m_playOnAwake = true;
    bool m_playing = false;
    bool m_paused = false;
    AudioMixer* m_mixer = nullptr;
};

}  // namespace Engine
