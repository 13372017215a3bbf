// The scroll view: the normalized position against the content, drags and scrolls clamped to
// the content, and the reports of every move.
#include "platform/engine/ui/ScrollRect.h"
#include "tests/platform/engine/ui/UITestKit.h"

#include <gtest/gtest.h>

namespace {

using namespace UITestKit;
using Engine::RectTransform;
using Engine::ScrollRect;

class ScrollRectTest : public UITest {
protected:
    // A 400 x 400 view in the middle of the screen, its 400 x 1000 content hung from its top.
    void SetUp() override
    {
        UITest::SetUp();
        SceneObject* view = MakeBox(MakeCanvas("Canvas"), "View", {}, {400, 400});
        m_scroll = view->AddComponent<ScrollRect>();
        SceneObject* content = world().CreateObject("Content");
        content->SetParent(view);
        m_content = content->AddComponent<RectTransform>();
        m_content->SetAnchorMin({0, 1});
        m_content->SetAnchorMax({0, 1});
        m_content->SetPivot({0, 1});
        m_content->SetSizeDelta({400, 1000});
        m_content->SetAnchoredPosition({0, 0});
        m_scroll->SetContent(m_content);
        // Added last, so that building the view leaves the list of reports empty.
        m_scroll->onValueChanged().Add([this](Vector2 at) { reported.push_back(at.y); });
    }

    float ContentY() const { return m_content->anchoredPosition().y; }

    ScrollRect* m_scroll = nullptr;
    RectTransform* m_content = nullptr;
    std::vector<float> reported;
};

TEST_F(ScrollRectTest, TheNormalizedPositionAndTheContentAreOneState)
{
    EXPECT_EQ(m_scroll->normalizedPosition(), (Vector2{0, 1})) << "hung from the top: the top shows";
    struct Case {
        float set;
        float contentY;
        float read;
    };
    // Half way is 600 * 0.5 = 300. The last two values lie outside 0 to 1 and are held at the
    // ends, so they read back as 0 and 1 and not as they were set.
    const Case cases[] = {{0, 600, 0}, {0.5f, 300, 0.5f}, {1, 0, 1}, {-2, 600, 0}, {7, 0, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.set);
        m_scroll->SetVerticalNormalizedPosition(c.set);
        EXPECT_NEAR(ContentY(), c.contentY, 1e-3f);
        EXPECT_NEAR(m_scroll->verticalNormalizedPosition(), c.read, 1e-5f);
    }
    // Starting from 1, each of the five values lands somewhere other than the one before it, so
    // each is a real move.
    EXPECT_EQ(reported.size(), 5u);
    m_scroll->SetVerticalNormalizedPosition(1);
    EXPECT_EQ(reported.size(), 5u) << "setting the position it has is no move";
    m_scroll->SetMovementType(ScrollRect::MovementType::Unrestricted);
    // Without the clamp the same formula simply runs on: (1 + 0.5) * 600 = 900.
    m_scroll->SetVerticalNormalizedPosition(-0.5f);
    EXPECT_NEAR(ContentY(), 900, 1e-3f);
}

// The drag is measured from where it began, at 970, so the 10 pixels spent on passing the
// threshold don't move the content. Moves beyond either end are cut at 0 and 600.
TEST_F(ScrollRectTest, DragsAndScrollsMoveTheContentWithinItsExtent)
{
    Events().SetDragThreshold(5);
    Events().PointerDown(Middle);
    Events().PointerMove({540, 970});
    EXPECT_NEAR(ContentY(), 0, 1e-3f) << "the drag begins where the pointer is once past the threshold";
    Events().PointerMove({540, 1070});
    EXPECT_NEAR(ContentY(), 100, 1e-3f) << "the content follows the pointer up";
    Events().PointerMove({540, 900});
    EXPECT_NEAR(ContentY(), 0, 1e-3f) << "not below its top edge";
    // The pointer also goes 20 to the right here, which gives the check on x something to catch.
    Events().PointerMove({560, 2000});
    EXPECT_NEAR(ContentY(), 600, 1e-3f) << "not past its bottom edge";
    EXPECT_EQ(m_content->anchoredPosition().x, 0) << "horizontal scrolling is off";
    Events().PointerUp({560, 2000});
    ASSERT_FALSE(reported.empty());
    EXPECT_NEAR(reported.back(), 0, 1e-5f);

    // The content rests at 600 after the drag. Scrolling by 50 takes it to 550, one pixel per
    // unit, and the -500 that follows would reach 1050 but stops at 600.
    Events().Scroll(Middle, {0, 50});
    EXPECT_NEAR(ContentY(), 550, 1e-3f) << "the wheel up brings the top nearer";
    Events().Scroll(Middle, {0, -500});
    EXPECT_NEAR(ContentY(), 600, 1e-3f);
}

// The content is moved behind the view's back, so nothing is reported at once; the view notices
// the difference on its next step. 150 of 600 scrolled off gives 0.75.
TEST_F(ScrollRectTest, AMoveMadeByOtherCodeIsReportedAtTheLateUpdate)
{
    // A step with the content at rest must not report anything, which the empty list below
    // confirms.
    Step();
    m_content->SetAnchoredPosition({0, 150});
    EXPECT_TRUE(reported.empty());
    Step();
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_NEAR(reported[0], 0.75f, 1e-5f);
    // The new place has been noted by now, so a further step without a move stays silent.
    Step();
    EXPECT_EQ(reported.size(), 1u);
}

// 100 - 400 leaves no length to scroll, so neither a set position nor the wheel may move the
// content from the top.
TEST_F(ScrollRectTest, AContentSmallerThanTheViewStaysAtItsPivotEdge)
{
    m_content->SetSizeDelta({400, 100});
    m_scroll->SetVerticalNormalizedPosition(0);
    EXPECT_NEAR(ContentY(), 0, 1e-3f);
    Events().Scroll(Middle, {0, -100});
    EXPECT_NEAR(ContentY(), 0, 1e-3f);
}

}  // namespace
