// The engine clocks: scaled game time, unscaled real time, the fixed step and the frame
// count. The frame driver (World) advances them; everyone else reads them.
#pragma once

namespace Engine {

class Time {
public:
    // Inside a fixed step deltaTime() is the fixed step, as engines report it.
    static float deltaTime();
    static float unscaledDeltaTime();
    static float time();
    static float unscaledTime();
    static float timeScale();
    // Negative or non-finite scales are refused.
    static void SetTimeScale(float scale);

    static float fixedDeltaTime();
    // A step that is not positive would never let the fixed loop end; it is refused.
    static void SetFixedDeltaTime(float step);
    // Real time per fixed step at the current frame's scale; fixedDeltaTime() when paused.
    static float fixedUnscaledDeltaTime();
    static bool inFixedTimeStep();

    static int frameCount();
    // Unscaled time stepped since the world was created.
    static float realtimeSinceStartup();

    static int targetFrameRate();
    static void SetTargetFrameRate(int rate);

private:
    friend class World;
    static void Reset(float fixedStep);
    static void BeginFrame(float scaledDelta, float unscaledDelta);
    static void BeginFixedStep(float unscaledStep);
    static void EndFixedStep();
};

}  // namespace Engine
