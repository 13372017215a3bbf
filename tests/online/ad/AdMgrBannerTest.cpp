// Banners through the ad manager: one listener registered once, the load's extras, the load
// report running only the latest caller's action, once, at once on the main thread; a failed
// load dropping its action; the show, hide, show-again and remove calls; the diagnostic lines
// of every report, with the callback information only at debug detail.
#include "online/ad/BannerCallback.h"
#include "platform/engine/Debug.h"
#include "tests/online/ad/AdFixture.h"

#include <gtest/gtest.h>

namespace Quillborne::Online::Testing {
namespace {

using AppComponent::AdMgr;
using AppComponent::AdSlotEnum;
using Engine::AdFormat;
using Strings = std::vector<std::string>;

// Any slot's placement serves a banner; these tests use the interstitial slot's.
constexpr AdSlotEnum kSlot = AdSlotEnum::OneInterstitial;

class AdMgrBannerTest : public AdTest {};

TEST_F(AdMgrBannerTest, ALoadRegistersTheListenerOnceAndAsksForTheSizedPortraitBanner)
{
    EXPECT_EQ(AdMgr::bannerCallback, nullptr);
    ads->LoadBannerAd(kSlot, Note("first"));
    ads->LoadBannerAd(kSlot, Note("second"));
    ASSERT_NE(AdMgr::bannerCallback, nullptr);
    EXPECT_EQ(sdk->CallsOf("SetBannerListener").size(), 1u);
    EXPECT_EQ(sdk->BannerListener(), AdMgr::bannerCallback);
    const auto loads = sdk->CallsOf("LoadBanner");
    ASSERT_EQ(loads.size(), 2u);
    EXPECT_EQ(loads[0].placementId, kInterstitial);
    EXPECT_EQ(loads[0].extras, (Engine::AdExtras{{"banner_width", "960"},
                                                 {"banner_height", "150"},
                                                 {"banner_in_pixels", "1"},
                                                 {"adaptive_width", "960"},
                                                 {"adaptive_orientation", "portrait"}}));
    EXPECT_TRUE(heard.empty());
}

TEST_F(AdMgrBannerTest, OnlyTheLatestLoadsReportRunsItsActionOnceAtOnce)
{
    ads->LoadBannerAd(kSlot, Note("first"));
    const Engine::AdRequestId first = sdk->LastLoad(AdFormat::Banner);
    ads->LoadBannerAd(kSlot, Note("second"));
    const Engine::AdRequestId second = sdk->LastLoad(AdFormat::Banner);

    // The first load's report: its caller was replaced, and the second's action is not its.
    sdk->FireBannerLoaded(kInterstitial, first);
    EXPECT_TRUE(heard.empty());
    // On the main thread the report runs the action within the report itself, no frame later.
    sdk->FireBannerLoaded(kInterstitial, second);
    EXPECT_EQ(heard, Strings{"second"});
    // Repeats, the SDK's own refreshes and strays run nothing more.
    sdk->FireBannerLoaded(kInterstitial, second);
    sdk->FireBannerLoaded(kInterstitial, Engine::AdRequestId{0});
    sdk->FireBannerAutoRefreshed(kInterstitial);
    StepReal(0.25f);
    EXPECT_EQ(heard, Strings{"second"});
    EXPECT_EQ(AdMgr::bannerCallback->OnBannerLoad, nullptr);
}

TEST_F(AdMgrBannerTest, AFailedLoadDropsItsActionSoALaterLoadedNeverRunsIt)
{
    ads->LoadBannerAd(kSlot, Note("failed caller"));
    const Engine::AdRequestId failed = sdk->LastLoad(AdFormat::Banner);
    sdk->FireBannerLoadFailed(kInterstitial, "3", "no fill");
    sdk->FireBannerLoaded(kInterstitial, failed);
    StepReal(0.25f);
    EXPECT_TRUE(heard.empty());

    ads->LoadBannerAd(kSlot, Note("next caller"));
    sdk->FireBannerLoaded(kInterstitial);
    EXPECT_EQ(heard, Strings{"next caller"});
}

TEST_F(AdMgrBannerTest, LoadAndShowShowsAtTheTopWithTwoLinesThenHideShowAgainAndRemoveReachTheSdk)
{
    ads->LoadAndShowBannerAd(kSlot);
    EXPECT_TRUE(sdk->CallsOf("ShowBanner").empty());
    const std::size_t before = Logged().size();
    sdk->FireBannerLoaded(kInterstitial);
    const auto shows = sdk->CallsOf("ShowBanner");
    ASSERT_EQ(shows.size(), 1u);
    EXPECT_EQ(shows[0].placementId, kInterstitial);
    EXPECT_EQ(shows[0].detail, "Top");
    const Strings lines = LinesFrom(before);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], std::string("Developer onBannerLoaded ") + kInterstitial);
    EXPECT_EQ(lines[1], std::string("Developer ShowBannerAd ") + kInterstitial);
    // The status of the moment: loaded, not yet shown.
    EXPECT_EQ(lines[2], std::string("Developer BannerStatus ") + kInterstitial + " " + R"({"isLoading":false,"isReady":true,"shown":false})");

