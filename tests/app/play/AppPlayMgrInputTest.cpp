// The touch recorder (eleven touches summed with the gyroscope at each, the twelfth ends it),
// the safe-area offset of the screen top, and the button click delay with its weak handle.
#include "platform/device/Gyroscope.h"
#include "platform/engine/Screen.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/input/TouchGestures.h"
#include "platform/engine/ui/Widgets.h"
#include "tests/app/play/PlayFixture.h"

#include <gtest/gtest.h>

namespace Quillborne::App::Testing {
namespace {

class AppPlayMgrInputTest : public PlayTest {
protected:
    void TearDown() override
    {
        Engine::Gyroscope::Reset();
        PlayTest::TearDown();
    }
};

TEST_F(AppPlayMgrInputTest, ElevenTouchesAreSummedWithTheGyroscopeAndTheTwelfthEndsTheRecording)
{
    Engine::Gyroscope::SetSupported(true);
    Engine::Gyroscope::SetAttitude({0.5f, 0.25f, 0.125f, 0.8f});
    Engine::TouchGestures& gestures = Engine::TouchGestures::Instance();
    const int taps = gestures.FingerTapCount();
    const int swipes = gestures.FingerSwipeCount();
    AppPlayMgr& play = AppPlayMgr::Instance();

    play.StartRecordNext10Click();
    play.StartRecordNext10Click();  // a second start subscribes once, not twice
    EXPECT_EQ(gestures.FingerTapCount(), taps + 1);
    EXPECT_EQ(gestures.FingerSwipeCount(), swipes + 1);
    // Taps and swipes both count: 1+2+...+11 on x, 10 each on y.
    for (int i = 1; i <= 11; ++i) {
        const Engine::Finger finger{0, {static_cast<float>(i), 10}};
        if (i % 2 == 0)
            gestures.RaiseFingerSwipe(finger);
        else
            gestures.RaiseFingerTap(finger);
    }
    EXPECT_EQ(play.RecordedCount(), 11);
    EXPECT_EQ(play.RecordedTapPosition(), (Engine::Vector3{66, 110, 0}));
    EXPECT_EQ(play.RecordedTLYPosition(), (Engine::Vector3{5.5f, 2.75f, 1.375f}));
    EXPECT_EQ(gestures.FingerTapCount(), taps + 1);

    gestures.RaiseFingerTap({0, {1000, 1000}});
    EXPECT_EQ(play.RecordedTapPosition(), (Engine::Vector3{66, 110, 0})) << "the twelfth is not added";
    EXPECT_EQ(gestures.FingerTapCount(), taps);
    EXPECT_EQ(gestures.FingerSwipeCount(), swipes);
    gestures.RaiseFingerSwipe({0, {1000, 1000}});
    EXPECT_EQ(play.RecordedCount(), 11);

    // A new recording starts from zero; without a gyroscope its readings are zero.
    Engine::Gyroscope::Reset();
    play.StartRecordNext10Click();
    gestures.RaiseFingerTap({1, {3, 4}});
    EXPECT_EQ(play.RecordedCount(), 1);
    EXPECT_EQ(play.RecordedTapPosition(), (Engine::Vector3{3, 4, 0}));
    EXPECT_EQ(play.RecordedTLYPosition(), (Engine::Vector3{}));
    play.EndRecordNext10Click();
    gestures.RaiseFingerTap({1, {3, 4}});
    EXPECT_EQ(play.RecordedCount(), 1);
}

TEST_F(AppPlayMgrInputTest, TheSafeScreenTopOffsetIsNeverNegative)
{
    const struct {
        int height;
        float safeHeight;
        float offset;
    } cases[] = {
        {1920, 1920, 0},  // no cut-out
        {2400, 2300, 70},
        {2400, 2370, 0},  // a cut-out of exactly 30
        {2400, 2369, 1},
        {1920, 1900, 0},  // a cut-out smaller than 30 would give -10
    };
    for (const auto& c : cases) {
        Engine::Screen::SetSize(1080, c.height);
        Engine::Screen::SetSafeArea({0, 0, 1080, c.safeHeight});
        EXPECT_EQ(AppPlayMgr::Instance().SafeScreenTopOffset(), c.offset) << c.height << " / " << c.safeHeight;
    }
}

TEST_F(AppPlayMgrInputTest, AClickDelayedButtonComesBackAfterItsSecondsAndADestroyedOneIsLeftAlone)
{
    Engine::Button* button = world().CreateObject("Ok")->AddComponent<Engine::Button>();
    Engine::Button* doomed = world().CreateObject("Gone")->AddComponent<Engine::Button>();
    AppPlayMgr::Instance().BtnClickDelay(*button, 2);
    AppPlayMgr::Instance().BtnClickDelay(*doomed, 1);
    EXPECT_FALSE(button->interactable());
    world().Destroy(&doomed->sceneObject());
    StepFrames(15);  // 1.875 s of real time
    EXPECT_FALSE(button->interactable());
    StepFrames(2);
    EXPECT_TRUE(button->interactable());
    EXPECT_EQ(CountLogged(Engine::LogType::Exception), 0);
}

}  // namespace
}  // namespace Quillborne::App::Testing
