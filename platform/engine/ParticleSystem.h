// The particle effect stand-in: no particles, only the playback state the game drives.
#pragma once

#include "platform/engine/Component.h"

namespace Engine {

class ParticleSystem : public Component {
public:
    ParticleSystem() = default;

    // Starts from the beginning when stopped, resumes when paused.
    void Play() { m_state = State::Playing; }
    void Stop() { m_state = State::Stopped; }
    // Holds a playing effect where it is; a stopped one has nothing to hold and stays stopped.
    void Pause()
    {
        if (m_state == State::Playing) m_state = State::Paused;
    }

    bool isPlaying() const { return m_state == State::Playing; }
    bool isPaused() const { return m_state == State::Paused; }
    bool isStopped() const { return m_state == State::Stopped; }

private:
    enum class State { Stopped, Playing, Paused };
    State m_state = State::Stopped;
};

}  // namespace Engine
