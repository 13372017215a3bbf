// Native ads through the ad manager: loads that find an ad ready, a show that loads first and
// renders once into the layout of the screen, a removal dropping a pending show and preloading
// the OneNative slot half a second later, removing or closing before any render, the close
// button, a show that gives up after three loads that left nothing ready, the layout (small
// screens clamped) and ColorToInt.
#include "online/ad/NativeAdListener.h"
#include "platform/engine/Screen.h"
#include "tests/online/ad/AdFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace Quillborne::Online::Testing {
namespace {

using AppComponent::AdMgr;
using AppComponent::AdSlotEnum;
using Engine::AdFormat;
using Strings = std::vector<std::string>;

class AdMgrNativeTest : public AdTest {
protected:
    // A show that loads, and its load reported: rendered 0.1 s and a frame later.
    void ShowRendered()
    {
        // Nothing may be ready when this is called, or the show would render without sending the
        // load that the next line answers.
        ads->ShowNativeAd(AdSlotEnum::OneNative);
        sdk->FireNativeLoaded(kNative);
        StepReal(0.1875f);
        ASSERT_NE(AdMgr::_nativeAdView, nullptr);
    }
};

TEST_F(AdMgrNativeTest, ALoadWhileAnAdIsReadyRunsItsActionAtOnceAndSendsNoLoad)
{
    sdk->SetReady(AdFormat::Native, kNative, true);
    for (const bool withAction : {true, false}) {
        SCOPED_TRACE(withAction ? "with an action" : "without");
        // Set back on each pass, because the first one already leaves Load behind and would hide a
        // second call that never sets the state.
        AdMgr::NativePlayerAdState = AdMgr::AdState::Release;
        ads->LoadNativeAd(AdSlotEnum::OneNative, withAction ? Note("loaded") : nullptr);
        // The run without an action adds nothing to what the first one heard.
        EXPECT_EQ(heard, Strings{"loaded"});
        EXPECT_EQ(AdMgr::NativePlayerAdState, AdMgr::AdState::Load);
    }
    EXPECT_TRUE(sdk->CallsOf("LoadNative").empty());
    EXPECT_EQ(AdMgr::callbackListener, nullptr);
}

TEST_F(AdMgrNativeTest, EachLoadsReportReachesOnlyItsCallerOnceAndAFailedLoadDropsItsAction)
{
    ads->LoadNativeAd(AdSlotEnum::OneNative, Note("first"));
    const Engine::AdRequestId first = sdk->LastLoad(AdFormat::Native);
    const auto loads = sdk->CallsOf("LoadNative");
    ASSERT_EQ(loads.size(), 1u);
    EXPECT_EQ(loads[0].extras, (Engine::AdExtras{{"native_width", "960"}, {"native_height", "600"}, {"native_in_pixels", "0"}}));
    ads->LoadNativeAd(AdSlotEnum::OneNative, Note("second"));
    EXPECT_EQ(sdk->CallsOf("SetNativeListener").size(), 1u);

    sdk->FireNativeLoaded(kNative, first);
    StepReal(0.25f);
    EXPECT_TRUE(heard.empty());
    sdk->FireNativeLoaded(kNative);
    sdk->FireNativeLoaded(kNative);
    StepReal(0.25f);
    EXPECT_EQ(heard, Strings{"second"});

    // The loaded reports above left the ad ready, and a load would then run its action at once
    // instead of sending the request that is to fail.
    sdk->SetReady(AdFormat::Native, kNative, false);
    ads->LoadNativeAd(AdSlotEnum::OneNative, Note("failed"));
    const Engine::AdRequestId failed = sdk->LastLoad(AdFormat::Native);
    sdk->FireNativeLoadFailed(kNative, "3", "no fill");
    sdk->FireNativeLoaded(kNative, failed);
    StepReal(0.25f);
    EXPECT_EQ(heard, Strings{"second"});
}

TEST_F(AdMgrNativeTest, AShowWithNothingReadyLoadsThenRendersOnceIntoTheScreensLayout)
{
    Engine::Screen::SetSize(1080, 1920);
    ads->ShowNativeAd(AdSlotEnum::OneNative);
    EXPECT_EQ(AdMgr::NativePlayerAdState, AdMgr::AdState::Load);
    ASSERT_EQ(sdk->CallsOf("LoadNative").size(), 1u);
    EXPECT_TRUE(sdk->CallsOf("RenderNative").empty());
    sdk->FireNativeLoaded(kNative);
    // 0.078125 s is short of the 0.1 s delay; 0.0625 s more makes 0.140625 s, enough for the delay
    // and the frame after it.
    StepReal(0.078125f);
    EXPECT_TRUE(sdk->CallsOf("RenderNative").empty());
    StepReal(0.0625f);
    ASSERT_EQ(sdk->CallsOf("CreateNativeView").size(), 1u);
    const auto renders = sdk->CallsOf("RenderNative");
    ASSERT_EQ(renders.size(), 1u);
    EXPECT_EQ(renders[0].placementId, kNative);
    EXPECT_EQ(AdMgr::NativePlayerAdState, AdMgr::AdState::Show);
    ASSERT_NE(AdMgr::_nativeAdView, nullptr);
    EXPECT_EQ(AdMgr::_nativeAdView->RenderedPlacement(), kNative);
    const Engine::NativeAdElement& frame = AdMgr::_nativeAdView->Layout().frame;
    // The frame leaves 75 on each side, so 1080 - 150 gives a width of 930; the height is two
    // thirds of that, 620, and 200 is kept below it, which puts y at 1100.
    EXPECT_EQ(frame.x, 75);
    EXPECT_EQ(frame.width, 930);
    EXPECT_EQ(frame.height, 620);
    EXPECT_EQ(frame.y, 1920 - 620 - 200);

    // Another report of that load renders nothing more.
    sdk->FireNativeLoaded(kNative);
    StepReal(0.25f);
    EXPECT_EQ(sdk->CallsOf("RenderNative").size(), 1u);
}

TEST_F(AdMgrNativeTest, AReadyAdAfterARemovalIsNotShownAndTheStateGoesBackToLoad)
{
    ads->ShowNativeAd(AdSlotEnum::OneNative);
    ads->RemoveNativeAd(AdSlotEnum::OneNative);
    EXPECT_EQ(AdMgr::NativePlayerAdState, AdMgr::AdState::Release);
    sdk->FireNativeLoaded(kNative);
    // 0.1875 s covers the hand-over of the load but not the half second before the removal's own
    // preload, so the Load state below comes from the report and not from a new load.
    StepReal(0.1875f);
    EXPECT_TRUE(sdk->CallsOf("RenderNative").empty());
    EXPECT_TRUE(sdk->CallsOf("CreateNativeView").empty());
    EXPECT_EQ(AdMgr::NativePlayerAdState, AdMgr::AdState::Load);
    EXPECT_EQ(AdMgr::_nativeAdView, nullptr);
}

TEST_F(AdMgrNativeTest, ARemovalOfAnySlotPreloadsTheOneNativeSlotHalfASecondOfGameTimeLater)
{
    for (const AdSlotEnum slot : {AdSlotEnum::OneNative, AdSlotEnum::OneInterstitial}) {
        SCOPED_TRACE(static_cast<int>(slot));
        sdk->ClearCalls();
        sdk->SetReady(AdFormat::Native, kNative, false);
        ads->RemoveNativeAd(slot);
        // 0.375 s is short of the half second, and 0.1875 s more makes 0.5625 s. The load of the
        // first pass is never answered, and the second pass still sends its own.
        StepGameSeconds(0.375f, kDt);
        EXPECT_TRUE(sdk->CallsOf("LoadNative").empty());
        StepGameSeconds(0.1875f, kDt);
        const auto loads = sdk->CallsOf("LoadNative");
        ASSERT_EQ(loads.size(), 1u);
        EXPECT_EQ(loads[0].placementId, kNative);
        EXPECT_EQ(AdMgr::NativePlayerAdState, AdMgr::AdState::Load);
    }
}

TEST_F(AdMgrNativeTest, RemovingOrClosingBeforeAnyRenderCleansNothingAndAfterARenderCleansTheViewOnce)
{
    // Nothing rendered yet: no clean with a null view, no crash.
    ads->RemoveNativeAd(AdSlotEnum::OneNative);
    ads->LoadNativeAd(AdSlotEnum::OneNative, nullptr);
    sdk->FireNativeCloseButtonClicked(kNative);
    StepReal(0.25f);
    EXPECT_TRUE(sdk->CallsOf("CleanNativeView").empty());
    EXPECT_TRUE(ErrorLines().empty());

    // Rendered: the removal cleans that view once; a second removal has nothing to clean.
    sdk->SetReady(AdFormat::Native, kNative, false);
    ShowRendered();
    // Keeps a second owner of the view, since the removal empties the manager's pointer and the
    // test still asks this object whether it is clean.
    const std::shared_ptr<Engine::NativeAdView> view = AdMgr::_nativeAdView;
    ads->RemoveNativeAd(AdSlotEnum::OneNative);
    ads->RemoveNativeAd(AdSlotEnum::OneNative);
    const auto cleans = sdk->CallsOf("CleanNativeView");
    ASSERT_EQ(cleans.size(), 1u);
    EXPECT_EQ(cleans[0].placementId, kNative);
    EXPECT_EQ(cleans[0].detail, "");
    EXPECT_TRUE(view->IsClean());
    EXPECT_EQ(AdMgr::_nativeAdView, nullptr);
}

TEST_F(AdMgrNativeTest, TheCloseButtonCleansTheRenderedViewWritesTwoLinesAndHandsTheCloseActionOn)
{
    ShowRendered();
    const std::shared_ptr<Engine::NativeAdView> view = AdMgr::_nativeAdView;
    ASSERT_NE(AdMgr::callbackListener, nullptr);
    AdMgr::callbackListener->OnNativeAdClose = Note("closed");
    const std::size_t before = Logged().size();
    sdk->FireNativeCloseButtonClicked(kNative);
    // The view is cleaned within the report itself, while the close action waits for the clock:
    // heard is still empty after the click and filled 0.1875 s later.
    EXPECT_TRUE(view->IsClean());
    EXPECT_EQ(AdMgr::_nativeAdView, nullptr);
    EXPECT_EQ(LinesFrom(before), (Strings{std::string("Developer onNativeAdCloseButtonClicked ") + kNative,
                                          std::string("Developer CleanNativeView ") + kNative}));
    EXPECT_TRUE(heard.empty());
    StepReal(0.1875f);
    EXPECT_EQ(heard, Strings{"closed"});
    EXPECT_EQ(sdk->CallsOf("CleanNativeView").size(), 1u);
}

TEST_F(AdMgrNativeTest, AShowWhoseLoadsLeaveNothingReadyGivesUpAfterThreeWithOneError)
{
    ads->ShowNativeAd(AdSlotEnum::OneNative);
    for (int load = 1; load <= 3; ++load) {
        SCOPED_TRACE("load " + std::to_string(load));
        ASSERT_EQ(sdk->CallsOf("LoadNative").size(), static_cast<std::size_t>(load));
        EXPECT_TRUE(ErrorLines().empty());
        sdk->FireNativeLoaded(kNative);
        sdk->SetReady(AdFormat::Native, kNative, false);
        // Gives the delayed show time to look, find nothing ready and send the next load, which
        // the count at the top of the next turn expects. After the third turn an error line comes
        // instead of a fourth load.
        StepReal(0.1875f);
    }
    StepReal(0.5f);
    EXPECT_EQ(sdk->CallsOf("LoadNative").size(), 3u);
    EXPECT_TRUE(sdk->CallsOf("RenderNative").empty());
    const Strings errors = ErrorLines();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("given up"), std::string::npos) << errors[0];
}

