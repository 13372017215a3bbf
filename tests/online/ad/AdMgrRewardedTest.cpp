// Rewarded videos through the ad manager: a show before loading and a show of a ready ad reach
// the caller once each, in order, on the main thread, with the loading window closed before
// showStart, also while the game is paused; loads while ready; failed loads; slots without a
// row; late reports of an earlier request; one show per ShowReward; guarded actions.
#include "online/ad/RewardedVideoListener.h"
#include "online/state/NetData.h"
#include "platform/engine/Time.h"
#include "tests/online/ad/AdFixture.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace Quillborne::Online::Testing {
namespace {

using AppComponent::AdSlotEnum;
using Engine::AdFormat;
using Strings = std::vector<std::string>;

// The tests play both sides of a rewarded video: the caller, whose actions write their names into
// heard, and the SDK, whose reports are fired by hand. A report never reaches the caller while it
// is being fired, so a test fires, steps real time past the delay, and then compares heard with
// the expected names in order. The SDK's recorded calls show whether the manager loaded, showed or
// did neither, and the loading window and error lines are checked beside them. Reports carry the
// id of their request, which is how the tests tell a current report from a late one.
class AdMgrRewardedTest : public AdTest {};

TEST_F(AdMgrRewardedTest, AShowBeforeLoadingRunsEachReportOnceInOrderWithTheWindowClosedFirstEvenWhilePaused)
{
    // The second pass stops game time. It can pass only if the hop's delays run on the real clock,
    // since a game-time timer would never fire at scale 0.
    for (const float timeScale : {1.0f, 0.0f}) {
        SCOPED_TRACE(timeScale == 0 ? "paused" : "running");
        Engine::Time::SetTimeScale(timeScale);
        heard.clear();
        sdk->ClearCalls();
        // The log is not cleared between the passes, so the counts taken here are the baseline for
        // the checks at the end.
        const std::size_t errorsBefore = ErrorLines().size();
        const std::size_t linesBefore = Logged().size();

        ShowRewardNoted();
        EXPECT_TRUE(LoadingWindowOpen());
        EXPECT_TRUE(App::NetData::Instance().RewardAdStartTimeStamp().has_value());
        const auto loads = sdk->CallsOf("LoadRewarded");
        ASSERT_EQ(loads.size(), 1u);
        EXPECT_EQ(loads[0].placementId, kReward);
        EXPECT_TRUE(sdk->CallsOf("ShowRewarded").empty());

        sdk->FireRewardedLoaded(kReward);
        // 0.05 s, then the end of a frame: not inside the report, not in its frame.
        EXPECT_TRUE(heard.empty());
        // 0.03125 s is still short of the 0.05 s delay. The next step brings the total to 0.09375
        // s, which is past it.
        StepReal(0.03125f);
        EXPECT_TRUE(heard.empty());
        StepReal(0.0625f);
        EXPECT_EQ(heard, Strings{"loadSuccess"});
        ASSERT_EQ(sdk->CallsOf("ShowRewarded").size(), 1u);

        // The SDK delivers the whole playback in one frame; the delays keep the order.
        sdk->FireRewardedClosed(kReward, true);
        // The four reports are fired in exactly the reverse of the order expected below, so
        // delivery in order of arrival could not pass.
        sdk->FireRewardGranted(kReward);
        sdk->FireRewardedPlayEnded(kReward);
        sdk->FireRewardedPlayStarted(kReward);
        StepReal(0.5f);
        EXPECT_EQ(heard, (Strings{"loadSuccess", "showStart", "showEnd", "adReward", "adClose"}));
        EXPECT_FALSE(LoadingWindowOpen());
        for (const auto& thread : heardOn) EXPECT_EQ(thread, std::this_thread::get_id());
        // The rewarded path writes nothing.
        EXPECT_EQ(ErrorLines().size(), errorsBefore);
        // The streamed text is evaluated only when the check fails, so back() is not called on a
        // log that may be empty.
        EXPECT_EQ(Logged().size(), linesBefore) << Logged().back().text;
        heardOn.clear();
    }
}

TEST_F(AdMgrRewardedTest, AShowOfAReadyAdShowsAtOnceAndALaterLoadReportRunsNothing)
{
    // With an ad ready the show skips the load, so the caller hears neither loadSuccess nor
    // loadError from it.
    sdk->SetReady(AdFormat::Rewarded, kReward, true);
    ShowRewardNoted();
    EXPECT_TRUE(sdk->CallsOf("LoadRewarded").empty());
    ASSERT_EQ(sdk->CallsOf("ShowRewarded").size(), 1u);
    // The window opens even for a ready ad and stays until the play-started report has made its
    // hop.
    EXPECT_TRUE(LoadingWindowOpen());

    sdk->FireRewardedPlayStarted(kReward);
    sdk->FireRewardedClicked(kReward);
    StepReal(0.25f);
    EXPECT_EQ(heard, (Strings{"showStart", "adClick"}));
    EXPECT_FALSE(LoadingWindowOpen());

    // No load was made for this show: a load report (of the SDK's own reload, or anybody's)
    // never reaches the caller.
    sdk->FireRewardedLoaded(kReward, 0);
    // Neither 0 nor 12345 can be the id of a load of this show, because the show made none. The
    // play failure after them is still heard, so the show itself goes on listening.
    sdk->FireRewardedLoaded(kReward, 12345);
    sdk->FireRewardedPlayFailed(kReward, "9", "decoder");
    StepReal(0.25f);
    EXPECT_EQ(heard, (Strings{"showStart", "adClick", "showError"}));
    EXPECT_EQ(sdk->CallsOf("ShowRewarded").size(), 1u);
}

TEST_F(AdMgrRewardedTest, LoadRewardWhileReadyMakesNoRequestAndChangesNoListener)
{
    sdk->SetReady(AdFormat::Rewarded, kReward, true);
    // A caller that loads while an ad is ready hears neither success nor fail, so it must not wait
    // for one of them.
    ads->LoadReward(AdSlotEnum::OneReward, Note("success"), Note("fail"));
    StepReal(0.25f);
    EXPECT_TRUE(sdk->Calls().empty());
    EXPECT_EQ(sdk->RewardedListener(), nullptr);
    EXPECT_TRUE(heard.empty());
}

TEST_F(AdMgrRewardedTest, LoadRewardLoadsWithTheUserIdAndHearsItsLoadOnce)
{
    SetStoredUid("u-42");
    // The stored id has to be read before the load, whose extras carry it as UserId.
    ads->GetUid();
    ads->LoadReward(AdSlotEnum::OneReward, Note("success"), Note("fail"));
    const auto loads = sdk->CallsOf("LoadRewarded");
    ASSERT_EQ(loads.size(), 1u);
    EXPECT_EQ(loads[0].extras, (Engine::AdExtras{{"UserId", "u-42"}}));
    EXPECT_NE(sdk->RewardedListener(), nullptr);
    EXPECT_FALSE(LoadingWindowOpen());

    sdk->FireRewardedLoaded(kReward);
    // The first answer settles the load. The repeated success and the late failure then find
    // nothing left to run.
    sdk->FireRewardedLoaded(kReward);
    sdk->FireRewardedLoadFailed(kReward, "3", "late");
    StepReal(0.25f);
    EXPECT_EQ(heard, Strings{"success"});
    EXPECT_TRUE(sdk->CallsOf("ShowRewarded").empty());
}

TEST_F(AdMgrRewardedTest, TwoShowsInARowOpenOneLoadingWindow)
{
    ShowRewardNoted();
    ShowRewardNoted();
    EXPECT_EQ(OpenLoadingWindows(), 1);
    // The second look, one frame later, catches a window that would only appear with the frame.
    Step(kDt);
    EXPECT_EQ(OpenLoadingWindows(), 1);
}

TEST_F(AdMgrRewardedTest, EveryLoadFailureCodeRunsLoadErrorOnceAndOnlyANonNumericCodeIsLogged)
{
    struct Case {
        std::string code;
        bool logged;
    };
    // Only the log line depends on the code; loadError runs for every row. "-7" counts as a
    // number, "20 05" does not although it starts with one, and the row of twenty nines does not
    // fit even an unsigned 64-bit integer.
    for (const Case& c : {Case{"2005", false}, Case{"3001", false}, Case{"-7", false}, Case{"abc", true}, Case{"", true},
                          Case{"20 05", true}, Case{"99999999999999999999", true}}) {
        SCOPED_TRACE("code '" + c.code + "'");
        heard.clear();
        const std::size_t errorsBefore = ErrorLines().size();
        ShowRewardNoted();
        sdk->FireRewardedLoadFailed(kReward, c.code, "no ad");
        EXPECT_TRUE(heard.empty());
        StepReal(0.125f);
        EXPECT_EQ(heard, Strings{"loadError"});
        EXPECT_TRUE(sdk->CallsOf("ShowRewarded").empty());
        const auto errors = ErrorLines();
        ASSERT_EQ(errors.size(), errorsBefore + (c.logged ? 1 : 0));
        if (c.logged) {
            EXPECT_EQ(errors.back(), "AdMgr: a rewarded load failed with a code that is not a number");
        }
        // A failed load leaves the window to its own timer.
        StepReal(2.0f);
        // By now 2.125 s have passed since the failure report. A window still open here would leak
        // into the next case.
        EXPECT_FALSE(LoadingWindowOpen());
    }
}

TEST_F(AdMgrRewardedTest, ASlotWithoutAPlacementRowIsOneErrorNoSdkCallNoWindowAndLoadErrorThroughTheHop)
{
    // The two slots lack their placement in different ways: the OneReward row has no AndroidId,
    // and OneInterstitial has no row at all.
    UsePlacementRows(R"({"Id":0,"EnumName":"AppId","AndroidId":"sample-app-0001"})"
                     "\n"
                     R"({"Id":1,"EnumName":"OneReward"})");
    for (const bool show : {true, false}) {
        SCOPED_TRACE(show ? "ShowReward" : "LoadReward");
        heard.clear();
        const std::size_t errorsBefore = ErrorLines().size();
        if (show)
            ShowRewardNoted(AdSlotEnum::OneReward);
        else
            ads->LoadReward(AdSlotEnum::OneInterstitial, Note("success"), Note("loadError"));
        EXPECT_TRUE(sdk->Calls().empty());
        EXPECT_FALSE(LoadingWindowOpen());
        // The error is known during the call, yet the caller is told only after the hop, so its
        // action never runs inside its own request.
        EXPECT_TRUE(heard.empty());
        StepReal(0.125f);
        EXPECT_EQ(heard, Strings{"loadError"});
        const auto errors = ErrorLines();
        ASSERT_EQ(errors.size(), errorsBefore + 1);
        // The message names the slot by its enum value: 1 for OneReward, 3 for OneInterstitial.
        EXPECT_EQ(errors.back(), std::string("AdMgr: ad slot ") + (show ? "1" : "3") +
                                     " has no placement id in AdPlacementTableConfig");
    }
}

TEST_F(AdMgrRewardedTest, WithoutAnInstalledSdkTheCallerHearsLoadErrorAndNothingElse)
{
    Engine::AdSdk::Install(nullptr);
    // A missing SDK ends like a failed load: one error line, no window, and loadError after the
    // delay.
    ShowRewardNoted();
    StepReal(0.125f);
    EXPECT_EQ(heard, Strings{"loadError"});
    EXPECT_FALSE(LoadingWindowOpen());
    EXPECT_EQ(ErrorLines().size(), 1u);
}

TEST_F(AdMgrRewardedTest, LateReportsOfAnEarlierRequestRunNeitherTheNewerNorTheEarlierCallersActions)
{
    // The earlier show is playing when the newer one comes.
    sdk->SetReady(AdFormat::Rewarded, kReward, true);
    ShowRewardNoted(AdSlotEnum::OneReward, "a.");
    // The id is kept because the later reports must name this show after a newer request has been
    // made.
    const Engine::AdRequestId earlierShow = sdk->LastShow(AdFormat::Rewarded);
    sdk->FireRewardedPlayStarted(kReward);
    StepReal(0.125f);
    EXPECT_EQ(heard, Strings{"a.showStart"});

    ShowRewardNoted(AdSlotEnum::OneReward, "b.");
    const Engine::AdRequestId newerLoad = sdk->LastLoad(AdFormat::Rewarded);
    // The earlier ad's reward and close, and an old load's answer, after the newer request.
    sdk->FireRewardGranted(kReward, earlierShow);
    sdk->FireRewardedClosed(kReward, true, earlierShow);
    sdk->FireRewardedLoaded(kReward, earlierShow);
    // An id above the newer load's belongs to no request. It is dropped too, so ids must match
    // exactly; a test for "at least as new" would let it through.
    sdk->FireRewardedLoaded(kReward, newerLoad + 100);
    StepReal(0.5f);
    EXPECT_EQ(heard, Strings{"a.showStart"});
    // The earlier ad's close must not shut the window that the newer request is waiting behind.
    EXPECT_TRUE(LoadingWindowOpen());

    // The newer request's own reports get through.
    sdk->FireRewardedLoaded(kReward, newerLoad);
    StepReal(0.125f);
    sdk->FireRewardedPlayStarted(kReward);
    sdk->FireRewardedClosed(kReward, true);
    StepReal(0.5f);
    EXPECT_EQ(heard, (Strings{"a.showStart", "b.loadSuccess", "b.showStart", "b.adClose"}));
}

TEST_F(AdMgrRewardedTest, AShowIsOneShotALaterLoadedReportNeverShowsAgain)
{
    sdk->SetOptions({.reloadAfterClose = true});
    ShowRewardNoted();
    sdk->FireRewardedLoaded(kReward);
    StepReal(0.125f);
    sdk->FireRewardedLoaded(kReward);  // the same load answered twice
    StepReal(0.125f);
    ASSERT_EQ(sdk->CallsOf("ShowRewarded").size(), 1u);
    sdk->FireRewardedPlayStarted(kReward);
    sdk->FireRewardedClosed(kReward, true);
    // The SDK loads again by itself after the close, and that ad arrives.
    ASSERT_EQ(sdk->CallsOf("LoadRewarded").size(), 2u);
    // Id 0 marks a load the manager did not ask for. It must cause neither a second show nor a
    // second loadSuccess.
    sdk->FireRewardedLoaded(kReward, 0);
    StepReal(0.5f);
    EXPECT_EQ(sdk->CallsOf("ShowRewarded").size(), 1u);
    EXPECT_EQ(heard, (Strings{"loadSuccess", "showStart", "adClose"}));
    // A show is closed once.
    sdk->FireRewardedClosed(kReward, true, sdk->LastShow(AdFormat::Rewarded));
    // This close carries the right show id, so it is dropped because the show has already ended,
    // not because the id is foreign.
    StepReal(0.5f);
    EXPECT_EQ(heard, (Strings{"loadSuccess", "showStart", "adClose"}));
}

TEST_F(AdMgrRewardedTest, AThrowingActionIsLoggedAndTheShowAndTheOtherActionsGoOn)
{
    // The throwing actions sit at loadSuccess and showStart, the two points where the manager
    // still has work of its own: making the show and closing the window. The null actions include
    // the click, which is fired below and passed over silently.
    ads->ShowReward(
        AdSlotEnum::OneReward, [] { throw std::runtime_error("caller broke"); }, Note("loadError"),
        [] { throw std::logic_error("start broke"); }, Note("showEnd"), nullptr, Note("adClose"), nullptr, nullptr);
    sdk->FireRewardedLoaded(kReward);
    StepReal(0.125f);
    ASSERT_EQ(sdk->CallsOf("ShowRewarded").size(), 1u);
    sdk->FireRewardedPlayStarted(kReward);
    sdk->FireRewardedPlayEnded(kReward);
    sdk->FireRewardedClicked(kReward);
    sdk->FireRewardedClosed(kReward, false);
    StepReal(0.5f);
    EXPECT_EQ(heard, (Strings{"showEnd", "adClose"}));
    EXPECT_FALSE(LoadingWindowOpen());
    EXPECT_EQ(ErrorLines(), (Strings{"AdMgr: an ad action threw: caller broke", "AdMgr: an ad action threw: start broke"}));
}

}  // namespace
}  // namespace Quillborne::Online::Testing
