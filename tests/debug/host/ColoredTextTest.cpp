// The console's colour spans: one byte per channel, rounded, two lowercase hex digits.
#include "debug/host/ColoredText.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace Quillborne::DebugConsole;

TEST(ColoredTextTest, ChannelsBecomeRoundedBytesInLowercaseHex)
{
    struct Case {
        Engine::Color color;
        std::string hex;
    };
    const Case cases[] = {
        {ColorWhite, "ffffffff"},
        {ColorYellow, "ffeb04ff"},
        {ColorRed, "ff0000ff"},
        {{0, 0, 0, 0}, "00000000"},
        {{0.5f, 0.25f, 10.0f / 255, 0.998f}, "80400afe"},  // 127.5 rounds up, 254.49 down
        // Channels outside 0..1 are held to the byte's range.
        {{1.5f, -0.25f, 2.0f, -1.0f}, "ff00ff00"},
    };
    for (const Case& c : cases) EXPECT_EQ(ColorHex(c.color), c.hex);
}

TEST(ColoredTextTest, TheTextSitsBoldInsideTheColourSpan)
{
    EXPECT_EQ(ColoredText(ColorWhite, "FPS"), "<color=#ffffffff><b>FPS</b></color>");
    EXPECT_EQ(ColoredText(ColorYellow, "12"), "<color=#ffeb04ff><b>12</b></color>");
    EXPECT_EQ(ColoredText(ColorRed, ""), "<color=#ff0000ff><b></b></color>");
    std::string out = "#";
    AppendByteHex(out, 0x0a);
    AppendByteHex(out, 0xf0);
    EXPECT_EQ(out, "#0af0");
}

}  // namespace
