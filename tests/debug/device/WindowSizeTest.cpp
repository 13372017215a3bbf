// The window-size page: held repeat buttons step the window's size and the console scale
// within their ranges, presets set the scale at once.
#include "debug/device/WindowSize.h"

#include "tests/debug/host/HostFixture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace Quillborne::DebugConsole;
using Quillborne::DebugConsole::Testing::HostTest;

// Every test here calls Open first, then works through the host and gui that HostTest supplies.
class WindowSizeTest : public HostTest {
protected:
    // The screen size is set before the host is made. With m_initWindowScale at 1, a 960-wide
    // screen gives a total scale of 1, so layout units equal pixels. The first Step lets the host
    // register its pages, without which there would be no "Window" tab to open.
    void Open(int screenWidth, int screenHeight)
    {
        Engine::Screen::SetSize(screenWidth, screenHeight);
        MakeHost([](Debugger& d) { d.m_initWindowScale = 1; });
        Step();
        OpenAt("Window");
    }
};

// One pass with a button held moves a size by 1 and the scale by 0.01, then the result is held to
// the range. From 102, five passes of "-" would reach 97 but stop at 100.
TEST_F(WindowSizeTest, HoldingAButtonStepsItsValueEveryPassUpToTheEndOfItsRange)
{
    // The repeat buttons in drawing order: "-" and "+" of the width, then of the height
    // ("-#2", "+#2"), then of the scale ("-#3", "+#3").
    enum Value { Width, Height, Scale };
    struct Case {
        int screenWidth, screenHeight;
        Value value;
        float start;
        const char* held;
        int passes;
        float expected;
    };
    const Case cases[] = {
        {960, 640, Width, 500, "+", 3, 503},
        {960, 640, Width, 500, "-", 3, 497},
        {960, 640, Width, 102, "-", 5, 100},
        {960, 640, Width, 937, "+", 5, 940},  // the screen width minus 20
        {960, 640, Height, 300, "+#2", 2, 302},
        {960, 640, Height, 103, "-#2", 5, 100},
        {960, 640, Height, 618, "+#2", 5, 620},
        {960, 640, Scale, 1, "+#3", 3, 1.03f},
        {960, 640, Scale, 4.98f, "+#3", 5, 5},
        {960, 640, Scale, 0.52f, "-#3", 5, 0.5f},
        // A screen under 120 pixels: the range is just its minimum, never turned upside down.
        {100, 100, Width, 100, "+", 3, 100},
        {100, 100, Width, 100, "-", 3, 100},
        {110, 100, Height, 100, "+#2", 3, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.held) + " from " + std::to_string(c.start) + " on " +
                     std::to_string(c.screenWidth) + "x" + std::to_string(c.screenHeight));
        Open(c.screenWidth, c.screenHeight);
        // The reference points into the current host, so it shows what the page writes. It has to
        // be bound again for each case because Open makes a new host.
        float& value = c.value == Width ? host->WindowRect.width : c.value == Height ? host->WindowRect.height : host->WindowScale;
        value = c.start;
        // Kept for the position: resizing may change width and height but must leave x and y where
        // they were.
        const Engine::Rect before = host->WindowRect;
        gui->Hold(c.held);
        for (int i = 0; i < c.passes; ++i) Step();
        gui->Release(c.held);
        EXPECT_FLOAT_EQ(value, c.expected);
        EXPECT_EQ(host->WindowRect.x, before.x);
        EXPECT_EQ(host->WindowRect.y, before.y);
        const Engine::RecordingGuiBackend::Item* held = gui->Find(c.held);
        ASSERT_NE(held, nullptr);
        EXPECT_EQ(held->kind, Engine::GUIItemKind::RepeatButton);
        Step();
        EXPECT_FLOAT_EQ(value, c.expected);  // released: no further step
        // This case's host goes before the next Open makes another, so two consoles never draw
        // into the same gui.
        world().DestroyImmediate(&host->sceneObject());
    }
}

// No button is held, so drawing the page is enough to apply the range. The screen width minus 20
// is 80, below the minimum of 100, and the minimum wins.
TEST_F(WindowSizeTest, AWindowLargerThanASmallScreenShrinksToTheRange)
{
    Open(100, 100);
    Step();
    EXPECT_EQ(host->WindowRect.width, 100);
    EXPECT_EQ(host->WindowRect.height, 100);
}

TEST_F(WindowSizeTest, PresetsSetTheScaleAtOnce)
{
    Open(960, 640);
    // Each preset differs from the scale in force when it is pressed. "1.0x" comes last because
    // the page opens at 1, where pressing it would prove nothing.
    const struct {
        const char* text;
        float scale;
    } presets[] = {{"0.5x", 0.5f}, {"2.0x", 2}, {"1.5x", 1.5f}, {"1.0x", 1}};
    for (const auto& preset : presets) {
        gui->Press(preset.text);
        Step();
        EXPECT_FLOAT_EQ(host->WindowScale, preset.scale) << preset.text;
        const auto* button = gui->Find(preset.text);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->kind, Engine::GUIItemKind::Button);
    }
}

TEST_F(WindowSizeTest, ThePageDrawsTwoBoxGroupsInAScrollView)
{
    Open(960, 640);
    EXPECT_NE(gui->Find("<ScrollView>"), nullptr);
    int boxes = 0;
    // A group may carry no style, so the pointer is tested before its name is read.
    for (const auto* group : gui->FindAll(Engine::GUIItemKind::BeginVertical))
        if (group->style != nullptr && group->style->name == "box") ++boxes;
    EXPECT_EQ(boxes, 2);
    for (const char* label : {"Width:", "Height:", "Scale:"}) {
        const auto* item = gui->Find(label);
        ASSERT_NE(item, nullptr) << label;
        // The recorded width includes the scale. It equals the label's own 50 units because Open
        // chose a total scale of 1.
        EXPECT_FLOAT_EQ(item->rect.width, 50) << label;
    }
}

}  // namespace