TEST_F(AdMgrNativeTest, TheLayoutFollowsTheScreenAndASmallScreenKeepsAFrameOfAtLeastOneUnit)
{
    struct Case {
        int width, height;
        int w, h, y;
    };
    // The width is the screen's less 150, the height two thirds of that with the fraction dropped,
    // and neither goes below 1. For 1000 x 2000 that is 850 and 566, with y 2000 - 566 - 200 =
    // 1234. At 150 x 300 the width comes to 0 and becomes 1, and y uses the clamped height: 300 -
    // 1 - 200 = 99. The position itself is not clamped, so 100 x 100 gives y -101.
    for (const Case& c : {Case{1080, 1920, 930, 620, 1100}, Case{1000, 2000, 850, 566, 1234}, Case{152, 400, 2, 1, 199},
                          Case{150, 300, 1, 1, 99}, Case{100, 100, 1, 1, -101}}) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        const Engine::NativeAdLayout layout = AdMgr::NativeAdLayoutFor(c.width, c.height);
        EXPECT_EQ(layout.frame.x, 75);
        EXPECT_EQ(layout.frame.y, c.y);
        EXPECT_EQ(layout.frame.width, c.w);
        EXPECT_EQ(layout.frame.height, c.h);
    }

    struct Row {
        const char* name;
        Engine::NativeAdElement got;
        Engine::NativeAdElement expected;
    };
    const Engine::NativeAdLayout l = AdMgr::NativeAdLayoutFor(1080, 1920);
    // The values match the element's members by position: x, y, width, height, background colour,
    // text colour, text size and whether it is in pixels. Reordering those members would change
    // what these rows mean.
    const std::vector<Row> rows{
        {"ad frame", l.frame, {75, 1100, 930, 620, "#FFF9EF", "#000000", 17, false}},
        {"source logo", l.sourceLogo, {0, 0, 90, 60, "#FFF9EF", "#000000", 17, false}},
        {"app icon", l.appIcon, {0, 100, 180, 150, "#FFF9EF", "#000000", 17, false}},
        {"call to action", l.callToAction, {0, 450, 900, 150, "#ff21bcab", "#ffffff", 17, false}},
        {"description", l.description, {180, 300, 700, 140, "#FFF9EF", "#777777", 10, false}},
        {"main image", l.mainImage, {180, 20, 700, 290, "#FFF9EF", "#000000", 17, false}},
        {"title", l.title, {0, 300, 180, 150, "#FFF9EF", "#000000", 12, false}},
        {"dislike button", l.dislikeButton, {825, 0, 75, 75, "#00000000", "#000000", 17, true}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const Engine::NativeAdElement& got = row.got;
        const Engine::NativeAdElement& want = row.expected;
        EXPECT_EQ(got.x, want.x);
        EXPECT_EQ(got.y, want.y);
        EXPECT_EQ(got.width, want.width);
        EXPECT_EQ(got.height, want.height);
        EXPECT_EQ(got.backgroundColor, want.backgroundColor);
        EXPECT_EQ(got.textColor, want.textColor);
        EXPECT_EQ(got.textSize, want.textSize);
        EXPECT_EQ(got.inPixels, want.inPixels);
    }
}

