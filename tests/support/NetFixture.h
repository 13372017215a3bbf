// Test fixture for code that talks to the network: the engine fixture plus frames stepped
// until a condition holds, waiting for network activity between them.
#pragma once

#include "tests/support/EngineFixture.h"
#include "tests/support/LoopbackServer.h"

#include <chrono>
#include <cstddef>
#include <functional>
#include <string>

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

// NetTest with a loopback server running for each test.
class LoopbackTest : public NetTest {
protected:
    void SetUp() override
    {
        NetTest::SetUp();
        ASSERT_TRUE(server.Start());
    }
    void TearDown() override
    {
        server.Stop();
        NetTest::TearDown();
    }

    // `size` bytes of a pattern that shifts every 251 bytes, so a chunk lost, doubled or out
    // of place shows in a comparison.
    static std::string Pattern(std::size_t size);

    Quillborne::Testing::LoopbackServer server;
};
