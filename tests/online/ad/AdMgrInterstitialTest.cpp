// Interstitials through the ad manager: the load's extras and its success 0.2 s and a frame
// after the report, once; a show that loads first and shows when the load comes back; a show of
// an ad ready before any load; each failure reaching only the caller it belongs to, once; the
// SDK's own reloads reaching nobody; a show that gives up after three loads that left nothing
// ready.
#include "online/ad/InterstitalCallback.h"
#include "tests/online/ad/AdFixture.h"

#include <gtest/gtest.h>

namespace Quillborne::Online::Testing {
namespace {

using AppComponent::AdMgr;
using AppComponent::AdSlotEnum;
using Engine::AdFormat;
using Strings = std::vector<std::string>;

constexpr AdSlotEnum kSlot = AdSlotEnum::OneInterstitial;

class AdMgrInterstitialTest : public AdTest {
protected:
    // Both actions carry the caller's name, so Show("a") can leave "a close" or "a error" in
    // heard, and a test sees whose action ran and which.
    void Show(const std::string& who) { ads->ShowInterstitialAd(kSlot, Note(who + " close"), Note(who + " error")); }
};

// Fires the same loaded report twice: the log gets a line for each, but the caller's action runs
// only once.
TEST_F(AdMgrInterstitialTest, ALoadHandsItsSuccessOnOnceAFifthOfASecondAndAFrameAfterTheReport)
{
    // The listener is a static member made by the first load or show, so this holds only if no
    // earlier test has left one behind.
    EXPECT_EQ(AdMgr::_interstitalCallback, nullptr);
    ads->LoadInterstitialAd(kSlot, Note("loaded"));
    ASSERT_NE(AdMgr::_interstitalCallback, nullptr);
    EXPECT_EQ(sdk->InterstitialListener(), AdMgr::_interstitalCallback);
    const auto loads = sdk->CallsOf("LoadInterstitial");
    ASSERT_EQ(loads.size(), 1u);
    EXPECT_EQ(loads[0].placementId, kInterstitial);
    EXPECT_EQ(loads[0].extras, (Engine::AdExtras{{"UseRewardedVideoAsInterstitial", "0"}}));

    const std::size_t before = Logged().size();
    sdk->FireInterstitialLoaded(kInterstitial);
    sdk->FireInterstitialLoaded(kInterstitial);
    // The two steps lie on either side of the 0.2 s delay: 0.171875 s is too short, and 0.0625 s
    // more makes 0.234375 s, which leaves time for the extra frame.
    StepReal(0.171875f);
    EXPECT_TRUE(heard.empty());
    // The report's line comes with the hand-over, not with the report.
    EXPECT_TRUE(LinesFrom(before).empty());
    StepReal(0.0625f);
    EXPECT_EQ(heard, Strings{"loaded"});
    EXPECT_EQ(LinesFrom(before), (Strings(2, std::string("Developer onInterstitialAdLoaded ") + kInterstitial)));
    StepReal(0.5f);
    EXPECT_EQ(heard, Strings{"loaded"});

    // A second load uses the same listener.
    ads->LoadInterstitialAd(kSlot, nullptr);
    EXPECT_EQ(sdk->CallsOf("SetInterstitialListener").size(), 1u);
}

TEST_F(AdMgrInterstitialTest, AShowWithNothingReadyLoadsFirstAndShowsOnceTheLoadIsBack)
{
    Show("a");
    EXPECT_TRUE(sdk->CallsOf("ShowInterstitial").empty());
    ASSERT_EQ(sdk->CallsOf("LoadInterstitial").size(), 1u);
    sdk->FireInterstitialLoaded(kInterstitial);
    StepReal(0.171875f);
    EXPECT_TRUE(sdk->CallsOf("ShowInterstitial").empty());
    StepReal(0.0625f);
    ASSERT_EQ(sdk->CallsOf("ShowInterstitial").size(), 1u);
    EXPECT_EQ(sdk->CallsOf("ShowInterstitial")[0].placementId, kInterstitial);

    sdk->FireInterstitialShown(kInterstitial);
    sdk->FireInterstitialClosed(kInterstitial);
    // The close takes the same delayed path as the load, so the caller still hears nothing at
    // 0.171875 s and is answered by 0.234375 s.
    StepReal(0.171875f);
    EXPECT_TRUE(heard.empty());
    StepReal(0.0625f);
    EXPECT_EQ(heard, Strings{"a close"});
    // A repeated close, or a load of the same request, runs nothing more.
    sdk->FireInterstitialClosed(kInterstitial);
    sdk->FireInterstitialLoaded(kInterstitial);
    StepReal(0.5f);
    EXPECT_EQ(heard, Strings{"a close"});
    EXPECT_EQ(sdk->CallsOf("ShowInterstitial").size(), 1u);
}

// The show has to register the listener itself here: with an ad ready it sends no load, and
// without a listener the later close would reach nobody.
TEST_F(AdMgrInterstitialTest, AShowOfAnAdReadyBeforeAnyLoadCreatesTheListenerAndHearsItsClose)
{
    sdk->SetReady(AdFormat::Interstitial, kInterstitial, true);
    ASSERT_EQ(AdMgr::_interstitalCallback, nullptr);
    Show("a");
    ASSERT_NE(AdMgr::_interstitalCallback, nullptr);
    EXPECT_EQ(sdk->CallsOf("SetInterstitialListener").size(), 1u);
    EXPECT_TRUE(sdk->CallsOf("LoadInterstitial").empty());
    ASSERT_EQ(sdk->CallsOf("ShowInterstitial").size(), 1u);
    sdk->FireInterstitialClosed(kInterstitial);
    StepReal(0.25f);
    EXPECT_EQ(heard, Strings{"a close"});
}

TEST_F(AdMgrInterstitialTest, EachFailureReachesOnlyTheCallerItBelongsToOnce)
{
    struct Case {
        const char* name;
        std::function<void()> act;
        Strings heard;
    };
    const std::vector<Case> cases{
        {"the load of a waiting show fails: that show hears its error",
         [&] {
             Show("a");
             sdk->FireInterstitialLoadFailed(kInterstitial, "3", "no fill");
             sdk->FireInterstitialLoadFailed(kInterstitial, "3", "no fill");
         },
         {"a error"}},
        {"a plain load fails while an earlier show is on screen: nobody's error runs, the show still closes",
         [&] {
             sdk->SetReady(AdFormat::Interstitial, kInterstitial, true);
             Show("a");
             ads->LoadInterstitialAd(kSlot, Note("load"));
             sdk->FireInterstitialLoadFailed(kInterstitial, "3", "no fill");
             sdk->FireInterstitialClosed(kInterstitial);
         },
         {"a close"}},
        {"a show fails to show: its caller hears the error instead of a close that never comes",
         [&] {
             sdk->SetReady(AdFormat::Interstitial, kInterstitial, true);
             Show("a");
             sdk->FireInterstitialShowFailed(kInterstitial, "9", "no activity");
             sdk->FireInterstitialClosed(kInterstitial);
         },
         {"a error"}},
        {"a later show replaces an earlier one still waiting for its load: the earlier hears nothing",
         [&] {
             Show("a");
             // The id must be taken before the second show, whose own load becomes the latest. The
             // failure fired with this id is then ignored, while the one fired without an id
             // answers b.
             const Engine::AdRequestId first = sdk->LastLoad(AdFormat::Interstitial);
             Show("b");
             sdk->FireInterstitialLoadFailed(kInterstitial, "3", "no fill", first);
             sdk->FireInterstitialLoadFailed(kInterstitial, "3", "no fill");
         },
         {"b error"}},
        {"the SDK's own reloads answer nobody; the show on screen still closes",
         [&] {
             sdk->SetReady(AdFormat::Interstitial, kInterstitial, true);
             Show("a");
             ads->LoadInterstitialAd(kSlot, Note("load"));
             // Request id 0 stands for a load the SDK began itself, so even a success leaves the
             // waiting "load" action alone.
             sdk->FireInterstitialLoaded(kInterstitial, Engine::AdRequestId{0});
             sdk->FireInterstitialLoadFailed(kInterstitial, "3", "no fill", Engine::AdRequestId{0});
             sdk->FireInterstitialClosed(kInterstitial);
         },
         {"a close"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        heard.clear();
        // The cases share one manager and one SDK, so each starts from an empty list and an ad
        // that is not ready; a case that wants its show to go out at once sets readiness itself.
        sdk->SetReady(AdFormat::Interstitial, kInterstitial, false);
        c.act();
        StepReal(0.5f);
        EXPECT_EQ(heard, c.heard);
        // Whatever came after was not for these callers.
        sdk->FireInterstitialClosed(kInterstitial);
        sdk->FireInterstitialLoadFailed(kInterstitial, "3", "no fill");
        StepReal(0.5f);
        EXPECT_EQ(heard, c.heard);
    }
}

TEST_F(AdMgrInterstitialTest, AShowWhoseLoadsLeaveNothingReadyGivesUpAfterThreeWithOneErrorAndItsErrorAction)
{
    Show("a");
    for (int load = 1; load <= 3; ++load) {
        SCOPED_TRACE("load " + std::to_string(load));
        ASSERT_EQ(sdk->CallsOf("LoadInterstitial").size(), static_cast<std::size_t>(load));
        EXPECT_TRUE(ErrorLines().empty());
        // "Loaded", and yet nothing is ready once the show comes to it.
        sdk->FireInterstitialLoaded(kInterstitial);
        // A loaded report makes the ad ready, so readiness is taken away after the report and
        // before the clock moves. The show then finds nothing and sends the next load: the count
        // goes 1, 2, 3, and the third empty result ends in the error instead of a fourth load.
        sdk->SetReady(AdFormat::Interstitial, kInterstitial, false);
        StepReal(0.25f);
    }
    StepReal(0.5f);
    EXPECT_EQ(sdk->CallsOf("LoadInterstitial").size(), 3u);
    EXPECT_TRUE(sdk->CallsOf("ShowInterstitial").empty());
    const Strings errors = ErrorLines();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("given up"), std::string::npos) << errors[0];
    EXPECT_EQ(heard, Strings{"a error"});
}

TEST_F(AdMgrInterstitialTest, ReadinessIsWrittenAsTrueOrFalse)
{
    for (const bool ready : {false, true}) {
        sdk->SetReady(AdFormat::Interstitial, kInterstitial, ready);
        const std::size_t before = Logged().size();
        EXPECT_EQ(ads->IsInterstitialAdReady(kSlot), ready);
        // The text must be exactly True or False, one line for each question, so a value printed
        // as 1 or true would fail.
        EXPECT_EQ(LinesFrom(before, ""), Strings{ready ? "True" : "False"});
    }
}

}  // namespace
}  // namespace Quillborne::Online::Testing
