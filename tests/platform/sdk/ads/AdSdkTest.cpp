// The ad SDK stand-in: calls recorded in order with their extras and fresh request ids, every
// report of every format reaching the format's one listener with the id it answers, readiness
// and the options (show consumes ready, reload after close, the automatic mode), and reports
// fired from worker threads.
#include "platform/sdk/ads/AdSdk.h"

#include "tests/support/EngineFixture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace Engine {
namespace {

// Writes "format.report placement #id" (with code, message, flag or percent where the report
// carries one) for every report of every format.
class RecordingListener final : public RewardedVideoAdListener,
                                public BannerAdListener,
                                public InterstitialAdListener,
                                public NativeAdListener {
public:
    // Returns a copy made under the lock, so a test can go through the lines while another thread
    // is still adding to them.
    std::vector<std::string> Lines() const
    {
        std::lock_guard lock(m_lock);
        return m_lines;
    }
    std::size_t Count() const
    {
        std::lock_guard lock(m_lock);
        return m_lines.size();
    }

    // Rewarded.
    void OnLoaded(const std::string& p, const AdCallbackInfo& i) override { Add(m_format + ".loaded", p, i); }
    // One body overrides the function of this signature in every base that declares it, so it
    // cannot tell which interface called. The format prefix therefore comes from m_format; reports
    // found in a single interface write theirs as fixed text.
    void OnLoadFailed(const std::string& p, const std::string& c, const std::string& m, const AdCallbackInfo& i) override
    {
        Add(m_format + ".loadFailed", p, i, " " + c + " " + m);
    }
    void OnPlayStarted(const std::string& p, const AdCallbackInfo& i) override { Add("rewarded.started", p, i); }
    void OnPlayEnded(const std::string& p, const AdCallbackInfo& i) override { Add("rewarded.ended", p, i); }
    void OnPlayFailed(const std::string& p, const std::string& c, const std::string& m, const AdCallbackInfo& i) override
    {
        Add("rewarded.playFailed", p, i, " " + c + " " + m);
    }
    void OnClicked(const std::string& p, const AdCallbackInfo& i) override { Add(m_format + ".clicked", p, i); }
    void OnRewardGranted(const std::string& p, const AdCallbackInfo& i) override { Add("rewarded.reward", p, i); }
    // The extra bool makes this a separate overload from the OnClosed further down, so the prefix
    // can be fixed here while the shared one needs m_format.
    void OnClosed(const std::string& p, bool r, const AdCallbackInfo& i) override
    {
        Add("rewarded.closed", p, i, r ? " rewarded" : " unrewarded");
    }
    // Banner.
    void OnAutoRefreshed(const std::string& p, const AdCallbackInfo& i) override { Add("banner.refreshed", p, i); }
    void OnAutoRefreshFailed(const std::string& p, const std::string& c, const std::string& m, const AdCallbackInfo& i) override
    {
        Add("banner.refreshFailed", p, i, " " + c + " " + m);
    }
    void OnImpression(const std::string& p, const AdCallbackInfo& i) override { Add(m_format + ".impression", p, i); }
    void OnClosed(const std::string& p, const AdCallbackInfo& i) override { Add(m_format + ".closed", p, i); }
    void OnCloseButtonTapped(const std::string& p, const AdCallbackInfo& i) override { Add("banner.closeTapped", p, i); }
    // Interstitial.
    void OnShown(const std::string& p, const AdCallbackInfo& i) override { Add("interstitial.shown", p, i); }
    void OnShowFailed(const std::string& p, const std::string& c, const std::string& m, const AdCallbackInfo& i) override
    {
        Add("interstitial.showFailed", p, i, " " + c + " " + m);
    }
    void OnVideoStarted(const std::string& p, const AdCallbackInfo& i) override { Add(m_format + ".videoStarted", p, i); }
    void OnVideoEnded(const std::string& p, const AdCallbackInfo& i) override { Add(m_format + ".videoEnded", p, i); }
    void OnVideoFailed(const std::string& p, const std::string& c, const std::string& m, const AdCallbackInfo& i) override
    {
        Add("interstitial.videoFailed", p, i, " " + c + " " + m);
    }
    // Native.
    void OnCloseButtonClicked(const std::string& p, const AdCallbackInfo& i) override { Add("native.closeClicked", p, i); }
    void OnVideoProgress(const std::string& p, int percent, const AdCallbackInfo& i) override
    {
        Add("native.progress", p, i, " " + std::to_string(percent));
    }

    // The interfaces share report names; the test says which format it fires.
    void SetFormat(std::string format) { m_format = std::move(format); }

private:
    // Builds and stores one line under the lock. The more text brings its own leading space:
    // report "rewarded.closed", placement "r", id 2 and " rewarded" give "rewarded.closed r #2
    // rewarded".
    void Add(const std::string& report, const std::string& placement, const AdCallbackInfo& info, const std::string& more = {})
    {
        std::lock_guard lock(m_lock);
        m_lines.push_back(report + " " + placement + " #" + std::to_string(info.requestId) + more);
    }

    // Guards m_lines, and is mutable so that the const readers can lock it. m_format is read
    // before Add takes the lock, so change the format only while no report can be running.
    mutable std::mutex m_lock;
    std::vector<std::string> m_lines;
    // Tests that fire only rewarded reports rely on this default and do not call SetFormat.
    std::string m_format = "rewarded";
};

// Each test gets its own SDK object, so request ids start at 1 and the call record is empty. The
// listener exists but hears nothing until a test puts it in a slot.
class AdSdkTest : public EngineTest {
protected:
    std::shared_ptr<AdSdk> sdk = std::make_shared<AdSdk>();
    std::shared_ptr<RecordingListener> listener = std::make_shared<RecordingListener>();
};

TEST_F(AdSdkTest, CallsAreRecordedInOrderWithTheirExtrasAndEachRequestGetsAFreshId)
{
    sdk->SetChannel("test");
    sdk->SetDebugLog(false);
    sdk->Init("app-1", "key");
    EXPECT_TRUE(sdk->IsInitialised());
    sdk->SetRewardedListener(listener);
    // Loads and shows of different formats draw from one counter, so these three requests get 1, 2
    // and 3. Calls that return no id, such as ShowBanner, are recorded with 0 and use up no
    // number.
    const AdRequestId load = sdk->LoadRewarded("reward-1", {{"UserId", "u-7"}});
    const AdRequestId show = sdk->ShowRewarded("reward-1");
    const AdRequestId interstitial = sdk->LoadInterstitial("inter-1", {{"UseRewardedVideoAsInterstitial", "0"}});
    sdk->ShowBanner("banner-1", BannerPosition::Top);
    sdk->ReshowBanner("banner-1");
    // Clearing a slot is recorded too, with the detail "null"; setting a real listener leaves the
    // detail empty.
    sdk->SetRewardedListener(nullptr);

    EXPECT_EQ(load, 1u);
    EXPECT_EQ(show, 2u);
    EXPECT_EQ(interstitial, 3u);
    const auto calls = sdk->Calls();
    std::vector<std::string> seen;
    for (const auto& call : calls)
        seen.push_back(call.operation + "|" + call.placementId + "|" + std::to_string(call.requestId) + "|" + call.detail);
    // Each entry reads operation, placement, id, detail. SetDebugLog(false) has no placement and
    // no id, so it becomes "SetDebugLog||0|off". Extras are not part of this text and are checked
    // separately below.
    EXPECT_EQ(seen, (std::vector<std::string>{"SetChannel||0|test", "SetDebugLog||0|off", "Init|app-1|0|key",
                                              "SetRewardedListener||0|", "LoadRewarded|reward-1|1|", "ShowRewarded|reward-1|2|",
                                              "LoadInterstitial|inter-1|3|", "ShowBanner|banner-1|0|Top",
                                              "ReshowBanner|banner-1|0|", "SetRewardedListener||0|null"}));
    // Index 4 is the rewarded load, after three set-up calls and the listener call; index 6 is the
    // interstitial load. Adding a call above shifts both.
    EXPECT_EQ(calls[4].extras, (AdExtras{{"UserId", "u-7"}}));
    EXPECT_EQ(calls[6].extras, (AdExtras{{"UseRewardedVideoAsInterstitial", "0"}}));
    // The last load and the last show are remembered apart, so a later report can answer the right
    // one of the two.
    EXPECT_EQ(sdk->LastLoad(AdFormat::Rewarded), 1u);
    EXPECT_EQ(sdk->LastShow(AdFormat::Rewarded), 2u);
    sdk->ClearCalls();
    EXPECT_TRUE(sdk->Calls().empty());
}

TEST_F(AdSdkTest, EveryReportReachesItsFormatsListenerWithTheIdOfTheRequestItAnswers)
{
    sdk->SetRewardedListener(listener);
    sdk->SetBannerListener(listener);
    sdk->SetInterstitialListener(listener);
    sdk->SetNativeListener(listener);
    // Loads get ids 1 (rewarded), 3 (banner), 4 (interstitial), 6 (native); shows 2 and 5.
    (void)sdk->LoadRewarded("r", {});
    (void)sdk->ShowRewarded("r");
    (void)sdk->LoadBanner("b", {});
    (void)sdk->LoadInterstitial("i", {});
    (void)sdk->ShowInterstitial("i");
    (void)sdk->LoadNative("n", {});

    // The fire is stored as a closure so that it runs only when the loop reaches it, after the
    // listener has been told the format.
    struct Case {
        std::string format;
        std::function<void()> fire;
        std::string expected;
    };
    // When no id is passed, load results answer the load, so "r" gives #1, while rewarded and
    // interstitial reports about playing, clicking or closing answer the show, so "r" gives #2.
    // Banner and native made only loads here, so all their reports carry the load id. An id passed
    // explicitly wins, as 99 does.
    const std::vector<Case> cases = {
        {"rewarded", [&] { sdk->FireRewardedLoaded("r"); }, "rewarded.loaded r #1"},
        {"rewarded", [&] { sdk->FireRewardedLoadFailed("r", "2005", "no fill"); }, "rewarded.loadFailed r #1 2005 no fill"},
        {"rewarded", [&] { sdk->FireRewardedPlayStarted("r"); }, "rewarded.started r #2"},
        {"rewarded", [&] { sdk->FireRewardedPlayEnded("r"); }, "rewarded.ended r #2"},
        {"rewarded", [&] { sdk->FireRewardedPlayFailed("r", "7", "broken"); }, "rewarded.playFailed r #2 7 broken"},
        {"rewarded", [&] { sdk->FireRewardedClicked("r"); }, "rewarded.clicked r #2"},
        {"rewarded", [&] { sdk->FireRewardGranted("r"); }, "rewarded.reward r #2"},
        {"rewarded", [&] { sdk->FireRewardedClosed("r", true); }, "rewarded.closed r #2 rewarded"},
        {"rewarded", [&] { sdk->FireRewardedClosed("r", false, 99); }, "rewarded.closed r #99 unrewarded"},
        {"banner", [&] { sdk->FireBannerLoaded("b"); }, "banner.loaded b #3"},
        {"banner", [&] { sdk->FireBannerLoadFailed("b", "1", "m"); }, "banner.loadFailed b #3 1 m"},
        {"banner", [&] { sdk->FireBannerAutoRefreshed("b"); }, "banner.refreshed b #3"},
        {"banner", [&] { sdk->FireBannerAutoRefreshFailed("b", "2", "m"); }, "banner.refreshFailed b #3 2 m"},
        {"banner", [&] { sdk->FireBannerClicked("b"); }, "banner.clicked b #3"},
        {"banner", [&] { sdk->FireBannerImpression("b"); }, "banner.impression b #3"},
        {"banner", [&] { sdk->FireBannerClosed("b"); }, "banner.closed b #3"},
        {"banner", [&] { sdk->FireBannerCloseButtonTapped("b"); }, "banner.closeTapped b #3"},
        {"interstitial", [&] { sdk->FireInterstitialLoaded("i"); }, "interstitial.loaded i #4"},
        {"interstitial", [&] { sdk->FireInterstitialLoadFailed("i", "3", "m"); }, "interstitial.loadFailed i #4 3 m"},
        {"interstitial", [&] { sdk->FireInterstitialClosed("i"); }, "interstitial.closed i #5"},
        {"interstitial", [&] { sdk->FireInterstitialClicked("i"); }, "interstitial.clicked i #5"},
        {"interstitial", [&] { sdk->FireInterstitialShown("i"); }, "interstitial.shown i #5"},
        {"interstitial", [&] { sdk->FireInterstitialShowFailed("i", "4", "m"); }, "interstitial.showFailed i #5 4 m"},
        {"interstitial", [&] { sdk->FireInterstitialVideoStarted("i"); }, "interstitial.videoStarted i #5"},
        {"interstitial", [&] { sdk->FireInterstitialVideoEnded("i"); }, "interstitial.videoEnded i #5"},
        {"interstitial", [&] { sdk->FireInterstitialVideoFailed("i", "5", "m"); }, "interstitial.videoFailed i #5 5 m"},
        {"native", [&] { sdk->FireNativeLoaded("n"); }, "native.loaded n #6"},
        {"native", [&] { sdk->FireNativeLoadFailed("n", "6", "m"); }, "native.loadFailed n #6 6 m"},
        {"native", [&] { sdk->FireNativeCloseButtonClicked("n"); }, "native.closeClicked n #6"},
        {"native", [&] { sdk->FireNativeImpression("n"); }, "native.impression n #6"},
        {"native", [&] { sdk->FireNativeClicked("n"); }, "native.clicked n #6"},
        {"native", [&] { sdk->FireNativeVideoStarted("n"); }, "native.videoStarted n #6"},
        {"native", [&] { sdk->FireNativeVideoEnded("n"); }, "native.videoEnded n #6"},
        {"native", [&] { sdk->FireNativeVideoProgress("n", 40); }, "native.progress n #6 40"},
    };
    for (const Case& c : cases) {
        listener->SetFormat(c.format);
        // Counting before and after proves that a fire produces exactly one line, even though the
        // same object sits in all four slots.
        const std::size_t before = listener->Count();
        c.fire();
        // Must stop the test on failure: with no line added, back() would read an empty vector or
        // the previous case's line.
        ASSERT_EQ(listener->Count(), before + 1) << c.expected;
        EXPECT_EQ(listener->Lines().back(), c.expected);
    }
}

TEST_F(AdSdkTest, EachFormatHasOneListenerSlotAndAReplacedListenerHearsNothingMore)
{
    auto newer = std::make_shared<RecordingListener>();
    sdk->SetRewardedListener(listener);
    // Passing the id directly means no load has to be made first.
    sdk->FireRewardedLoaded("r", 1);
    sdk->SetRewardedListener(newer);
    sdk->FireRewardedLoaded("r", 2);
    EXPECT_EQ(listener->Lines(), (std::vector<std::string>{"rewarded.loaded r #1"}));
    EXPECT_EQ(newer->Lines(), (std::vector<std::string>{"rewarded.loaded r #2"}));
    // The getter returns the listener set last, which shows that the slot was replaced and not
    // added to.
    EXPECT_EQ(sdk->RewardedListener(), newer);
    // Other formats' slots are apart: nothing is set there, so their reports go nowhere.
    sdk->FireBannerLoaded("b");
    sdk->FireNativeLoaded("n");
    // The newer listener implements every format's interface, yet only the slot it was set in
    // counts, so its one line is still the rewarded report.
    EXPECT_EQ(newer->Count(), 1u);
}

TEST_F(AdSdkTest, ALoadedReportMakesThePlacementReadyAndAShowConsumesItUnlessTheOptionIsOff)
{
    EXPECT_FALSE(sdk->IsRewardedReady("r"));
    // Readiness comes from the report itself: neither a load request nor a listener is needed.
    // Only the named placement becomes ready, so "other" stays false.
    sdk->FireRewardedLoaded("r");
    EXPECT_TRUE(sdk->IsRewardedReady("r"));
    EXPECT_FALSE(sdk->IsRewardedReady("other"));
    (void)sdk->ShowRewarded("r");
    EXPECT_FALSE(sdk->IsRewardedReady("r"));

    // Options are passed as a whole struct, so fields not named here go in with their default
    // values.
    sdk->SetOptions({.showConsumesReady = false});
    // Sets readiness directly, without a report. With consuming switched off, the show that
    // follows leaves the flag standing until SetReady clears it.
    sdk->SetReady(AdFormat::Interstitial, "i", true);
    (void)sdk->ShowInterstitial("i");
    EXPECT_TRUE(sdk->IsInterstitialReady("i"));
    sdk->SetReady(AdFormat::Interstitial, "i", false);
    EXPECT_FALSE(sdk->IsInterstitialReady("i"));
    sdk->SetReady(AdFormat::Native, "n", true);
    EXPECT_TRUE(sdk->IsNativeReady("n"));
    // Readiness is kept by format and placement together: "n" is ready as a native ad but not as a
    // rewarded one.
    EXPECT_FALSE(sdk->IsReady(AdFormat::Rewarded, "n"));
}

TEST_F(AdSdkTest, WithReloadAfterCloseAClosedAdLoadsItsPlacementAgainUnderTheSdksOwnId)
{
    sdk->SetOptions({.reloadAfterClose = true});
    (void)sdk->LoadRewarded("r", {{"UserId", "u-1"}});
    (void)sdk->ShowRewarded("r");
    // The close report itself causes the second load; the test makes no further request.
    sdk->FireRewardedClosed("r", true);
    const auto loads = sdk->CallsOf("LoadRewarded");
    ASSERT_EQ(loads.size(), 2u);
    // The SDK's own reload is recorded with id 0, which sets it apart from requests made by a
    // caller. It repeats the extras of the earlier load, so the user id given there is still sent.
    EXPECT_EQ(loads[1].requestId, 0u);
    EXPECT_EQ(loads[1].extras, (AdExtras{{"UserId", "u-1"}}));
    EXPECT_EQ(loads[1].detail, "reload");

    sdk->SetOptions({.reloadAfterClose = false});
    // With the option off, a close report leaves no load behind in the record.
    sdk->FireInterstitialClosed("i");
    EXPECT_TRUE(sdk->CallsOf("LoadInterstitial").empty());
}

TEST_F(AdSdkTest, BannerStatusAndNativeViewsFollowTheCalls)
{
    // A placement that was never used still gets a full status with every flag false. The text is
    // compared whole, so key order and spacing are part of what is checked.
    EXPECT_EQ(sdk->BannerStatus("b"), "{\"isLoading\":false,\"isReady\":false,\"shown\":false}");
    sdk->FireBannerLoaded("b");
    sdk->ShowBanner("b", BannerPosition::Top);
    // Showing a banner does not use up its readiness, unlike a rewarded show under the same
    // default options.
    EXPECT_EQ(sdk->BannerStatus("b"), "{\"isLoading\":false,\"isReady\":true,\"shown\":true}");
    sdk->HideBanner("b");
    // Hiding clears only the shown flag, so the banner can be shown again; removing it clears
    // readiness as well.
    EXPECT_EQ(sdk->BannerStatus("b"), "{\"isLoading\":false,\"isReady\":true,\"shown\":false}");
    sdk->RemoveBanner("b");
    EXPECT_EQ(sdk->BannerStatus("b"), "{\"isLoading\":false,\"isReady\":false,\"shown\":false}");

    NativeAdLayout layout;
    // The frame is filled by position, so the order of the values matters: the third, 930, is the
    // width checked below.
    layout.frame = {75, 100, 930, 620, "#FFF9EF", "#000000", 17, false};
    auto view = sdk->CreateNativeView(layout);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->Layout().frame.width, 930);
    // A view counts as clean until a placement is rendered into it, and again after
    // CleanNativeView.
    EXPECT_TRUE(view->IsClean());
    sdk->RenderNative("n", view);
    EXPECT_EQ(view->RenderedPlacement(), "n");
    sdk->CleanNativeView("n", view);
    EXPECT_TRUE(view->IsClean());
    // A null view is accepted, and the call is still recorded, with "null" as its detail.
    sdk->CleanNativeView("n", nullptr);
    EXPECT_EQ(sdk->CallsOf("CleanNativeView").back().detail, "null");
}

