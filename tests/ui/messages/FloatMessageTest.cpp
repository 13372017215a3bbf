// Toasts from the shipped template (no view: the float-up and fade run on the tweens) and
// from a served one with a view: the repeat filter on the UTC clock, one toast at a time
// drawn by count, the close on game time, completion once, the hidden list entered once,
// routines waiting for the hide, and the disposal.
#include "ui/messages/FloatMessage.h"

#include "assets/hotfix/FrameworkConstant.h"
#include "platform/engine/Clock.h"
#include "platform/engine/Time.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/Widgets.h"
#include "tests/ui/messages/MessagesFixture.h"

#include <gmock/gmock.h>

using ::testing::ElementsAre;

namespace Quillborne::Framework::UI::Testing {
namespace {

class RoutineHost : public Engine::Component {};

constexpr std::int64_t Start = 1'700'000'000'000;

class FloatMessageTest : public MessagesTest {
protected:
    void SetUp() override
    {
        MessagesTest::SetUp();
        Engine::Clock::SetUtcNowForTesting(Start);
    }
    std::shared_ptr<FloatMessage> ShowRecorded(const std::string& text, float showTime = 2)
    {
        return FloatMessage::Show(text, showTime, [this, text] { journal.push_back("completed " + text); });
    }
    static float ContentY(const FloatMessage& toast)
    {
        return toast.contentGroup()->sceneObject().transform().localPosition().y;
    }
};

TEST_F(FloatMessageTest, TheSameTextWithin300MillisecondsIsDropped)
{
    struct Case {
        std::int64_t at;  // milliseconds after the start
        const char* text;
        bool shown;
    };
    const Case cases[] = {
        {0, "a", true},   {299, "a", false}, {300, "a", true}, {350, "b", true},
        {360, "a", true},  // another text in between resets the comparison
        {600, "a", false}, {660, "a", true}, {661, "a", false},
    };
    for (const Case& c : cases) {
        Engine::Clock::SetUtcNowForTesting(Start + c.at);
        const auto toast = ShowRecorded(c.text);
        EXPECT_EQ(toast != nullptr, c.shown) << c.at << " " << c.text;
    }
    EXPECT_EQ(FloatMessage::LastMsg, "a");
    EXPECT_EQ(FloatMessage::LastTimestamp, static_cast<std::uint64_t>(Start + 660));
    // A dropped toast never calls back; each replaced one did, once.
    EXPECT_THAT(journal, ElementsAre("completed a", "completed a", "completed b", "completed a"));
}

TEST_F(FloatMessageTest, ALoneToastFloatsUpClosesOnGameTimeFadesAndIsHiddenOnce)
{
    auto toast = ShowRecorded("hello <color=red>x</color>");
    ASSERT_NE(toast, nullptr);
    EXPECT_EQ(toast->contentText()->text(), "hello <color=red>x</color>");
    EXPECT_FALSE(toast->contentText()->supportRichText());
    EXPECT_EQ(toast->canvas()->sortingOrder(), 1);
    EXPECT_EQ(toast->sceneObject()->Parent(), FloatMessage::_poolRoot.Get());
    EXPECT_EQ(FloatMessage::_poolRoot.Get()->name(), "FloatMessageRoot");
    const float y0 = toast->contentInitLocalPos().y;
    bool resumed = false;
    auto* host = world().CreateObject("host")->AddComponent<RoutineHost>();
    (void)world().Routines().Start(*host, [](std::shared_ptr<FloatMessage> waited, bool& flag) -> Engine::Routine {
        co_await waited->Wait();
        flag = true;
    }(toast, resumed));

    Frames(4, 0.25f);  // the float waits out its one second
    EXPECT_EQ(ContentY(*toast), y0);
    Frames(4, 0.25f);  // 2 s: 200 over the show time, half way
    EXPECT_EQ(ContentY(*toast), y0 + 100);
    EXPECT_TRUE(journal.empty());
    Frame(0.25f);  // past the show time: closed, the float stops where it is
    EXPECT_THAT(journal, ElementsAre("completed hello <color=red>x</color>"));
    EXPECT_EQ(ContentY(*toast), y0 + 125);
    EXPECT_TRUE(toast->closing());
    EXPECT_THAT(FloatMessage::_showed, ElementsAre(toast));  // shown until the fade has ended
    Frame(0.25f);
    EXPECT_EQ(ContentY(*toast), y0 + 125);
    EXPECT_EQ(toast->contentGroup()->alpha(), 1 - 0.25f / 0.3f);
    EXPECT_FALSE(resumed);
    Frame(0.25f);  // 0.5 s of fade: over
    EXPECT_FALSE(toast->MoveNext());
    EXPECT_FALSE(toast->sceneObject()->activeSelf());
    EXPECT_EQ(toast->contentGroup()->alpha(), 1);
    EXPECT_TRUE(FloatMessage::_showed.empty());
    EXPECT_THAT(FloatMessage::_hidden, ElementsAre(toast));
    Frame(0.25f);
    EXPECT_TRUE(resumed);
    EXPECT_EQ(journal.size(), 1u);

    // Reused: the content back at its place, opaque, with the new callback only.
    Engine::Clock::SetUtcNowForTesting(Start + 5000);
    auto again = ShowRecorded("again");
    EXPECT_EQ(again, toast);
    EXPECT_EQ(ContentY(*toast), y0);
    EXPECT_TRUE(toast->sceneObject()->activeSelf());
    EXPECT_TRUE(FloatMessage::_hidden.empty());
}

TEST_F(FloatMessageTest, TheCloseTimerRunsOnGameTime)
{
    auto toast = ShowRecorded("slow", 1);
    Engine::Time::SetTimeScale(0.5f);
    Frames(8, 0.25f);  // two real seconds, one of game time
    EXPECT_TRUE(journal.empty());
    Frame(0.25f);
    EXPECT_THAT(journal, ElementsAre("completed slow"));
    Engine::Time::SetTimeScale(1);
}

TEST_F(FloatMessageTest, ANewToastClosesTheNewestAtOnceAndDrawsAboveIt)
{
    auto first = ShowRecorded("first");
    Frame();
    auto second = ShowRecorded("second");
    ASSERT_NE(second, first);
    EXPECT_THAT(journal, ElementsAre("completed first"));
    EXPECT_EQ(first->contentGroup()->alpha(), 0);
    EXPECT_TRUE(first->closing());
    EXPECT_EQ(first->canvas()->sortingOrder(), 1);
    EXPECT_EQ(second->canvas()->sortingOrder(), 2);
    EXPECT_THAT(FloatMessage::_showed, ElementsAre(first, second));
    // Closing again, or all, while the first fades: it still joins the hidden list once.
    first->Close(false);
    FloatMessage::CloseAll();
    EXPECT_THAT(journal, ElementsAre("completed first", "completed second"));
    Frames(3);
    EXPECT_TRUE(FloatMessage::_showed.empty());
    EXPECT_THAT(FloatMessage::_hidden, ElementsAre(first, second));
    first->Close(true);
    EXPECT_THAT(FloatMessage::_hidden, ElementsAre(first, second));
    EXPECT_EQ(first->contentGroup()->alpha(), 1);
}

TEST_F(FloatMessageTest, DisposeDestroysEveryToastWithoutCallingBack)
{
    auto first = ShowRecorded("first");
    auto second = ShowRecorded("second");
    Frames(1);
    FloatMessage::Dispose();
    EXPECT_TRUE(FloatMessage::_showed.empty());
    EXPECT_TRUE(FloatMessage::_hidden.empty());
    EXPECT_EQ(first->sceneObject(), nullptr);
    EXPECT_EQ(second->sceneObject(), nullptr);
    Frames(24, 0.25f);  // the timer and fade are gone with them
    EXPECT_THAT(journal, ElementsAre("completed first"));
    EXPECT_EQ(FloatMessage::_poolRoot.Get()->ChildCount(), 0);
}

TEST_F(FloatMessageTest, AToastWithAViewShowsAndHidesThroughIt)
{
    UseServedTemplates();
    ServeTemplate(FrameworkConstant::AssetPath::GetUI("FloatMessage"), R"({
      "name": "FloatMessage",
      "components": [{"type": "Engine.RectTransform"}, {"type": "Engine.Canvas"}],
      "children": [{
        "name": "root",
        "components": [{"type": "Engine.RectTransform"}, {"type": "Engine.UIView", "duration": 0.25}],
        "children": [{
          "name": "Content",
          "components": [{"type": "Engine.RectTransform"}, {"type": "Engine.CanvasGroup"}],
          "children": [{"name": "Text", "components": [{"type": "Engine.RectTransform"}, {"type": "Engine.Text"}]}]
        }]
      }]
    })");
    auto toast = ShowRecorded("viewed", 1);
    ASSERT_NE(toast, nullptr);
    auto* view = toast->sceneObject()->Find("root")->GetComponent<Engine::UIView>();
    EXPECT_EQ(view->state(), Engine::UIView::State::Showing);
    const float y0 = ContentY(*toast);
    Frames(9);  // past one second: closed by the timer, the view hides
    EXPECT_THAT(journal, ElementsAre("completed viewed"));
    EXPECT_EQ(ContentY(*toast), y0);  // no float with a view
    EXPECT_EQ(view->state(), Engine::UIView::State::Hiding);
    EXPECT_TRUE(toast->MoveNext());
    Frames(3);
    EXPECT_FALSE(toast->MoveNext());
    EXPECT_THAT(FloatMessage::_hidden, ElementsAre(toast));
    Engine::Clock::SetUtcNowForTesting(Start + 5000);
    EXPECT_EQ(ShowRecorded("next", 4), toast);
    EXPECT_EQ(view->state(), Engine::UIView::State::Showing);
    Frames(3);
    EXPECT_EQ(view->state(), Engine::UIView::State::Shown);
    EXPECT_TRUE(toast->sceneObject()->activeSelf());
}

TEST_F(FloatMessageTest, AMissingTemplateIsLoggedAndShowsNothing)
{
    UseServedTemplates();
    EXPECT_EQ(ShowRecorded("lost"), nullptr);
    EXPECT_TRUE(FloatMessage::_showed.empty());
    EXPECT_TRUE(log.Contains("FloatMessage: no template " + FrameworkConstant::AssetPath::GetUI("FloatMessage")));
    EXPECT_TRUE(journal.empty());
}

}  // namespace
}  // namespace Quillborne::Framework::UI::Testing
