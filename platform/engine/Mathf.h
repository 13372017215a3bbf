// Scalar helpers of the engine: approximate equality of floats, the linear step toward a
// target and the critically damped smoothing that eases a value toward a target.
#pragma once

#include <algorithm>
#include <cmath>
#include <limits>

namespace Engine::Mathf {

// Equal up to a millionth of the larger magnitude (or the smallest float step near zero).
inline bool Approximately(float a, float b)
{
    const float scale = std::max(std::fabs(a), std::fabs(b));
    return std::fabs(b - a) < std::max(1e-6f * scale, std::numeric_limits<float>::denorm_min() * 8);
}

// `current` moved toward `target` by at most `maxDelta`, never past it; a negative `maxDelta`
// moves away from the target.
inline float MoveTowards(float current, float target, float maxDelta)
{
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + (target - current > 0 ? maxDelta : -maxDelta);
}

// One step of a critically damped spring from `current` toward `target` that takes about
// `smoothTime` seconds; `velocity` carries the spring's state between steps. A step of
// `deltaTime` <= 0 (or not finite) leaves value and velocity as they are: no division by a
// zero step, no NaN into the state.
inline float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                        float maxSpeed = std::numeric_limits<float>::infinity())
{
    if (!(deltaTime > 0) || !std::isfinite(deltaTime)) return current;
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float maxChange = maxSpeed * smoothTime;
    const float change = std::clamp(current - target, -maxChange, maxChange);
    const float goal = target;
    const float limited = current - change;
    const float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * decay;
    float output = limited + (change + temp) * decay;
    // Never past the goal: stop on it.
    if ((goal - current > 0) == (output > goal)) {
        output = goal;
        velocity = (output - goal) / deltaTime;
    }
    return output;
}

}  // namespace Engine::Mathf
