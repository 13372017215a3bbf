// Vertical columns: character centres worked out by hand.
#include "ui/text/TextVirtical.h"

#include "tests/ui/text/TextFixture.h"

#include <gtest/gtest.h>

namespace Quillborne::Framework::UI::Testing {
namespace {

// The centre of character c's quad (four vertices per character).
Engine::Vector2 Centre(Engine::Text& text, int c)
{
    const auto& v = text.mesh().vertices();
    const Engine::Vector3& a = v.at(static_cast<std::size_t>(4 * c)).position;
    const Engine::Vector3& b = v.at(static_cast<std::size_t>(4 * c + 2)).position;
    return {(a.x + b.x) / 2, (a.y + b.y) / 2};
}

class TextVirticalTest : public TextTest {};

TEST_F(TextVirticalTest, LinesBecomeColumnsFromRightToLeft)
{
    // Font size 30, line spacing 1, 200 by 300: x offset 100 - 15, y offset 150 - 15.
    auto* text = MakeText<TextVirtical>("Label", {200, 300});
    text->SetFontSize(30);
    text->SetText("ab\ncd");
    const struct {
        int c;
        Engine::Vector2 centre;
    } cases[] = {{0, {85, 135}}, {1, {85, 105}}, {3, {55, 135}}, {4, {55, 105}},
                 // The line feed before the next line stays where the layout put it: after 'b'
                 // (15 wide cells from -100), its quad of no width 30 high from the top.
                 {2, {-70, 135}}};
    for (const auto& c : cases) EXPECT_EQ(Centre(*text, c.c), c.centre) << c.c;
    EXPECT_EQ(text->lineSpace, 30);
    EXPECT_EQ(text->textSpace, 30);
    EXPECT_EQ(text->xOffset, 85);
    EXPECT_EQ(text->yOffset, 135);
    // The glyph keeps its size: 'a' is 15 wide and 30 high around its centre.
    EXPECT_EQ(text->mesh().vertices()[0].position, (Engine::Vector3{77.5f, 150, 0}));
}

TEST_F(TextVirticalTest, SpacingFollowsTheLineSpacingAndOddSizesHalveAsIntegers)
{
    auto* text = MakeText<TextVirtical>("Label", {200, 300});
    text->SetFontSize(25);
    text->SetLineSpacing(2);
    text->SetText("ab\nc");
    EXPECT_EQ(Centre(*text, 0), (Engine::Vector2{88, 138})) << "100 - 25/2 with 25/2 = 12";
    EXPECT_EQ(Centre(*text, 1), (Engine::Vector2{88, 88}));
    EXPECT_EQ(Centre(*text, 3), (Engine::Vector2{38, 138}));
}

TEST_F(TextVirticalTest, OffItIsTheOrdinaryLayout)
{
    auto* text = MakeText<TextVirtical>("Label", {200, 300});
    text->m_Virtical = false;
    text->SetFontSize(30);
    text->SetText("ab");
    EXPECT_EQ(Centre(*text, 0), (Engine::Vector2{-92.5f, 135}));
    EXPECT_EQ(Centre(*text, 1), (Engine::Vector2{-77.5f, 135}));
}

}  // namespace
}  // namespace Quillborne::Framework::UI::Testing
