// The gyroscope's values, guarded: sensors are read from any thread.
#include "platform/device/Gyroscope.h"

#include <mutex>

namespace Engine {

namespace {

// Keeps one process-wide set of gyroscope values, each read or written whole under the same mutex.
// The three values do not affect one another: the sensor can be enabled and given an attitude
// while supported is false, so a caller that cares must ask for support itself.
struct GyroscopeState {
    std::mutex lock;
    bool supported = false;
    bool enabled = false;
    Quaternion attitude;
};

GyroscopeState& State()
{
    static GyroscopeState state;
    return state;
}

}  // namespace

bool Gyroscope::supported()
{
    std::lock_guard lock(State().lock);
    return State().supported;
}

void Gyroscope::SetSupported(bool supported)
{
    std::lock_guard lock(State().lock);
    State().supported = supported;
}

bool Gyroscope::enabled()
{
    std::lock_guard lock(State().lock);
    return State().enabled;
}

void Gyroscope::SetEnabled(bool enabled)
{
    std::lock_guard lock(State().lock);
    State().enabled = enabled;
}

Quaternion Gyroscope::attitude()
{
    std::lock_guard lock(State().lock);
    return State().attitude;
}

void Gyroscope::SetAttitude(const Quaternion& attitude)
{
    std::lock_guard lock(State().lock);
    State().attitude = attitude;
}

void Gyroscope::Reset()
{
    // One lock spans all three writes, so no getter can run between them.
    std::lock_guard lock(State().lock);
    State().supported = false;
    State().enabled = false;
    State().attitude = {};
}

}  // namespace Engine