TEST_F(AdMgrNativeTest, ColorToIntPacksRgbaHighToLowRoundingHalvesToEvenAndClamping)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        Engine::Color color;
        std::uint32_t packed;
    };
    // Each channel becomes one byte, red highest and alpha lowest: blue 0.5 with alpha 1 gives
    // 0x80 and 0xFF, hence 0x000080FF. In the last case minus infinity, NaN and minus zero give 0
    // and 1.5 is cut to 255, hence 0x0000FF00.
    for (const Case& c : {Case{{1, 1, 1, 1}, 0xFFFFFFFFu}, Case{{1, 0, 0, 1}, 0xFF0000FFu}, Case{{0, 0, 0, 0}, 0u},
                          // 127.5 goes to the even 128; 0.2 x 255 is 51.
                          Case{{0.5f, 0, 0, 0}, 0x80000000u}, Case{{0, 0.2f, 0, 0}, 0x00330000u},
                          Case{{0, 0, 0.5f, 1}, 0x000080FFu},
                          // Out of range and NaN channels are clamped (NaN to 0).
                          Case{{2, -1, nan, inf}, 0xFF0000FFu}, Case{{-inf, nan, 1.5f, -0.0f}, 0x0000FF00u}}) {
        SCOPED_TRACE(::testing::Message() << std::hex << c.packed);
        EXPECT_EQ(static_cast<std::uint32_t>(AdMgr::ColorToInt(c.color)), c.packed);
    }
    // All four bytes are 0xFF here, which as a signed 32-bit number is -1.
    EXPECT_EQ(AdMgr::ColorToInt({1, 1, 1, 1}), -1);
}

}  // namespace
}  // namespace Quillborne::Online::Testing
