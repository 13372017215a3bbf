// The two start windows on the boot object's frames: the bar's move towards its target (only
// once the scene loads, for the version window), the target that never goes back, the strict
// thresholds, the percentage text, the logo window's open action and its fades.
#include "app/play/AppPlayMgr.h"
#include "app/window/CheckVersionWindow.h"
#include "app/window/CompanyLogoWindow.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/Widgets.h"
#include "tests/app/window/StartWindowsFixture.h"
#include "ui/windows/UIManager.h"

#include <any>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace Quillborne::App::Testing {
namespace {

using Framework::UI::UICallBack;
using Framework::UI::UIManager;
using Framework::UI::UIParams;
using Framework::UI::UIWindowBase;

// A power of two, so the steps are exact in binary and eight frames are exactly one second.
constexpr float Frame = 0.125f;
constexpr float NaN = std::numeric_limits<float>::quiet_NaN();

using Gate = AppPlayMgr::GateSignal;

// An empty handle reads as -1, a value no test expects of the bar, so a missing slider fails a
// comparison instead of being dereferenced.
float BarOf(const Engine::ObjectHandle<Engine::Slider>& bar) { return bar.Get() == nullptr ? -1 : bar->value(); }

// The version window has two setters with separate effects: SetProgressValue writes the slider and
// leaves the animated value alone, while SetLoadSceneProgressValue raises the target and starts
// the animation. The animation then writes the slider itself, which is why a bar standing at 1
// drops back to almost nothing on the first frame of the load.
TEST_F(StartWindowsTest, TheVersionBarWaitsForTheSceneLoadThenStartsFromZeroAndNeverPassesItsTarget)
{
    ASSERT_NE(Boot(), nullptr);
    auto* window = UIManager::OpenUIWindow<CheckVersionWindow>();
    ASSERT_NE(window, nullptr);
    // The download sets the bar directly; the animation does not run yet.
    window->SetProgressValue(1);
    // A full second is enough for a running animation to climb from 0 to the target of 0.3, so a
    // value still at 0 proves that it has not started.
    StepFrames(8, Frame);
    EXPECT_FALSE(window->IsLoadingScene());
    EXPECT_EQ(window->SeeCurrentProcesValue(), 0);
    EXPECT_EQ(BarOf(window->m_Slider_percentage), 1);

    // A load progress below the target starts the animation and leaves the target at 0.3.
    window->SetLoadSceneProgressValue(0.1f);
    EXPECT_TRUE(window->IsLoadingScene());
    EXPECT_FLOAT_EQ(window->RealTargetProcessValue(), 0.3f);
    Step(Frame);
    EXPECT_FLOAT_EQ(window->SeeCurrentProcesValue(), 0.7f * Frame);  // from 0, at (0 + 0.7) per second
    EXPECT_FLOAT_EQ(BarOf(window->m_Slider_percentage), 0.7f * Frame);
    Step(Frame);
    // The speed is taken from the value before the step: the first frame gives 0.0875, the second
    // adds 0.7875 * 0.125 and gives 0.1859375.
    const float second = 0.7f * Frame + (0.7f * Frame + 0.7f) * Frame;
    EXPECT_FLOAT_EQ(window->SeeCurrentProcesValue(), second);
    // The third frame reaches about 0.297 and the fourth would reach about 0.421, so it is cut to
    // the target. The later frames must leave it there, and the cut is what makes the exact
    // comparison with 0.3f possible.
    StepFrames(6, Frame);
    EXPECT_EQ(window->SeeCurrentProcesValue(), 0.3f);
    EXPECT_EQ(BarOf(window->m_Slider_percentage), 0.3f);

    // Then towards the load's progress, faster as the value grows.
    window->SetLoadSceneProgressValue(0.9f);
    Step(Frame);
    EXPECT_FLOAT_EQ(window->SeeCurrentProcesValue(), 0.3f + (0.3f + 0.7f) * Frame);
    // From 0.425 the values run about 0.566 and 0.724, and the next one, about 0.902, is cut to
    // 0.9. The remaining frames check that it rests there.
    StepFrames(12, Frame);
    EXPECT_EQ(window->SeeCurrentProcesValue(), 0.9f);
    EXPECT_FALSE(window->ProgressBarOk());
}

// Unlike the version window, this one animates from its opening, with no setter called first.
TEST_F(StartWindowsTest, TheLogoBarMovesFromItsOpeningAtItsOwnSpeedTowardsTheTarget)
{
    ASSERT_NE(Boot(), nullptr);
    auto* window = UIManager::OpenUIWindow<CompanyLogoWindow>();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->SeeCurrentProcesValue(), 0);
    EXPECT_FLOAT_EQ(window->RealTargetProcessValue(), 0.3f);
    Step(Frame);
    EXPECT_FLOAT_EQ(window->SeeCurrentProcesValue(), 0.25f * Frame);
    EXPECT_FLOAT_EQ(BarOf(window->m_Slider_percentage), 0.25f * Frame);
    // One frame moves the bar by 0.03125, so even without gaining speed it needs ten frames to
    // 0.3; sixteen more leave a margin.
    StepFrames(16, Frame);
    EXPECT_EQ(window->SeeCurrentProcesValue(), 0.3f);
    EXPECT_FALSE(window->ProgressBarOk());
}

