// The device's gyroscope: whether the device has one, its on switch and the attitude it
// reports (a rotation). Process-wide values a test sets; no gyroscope until set.
#pragma once

#include "platform/engine/Math.h"

namespace Engine {

class Gyroscope {
public:
    Gyroscope() = delete;

    static bool supported();
    static void SetSupported(bool supported);
    static bool enabled();
    static void SetEnabled(bool enabled);
    static Quaternion attitude();
    static void SetAttitude(const Quaternion& attitude);
    // No gyroscope, switched off, identity attitude.
    static void Reset();
};

}  // namespace Engine
