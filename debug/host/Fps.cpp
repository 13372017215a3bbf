/*
 * Averages the frame rate: Update gathers frames and unscaled time and publishes their quotient
 * when the countdown runs out.
 */
#include "debug/host/Fps.h"

namespace Quillborne::DebugConsole {

Debugger::Fps::Fps(float refreshInterval) : m_refreshInterval(refreshInterval) {}

void Debugger::Fps::Update(float, float unscaledDeltaTime)
{
    ++m_frames;
    m_accumulator += unscaledDeltaTime;
    m_timeLeft -= unscaledDeltaTime;
    if (m_timeLeft > 0) return;
    m_currentFps = m_accumulator > 0 ? static_cast<float>(m_frames) / m_accumulator : 0.0f;
    m_frames = 0;
    m_accumulator = 0;
    // The overshoot below 0 carries into the next interval, so values keep their cadence.
    m_timeLeft += m_refreshInterval;
}

void Debugger::Fps::SetRefreshInterval(float seconds)
{
    if (seconds <= 0) return;
    m_refreshInterval = seconds;
    Reset();
}

void Debugger::Fps::Reset()
{
    m_frames = 0;
    m_accumulator = 0;
    // An expired countdown makes the next Update publish from its single frame: one of 0.02
    // seconds shows 50 instead of waiting out an interval.
    m_timeLeft = 0;
    m_currentFps = 0;
}

}  // namespace Quillborne::DebugConsole
