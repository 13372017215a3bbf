// Rewarded reports fired from worker threads: handed to the main thread first, each reaching
// the caller once, in order, on the main thread, whatever the duplicates of the burst.
#include "tests/online/ad/AdFixture.h"

#include <gtest/gtest.h>

#include <thread>

namespace Quillborne::Online::Testing {
namespace {

using Strings = std::vector<std::string>;

class AdMgrThreads : public AdTest {};

TEST_F(AdMgrThreads, ABurstOfReportsFromWorkerThreadsReachesTheCallerOnceEachOnTheMainThread)
{
    ShowRewardNoted();
    Burst(4, 50, [this] { sdk->FireRewardedLoaded(kReward); });
    EXPECT_TRUE(heard.empty());
    StepReal(0.25f);
    EXPECT_EQ(heard, Strings{"loadSuccess"});
    ASSERT_EQ(sdk->CallsOf("ShowRewarded").size(), 1u);

    Burst(4, 50, [this] {
        sdk->FireRewardedPlayStarted(kReward);
        sdk->FireRewardedPlayEnded(kReward);
        sdk->FireRewardGranted(kReward);
    });
    StepReal(0.25f);
    Burst(4, 50, [this] { sdk->FireRewardedClosed(kReward, true); });
    StepReal(0.5f);
    // Each kind of playback report reached the caller once, after the hop to the main thread,
    // in the order of its delay, and the close ended them.
    EXPECT_EQ(heard, (Strings{"loadSuccess", "showStart", "showEnd", "adReward", "adClose"}));
    ASSERT_FALSE(heard.empty());
    EXPECT_EQ(heard.front(), "loadSuccess");
    EXPECT_EQ(std::count(heard.begin(), heard.end(), "adClose"), 1);
    EXPECT_EQ(heard.back(), "adClose");
    for (const auto& thread : heardOn) EXPECT_EQ(thread, std::this_thread::get_id());
    EXPECT_FALSE(LoadingWindowOpen());
}

}  // namespace
}  // namespace Quillborne::Online::Testing
