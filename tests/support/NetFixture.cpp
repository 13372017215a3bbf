// Frames stepped against the web request pump.
#include "tests/support/NetFixture.h"

#include "platform/net/WebRequest.h"

bool NetTest::StepUntil(const std::function<bool()>& done, std::chrono::milliseconds limit, float dt)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    // The deadline is tested only between frames, so a slow step can overrun it, and a limit of
    // zero returns false with no frame stepped.
    while (std::chrono::steady_clock::now() < deadline) {
        Step(dt);
        if (done()) return true;
        Engine::WebRequest::WaitForActivity(std::chrono::milliseconds(5));
    }
    return false;
}

void NetTest::StepNetFrames(int frames, std::chrono::milliseconds wait, float dt)
{
    for (int i = 0; i < frames; ++i) {
        Step(dt);
        Engine::WebRequest::WaitForActivity(wait);
    }
}

std::string LoopbackTest::Pattern(std::size_t size)
{
    std::string out(size, '\0');
    // At i = 251 the sum is 1757 + 1 = 1758, remainder 16, 'q'; without i / 251 it would be 'p'.
    for (std::size_t i = 0; i < size; ++i) out[i] = static_cast<char>('a' + (i * 7 + i / 251) % 26);
    return out;
}
