// The view animation: visibility reported on frame steps only, the end value always, and the
// hide-finished action once.
#include "platform/engine/Time.h"
#include "platform/engine/ui/UIView.h"
#include "tests/support/EngineFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

using Engine::UIView;
using Values = std::vector<float>;

// Steps a view through shows and hides and checks which visibility values it reports, in which
// state it ends and when its hide-finished action runs. SetUp subscribes before the first step, so
// reported gathers values over the whole test until it is cleared. The expected values rest on a
// frame step of 0.125 s: a duration of 0.5 s moves 0.25 per step.
class UIViewTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        view = world().CreateObject("View")->AddComponent<UIView>();
        view->onVisibilityChanged().Add([this](float value) { reported.push_back(value); });
        Step();  // started
    }

    UIView* view = nullptr;
    Values reported;
};

TEST_F(UIViewTest, ShowAndHideReportOnFrameStepsOnlyAndEndOnTheirEndValue)
{
    struct Case {
        const char* name;
        std::function<void(UIView&)> start;
        float duration;
        int steps;
        Values reported;
        UIView::State state;
    };
    // The 0 of the instant hide is not reported, because Show follows before any frame step.
    const auto hidden = [](UIView& v) {
        v.InstantHide();
        v.Show();
    };
    // Over 0.25 s a step moves by 0.5, giving 0.5 and 0. Most cases run a step more than they
    // need, to show that nothing is reported after the end value.
    const Case cases[] = {
        {"show over half a second", hidden, 0.5f, 5, {0.25f, 0.5f, 0.75f, 1}, UIView::State::Shown},
        {"hide over a quarter", [](UIView& v) { v.Hide(); }, 0.25f, 3, {0.5f, 0}, UIView::State::Hidden},
        {"zero duration", hidden, 0, 2, {1}, UIView::State::Shown},
        {"show when shown", [](UIView& v) { v.Show(); }, 0.5f, 2, {1}, UIView::State::Shown},
        {"instant hide", [](UIView& v) { v.InstantHide(); }, 0.5f, 2, {0}, UIView::State::Hidden},
        {"hide then show at once", [](UIView& v) {
             v.Hide();
             v.Show();
         },
         0.5f, 2, {1}, UIView::State::Shown},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Brings each case back to fully shown and drops the report that causes.
        view->InstantShow();
        Step();
        reported.clear();
        view->SetDuration(c.duration);
        c.start(*view);
        EXPECT_TRUE(reported.empty()) << "nothing is reported inside the call";
        StepFrames(c.steps);
        EXPECT_EQ(reported, c.reported);
        EXPECT_EQ(view->state(), c.state);
    }
}

TEST_F(UIViewTest, TheHideFinishedActionRunsOnceWhenTheNextAnimatedHideEnds)
{
    int finished = 0;
    view->SetDuration(0.25f);
    view->SetHideFinishedAction([&] { ++finished; });
    view->InstantHide();
    Step();
    EXPECT_EQ(finished, 0) << "an instant hide leaves the action in place";
    // At 0.25 s the hide needs two steps, so the action is still waiting after the first.
    view->InstantShow();
    view->Hide();
    Step();
    EXPECT_EQ(finished, 0);
    Step();
    EXPECT_EQ(finished, 1);
    view->InstantShow();
    view->Hide();
    StepFrames(3);
    EXPECT_EQ(finished, 1) << "cleared once run";
}

TEST_F(UIViewTest, TheAnimationRunsOnUnscaledTime)
{
    // With the scale at 0 scaled time stands still, so any movement comes from unscaled time.
    Engine::Time::SetTimeScale(0);
    view->SetDuration(0.5f);
    view->Hide();
    StepFrames(2);
    EXPECT_EQ(reported, (Values{0.75f, 0.5f}));
    // The scale is static and would carry over into later tests.
    Engine::Time::SetTimeScale(1);
}

}  // namespace