TEST_F(StartWindowsTest, ATargetNeverGoesBackAndNotANumberLeavesIt)
{
    ASSERT_NE(Boot(), nullptr);
    auto* logo = UIManager::OpenUIWindow<CompanyLogoWindow>();
    auto* version = UIManager::OpenUIWindow<CheckVersionWindow>();
    ASSERT_NE(logo, nullptr);
    ASSERT_NE(version, nullptr);
    struct Case {
        float progress, target;
    };
    // The order matters, as each row starts from the target the row before it left. 0.2 is under
    // the opening target of 0.3, 0.5 is under the 0.8 just set, and the row after NaN shows that
    // 0.8 is still held. The last row proves that a target can still rise after a NaN.
    const Case cases[] = {{0.2f, 0.3f}, {0.8f, 0.8f}, {0.5f, 0.8f}, {NaN, 0.8f}, {0.8f, 0.8f}, {0.85f, 0.85f}};
    for (const Case& c : cases) {
        logo->SetProgressValue(c.progress);
        version->SetLoadSceneProgressValue(c.progress);
        EXPECT_EQ(logo->RealTargetProcessValue(), c.target) << c.progress;
        EXPECT_EQ(version->RealTargetProcessValue(), c.target) << c.progress;
    }
    // Nor does the shown value go back once past a later, lower target.
    StepFrames(40, Frame);
    EXPECT_EQ(logo->SeeCurrentProcesValue(), 0.85f);
    EXPECT_EQ(version->SeeCurrentProcesValue(), 0.85f);
}

TEST_F(StartWindowsTest, TheVersionPercentageIsAWholeNumberRoundedHalfAwayFromZeroAndTheBarTakesTheValue)
{
    ASSERT_NE(Boot(), nullptr);
    auto* window = UIManager::OpenUIWindow<CheckVersionWindow>();
    ASSERT_NE(window, nullptr);
    struct Case {
        float progress;
        const char* text;
        float bar;
    };
    // Out of range and not-a-number are clamped, so the text never reads "NaN%".
    const Case cases[] = {{0.574f, "57%", 0.574f}, {0.125f, "13%", 0.125f}, {0.0f, "0%", 0.0f},
                          {1.0f, "100%", 1.0f},    {0.995f, "100%", 0.995f}, {NaN, "0%", 0.0f},
                          {1.5f, "100%", 1.0f},    {-0.25f, "0%", 0.0f}};
    // 0.125 is exact in binary, so 12.5 is a true tie, and rounding half to even would give 12
    // instead of 13. At 0.995 the text says 100% while the bar stays at 0.995, since only the text
    // is rounded. NaN follows a row that filled the bar, so the expected 0 shows that it is
    // written as zero here, whereas a NaN load progress leaves the target as it was.
    for (const Case& c : cases) {
        window->SetProgressValue(c.progress);
        EXPECT_EQ(window->m_Txt_bottomRight->text(), c.text) << c.progress;
        EXPECT_EQ(BarOf(window->m_Slider_percentage), c.bar) << c.progress;
    }
    window->SetVersionString("1.0.3");
    window->SetMessageString("正在获取版本信息...");
    EXPECT_EQ(window->m_Txt_bottomLeft->text(), "1.0.3");
    EXPECT_EQ(window->m_Txt_tips->text(), "正在获取版本信息...");
}

