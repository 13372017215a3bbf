// Per-line alignment tags: the tag scan, the tags' lines, and the vertex positions of aligned
// lines worked out by hand. Cells are 10 wide and 20 high (font size 20, no font).
#include "ui/text/TextPro.h"

#include "tests/ui/text/TextFixture.h"

#include <gtest/gtest.h>

namespace Quillborne::Framework::UI::Testing {
namespace {

using Engine::TextAnchor;

// The x of vertex `index` of the text's triangle stream (six per glyph).
float X(Engine::Text& text, int index)
{
    std::vector<Engine::UIVertex> stream;
    text.mesh().GetUIVertexStream(stream);
    return stream.at(static_cast<std::size_t>(index)).position.x;
}

TEST(TextProTagsTest, TheScanRemovesEveryTagAndNotesWhereItStood)
{
    struct Case {
        const char* content;
        const char* without;
        std::vector<AlignData> tags;
    };
    const Case cases[] = {
        {R"(ab<align="right">cd)", "abcd", {{AlignType::Right, 2}}},
        {R"(<align="center">x)", "x", {{AlignType::Center, 0}}},
        // The second tag comes to index 0 once the first is removed.
        {R"(<align="right"><align="left">ab)", "ab", {{AlignType::Right, 0}, {AlignType::Left, 0}}},
        // Removing the inner tag makes an outer one.
        {R"(a<align=<align="left">"right">b)", "ab", {{AlignType::Left, 8}, {AlignType::Right, 1}}},
        // No character after it: not a tag.
        {R"(ab<align="left">)", R"(ab<align="left">)", {}},
        {R"(<align="up">x<b>)", R"(<align="up">x<b>)", {}},
    };
    for (const Case& c : cases) {
        std::vector<AlignData> tags;
        EXPECT_EQ(TextPro::DealWithTextContent(c.content, tags), c.without) << c.content;
        EXPECT_EQ(tags, c.tags) << c.content;
    }
}

class TextProTest : public TextTest {};

TEST_F(TextProTest, EachTaggedLineMovesToItsEdgeAndNoTagIsShown)
{
    // A 100 by 60 rectangle around its centre: x from -50 to 50; lines centred by the anchor.
    auto* text = MakeText<TextPro>("Label");
    text->SetFontSize(20);
    text->SetAlignment(TextAnchor::UpperCenter);
    text->SetText("ab\n<align=\"right\">cd\nef<align=\"left\">g<align=\"left\">h");
    (void)text->mesh();
    EXPECT_EQ(text->cachedTextGenerator().characterCount(), 10) << "ab, cd, efgh and two line feeds";
    EXPECT_EQ(X(*text, 0), -10) << "line 1 untagged: centred";
    EXPECT_EQ(X(*text, 6 * 1 + 3), 10);
    EXPECT_EQ(X(*text, 6 * 3), 30) << "c: 'cd' flush right";
    EXPECT_EQ(X(*text, 6 * 4 + 3), 50);
    EXPECT_EQ(X(*text, 6 * 5), 10) << "the line feed stays";
    EXPECT_EQ(X(*text, 6 * 6), -50) << "e: 'efgh' flush left, the second left tag dropped";
    EXPECT_EQ(X(*text, 6 * 9 + 3), -10);
}

TEST_F(TextProTest, WithoutRichTextTheTagsAreOrdinaryCharacters)
{
    auto* text = MakeText<TextPro>("Label", {400, 60});
    text->SetFontSize(20);
    text->SetSupportRichText(false);
    text->SetText("<align=\"right\">ab");
    (void)text->mesh();
    EXPECT_EQ(text->cachedTextGenerator().characterCountVisible(), 17);
    EXPECT_EQ(X(*text, 0), -200) << "laid out from the left edge as written";
}

TEST_F(TextProTest, TheShiftIsRightForAnyPivotAndWhereverTheLineStood)
{
    struct Case {
        const char* tag;
        Engine::Vector2 pivot;
        TextAnchor anchor;
        float first;  // the x of 'a' once aligned; 'ab' is 20 wide
    };
    const Case cases[] = {
        {"center", {0.5f, 0.5f}, TextAnchor::UpperLeft, -10},
        {"center", {0.5f, 0.5f}, TextAnchor::UpperRight, -10},
        {"center", {0, 0.5f}, TextAnchor::UpperLeft, 40},
        {"center", {1, 0.5f}, TextAnchor::UpperCenter, -60},
        {"right", {0, 0.5f}, TextAnchor::UpperLeft, 80},
        {"right", {0.5f, 0.5f}, TextAnchor::UpperCenter, 30},
        {"left", {0, 0.5f}, TextAnchor::UpperRight, 0},
        {"left", {1, 0.5f}, TextAnchor::UpperCenter, -100},
    };
    for (const Case& c : cases) {
        auto* text = MakeText<TextPro>("Label", {100, 60}, c.pivot);
        text->SetFontSize(20);
        text->SetAlignment(c.anchor);
        text->SetText(std::string("<align=\"") + c.tag + "\">ab");
        EXPECT_EQ(X(*text, 0), c.first) << c.tag << " pivot " << c.pivot.x << " anchor " << static_cast<int>(c.anchor);
        EXPECT_EQ(X(*text, 9), c.first + 20);
    }
}

TEST_F(TextProTest, TagsBeyondTheShownLinesAreDropped)
{
    auto* text = MakeText<TextPro>("Label", {100, 20});
    text->SetFontSize(20);
    text->SetText("ab\n<align=\"right\">cd");
    (void)text->mesh();
    EXPECT_EQ(text->cachedTextGenerator().characterCountVisible(), 3);
    EXPECT_EQ(X(*text, 0), -50) << "the shown line is untouched";
    std::vector<AlignData> tags{{AlignType::Right, 3}};
    text->RemoveSameAlignData(tags);
    EXPECT_TRUE(tags.empty());
}

}  // namespace
}  // namespace Quillborne::Framework::UI::Testing