TEST_F(AdSdkTest, TheAutomaticModeAnswersALoadLaterOnTheMainThreadNeverInsideTheCall)
{
    sdk->SetOptions({.automatic = true, .automaticLoadMilliseconds = 100});
    sdk->SetRewardedListener(listener);
    const AdRequestId load = sdk->LoadRewarded("r", {});
    // The load has returned but no report has arrived: a caller can store the id before any report
    // that carries it.
    EXPECT_EQ(listener->Count(), 0u);
    // One step of 0.0625 s is 62.5 ms, short of the 100 ms delay, so there must still be no
    // report.
    Step(0.0625f);
    EXPECT_EQ(listener->Count(), 0u);
    // Two more steps bring the total to 187.5 ms, past the delay. Exactly one line is expected, so
    // a repeated report would fail too.
    StepFrames(2, 0.0625f);
    EXPECT_EQ(listener->Lines(), (std::vector<std::string>{"rewarded.loaded r #" + std::to_string(load)}));
    EXPECT_TRUE(sdk->IsRewardedReady("r"));
}

TEST_F(AdSdkTest, TheAutomaticModePlaysARewardedShowFrameByFrameOrInOneFrame)
{
    for (const bool oneFrame : {false, true}) {
        SCOPED_TRACE(oneFrame ? "one frame" : "frame by frame");
        // Both rounds share one SDK, so each needs a new listener for its counts to start from
        // zero.
        auto heard = std::make_shared<RecordingListener>();
        sdk->SetOptions({.automatic = true, .wholeSequenceInOneFrame = oneFrame});
        sdk->SetRewardedListener(heard);
        // Needed in each round, because the show uses up readiness; without it the second round
        // would report a playback failure.
        sdk->SetReady(AdFormat::Rewarded, "r", true);
        const std::string id = "#" + std::to_string(sdk->ShowRewarded("r"));
        EXPECT_EQ(heard->Count(), 0u);
        Step(0.125f);
        // The first frame after the show brings all four reports in one-frame mode, but only the
        // start report otherwise.
        EXPECT_EQ(heard->Count(), oneFrame ? 4u : 1u);
        // Leaves enough frames for the other three reports of the slower mode, and time for any
        // surplus report to appear. Both modes must end with the same four lines, the reward
        // coming before the end of playback.
        StepFrames(8, 0.125f);
        EXPECT_EQ(heard->Lines(), (std::vector<std::string>{"rewarded.started r " + id, "rewarded.reward r " + id,
                                                            "rewarded.ended r " + id, "rewarded.closed r " + id + " rewarded"}));
    }
}

