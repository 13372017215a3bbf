// The text tween: every step shows whole markup tags only, closed after the shown text, and
// cuts only between code points; the tween types over its duration and stops with its text.
#include "platform/engine/SceneObject.h"
#include "platform/engine/tween/TextTween.h"
#include "platform/engine/tween/Tweener.h"
#include "platform/engine/ui/Graphic.h"
#include "tests/support/EngineFixture.h"

#include <gmock/gmock.h>

#include <string>
#include <vector>

using ::testing::ElementsAreArray;

namespace Engine::Testing {
namespace {

std::vector<std::string> AllPrefixes(const TextReveal& reveal)
{
    std::vector<std::string> shown;
    for (std::size_t i = 0; i <= reveal.Length(); ++i) shown.push_back(reveal.Prefix(i));
    return shown;
}

TEST(TextRevealTest, EachPrefixHoldsWholeTagsOnlyAndClosesWhatItLeavesOpen)
{
    struct Case {
        std::string text;
        bool richText;
        std::vector<std::string> prefixes;
    };
    const std::vector<Case> cases = {
        {"Tap", true, {"", "T", "Ta", "Tap"}},
        {"<b>Go</b>!", true, {"", "<b>G</b>", "<b>Go</b>", "<b>Go</b>!"}},
        {"a<color=#ffcc00>bc</color>", true, {"", "a", "a<color=#ffcc00>b</color>", "a<color=#ffcc00>bc</color>"}},
        {"<size=30><i>x</i>y</size>", true, {"", "<size=30><i>x</i></size>", "<size=30><i>x</i>y</size>"}},
        // Not markup: a lone '<', an unknown name, a tag without its '>' and a value-less colour.
        {"a<b", true, {"", "a", "a<", "a<b"}},
        {"<x>", true, {"", "<", "<x", "<x>"}},
        {"<color>", true, {"", "<", "<c", "<co", "<col", "<colo", "<color", "<color>"}},
        // A stray closing tag closes nothing; a quad stands alone.
        {"a</b>b", true, {"", "a", "a</b>b"}},
        {"<quad size=4>z", true, {"", "<quad size=4>z"}},
        // Code points, never bytes: each Chinese character is three bytes.
        {"点<b>这里</b>", true, {"", "点", "点<b>这</b>", "点<b>这里</b>"}},
        // Rich text off: tags are characters like any other.
        {"<b>G", false, {"", "<", "<b", "<b>", "<b>G"}},
    };
    for (const Case& c : cases) {
        const TextReveal reveal(c.text, c.richText);
        EXPECT_EQ(reveal.Length() + 1, c.prefixes.size()) << c.text;
        EXPECT_THAT(AllPrefixes(reveal), ElementsAreArray(c.prefixes)) << c.text;
    }
}

TEST(TextRevealTest, AStrayByteCountsAsOneCharacterAndIsNeverDropped)
{
    const std::string text = std::string("a\xE4") + "b";  // a truncated sequence in the middle
    const TextReveal reveal(text, true);
    EXPECT_EQ(reveal.Length(), 3u);
    EXPECT_EQ(reveal.Prefix(3), text);
    EXPECT_EQ(reveal.Prefix(2), "a\xE4");
}

class TextTweenTest : public EngineTest {
protected:
    Text* MakeText()
    {
        Text* text = world().CreateObject("Txt")->AddComponent<Text>();
        text->SetText("old");
        return text;
    }
};

TEST_F(TextTweenTest, TheTextIsTypedOverTheDurationFromEmpty)
{
    Text* text = MakeText();
    (void)DoText(*text, "<b>Hello</b> world", 2.0f);  // 11 timed characters
    EXPECT_EQ(text->text(), "");
    StepFrames(2, 0.25f);
    EXPECT_EQ(text->text(), "<b>He</b>");  // 2.75 characters
    StepFrames(2, 0.25f);
    EXPECT_EQ(text->text(), "<b>Hello</b>");  // 5.5
    StepFrames(4, 0.25f);
    EXPECT_EQ(text->text(), "<b>Hello</b> world");
    EXPECT_EQ(Tweener::Current()->ActiveCount(), 0u);
}

TEST_F(TextTweenTest, KillingTheTargetsTweensStopsTheTypingWhereItIs)
{
    Text* text = MakeText();
    (void)DoText(*text, "abcdefgh", 0.8f);
    Step(0.25f);
    EXPECT_EQ(text->text(), "ab");
    Tweener::Current()->KillTarget(*text);
    Step(1.0f);
    EXPECT_EQ(text->text(), "ab");
}

TEST_F(TextTweenTest, ATweenWhoseTextIsDestroyedEndsQuietly)
{
    Text* text = MakeText();
    const TweenHandle handle = DoText(*text, "abcdefgh", 0.8f);
    world().DestroyImmediate(&text->sceneObject());
    Step(0.25f);
    EXPECT_FALSE(handle.IsActive());
}

}  // namespace
}  // namespace Engine::Testing
