// The frame-rate counter: the first value at once, then one per refresh interval over
// unscaled time, the overshoot carried on.
#include "debug/host/Fps.h"

#include "kernel/utility/FormatArg.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using Fps = Quillborne::DebugConsole::Debugger::Fps;

std::string F2(float value)
{
    std::string text;
    Quillborne::Framework::Utility::FormatArg(value).AppendTo(text, "F2");
    return text;
}

TEST(FpsTest, TheFirstCountedFrameGivesThatFramesRateAndScaledTimeIsNotRead)
{
    Fps fps;
    EXPECT_EQ(fps.CurrentFps(), 0);
    fps.Update(100.0f, 1.0f / 64);
    EXPECT_EQ(fps.CurrentFps(), 64);
}

TEST(FpsTest, ASteadySixtyFramesASecondReadsSixtyEveryHalfSecond)
{
    Fps fps;
    // A slow first frame shows until the first half second is over.
    fps.Update(0, 0.25f);
    EXPECT_EQ(F2(fps.CurrentFps()), "4.00");
    for (int frame = 1; frame <= 240; ++frame) {  // four seconds
        fps.Update(0, 1.0f / 60);
        if (frame < 14) {
            EXPECT_EQ(F2(fps.CurrentFps()), "4.00") << frame;
        } else if (frame >= 16) {
            EXPECT_EQ(F2(fps.CurrentFps()), "60.00") << frame;
        }
    }
}

TEST(FpsTest, AValueHoldsUntilItsIntervalEndsAndTheOvershootCarriesOn)
{
    // Interval 0.5 s, binary-exact frame times.
    struct Step {
        float dt;
        float expected;
    };
    const Step steps[] = {
        {0.125f, 8},          // first frame: its own rate; 0.375 s left
        {0.25f, 8},           // 0.125 s left
        {0.25f, 4},           // 2 frames in 0.5 s; 0.125 s over, so 0.375 s left
        {0.25f, 4},           // 0.125 s left
        {0.125f, 2 / 0.375f}, // the carried interval ends here, not 0.125 s later
    };
    Fps fps;
    int index = 0;
    for (const Step& step : steps) {
        fps.Update(0, step.dt);
        EXPECT_FLOAT_EQ(fps.CurrentFps(), step.expected) << "frame " << ++index;
    }
}

TEST(FpsTest, FramesWithoutTimeGiveZeroRatherThanDividingByZero)
{
    Fps fps;
    fps.Update(0.125f, 0);
    EXPECT_EQ(fps.CurrentFps(), 0);
}

TEST(FpsTest, TheRefreshIntervalIgnoresValuesOfZeroOrLessAndAnotherResetsTheCounter)
{
    Fps fps(0.5f);
    fps.Update(0, 0.125f);
    ASSERT_EQ(fps.CurrentFps(), 8);
    for (float ignored : {0.0f, -1.0f}) {
        fps.SetRefreshInterval(ignored);
        EXPECT_EQ(fps.RefreshInterval(), 0.5f);
        EXPECT_EQ(fps.CurrentFps(), 8);
    }
    fps.SetRefreshInterval(0.25f);
    EXPECT_EQ(fps.RefreshInterval(), 0.25f);
    EXPECT_EQ(fps.CurrentFps(), 0);
    fps.Update(0, 0.0625f);  // a fresh counter: the first frame counts at once again
    EXPECT_EQ(fps.CurrentFps(), 16);
    fps.Reset();
    EXPECT_EQ(fps.CurrentFps(), 0);
}

}  // namespace
