// The highlight: a control gets a canvas sorted above the guide's mask and a raycaster, so
// the mask no longer swallows its clicks; clearing removes what was added or gives a canvas
// the control had its former sorting back, also after the highlight was re-enabled.
#include "platform/engine/SceneObject.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/EventSystem.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/Widgets.h"
#include "tests/ui/guide/GuideFixture.h"
#include "ui/guide/GuideHeightLightComponent.h"

#include <gmock/gmock.h>

namespace Quillborne::Framework::UI::Testing {
namespace {

class GuideHeightLightTest : public GuideTest {
protected:
    void SetUp() override
    {
        GuideTest::SetUp();
        sample = OpenSampleWindow();
        ASSERT_NE(sample, nullptr);
        button = sample->GetSceneObject("Btn_Ok");
    }

    SampleWindow* sample = nullptr;
    Engine::SceneObject* button = nullptr;
};

TEST_F(GuideHeightLightTest, AControlWithoutCanvasGetsOneAndARaycasterThatClearingRemoves)
{
    GuideHeightLightComponent* highlight = sample->SetGuideMode("Btn_Ok", 1);
    ASSERT_NE(highlight, nullptr);
    EXPECT_EQ(button->GetComponent<Engine::Canvas>(), nullptr);  // applied by the next frame
    Frame();
    auto* canvas = button->GetComponent<Engine::Canvas>();
    ASSERT_NE(canvas, nullptr);
    EXPECT_TRUE(canvas->overrideSorting());
    EXPECT_EQ(canvas->sortingOrder(), 1);
    EXPECT_EQ(canvas->sortingLayerName(), "Guide");
    EXPECT_NE(button->GetComponent<Engine::GraphicRaycaster>(), nullptr);
    EXPECT_TRUE(highlight->status.isCreateCanvas);
    EXPECT_TRUE(highlight->status.isCreateGraphic);

    sample->CancelGuideModel(button);
    EXPECT_EQ(button->GetComponent<Engine::Canvas>(), nullptr);
    EXPECT_EQ(button->GetComponent<Engine::GraphicRaycaster>(), nullptr);
    Frame();
    EXPECT_EQ(button->GetComponent<GuideHeightLightComponent>(), nullptr);
}

TEST_F(GuideHeightLightTest, ACanvasTheControlHadGetsItsSortingBackEvenAfterAReEnabling)
{
    auto* canvas = button->AddComponent<Engine::Canvas>();
    canvas->SetSortingOrder(5);
    canvas->SetSortingLayerName("Pop");
    GuideHeightLightComponent* highlight = sample->SetGuideMode(button, 1);
    Frame();
    EXPECT_EQ(canvas->sortingOrder(), 1);
    EXPECT_EQ(canvas->sortingLayerName(), "Guide");
    EXPECT_TRUE(canvas->overrideSorting());

    // Re-enabled, the highlight applies again; it once took the guide's sorting for the old one.
    highlight->SetEnabled(false);
    highlight->SetEnabled(true);
    Frame();
    EXPECT_EQ(canvas->sortingOrder(), 1);

    sample->ClearGuideModel();
    EXPECT_EQ(button->GetComponent<Engine::Canvas>(), canvas);
    EXPECT_EQ(canvas->sortingOrder(), 5);
    EXPECT_EQ(canvas->sortingLayerName(), "Pop");
    EXPECT_FALSE(canvas->overrideSorting());
    EXPECT_EQ(button->GetComponent<Engine::GraphicRaycaster>(), nullptr);
}

TEST_F(GuideHeightLightTest, AHighlightedControlTakesClicksOverTheGuidesMask)
{
    GuideWindowBase* guide = OpenGuideWindow();
    ASSERT_NE(guide, nullptr);
    int clicks = 0;
    (void)button->GetComponent<Engine::Button>()->onClick().Add([&clicks] { ++clicks; });
    const Engine::Vector2 point = ScreenPointOf(*button);
    Engine::SceneObject* mask = guide->GetSceneObject("mask");

    ClickAt(point);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(&UIManager::EventSystem()->RaycastAll(point).front()->sceneObject(), mask);

    (void)sample->SetGuideMode("Btn_Ok", 1);
    Frame();
    ClickAt(point);
    EXPECT_EQ(clicks, 1);

    sample->ClearGuideModel();
    ClickAt(point);
    EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace Quillborne::Framework::UI::Testing
