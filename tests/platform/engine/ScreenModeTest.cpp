// The screen's resolution with its refresh rate, and its density.
#include "platform/engine/Screen.h"

#include "tests/support/EngineFixture.h"

#include <gtest/gtest.h>

namespace {

using Engine::Screen;

using ScreenModeTest = EngineTest;

TEST_F(ScreenModeTest, ResolutionFollowsTheSizeAndTheRefreshRate)
{
    // These are the values a new world starts with, and the last test here relies on them too.
    EXPECT_EQ(Screen::currentResolution(), (Engine::Resolution{1080, 1920, 60}));
    EXPECT_FLOAT_EQ(Screen::dpi(), 96);
    Screen::SetSize(1920, 1080);
    Screen::SetRefreshRate(120);
    Screen::SetDpi(440);
    EXPECT_EQ(Screen::currentResolution(), (Engine::Resolution{1920, 1080, 120}));
    EXPECT_FLOAT_EQ(Screen::dpi(), 440);
}

// Zero and negative values are refused: each of the four calls logs one error and leaves the
// earlier setting in place.
TEST_F(ScreenModeTest, RefusesRatesAndDensitiesThatCannotBe)
{
    Screen::SetRefreshRate(0);
    Screen::SetRefreshRate(-60);
    Screen::SetDpi(0);
    Screen::SetDpi(-1);
    EXPECT_EQ(Screen::currentResolution().refreshRate, 60);
    EXPECT_FLOAT_EQ(Screen::dpi(), 96);
    EXPECT_EQ(CountLogged(Engine::LogType::Error), 4);
}

// Runs without the fixture so that the changed values are set before its world is built.
// Constructing the world must overwrite them, or one world's settings would leak into the next.
TEST(ScreenMode, ANewWorldStartsAtTheDefaults)
{
    Screen::SetRefreshRate(30);
    Screen::SetDpi(200);
    Engine::World fresh;
    EXPECT_EQ(Screen::currentResolution().refreshRate, 60);
    EXPECT_FLOAT_EQ(Screen::dpi(), 96);
}

}  // namespace
