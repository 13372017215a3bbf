// The loading window: closes itself 2 s of real time after it opened (also while the game is
// paused), a close before that cancels the self-close, and the back key leaves it open.
#include "online/ad/AdLoadingWindow.h"
#include "platform/engine/Time.h"
#include "tests/online/ad/AdFixture.h"
#include "ui/windows/UIManager.h"

#include <gtest/gtest.h>

namespace Quillborne::Online::Testing {
namespace {

using AppComponent::AdLoadingWindow;
using Framework::UI::UIManager;

class AdLoadingWindowTest : public AdTest {};

TEST_F(AdLoadingWindowTest, ItClosesItselfTwoSecondsOfRealTimeAfterOpeningEvenWhilePaused)
{
    for (const float timeScale : {1.0f, 0.0f}) {
        SCOPED_TRACE(timeScale == 0 ? "paused" : "running");
        Engine::Time::SetTimeScale(timeScale);
        ads->OpenAdLoadingWindow();
        auto* window = UIManager::GetUI<AdLoadingWindow>();
        ASSERT_NE(window, nullptr);
        EXPECT_NE(window->_adLoadingTimer, 0);
        StepReal(1.9375f);
        EXPECT_TRUE(LoadingWindowOpen());
        StepReal(0.125f);
        EXPECT_FALSE(LoadingWindowOpen());
        StepReal(0.5f);
    }
}

TEST_F(AdLoadingWindowTest, AnEarlierCloseCancelsTheSelfCloseOfTheNextOpening)
{
    ads->OpenAdLoadingWindow();
    StepReal(1.0f);
    ads->CloseAdLoadingWindow();
    EXPECT_FALSE(LoadingWindowOpen());
    StepReal(0.5f);
    ads->OpenAdLoadingWindow();
    ASSERT_TRUE(LoadingWindowOpen());
    // The first opening's timer would have fired here.
    StepReal(1.0f);
    EXPECT_TRUE(LoadingWindowOpen());
    StepReal(1.125f);
    EXPECT_FALSE(LoadingWindowOpen());
    // Closing what is closed changes nothing.
    ads->CloseAdLoadingWindow();
    EXPECT_EQ(ErrorLines().size(), 0u);
}

TEST_F(AdLoadingWindowTest, TheBackKeyLeavesItOpenAndCloseSelfClosesIt)
{
    ads->OpenAdLoadingWindow();
    auto* window = UIManager::GetUI<AdLoadingWindow>();
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(window->Escape2CloseWindow());
    EXPECT_FALSE(window->OnEscapeActive());
    EXPECT_TRUE(LoadingWindowOpen());
    window->CloseSelfWinodw();
    EXPECT_FALSE(LoadingWindowOpen());
    // Closed once its exit animation is over, its self-close cancelled.
    StepReal(0.5f);
    EXPECT_EQ(window->_adLoadingTimer, 0);
    StepReal(2.0f);
    EXPECT_EQ(ErrorLines().size(), 0u);
}

}  // namespace
}  // namespace Quillborne::Online::Testing