TEST_F(StartWindowsTest, TheLogoWindowTakesAnActionAsItsFirstOpenParameterAndInvokesItAtOpening)
{
    ASSERT_NE(Boot(), nullptr);
    int calls = 0;
    struct Case {
        const char* what;
        UIParams params;
        int calls;
    };
    // std::any gives a value back only as the exact type it holds, so the lambdas are wrapped in
    // AnimFinishCallback first; a bare lambda would be stored as its own closure type. The last
    // row has a proper action in second place, which must be ignored.
    const Case cases[] = {
        {"no parameter", {}, 0},
        {"an action", {std::any(CompanyLogoWindow::AnimFinishCallback([&calls] { ++calls; }))}, 1},
        {"a text", {std::any(std::string("go"))}, 0},
        {"an empty action", {std::any(CompanyLogoWindow::AnimFinishCallback())}, 0},
        {"an action second", {std::any(1), std::any(CompanyLogoWindow::AnimFinishCallback([&calls] { ++calls; }))}, 0},
    };
    // The rows share the window manager, so a row without an action that follows one with an
    // action also checks that the earlier callback is not carried into the new opening.
    for (const Case& c : cases) {
        calls = 0;
        bool opened = false;
        auto* window = UIManager::OpenUIWindow<CompanyLogoWindow>(
            UICallBack([&opened](UIWindowBase*, const UIParams&) { opened = true; }), c.params);
        ASSERT_NE(window, nullptr) << c.what;
        // No frame has been stepped yet, so the action must have run inside the OpenUIWindow call,
        // before the opening fade ends.
        EXPECT_EQ(calls, c.calls) << c.what;
        EXPECT_EQ(window->HasAnimFinishCallback(), c.calls == 1) << c.what;
        // Two frames are 0.25 s, longer than the opening fade, after which the opened callback is
        // due.
        StepFrames(2, Frame);
        EXPECT_TRUE(opened) << c.what;
        EXPECT_EQ(calls, c.calls) << c.what << ": invoked once, at opening only";
        UIManager::CloseUIWindow(window, false);
    }
}

// The exception thrown by the action must not leave OpenUIWindow or stop the opening: the window
// still reaches the Open status and runs its opened callback, and the exception's text appears
// among the logged errors.
TEST_F(StartWindowsTest, AFailingOpenActionIsLoggedAndTheLogoWindowStillOpens)
{
    ASSERT_NE(Boot(), nullptr);
    bool opened = false;
    auto* window = UIManager::OpenUIWindow<CompanyLogoWindow>(
        UICallBack([&opened](UIWindowBase*, const UIParams&) { opened = true; }),
        {std::any(CompanyLogoWindow::AnimFinishCallback([] { throw std::runtime_error("no splash"); }))});
    ASSERT_NE(window, nullptr);
    StepFrames(2, Frame);
    EXPECT_TRUE(opened);
    EXPECT_EQ(window->windowStatus, UIWindowBase::WindowStatus::Open);
    bool logged = false;
    for (const std::string& error : Errors()) logged = logged || error.find("no splash") != std::string::npos;
    EXPECT_TRUE(logged);
}

