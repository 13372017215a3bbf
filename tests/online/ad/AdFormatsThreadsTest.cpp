// Banner, interstitial and native reports fired from worker threads: each handed to the main
// thread first and reaching its caller once there, whatever the duplicates of the burst.
#include "tests/online/ad/AdFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

namespace Quillborne::Online::Testing {
namespace {

using AppComponent::AdSlotEnum;
using Strings = std::vector<std::string>;

class AdFormatsThreads : public AdTest {
protected:
    template <typename Fire>
    void Burst(int workers, int repeats, Fire fire)
    {
        std::vector<std::thread> threads;
        for (int t = 0; t < workers; ++t)
            threads.emplace_back([&] {
                for (int i = 0; i < repeats; ++i) fire();
            });
        for (auto& thread : threads) thread.join();
    }
};

TEST_F(AdFormatsThreads, ReportsFromWorkerThreadsReachEachCallerOnceOnTheMainThread)
{
    ads->LoadBannerAd(AdSlotEnum::OneInterstitial, Note("banner loaded"));
    ads->ShowInterstitialAd(AdSlotEnum::OneInterstitial, Note("interstitial closed"), Note("interstitial error"));
    ads->LoadNativeAd(AdSlotEnum::OneNative, Note("native loaded"));

    Burst(4, 25, [this] {
        sdk->FireBannerLoaded(kInterstitial);
        sdk->FireInterstitialLoaded(kInterstitial);
        sdk->FireNativeLoaded(kNative);
    });
    // Nothing ran on the workers: the banner's action waits for the main thread too.
    EXPECT_TRUE(heard.empty());
    StepReal(0.375f);
    ASSERT_EQ(sdk->CallsOf("ShowInterstitial").size(), 1u);
    Burst(4, 25, [this] {
        sdk->FireInterstitialShown(kInterstitial);
        sdk->FireInterstitialClosed(kInterstitial);
        sdk->FireNativeCloseButtonClicked(kNative);
    });
    StepReal(0.375f);

    std::sort(heard.begin(), heard.end());
    EXPECT_EQ(heard, (Strings{"banner loaded", "interstitial closed", "native loaded"}));
    ASSERT_EQ(heardOn.size(), 3u);
    for (const auto& thread : heardOn) EXPECT_EQ(thread, std::this_thread::get_id());
    EXPECT_TRUE(ErrorLines().empty());
}

}  // namespace
}  // namespace Quillborne::Online::Testing
