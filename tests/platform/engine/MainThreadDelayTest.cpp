// Millisecond delays resumed by the frame driver: due on the unscaled clock, never inside the
// post, in the order they fall due; cancelled ones never run, a failing one stops no other,
// and a continuation's own post waits for a later frame.
#include "platform/engine/MainThreadDelay.h"

#include "platform/engine/Time.h"
#include "tests/support/EngineFixture.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace Engine {
namespace {

class MainThreadDelayTest : public EngineTest {};

TEST_F(MainThreadDelayTest, AContinuationRunsInTheFirstFrameItIsDueOnTheUnscaledClock)
{
    // Frames of 1/32 s (31.25 ms) with the game clock stopped: only real time counts.
    Time::SetTimeScale(0);
    const struct {
        int milliseconds;
        int frames;  // the frame, counted from the post, whose step runs it
    } cases[] = {{-5, 1}, {0, 1}, {1, 1}, {31, 1}, {32, 2}, {62, 2}, {63, 3}, {1000, 32}};
    for (const auto& c : cases) {
        int ranAt = 0;
        int frame = 0;
        const DelayHandle handle = MainThreadDelay::Milliseconds(c.milliseconds, [&] { ranAt = frame; });
        ASSERT_TRUE(handle) << c.milliseconds;
        EXPECT_EQ(ranAt, 0) << "never inside the post";
        while (ranAt == 0 && frame < 100) {
            ++frame;
            Step(1.0f / 32);
        }
        EXPECT_EQ(ranAt, c.frames) << c.milliseconds << " ms";
    }
    EXPECT_EQ(MainThreadDelay::PendingCount(), 0u);
}

TEST_F(MainThreadDelayTest, DueDelaysRunInTheOrderTheyFallDueAndCancelledOnesNever)
{
    std::vector<std::string> ran;
    (void)MainThreadDelay::Milliseconds(200, [&] { ran.push_back("200"); });
    (void)MainThreadDelay::Milliseconds(100, [&] { ran.push_back("100"); });
    const DelayHandle dropped = MainThreadDelay::Milliseconds(150, [&] { ran.push_back("150"); });
    DelayHandle later;
    // Falls due with the others, runs first, and stops one that is due in the same frame.
    (void)MainThreadDelay::Milliseconds(50, [&] {
        ran.push_back("50");
        EXPECT_TRUE(MainThreadDelay::Cancel(later));
    });
    later = MainThreadDelay::Milliseconds(210, [&] { ran.push_back("210"); });
    EXPECT_TRUE(MainThreadDelay::Cancel(dropped));
    EXPECT_FALSE(MainThreadDelay::Cancel(dropped)) << "a second cancel finds nothing";
    EXPECT_FALSE(MainThreadDelay::Cancel(DelayHandle{}));
    Step(0.25f);
    EXPECT_EQ(ran, (std::vector<std::string>{"50", "100", "200"}));
    EXPECT_FALSE(MainThreadDelay::Cancel(later)) << "the cancelled one is gone";
}

TEST_F(MainThreadDelayTest, AThrowingContinuationIsLoggedAndAPostFromOneWaitsForTheNextFrame)
{
    std::vector<std::string> ran;
    (void)MainThreadDelay::Milliseconds(1, [] { throw std::runtime_error("boom"); });
    (void)MainThreadDelay::Milliseconds(1, [&] {
        ran.push_back("first");
        (void)MainThreadDelay::Milliseconds(0, [&] { ran.push_back("chained"); });
    });
    Step(0.125f);
    EXPECT_EQ(ran, std::vector<std::string>{"first"});
    EXPECT_EQ(CountLogged(LogType::Exception), 1);
    Step(0.125f);
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "chained"}));
}

TEST_F(MainThreadDelayTest, PendingDelaysGoWithTheirWorld)
{
    bool ran = false;
    {
        World other;
        (void)MainThreadDelay::Milliseconds(1, [&] { ran = true; });
        EXPECT_EQ(MainThreadDelay::PendingCount(), 1u);
    }
    // Without a current World nothing is posted.
    EXPECT_FALSE(MainThreadDelay::Milliseconds(1, [&] { ran = true; }));
    EXPECT_EQ(MainThreadDelay::PendingCount(), 0u);
    EXPECT_FALSE(ran);
}

}  // namespace
}  // namespace Engine
