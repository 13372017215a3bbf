// State of the engine clocks; main thread only, like the frames that advance it.
#include "platform/engine/Time.h"

#include "platform/engine/Debug.h"

#include <cmath>
#include <string>

namespace Engine {

namespace {

// One instance serves the whole process. World resets it when constructed, then each frame calls
// BeginFrame once and brackets every FixedUpdate pass with BeginFixedStep and EndFixedStep.
struct Clock {
    // Accumulated in double so that long runs keep their precision.
    double time = 0;
    double unscaledTime = 0;
    float delta = 0;
    float unscaledDelta = 0;
    float scale = 1;
    float fixedDelta = 0.02f;
    float fixedUnscaledDelta = 0.02f;
    bool inFixedStep = false;
    int frameCount = 0;
    int targetFrameRate = -1;
};

Clock& State()
{
    // Built on first use, so a caller running during static initialisation still finds it ready.
    static Clock clock;
    return clock;
}

}  // namespace

float Time::deltaTime()
{
    const Clock& c = State();
    return c.inFixedStep ? c.fixedDelta : c.delta;
}

float Time::unscaledDeltaTime() { return State().unscaledDelta; }
// Narrowed to float only on the way out; the running sum stays in double.
float Time::time() { return static_cast<float>(State().time); }
float Time::unscaledTime() { return static_cast<float>(State().unscaledTime); }
float Time::timeScale() { return State().scale; }

void Time::SetTimeScale(float scale)
{
    // The finiteness test is needed for NaN, which compares false with `< 0`. Zero is accepted and
    // stops scaled time. A refused value leaves the previous scale in force.
    if (!std::isfinite(scale) || scale < 0) {
        Debug::LogError("Time scale must be a finite value of zero or more, not " + std::to_string(scale) + ".");
        return;
    }
    State().scale = scale;
}

float Time::fixedDeltaTime() { return State().fixedDelta; }

void Time::SetFixedDeltaTime(float step)
{
    if (!std::isfinite(step) || step <= 0) {
        Debug::LogError("The fixed time step must be positive, not " + std::to_string(step) + ".");
        return;
    }
    State().fixedDelta = step;
}

float Time::fixedUnscaledDeltaTime() { return State().fixedUnscaledDelta; }
bool Time::inFixedTimeStep() { return State().inFixedStep; }
int Time::frameCount() { return State().frameCount; }
float Time::realtimeSinceStartup() { return static_cast<float>(State().unscaledTime); }
int Time::targetFrameRate() { return State().targetFrameRate; }
void Time::SetTargetFrameRate(int rate) { State().targetFrameRate = rate; }

void Time::Reset(float fixedStep)
{
    // Puts the scale, frame count and target frame rate back to their defaults too. A step refused
    // by the next call therefore leaves 0.02, not the previous world's step.
    State() = Clock{};
    SetFixedDeltaTime(fixedStep);
    // Copied after the setter, so that it matches the step actually accepted.
    State().fixedUnscaledDelta = State().fixedDelta;
}

void Time::BeginFrame(float scaledDelta, float unscaledDelta)
{
    Clock& c = State();
    ++c.frameCount;
    c.delta = scaledDelta;
    c.unscaledDelta = unscaledDelta;
    // The delta arrives already scaled and capped by World::Step; applying the scale here would
    // count it twice.
    c.time += scaledDelta;
    c.unscaledTime += unscaledDelta;
}

void Time::BeginFixedStep(float unscaledStep)
{
    State().inFixedStep = true;
    // At half speed a fixed step of 0.02 arrives here as 0.04 of real time.
    State().fixedUnscaledDelta = unscaledStep;
}

void Time::EndFixedStep() { State().inFixedStep = false; }

}  // namespace Engine
