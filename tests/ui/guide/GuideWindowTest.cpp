// The guide window of the UI bundle: its children bound on init and open, the default and
// custom tips typed out and cleared, the mask's alpha, and hand hints placed beside the
// controls of another window and taken back.
#include "platform/engine/Camera.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/assets/SceneObjectTemplate.h"
#include "platform/engine/pool/PoolGroup.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/RectTransform.h"
#include "tests/ui/guide/GuideFixture.h"
#include "ui/widgets/Placement.h"

#include <gmock/gmock.h>

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace Quillborne::Framework::UI::Testing {
namespace {

// Every test starts with the guide window already open. A failed assertion in SetUp() keeps gtest
// from running the test body, so the tests use the pointer without checking it.
class GuideWindowTest : public GuideTest {
protected:
    void SetUp() override
    {
        GuideTest::SetUp();
        guide = OpenGuideWindow();
        ASSERT_NE(guide, nullptr);
    }

    // The name must exist in the window's template, since the result is dereferenced at once.
    Engine::SceneObject& Child(const std::string& name) { return *guide->GetSceneObject(name); }
    std::string TextOf(const std::string& name) { return guide->GetText(name)->text(); }

    GuideWindowBase* guide = nullptr;
};

TEST_F(GuideWindowTest, TheWindowOpensFromItsTemplateWithItsOwnHooksRun)
{
    EXPECT_EQ(guide->UIEventKey(), "GuideWindow@0");
    EXPECT_EQ(guide->m_UIType, UIType::PopUp);
    // The counters exist only on the test's own window class, so this check is skipped when the
    // template opens another one.
    if (auto* own = dynamic_cast<TestGuideWindow*>(guide)) {
        EXPECT_EQ(own->initUI, 1);
        EXPECT_EQ(own->openUI, 1);
    }
    guide->GetObservedComponents();
    EXPECT_TRUE(guide->m_Btn_mask && guide->m_Img_mask && guide->m_RectTrans_Tips && guide->m_Txt_tip);
    EXPECT_THAT(log.Errors(), IsEmpty());
}

TEST_F(GuideWindowTest, TheDefaultTipIsTypedAtTenCharactersASecondWhereItIsPlaced)
{
    // At ten characters a second this takes 2 s. Eight frames make 1 s, so each frame is 0.125 s
    // and the first check sees exactly ten characters. The position's z is dropped, as the
    // anchored position has two axes.
    guide->ShowDefaultTips("Tap the button now!!", {100, -200, 0});  // 20 characters
    EXPECT_TRUE(Child("Tips").activeSelf());
    EXPECT_EQ(guide->GetRectTransform("Tips")->anchoredPosition(), (Engine::Vector2{100, -200}));
    Frames(8);  // 1 s
    EXPECT_EQ(TextOf("Text_tip"), "Tap the bu");
    Frames(8);  // 2 s
    EXPECT_EQ(TextOf("Text_tip"), "Tap the button now!!");

    // An empty text hides the panel instead of typing nothing into it.
    guide->ShowDefaultTips("", {});
    EXPECT_FALSE(Child("Tips").activeSelf());
}

TEST_F(GuideWindowTest, ANewTipWhileTheLastIsStillTypingReplacesIt)
{
    // These 21 characters need 2.1 s and the second tip comes after 0.5 s. "Next" is done 0.4 s
    // later, but the check waits a full second, when a surviving first tween would still be
    // writing.
    guide->ShowDefaultTips("The first tip is long", {});
    Frames(4);
    guide->ShowDefaultTips("Next", {});
    Frames(8);
    // The first tween once went on typing its own text over the second.
    EXPECT_EQ(TextOf("Text_tip"), "Next");
}

TEST_F(GuideWindowTest, CustomTipsShowWithTheirPanelsAndClearingHidesThemAll)
{
    // Names and texts are paired by index, so the fourth name has no text. Of the three faulty
    // slots only the last two are logged, which gives the two errors expected below.
    guide->ShowCustomTips({"Txt_tip1", "", "NoSuchText", "Txt_tip2"}, {"<b>Hi</b>", "x", "y"});
    EXPECT_TRUE(Child("Txt_tip1").activeSelf());
    EXPECT_TRUE(Child("TipPanel1").activeSelf());
    // The empty slot of a tip entry that did not parse is skipped; a missing name and a missing
    // text are logged and skipped.
    EXPECT_FALSE(Child("Txt_tip2").activeSelf());
    EXPECT_EQ(log.Errors().size(), 2u);
    // Nine characters, 0.9 s; the tags are typed whole, with the text they hold.
    Frames(4);
    // After 0.5 s of 0.9 s, about 56 percent has been typed. Of the two visible letters that is
    // one, and the closing tag is already there to keep the markup whole.
    EXPECT_EQ(TextOf("Txt_tip1"), "<b>H</b>");
    Frames(4);
    EXPECT_EQ(TextOf("Txt_tip1"), "<b>Hi</b>");

    guide->ShowDefaultTips("Tip", {});
    guide->ClearTips();
    EXPECT_FALSE(Child("Tips").activeSelf());
    EXPECT_FALSE(Child("Txt_tip1").activeSelf());
    EXPECT_FALSE(Child("TipPanel1").activeSelf());
}

TEST_F(GuideWindowTest, AZeroAlphaHidesTheMaskAndAnyOtherShowsItWithItsColourKept)
{
    Engine::Image* mask = guide->GetImage("mask");
    mask->SetColor({0.25f, 0.5f, 0.75f, 1});
    // Zero switches the object off, so the next call must also switch it on again, not just set
    // the alpha.
    guide->SetMaskAlpha(0);
    EXPECT_FALSE(mask->sceneObject().activeSelf());
    guide->SetMaskAlpha(0.6f);
    EXPECT_TRUE(mask->sceneObject().activeSelf());
    EXPECT_EQ(mask->color(), (Engine::Color{0.25f, 0.5f, 0.75f, 0.6f}));
}

TEST_F(GuideWindowTest, AHandHintIsPlacedBesideItsTargetByItsOffsetAndTakenBack)
{
    SampleWindow* sample = OpenSampleWindow();
    ASSERT_NE(sample, nullptr);
    Engine::SceneObject* button = sample->GetSceneObject("Btn_Ok");
    Engine::SceneObject& hand = Child("Hand1");
    // Offsets are worked out in canvas units and the checks in screen points; this factor converts
    // between them.
    const float f = UIManager::GetCanvas()->scaleFactor();
    const Engine::Vector2 pivot = ScreenPointOfWorld(Placement::WorldPosition(button->transform()));
    auto handScreen = [&] { return ScreenPointOfWorld(Placement::WorldPosition(hand.transform())); };

    guide->ShowGuideUIByObject("Hand1", sample, "Btn_Ok", {0, 0, 0}, false);
    EXPECT_TRUE(hand.activeSelf());
    EXPECT_EQ(hand.Parent(), &guide->sceneObject());
    EXPECT_NEAR(handScreen().x, pivot.x, 1e-2);
    EXPECT_NEAR(handScreen().y, pivot.y, 1e-2);

    // One target width (240) right, plus half the hand's width (80): the near edge lies there.
    guide->ShowGuideUIByObject("Hand1", sample, "Btn_Ok", {1, 0, 0}, false);
    // That is 240 + 40 = 280 canvas units to the right, with the height unchanged.
    EXPECT_NEAR(handScreen().x, pivot.x + f * 240 + f * 40, 1e-2);
    EXPECT_NEAR(handScreen().y, pivot.y, 1e-2);
    // The last argument makes the hand a child of the target instead of the guide window. With y
    // at -1 it sits one target height (80) plus half a hand (40) below the pivot.
    guide->ShowGuideUIByObject("Hand2", sample, "Btn_Ok", {0, -1, 0}, true);
    EXPECT_EQ(Child("Hand2").Parent(), button);
    EXPECT_NEAR(ScreenPointOfWorld(Placement::WorldPosition(Child("Hand2").transform())).y, pivot.y - f * 80 - f * 40, 1e-2);
    // Three calls but two entries: showing "Hand1" again moves it and does not list it twice.
    EXPECT_EQ(guide->guideUis().size(), 2u);

    guide->HideGuideUI("Hand1");
    EXPECT_FALSE(hand.activeSelf());
    EXPECT_EQ(guide->guideUis().size(), 1u);
    guide->HideAllGuideUI();
    EXPECT_FALSE(Child("Hand2").activeSelf());
    // A hand parented to its target must come back to the guide window, or it would stay in the
    // other window's tree and go with it.
    EXPECT_EQ(Child("Hand2").Parent(), &guide->sceneObject());
    EXPECT_THAT(guide->guideUis(), IsEmpty());

    // Names from the guide table that name nothing are logged, not thrown.
    guide->ShowGuideUIByObject("NoHand", sample, "Btn_Ok", {}, false);
    guide->ShowGuideUIByObject("Hand1", sample, "NoButton", {}, false);
    EXPECT_EQ(log.Errors().size(), 2u);
    EXPECT_FALSE(hand.activeSelf());
}

TEST_F(GuideWindowTest, PooledEffectsAreSpawnedUnderTheWindowAndGivenBackOnClear)
{
    std::string error;
    // The pool is made from a template built here, and CreateEffect() then finds it by the name
    // "Sparkle".
    auto sparkle = Engine::SceneObjectTemplate::FromJson(
        "Sparkle", R"({"name": "Sparkle", "components": [{"type": "Engine.RectTransform"}]})", error);
    ASSERT_NE(sparkle, nullptr) << error;
    ASSERT_NE(UIManager::UIPoolGroup()->CreatePool(sparkle), nullptr);
    SampleWindow* sample = OpenSampleWindow();
    Engine::SceneObject* button = sample->GetSceneObject("Btn_Ok");

    Engine::Transform* effect = guide->CreateEffect("Sparkle");
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->sceneObject().Parent(), &guide->sceneObject());
    // With a target and the follow flag the effect becomes the button's child, and the offset is
    // its local position there.
    guide->CreateEffect("Sparkle", button, {5, 0, 0}, true);
    ASSERT_EQ(guide->effects().size(), 2u);
    Engine::SceneObject* follows = guide->effects()[1].Get();
    EXPECT_EQ(follows->Parent(), button);
    EXPECT_EQ(follows->transform().localPosition(), (Engine::Vector3{5, 0, 0}));

    guide->ClearEffect();
    EXPECT_THAT(guide->effects(), IsEmpty());
    // Emptying the list is not enough; the pool too must no longer count the effect as spawned.
    EXPECT_FALSE(UIManager::UIPoolGroup()->IsSpawned(effect->sceneObject()));
    EXPECT_THAT(log.Errors(), IsEmpty());
}

}  // namespace
}  // namespace Quillborne::Framework::UI::Testing
