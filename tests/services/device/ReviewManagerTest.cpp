// The review module: links formed from checked values and handed to the link handler, the
// store app's presence by the package query (every failure reads as absent), and values that
// would change a link's meaning refused and logged.
#include "services/device/ReviewManager.h"

#include "platform/device/DeviceApps.h"
#include "tests/support/LogRecorder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Quillborne::Framework::Review {
namespace {

using Engine::DeviceApps;
using Strings = std::vector<std::string>;

// DeviceApps keeps its state in statics, so it is reset on both sides of each test. Otherwise an
// installed app or an opened link would carry over into the next one.
class ReviewManagerTest : public ::testing::Test {
protected:
    void SetUp() override { DeviceApps::Reset(); }
    void TearDown() override { DeviceApps::Reset(); }

    Testing::LogRecorder log;
    ReviewManager manager;
};

TEST_F(ReviewManagerTest, GooglePlayOpensTheMarketLinkOfThePackage)
{
    manager.ReviewInGooglePlay_android("com.quillborne.game");
    EXPECT_EQ(DeviceApps::OpenedUrls(), Strings{"market://details?id=com.quillborne.game"});
}

TEST_F(ReviewManagerTest, GooglePlayRefusesANameThatIsNotAPackageName)
{
    for (const char* name : {"", "com.game&referrer=evil", "com.game\"; rm -rf /", "com game", "com/game"}) {
        // Clearing the log in each round makes the count of one belong to this name alone. The
        // opened links are not cleared, so the single check after the loop covers all the names.
        log.Clear();
        manager.ReviewInGooglePlay_android(name);
        EXPECT_EQ(log.Errors().size(), 1u) << name;
    }
    EXPECT_TRUE(DeviceApps::OpenedUrls().empty());
}

// The reset in SetUp leaves the store app absent. The id is a valid one, so the false answer comes
// from the missing app.
TEST_F(ReviewManagerTest, TaptapWithoutTheStoreAppReturnsFalseAndOpensNothing)
{
    EXPECT_FALSE(manager.IsTaptapInstalled());
    EXPECT_FALSE(manager.ReviewInTaptap_android("123456"));
    EXPECT_TRUE(DeviceApps::OpenedUrls().empty());
}

TEST_F(ReviewManagerTest, TaptapWithTheStoreAppOpensItsReviewTab)
{
    DeviceApps::SetInstalled("com.taptap", true);
    EXPECT_TRUE(manager.IsTaptapInstalled());
    EXPECT_TRUE(manager.ReviewInTaptap_android("123456"));
    EXPECT_EQ(DeviceApps::OpenedUrls(), Strings{"taptap://taptap.com/app?tab_name=review&app_id=123456"});
}

TEST_F(ReviewManagerTest, TaptapRefusesAnAppIdThatIsNotDigits)
{
    // The app is installed first, so a false answer can only come from the refused id and not from
    // a missing store app.
    DeviceApps::SetInstalled("com.taptap", true);
    for (const char* id : {"", "12&tab_name=evil", "12 34", "../x", "-5"}) {
        log.Clear();
        EXPECT_FALSE(manager.ReviewInTaptap_android(id)) << id;
        EXPECT_EQ(log.Errors().size(), 1u) << id;
    }
    EXPECT_TRUE(DeviceApps::OpenedUrls().empty());
}

TEST_F(ReviewManagerTest, AFailingPackageQueryReadsAsNotInstalled)
{
    // Installed is set as well as failing, to show that the failure outweighs the app's presence.
    DeviceApps::SetInstalled("com.taptap", true);
    DeviceApps::SetQueriesFail(true);
    EXPECT_FALSE(manager.IsTaptapInstalled());
    EXPECT_FALSE(manager.ReviewInTaptap_android("1"));
    // One query comes from each of the two calls above: the review call asks again and does not
    // reuse the earlier answer.
    EXPECT_EQ(DeviceApps::QueryCount(), 2);
    EXPECT_TRUE(DeviceApps::OpenedUrls().empty());
}

TEST_F(ReviewManagerTest, TheSelfAppAndIosOperationsOpenNothing)
{
    manager.ReviewInSelfApp_ios_appstore();
    manager.ReviewInSelfApp_android_googleplay();
    manager.ReviewInAppStore_ios("123");
    EXPECT_TRUE(DeviceApps::OpenedUrls().empty());
}

}  // namespace
}  // namespace Quillborne::Framework::Review
