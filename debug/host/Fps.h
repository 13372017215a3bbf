// The console's frame-rate counter: frames over unscaled time, once per refresh interval.
#pragma once

#include "debug/host/Debugger.h"

namespace Quillborne::DebugConsole {

class Debugger::Fps {
public:
    explicit Fps(float refreshInterval = 0.5f);

    // Counts one frame; `deltaTime` is not read.
    void Update(float deltaTime, float unscaledDeltaTime);
    float CurrentFps() const { return m_currentFps; }

    float RefreshInterval() const { return m_refreshInterval; }
    // A value of 0 or less is ignored; otherwise stored, and the counter resets.
    void SetRefreshInterval(float seconds);
    void Reset();

private:
    float m_refreshInterval;
    int m_frames = 0;
    float m_accumulator = 0;
    float m_timeLeft = 0;
    float m_currentFps = 0;
};

}  // namespace Quillborne::DebugConsole
