// Test fixture for code that talks to the network: the engine fixture plus frames stepped
// until a condition holds, waiting for network activity between them.
#pragma once

#include "tests/support/EngineFixture.h"

#include <chrono>
#include <functional>

class NetTest : public EngineTest {
protected:
    // Steps frames of `dt` until `done` holds (checked after each frame); false when the
    // wall-clock `limit` passed first. The engine clock advances by `dt` a frame, however
    // long the frame took.
    bool StepUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = std::chrono::seconds(20),
                   float dt = 0.125f);
    // Steps `frames` frames, waiting up to `wait` for network activity between them.
    void StepNetFrames(int frames, std::chrono::milliseconds wait = std::chrono::milliseconds(2), float dt = 0.125f);
};