    sdk->ClearCalls();
    ads->HideBannerAd(kSlot);
    ads->ReshowBannerAd(kSlot);
    ads->RemoveBannerAd(kSlot);
    const auto calls = sdk->Calls();
    ASSERT_EQ(calls.size(), 3u);
    const Strings operations{calls[0].operation, calls[1].operation, calls[2].operation};
    EXPECT_EQ(operations, (Strings{"HideBanner", "ReshowBanner", "RemoveBanner"}));
    for (const auto& call : calls) EXPECT_EQ(call.placementId, kInterstitial);
    // Shown again where it was: no position.
    EXPECT_EQ(calls[1].detail, "");
    EXPECT_TRUE(ErrorLines().empty());
}

TEST_F(AdMgrBannerTest, EveryReportWritesOneLineWithTheCallbackInformationOnlyAtDebugDetail)
{
    ads->LoadBannerAd(kSlot, nullptr);
    const std::string id = std::to_string(sdk->LastLoad(AdFormat::Banner));
    const std::string info = R"(->{"network":"standin","requestId":")" + id + "\"}";
    struct Case {
        std::function<void()> fire;
        std::string line;  // without the information
        bool carriesInfo;
    };
    const std::string p = kInterstitial;
    const std::vector<Case> cases{
        {[&] { sdk->FireBannerLoadFailed(p, "2001", "timeout"); }, "Developer onBannerFailed " + p + "--code:2001--msg:timeout", false},
        {[&] { sdk->FireBannerAutoRefreshed(p); }, "Developer onBannerAutoRefreshed " + p, true},
        {[&] { sdk->FireBannerAutoRefreshFailed(p, "7", "gone"); }, "Developer onBannerAutoRefreshFail " + p + "--code:7--msg:gone", false},
        {[&] { sdk->FireBannerClicked(p); }, "Developer onBannerClicked " + p, true},
        {[&] { sdk->FireBannerImpression(p); }, "Developer onBannerShow " + p, true},
        {[&] { sdk->FireBannerClosed(p); }, "Developer onBannerClose " + p, true},
        {[&] { sdk->FireBannerCloseButtonTapped(p); }, "Developer onBannerCloseButtonTapped " + p, true},
    };
    for (const bool detail : {false, true}) {
        Engine::Debug::SetDebugDetail(detail);
        for (const Case& c : cases) {
            SCOPED_TRACE(c.line + (detail ? " (debug detail)" : ""));
            const std::size_t before = Logged().size();
            c.fire();
            const Strings lines = LinesFrom(before, "");
            ASSERT_EQ(lines.size(), 1u);
            EXPECT_EQ(lines[0], c.line + (detail && c.carriesInfo ? info : ""));
        }
    }
    // The line goes to the engine's log at its ordinary level, not as an error.
    EXPECT_TRUE(ErrorLines().empty());
}

TEST_F(AdMgrBannerTest, ASlotWithoutAPlacementRowMakesNoSdkCallAndOneErrorPerOperation)
{
    UsePlacementRows(R"({"Id":0,"EnumName":"AppId","AndroidId":"sample-app-0001","iOSId":"x"})");
    sdk->ClearCalls();
    const std::size_t errorsBefore = ErrorLines().size();
    ads->LoadBannerAd(kSlot, Note("never"));
    ads->ShowBannerAd(kSlot);
    ads->HideBannerAd(kSlot);
    ads->RemoveBannerAd(kSlot);
    EXPECT_TRUE(sdk->Calls().empty());
    EXPECT_EQ(ErrorLines().size(), errorsBefore + 4);
    StepReal(0.25f);
    EXPECT_TRUE(heard.empty());
}

}  // namespace
}  // namespace Quillborne::Online::Testing
