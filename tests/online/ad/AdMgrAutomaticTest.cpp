// The three formats through the SDK stand-in in its automatic mode (a network that always
// fills, with its own reloads after a close): each caller hears its report once, and the SDK's
// own later reports reach nobody.
#include "tests/online/ad/AdFixture.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace Quillborne::Online::Testing {
namespace {

using AppComponent::AdMgr;
using AppComponent::AdSlotEnum;
using Strings = std::vector<std::string>;

class AdMgrAutomaticTest : public AdTest {};

TEST_F(AdMgrAutomaticTest, ThroughAnSdkThatAlwaysFillsEachFormatsReportReachesItsCallerOnce)
{
    Engine::AdSdk::Options options;
    options.automatic = true;
    options.reloadAfterClose = true;
    sdk = std::make_shared<Engine::AdSdk>(options);
    Engine::AdSdk::Install(sdk);

    ads->LoadBannerAd(AdSlotEnum::OneInterstitial, Note("banner loaded"));
    ads->ShowInterstitialAd(AdSlotEnum::OneInterstitial, Note("interstitial closed"), Note("interstitial error"));
    ads->LoadNativeAd(AdSlotEnum::OneNative, Note("native loaded"));
    StepReal(1.5f);
    Strings sorted = heard;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (Strings{"banner loaded", "interstitial closed", "native loaded"}));
    EXPECT_EQ(sdk->CallsOf("ShowInterstitial").size(), 1u);
    // The SDK reloaded the interstitial by itself after the close; that load answered nobody.
    const auto loads = sdk->CallsOf("LoadInterstitial");
    ASSERT_EQ(loads.size(), 2u);
    EXPECT_EQ(loads[1].detail, "reload");

    // The native ad is ready now: a show renders it at once.
    ads->ShowNativeAd(AdSlotEnum::OneNative);
    EXPECT_EQ(sdk->CallsOf("RenderNative").size(), 1u);
    EXPECT_EQ(AdMgr::NativePlayerAdState, AdMgr::AdState::Show);
    StepReal(1.5f);
    EXPECT_EQ(heard.size(), 3u);
    EXPECT_TRUE(ErrorLines().empty());
}

}  // namespace
}  // namespace Quillborne::Online::Testing