TEST_F(AdSdkTest, AnAutomaticShowWithNothingReadyReportsAPlaybackFailure)
{
    sdk->SetOptions({.automatic = true});
    sdk->SetRewardedListener(listener);
    // Nothing was marked ready, so the show still returns an id and the failure arrives with that
    // id on a later step.
    const AdRequestId show = sdk->ShowRewarded("r");
    Step(0.125f);
    EXPECT_EQ(listener->Lines(),
              (std::vector<std::string>{"rewarded.playFailed r #" + std::to_string(show) + " 4001 no ad is ready for the placement"}));
}

TEST(AdSdkInstall, TheInstalledSdkIsTheCurrentOneUntilReplaced)
{
    auto first = std::make_shared<AdSdk>();
    AdSdk::Install(first);
    EXPECT_EQ(AdSdk::Current(), first);
    // The current SDK is held in static state, so null is installed at the end to keep this object
    // from reaching later tests.
    AdSdk::Install(nullptr);
    EXPECT_EQ(AdSdk::Current(), nullptr);
}

// Reports from several worker threads while the main thread replaces the listener and makes
// requests: each report reaches exactly one listener, on the firing thread.
TEST(AdSdkThreads, ReportsFiredFromWorkerThreadsEachReachOneListener)
{
    auto sdk = std::make_shared<AdSdk>();
    auto first = std::make_shared<RecordingListener>();
    auto second = std::make_shared<RecordingListener>();
    sdk->SetRewardedListener(first);
    // Four threads with 250 reports each make 1000 in all, the total checked at the end.
    constexpr int kThreads = 4;
    constexpr int kReports = 250;
    std::vector<std::thread> workers;
    for (int t = 0; t < kThreads; ++t) {
        // The thread number is captured by value because the loop changes t while workers run. The
        // SDK can be captured by reference, since the workers are joined before it goes out of
        // scope.
        workers.emplace_back([&sdk, t] {
            for (int i = 0; i < kReports; ++i) {
                // Even steps fire a load report and odd steps a close, 125 of each per thread. The
                // ids 1 to 250 are passed explicitly, so they do not depend on the loads the main
                // thread makes meanwhile.
                if (i % 2 == 0)
                    sdk->FireRewardedLoaded("r" + std::to_string(t), static_cast<AdRequestId>(i + 1));
                else
                    sdk->FireRewardedClosed("r" + std::to_string(t), true, static_cast<AdRequestId>(i + 1));
            }
        });
    }
    for (int i = 0; i < 50; ++i) {
        // Swaps the listener while reports are in flight; the load and the readiness query add
        // contention on the record and on placement "r0", which the first worker is updating.
        sdk->SetRewardedListener(i % 2 == 0 ? second : first);
        (void)sdk->LoadRewarded("main", {});
        (void)sdk->IsRewardedReady("r0");
    }
    // The counts are final only after the join, and destroying a thread that is still joinable
    // would end the program.
    for (auto& worker : workers) worker.join();
    // How the reports divide between the two listeners depends on scheduling, so only the sum is
    // checked. A lost or doubled report would change it.
    EXPECT_EQ(first->Count() + second->Count(), static_cast<std::size_t>(kThreads * kReports));
    // Only the main thread's loads are counted: reload after close is off by default, so the 500
    // close reports add none.
    EXPECT_EQ(sdk->CallsOf("LoadRewarded").size(), 50u);
}

}  // namespace
}  // namespace Engine
