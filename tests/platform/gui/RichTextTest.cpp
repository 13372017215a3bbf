/*
 * Checks how RichText cuts marked-up text into spans of one colour and weight, and how it strips
 * the markup. Two tables drive the first tests: one compares the spans from Parse with a
 * written-out list, the other the string from Plain. The later tests push long runs of unbalanced
 * tags, and a text cut at every byte, through the same calls. A tag counts only when it is spelled
 * exactly and paired in nesting order; one that fails stays in the output as text.
 */
#include "platform/gui/RichText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using Engine::Color;
using Engine::RichText;
using Engine::RichTextSpan;

namespace {

// A grey that no tag in the tables yields, so a span carrying it must have kept the colour passed
// to Parse.
const Color kBase{0.5f, 0.5f, 0.5f, 1};
const Color kWhite{1, 1, 1, 1};
const Color kRed{1, 0, 0, 1};
const Color kYellow{1, 1, 0, 1};
// The colour ffeb04 as floats: eb is 235 and 04 is 4, each over 255. The name yellow gives kYellow
// instead, so the two must not be swapped.
const Color kEngineYellow{1, 235 / 255.0f, 4 / 255.0f, 1};

// Flattens spans to one string, so a mismatch prints readably and colours are compared to six
// decimals. A bold red x becomes [x|1.000000,0.000000,0.000000,1.000000|b].
std::string Describe(const std::vector<RichTextSpan>& spans)
{
    std::string out;
    for (const RichTextSpan& span : spans) {
        out += "[" + span.text + "|" + std::to_string(span.color.r) + "," + std::to_string(span.color.g) + "," +
               std::to_string(span.color.b) + "," + std::to_string(span.color.a) + (span.bold ? "|b" : "") + "]";
    }
    return out;
}

TEST(RichTextTest, SplitsTextIntoRunsOfOneLook)
{
    struct Case {
        const char* text;
        std::vector<RichTextSpan> spans;
    };
    // Colours nest like a stack: in "<color=red>a<color=white>b</color>c</color>" the inner close
    // brings red back for c. Bold inside bold adds nothing, and an empty pair gives no span. When
    // tags cross, as in "<color=red><b>a</color>b</b>", the colour closes over the bold, so "<b>"
    // turns literal and "</b>" finds no partner.
    const Case cases[] = {
        {"", {}},
        {"plain", {{"plain", kBase, false}}},
        {"<b>DEBUGGER</b>", {{"DEBUGGER", kBase, true}}},
        {"a<b>b</b>c", {{"a", kBase, false}, {"b", kBase, true}, {"c", kBase, false}}},
        {"<color=#ff0000ff>x</color>", {{"x", kRed, false}}},
        {"<color=#FF0000>x</color>", {{"x", kRed, false}}},
        {"<color=#ffeb04ff><b>12</b></color>", {{"12", kEngineYellow, true}}},
        {"<b><color=#ffffffff><b>59.94</b></color></b>", {{"59.94", kWhite, true}}},
        {"<color=yellow>s</color><color=white>w</color><color=red>r</color>",
         {{"s", kYellow, false}, {"w", kWhite, false}, {"r", kRed, false}}},
        {"<color=red>a<color=white>b</color>c</color>", {{"a", kRed, false}, {"b", kWhite, false}, {"c", kRed, false}}},
        // Tags that look alike but do not parse stay as written.
        {"<i>x</i>", {{"<i>x</i>", kBase, false}}},
        {"<color=blue>x</color>", {{"<color=blue>x</color>", kBase, false}}},
        {"<color=#12345>x</color>", {{"<color=#12345>x</color>", kBase, false}}},
        {"<color=#gg0000ff>x</color>", {{"<color=#gg0000ff>x</color>", kBase, false}}},
        {"<color=#ff0000ff", {{"<color=#ff0000ff", kBase, false}}},
        {"<B>x</B>", {{"<B>x</B>", kBase, false}}},
        // Unpaired tags stay literal; the pairs around them still apply.
        {"<b>open", {{"<b>open", kBase, false}}},
        {"close</b>", {{"close</b>", kBase, false}}},
        {"<b>a<color=red>b</b>", {{"a<color=red>b", kBase, true}}},
        {"<b>a<color=red>b</b>c</color>", {{"a<color=red>b", kBase, true}, {"c</color>", kBase, false}}},
        {"<color=red><b>a</color>b</b>", {{"<b>a", kRed, false}, {"b</b>", kBase, false}}},
        {"<b></b>", {}},
        {"<<b>x</b>>", {{"<", kBase, false}, {"x", kBase, true}, {">", kBase, false}}},
        {"%s%n{0}", {{"%s%n{0}", kBase, false}}},
        {"a\nb", {{"a\nb", kBase, false}}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Describe(RichText::Parse(c.text, kBase)), Describe(c.spans)) << c.text;
    }
}

TEST(RichTextTest, PlainIsTheVisibleText)
{
    struct Case {
        const char* text;
        const char* plain;
    };
    // A lone < or > must not swallow a real tag beside it: in "<b><-</b>" the arrow's < starts no
    // tag, and the close after it still counts.
    const Case cases[] = {
        {"<b><color=#ffffffff><b>59.94</b></color></b>", "59.94"},
        {"<color=#ff0000ff><b>[14:05:09.042]Low memory</b></color>", "[14:05:09.042]Low memory"},
        {"<b><-</b>", "<-"},
        {"<b>-></b>", "->"},
        {"<b>x", "<b>x"},
        {"a < b > c", "a < b > c"},
        {"<color=>x</color>", "<color=>x</color>"},
    };
    for (const Case& c : cases) EXPECT_EQ(RichText::Plain(c.text), c.plain) << c.text;
}

TEST(RichTextTest, LongRunsOfTagsPairAsTheyNest)
{
    std::string interleaved, bolds, closes;
    for (int i = 0; i < 2000; ++i) {
        interleaved += "<b><color=red>";
        bolds += "<b>";
        closes += "</color>";
    }
    // Each colour closes over the bold opened after it, which stays literal.
    const std::vector<RichTextSpan> spans = RichText::Parse(interleaved + closes, kBase);
    ASSERT_EQ(spans.size(), 2u);
    EXPECT_EQ(spans[0], (RichTextSpan{"<b>", kBase, false}));
    EXPECT_EQ(spans[1], (RichTextSpan{bolds.substr(3), kRed, false}));
    // With no colour opened, each close is unpaired as well as each bold, so the text comes back
    // unchanged.
    EXPECT_EQ(RichText::Plain(bolds + closes), bolds + closes);
}

TEST(RichTextTest, EveryPrefixOfATaggedTextParsesWithinItsBytes)
{
    // Cut at every byte, a text ends inside a tag, a colour or a multi-byte character.
    const std::string text = "<b>é<color=#ffeb04ff>ü</color></b><color=red>✓</color>";
    for (std::size_t n = 0; n <= text.size(); ++n) {
        const std::string prefix = text.substr(0, n);
        std::size_t visible = 0;
        for (const RichTextSpan& span : RichText::Parse(prefix)) {
            // Tags that leave nothing between them must not produce an empty span.
            EXPECT_FALSE(span.text.empty());
            visible += span.text.size();
        }
        // A tag that was cut off counts as visible text, so the bound is the whole prefix.
        // Dropping tags may only make it shorter.
        EXPECT_LE(visible, prefix.size());
    }
}

}  // namespace
