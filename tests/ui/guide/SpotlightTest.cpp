// The spotlights: the circle and rectangle holes start over the whole canvas and shrink onto
// their target (on real time when the game is paused, smoothed on game time otherwise), a
// press passes the overlay only inside the hole, and the 3D mask window asks for its hand
// after its delay on real time, or not at all once cleared.
#include "kernel/event/IEventManager.h"
#include "kernel/module/FrameworkBoot.h"
#include "platform/engine/Mathf.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/EventSystem.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/assets/Material.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Widgets.h"
#include "tests/ui/guide/GuideFixture.h"
#include "ui/guide/CircleGuidanceController.h"
#include "ui/guide/Guide3DMaskWindow.h"
#include "ui/guide/GuidanceEventPenetrate.h"
#include "ui/guide/HideGuideHandEventArgs.h"
#include "ui/guide/RectGuidanceController.h"
#include "ui/guide/ShowGuideHandEventArgs.h"

#include <gmock/gmock.h>

#include <cmath>
#include <limits>

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace Quillborne::Framework::UI::Testing {
namespace {

class SpotlightTest : public GuideTest {
protected:
    void TearDown() override
    {
        Engine::Time::SetTimeScale(1);
        GuideTest::TearDown();
    }

    // A button of the given size and place under the UI canvas, and over it a full-canvas
    // overlay image with a rectangle spotlight and the input filter.
    void MakeRectScene(Engine::Vector2 size, Engine::Vector2 position)
    {
        Engine::SceneObject* canvas = &UIManager::GetCanvas()->sceneObject();
        Engine::SceneObject* button = world().CreateObject("Target");
        button->SetParent(canvas, false);
        target = button->AddComponent<Engine::RectTransform>();
        target->SetSizeDelta(size);
        target->SetAnchoredPosition(position);
        (void)button->AddComponent<Engine::Image>();
        (void)button->AddComponent<Engine::Button>()->onClick().Add([this] { ++targetClicks; });

        Engine::SceneObject* overlay = world().CreateObject("Overlay");
        overlay->SetParent(canvas, false);
        auto* rect = overlay->AddComponent<Engine::RectTransform>();
        rect->SetAnchorMin({0, 0});
        rect->SetAnchorMax({1, 1});
        rect->SetSizeDelta({0, 0});
        (void)overlay->AddComponent<Engine::Image>();
        (void)overlay->AddComponent<GuidanceEventPenetrate>();
        spot = overlay->AddComponent<RectGuidanceController>();
        Frame();
    }

    // The larger distance from the canvas point `center` to the canvas's corners, per axis as the
    // rectangle counts them (corners 0 and 2 for x, 1 and 3 for y), or over all four.
    static float CornerDistance(Engine::Vector2 center, int axis)
    {
        const Engine::Canvas& canvas = *UIManager::GetCanvas();
        const auto corners = canvas.sceneObject().GetComponent<Engine::RectTransform>()->GetWorldCorners();
        float best = 0;
        for (int i = 0; i < 4; ++i) {
            if (axis >= 0 && i % 2 != axis) continue;
            const Engine::Vector2 p = CircleGuidanceController::WorldToCanvasPos(canvas, corners[static_cast<std::size_t>(i)]);
            best = std::max(best, std::sqrt((p - center).sqrMagnitude()));
        }
        return best;
    }

    // Records the hand events the queued events deliver.
    void RecordHands()
    {
        auto* events = FrameworkBoot::GetModule<Event::IEventManager>();
        events->Subscribe(ShowGuideHandEventArgs::EventId, [this](const std::any&, AppEventArgs& e) {
            hands.push_back("show " + static_cast<ShowGuideHandEventArgs&>(e).HandAnimSceneobjectName + " " +
                            static_cast<ShowGuideHandEventArgs&>(e).TargetUIWindowName + " " +
                            static_cast<ShowGuideHandEventArgs&>(e).TargetSceneobjectInUIWindow);
        });
        events->Subscribe(HideGuideHandEventArgs::EventId, [this](const std::any&, AppEventArgs& e) {
            hands.push_back("hide " + static_cast<HideGuideHandEventArgs&>(e).HandAnimSceneobjectName);
        });
    }

    Engine::RectTransform* target = nullptr;
    RectGuidanceController* spot = nullptr;
    int targetClicks = 0;
    std::vector<std::string> hands;
};

TEST_F(SpotlightTest, ThePausedCircleCoversTheCanvasThenReachesItsTargetAfterExactlyItsTimeOfRealTime)
{
    Guide3DMaskWindow* window = OpenMaskWindow();
    ASSERT_NE(window, nullptr);
    CircleGuidanceController* circle = window->_circleGuide.Get();
    ASSERT_NE(circle, nullptr);
    Engine::Time::SetTimeScale(0);
    window->SetCircleTarget(GuideHand3dMaskType::NoHand, true, 0.5f);
    const auto& material = circle->material();
    ASSERT_NE(material, nullptr);

    // "Btn_test" is 120 by 120 at the canvas's middle: half its diagonal, centred there.
    EXPECT_NEAR(circle->radius(), 60 * std::sqrt(2.0f), 1e-3);
    const Engine::Vector4 center = material->GetVector("_Center");
    EXPECT_NEAR(center.x, 0, 1e-3);
    EXPECT_NEAR(center.y, 0, 1e-3);
    const float start = CornerDistance({center.x, center.y}, -1);
    EXPECT_FLOAT_EQ(material->GetFloat("_Slider"), start);

    Frames(2);  // 0.25 s of real time, none of game time
    EXPECT_NEAR(material->GetFloat("_Slider"), start - (start - circle->radius()) * 0.5f, 1e-2);
    Frame();
    EXPECT_GT(material->GetFloat("_Slider"), circle->radius());
    Frame();  // 0.5 s
    EXPECT_FLOAT_EQ(material->GetFloat("_Slider"), circle->radius());
    // The routine leaves the current radius where it was: the next hole starts from there.
    EXPECT_FLOAT_EQ(circle->currentRadius(), start);
}

TEST_F(SpotlightTest, TheSmoothedCircleApproachesItsTargetAndThenStopsChanging)
{
    Guide3DMaskWindow* window = OpenMaskWindow();
    CircleGuidanceController* circle = window->_circleGuide.Get();
    window->SetCircleTarget(GuideHand3dMaskType::NoHand, false, 0.5f);
    const auto& material = circle->material();
    float last = material->GetFloat("_Slider");
    for (int i = 0; i < 16; ++i) {
        Frame();
        const float now = material->GetFloat("_Slider");
        EXPECT_LT(now, last);
        EXPECT_GE(now, circle->radius());
        last = now;
    }
    Frames(200);
    const float settled = material->GetFloat("_Slider");
    EXPECT_NEAR(settled, circle->radius(), 1e-3);
    Frames(10);
    EXPECT_EQ(material->GetFloat("_Slider"), settled);
    EXPECT_EQ(circle->currentRadius(), settled);
}

TEST_F(SpotlightTest, AFrameWithoutTimeSkipsTheSmoothingAndNeverPoisonsIt)
{
    Guide3DMaskWindow* window = OpenMaskWindow();
    CircleGuidanceController* circle = window->_circleGuide.Get();
    window->SetCircleTarget(GuideHand3dMaskType::NoHand, false, 0.5f);
    Frames(300);
    const float settled = circle->currentRadius();
    // Settled on the goal, a zero step once divided zero by zero into the velocity.
    for (float dt : {0.0f, -0.125f, std::numeric_limits<float>::quiet_NaN()}) {
        circle->Step(dt);
        EXPECT_EQ(circle->currentRadius(), settled) << dt;
    }
    Engine::Time::SetTimeScale(0);
    Frames(4);
    Engine::Time::SetTimeScale(1);
    Frames(4);
    EXPECT_TRUE(std::isfinite(circle->currentRadius()));
    EXPECT_TRUE(std::isfinite(circle->material()->GetFloat("_Slider")));

    float velocity = 0;
    EXPECT_EQ(Engine::Mathf::SmoothDamp(5, 5, velocity, 0.5f, 0), 5);
    EXPECT_EQ(velocity, 0);
    EXPECT_EQ(Engine::Mathf::SmoothDamp(5, 5, velocity, 0.5f, 0.125f), 5);
    EXPECT_TRUE(std::isfinite(velocity));
}

TEST_F(SpotlightTest, ThePenetrationLetsPressesThroughOnlyInsideTheHole)
{
    Guide3DMaskWindow* window = OpenMaskWindow();
    Engine::Button* button = window->m_Btn_test.Get();
    int clicks = 0;
    (void)button->onClick().Add([&clicks] { ++clicks; });
    window->SetCircleTarget(GuideHand3dMaskType::NoHand, false, 0.5f);
    Engine::SceneObject* overlay = &window->m_Img_bg->sceneObject();
    const Engine::Vector2 inside = ScreenPointOf(button->sceneObject());

    ClickAt(inside);
    EXPECT_EQ(clicks, 1);
    const Engine::Vector2 outside{inside.x + 400, inside.y};
    auto hits = UIManager::EventSystem()->RaycastAll(outside);
    ASSERT_FALSE(hits.empty());
    EXPECT_EQ(&hits.front()->sceneObject(), overlay);

    // Without a target, the overlay takes every press.
    overlay->GetComponent<GuidanceEventPenetrate>()->SetTarget(nullptr);
    ClickAt(inside);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(&UIManager::EventSystem()->RaycastAll(inside).front()->sceneObject(), overlay);

    // A target that has gone counts as none: no press passes, nothing reads freed memory.
    Engine::SceneObject* doomed = world().CreateObject("Doomed");
    doomed->SetParent(&window->sceneObject(), false);
    auto* doomedRect = doomed->AddComponent<Engine::RectTransform>();
    doomedRect->SetSizeDelta({2000, 2000});
    overlay->GetComponent<GuidanceEventPenetrate>()->SetTarget(doomedRect);
    world().DestroyImmediate(doomed);
    EXPECT_EQ(&UIManager::EventSystem()->RaycastAll(inside).front()->sceneObject(), overlay);
}

TEST_F(SpotlightTest, TheRectangleShrinksOntoHalfTheTargetsSidesAndLetsItsPressesThrough)
{
    MakeRectScene({200, 100}, {300, -100});
    spot->SetTarget(target, false, 0.5f);
    const auto& material = spot->material();
    ASSERT_NE(material, nullptr);
    EXPECT_NEAR(spot->targetOffsetX(), 100, 1e-3);
    EXPECT_NEAR(spot->targetOffsetY(), 50, 1e-3);
    const Engine::Vector4 center = material->GetVector("_Center");
    EXPECT_NEAR(center.x, 300, 1e-3);
    EXPECT_NEAR(center.y, -100, 1e-3);
    EXPECT_FLOAT_EQ(material->GetFloat("_SliderX"), CornerDistance({center.x, center.y}, 0));
    EXPECT_FLOAT_EQ(material->GetFloat("_SliderY"), CornerDistance({center.x, center.y}, 1));

    Frames(300);
    EXPECT_NEAR(material->GetFloat("_SliderX"), 100, 1e-2);
    EXPECT_NEAR(material->GetFloat("_SliderY"), 50, 1e-2);

    const Engine::Vector2 inside = ScreenPointOf(target->sceneObject());
    ClickAt(inside);
    EXPECT_EQ(targetClicks, 1);
    ClickAt({inside.x - 300, inside.y});
    EXPECT_EQ(targetClicks, 1);
}

TEST_F(SpotlightTest, ClearingARectangleDuringItsShrinkLeavesBothHalfSizesAt1500)
{
    MakeRectScene({200, 100}, {0, 0});
    for (bool paused : {false, true}) {
        SCOPED_TRACE(paused ? "paused" : "smoothed");
        spot->SetTarget(target, paused, 0.5f);
        Frame();
        spot->ClearTaget();
        EXPECT_EQ(spot->material()->GetFloat("_SliderX"), RectGuidanceController::ClearedSize);
        EXPECT_EQ(spot->material()->GetFloat("_SliderY"), RectGuidanceController::ClearedSize);
        // A paused shrink still running once carried the cleared hole back onto the target.
        Frames(6);
        EXPECT_EQ(spot->material()->GetFloat("_SliderX"), RectGuidanceController::ClearedSize);
        EXPECT_EQ(spot->material()->GetFloat("_SliderY"), RectGuidanceController::ClearedSize);
        EXPECT_FALSE(spot->Target);
    }
}

TEST_F(SpotlightTest, TheHandIsAskedForAfterTheDelayOnRealTimeAndAClearCancelsIt)
{
    RecordHands();
    Guide3DMaskWindow* window = OpenMaskWindow();
    Frame();  // the open's own clear has sent its two hides
    EXPECT_THAT(hands, ElementsAre("hide Hand2LeftTop", "hide Hand2RTop"));
    hands.clear();

    window->SetCircleTarget(GuideHand3dMaskType::Point2TopRight, false, 1.0f);
    EXPECT_TRUE(window->m_Img_bg->sceneObject().activeSelf());
    Frames(7);
    EXPECT_THAT(hands, IsEmpty());
    Frames(2);  // past 1 s, then the queued event's update
    EXPECT_THAT(hands, ElementsAre("show Hand2RTop Guide3DMaskWindow Btn_test"));
    hands.clear();

    // A guide that pauses the game still gets its hand.
    Engine::Time::SetTimeScale(0);
    window->SetCircleTarget(GuideHand3dMaskType::Point2TopLeft, true, 0.5f);
    Frames(6);
    EXPECT_THAT(hands, ElementsAre("show Hand2LeftTop Guide3DMaskWindow Btn_test"));
    hands.clear();

    // Aimed again before the hand came: one hand, from the last aim.
    window->SetCircleTarget(GuideHand3dMaskType::Point2TopRight, true, 0.5f);
    Frames(2);
    window->SetCircleTarget(GuideHand3dMaskType::Point2TopLeft, true, 0.5f);
    Frames(8);
    EXPECT_THAT(hands, ElementsAre("show Hand2LeftTop Guide3DMaskWindow Btn_test"));
    hands.clear();

    // A clear within the delay drops the hand and hides both.
    window->SetCircleTarget(GuideHand3dMaskType::Point2TopRight, true, 1.0f);
    Frames(4);
    window->ClearCircleTarget();
    Frames(12);
    EXPECT_THAT(hands, ElementsAre("hide Hand2LeftTop", "hide Hand2RTop"));
    EXPECT_FALSE(window->m_Img_bg->sceneObject().activeSelf());
}

}  // namespace
}  // namespace Quillborne::Framework::UI::Testing