TEST_F(StartWindowsTest, TheLogoWindowFadesInOverATenthAndOutOverThreeTenthsThenRunsTheBaseAnimations)
{
    ASSERT_NE(Boot(), nullptr);
    // Small enough to stop just short of each fade's end: three ticks are 0.09375 s and four are
    // 0.125 s around the 0.1 s fade in, nine are 0.28125 s and ten are 0.3125 s around the 0.3 s
    // fade out.
    constexpr float Tick = 1.0f / 32;
    bool opened = false;
    auto* window = UIManager::OpenUIWindow<CompanyLogoWindow>(
        UICallBack([&opened](UIWindowBase*, const UIParams&) { opened = true; }));
    ASSERT_NE(window, nullptr);
    // This raw pointer is read again after the close, which relies on closing to deactivate the
    // window's object and not destroy it.
    Engine::Image* logo = window->m_Img_bg.Get();
    ASSERT_NE(logo, nullptr);
    StepFrames(3, Tick);  // 0.09375 s
    EXPECT_FALSE(opened);
    EXPECT_EQ(window->windowStatus, UIWindowBase::WindowStatus::OpenAnim);
    EXPECT_GT(logo->color().a, 0);
    EXPECT_LT(logo->color().a, 1);
    StepFrames(2, Tick);
    EXPECT_TRUE(opened);
    EXPECT_EQ(window->windowStatus, UIWindowBase::WindowStatus::Open);
    EXPECT_EQ(logo->color().a, 1);
    // The children fade with the window.
    EXPECT_EQ(window->m_Txt_logo->color().a, 1);

    bool closed = false;
    UIManager::CloseUIWindow(window, true, UICallBack([&closed](UIWindowBase*, const UIParams&) { closed = true; }));
    StepFrames(9, Tick);  // 0.28125 s
    EXPECT_FALSE(closed);
    EXPECT_EQ(window->windowStatus, UIWindowBase::WindowStatus::CloseAnim);
    EXPECT_GT(logo->color().a, 0);
    EXPECT_LT(logo->color().a, 1);
    StepFrames(2, Tick);
    EXPECT_TRUE(closed);
    EXPECT_EQ(logo->color().a, 0);
    EXPECT_FALSE(window->sceneObject().activeSelf());
}

TEST_F(StartWindowsTest, TheVersionWindowKeepsTheBaseAnimationsAndOpensInTheCall)
{
    ASSERT_NE(Boot(), nullptr);
    bool opened = false;
    // No frame is stepped before the checks, so the opened callback has to run within the call
    // itself.
    auto* window = UIManager::OpenUIWindow<CheckVersionWindow>(
        UICallBack([&opened](UIWindowBase*, const UIParams&) { opened = true; }));
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(opened);
    EXPECT_EQ(window->m_Img_bg->color().a, 1);
}

// Raises the window's target: the load progress for the version window, the progress for the logo.
void Raise(CheckVersionWindow& window, float target) { window.SetLoadSceneProgressValue(target); }
void Raise(CompanyLogoWindow& window, float target) { window.SetProgressValue(target); }

// Drives either window through the same checks by way of the Raise overloads, comparing the shown
// value, the window's ProgressBarOk and the signals in the process-wide gate. The checks return
// void because a fatal assertion needs that; one that fails leaves only the helper, and the
// calling test goes on.
class StartGateTest : public StartWindowsTest {
protected:
    // A gate of this test's own, whatever an earlier test of the process left in it.
    void SetUp() override
    {
        StartWindowsTest::SetUp();
        AppPlayMgr::ResetInstance();
    }

    // Frames until the window shows `value` (at most 200).
    template <class W>
    bool ShowsAfterFrames(W& window, float value)
    {
        // Equality of floats can end this loop because the animation stops exactly on its target.
        // 200 frames are 6.25 s, while the logo bar needs about 4 s from 0 to 1 at 0.25 per
        // second.
        for (int i = 0; i < 200 && window.SeeCurrentProcesValue() != value; ++i) Step(1.0f / 32);
        return window.SeeCurrentProcesValue() == value;
    }

    // Shows exactly the threshold (no signal), then one frame past it (the signal).
    template <class W>
    void CheckThreshold(W& window, float threshold, bool signals)
    {
        Raise(window, threshold);
        ASSERT_TRUE(ShowsAfterFrames(window, threshold));
        // Resting on the threshold for several frames rules out a signal that merely comes a frame
        // late.
        StepFrames(4, 1.0f / 32);
        EXPECT_FALSE(window.ProgressBarOk());
        EXPECT_FALSE(AppPlayMgr::Instance().GateHas(Gate::StartWindow));
        Raise(window, 1);
        Step(1.0f / 32);
        EXPECT_GT(window.SeeCurrentProcesValue(), threshold);
        EXPECT_TRUE(window.ProgressBarOk());
        // ProgressBarOk turns true in both cases, so `signals` separates a bar that has finished
        // from a gate that was told about it.
        EXPECT_EQ(AppPlayMgr::Instance().GateHas(Gate::StartWindow), signals);
        EXPECT_EQ(AppPlayMgr::Instance().GateCount(), signals ? 1 : 0);
        // The start window's signal alone does not start the game.
        EXPECT_FALSE(AppPlayMgr::Instance().GameStarted());
    }

    // One signal in an opening however long the bar stays past its threshold; reopened, another.
    template <class W>
    void CheckOneSignalPerOpening()
    {
        auto* window = UIManager::OpenUIWindow<W>();
        ASSERT_NE(window, nullptr);
        Raise(*window, 1);
        ASSERT_TRUE(ShowsAfterFrames(*window, 1.0f));
        EXPECT_TRUE(AppPlayMgr::Instance().GateHas(Gate::StartWindow));
        // A fresh gate meets no second signal from the same opening.
        AppPlayMgr::ResetInstance();
        StepFrames(16, 1.0f / 32);
        EXPECT_FALSE(AppPlayMgr::Instance().GateHas(Gate::StartWindow));
        UIManager::CloseUIWindow(window, false);
        // The manager hands back the same object, so the window has to clear its shown value and
        // its finished flag at each opening; left as they were, the second opening would start
        // full and send nothing.
        ASSERT_EQ(UIManager::OpenUIWindow<W>(), window);
        EXPECT_EQ(window->SeeCurrentProcesValue(), 0);
        EXPECT_FALSE(window->ProgressBarOk());
        Raise(*window, 1);
        ASSERT_TRUE(ShowsAfterFrames(*window, 1.0f));
        EXPECT_TRUE(AppPlayMgr::Instance().GateHas(Gate::StartWindow));
    }
};

TEST_F(StartGateTest, ExactlyTheLogoThresholdGivesNoSignalAndTheNextLargerValueGivesOne)
{
    ASSERT_NE(Boot(), nullptr);
    auto* window = UIManager::OpenUIWindow<CompanyLogoWindow>();
    ASSERT_NE(window, nullptr);
    CheckThreshold(*window, CompanyLogoWindow::ProgressThreshold, true);
}

TEST_F(StartGateTest, ExactlyTheVersionThresholdGivesNoSignalAndTheNextLargerValueGivesOne)
{
    ASSERT_NE(Boot({{"m_needCheckVersion", true}}), nullptr);
    auto* window = UIManager::OpenUIWindow<CheckVersionWindow>();
    ASSERT_NE(window, nullptr);
    CheckThreshold(*window, CheckVersionWindow::ProgressThreshold, true);
}

TEST_F(StartGateTest, TheVersionWindowGivesNoSignalWhenTheBootObjectChecksNoVersion)
{
    ASSERT_NE(Boot({{"m_needCheckVersion", false}}), nullptr);
    auto* window = UIManager::OpenUIWindow<CheckVersionWindow>();
    ASSERT_NE(window, nullptr);
    CheckThreshold(*window, CheckVersionWindow::ProgressThreshold, false);
}

TEST_F(StartGateTest, EachWindowSignalsOncePerOpeningAndAgainAfterReopening)
{
    ASSERT_NE(Boot(), nullptr);
    CheckOneSignalPerOpening<CompanyLogoWindow>();
    // The logo window's last signal is still in the gate here, and would let the version window's
    // first check pass without a signal of its own.
    AppPlayMgr::ResetInstance();
    CheckOneSignalPerOpening<CheckVersionWindow>();
}

}  // namespace
}  // namespace Quillborne::App::Testing
