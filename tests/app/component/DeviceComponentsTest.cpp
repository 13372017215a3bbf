// The share, vibration and review components over their modules: each call reaches the device
// facility as the module passes it, store links carry their argument percent-encoded, and
// after the registry shut down every call is a logged no-op with its default.
#include "app/component/ReviewComponent.h"
#include "app/component/ShareComponent.h"
#include "app/component/VibrationComponent.h"
#include "kernel/module/FrameworkBoot.h"
#include "platform/device/DeviceApps.h"
#include "platform/device/Haptics.h"
#include "platform/device/ShareSheet.h"
#include "services/device/HapticPreset.h"
#include "services/device/ReviewManager.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/LogRecorder.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace Quillborne::AppComponent {
namespace {

using Engine::DeviceApps;
using Engine::Haptics;
using Engine::ShareSheet;
using Framework::FrameworkBoot;
using Framework::Vibration::HapticPreset;
using Testing::LogRecorder;

// Haptics, DeviceApps and ShareSheet are used through static calls, so what one test records would
// still be there for the next. The fixture therefore clears all three before and after each test.
class DeviceComponentsTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        Haptics::Reset();
        DeviceApps::Reset();
        ShareSheet::Reset();
    }
    void TearDown() override
    {
        // Shutdown comes before the resets, so anything a module does to a facility on its way out
        // is wiped as well. The last test has already shut the registry down by this point, so
        // this call must tolerate a repeat.
        FrameworkBoot::Shutdown();
        Haptics::Reset();
        DeviceApps::Reset();
        ShareSheet::Reset();
        EngineTest::TearDown();
    }
};

// Each preset is played alone and read back from the facility's own record, then the tuned pulse,
// then the on/off switch.
TEST_F(DeviceComponentsTest, EveryHapticCallReachesTheFacilityWithItsPreset)
{
    VibrationComponent* haptics = VibrationComponent::LockSingleton();
    ASSERT_TRUE(haptics->HasModule());

    // Each row wraps its call in a std::function, so nothing plays until the loop runs it; the
    // captured pointer outlives the table.
    const struct {
        const char* name;
        std::function<void()> call;
        HapticPreset preset;
    } presets[] = {
        {"Selection", [&] { haptics->Preset_Selection(); }, HapticPreset::Selection},
        {"Success", [&] { haptics->Preset_Success(); }, HapticPreset::Success},
        {"Warning", [&] { haptics->Preset_Warning(); }, HapticPreset::Warning},
        {"Failure", [&] { haptics->Preset_Failure(); }, HapticPreset::Failure},
        {"Rigid", [&] { haptics->Preset_Rigid(); }, HapticPreset::RigidImpact},
        {"Soft", [&] { haptics->Preset_Soft(); }, HapticPreset::SoftImpact},
        {"Light", [&] { haptics->Preset_Light(); }, HapticPreset::LightImpact},
        {"Medium", [&] { haptics->Preset_Medium(); }, HapticPreset::MediumImpact},
        {"Heavy", [&] { haptics->Preset_Heavy(); }, HapticPreset::HeavyImpact},
    };
    for (const auto& c : presets) {
        // Clearing before every row lets the size check of 1 speak for this call alone; without it
        // the second row would already see two plays.
        Haptics::Reset();
        c.call();
        const auto plays = Haptics::Plays();
        // An ASSERT, because the lines below index plays[0] and an empty list must end the test
        // first.
        ASSERT_EQ(plays.size(), 1u) << c.name;
        EXPECT_FALSE(plays[0].transient) << c.name;
        EXPECT_EQ(plays[0].preset, static_cast<int>(c.preset)) << c.name;
        // No boot object exists here, so none is handed over (and none is made for it).
        EXPECT_EQ(plays[0].host, nullptr) << c.name;
    }

    Haptics::Reset();
    // The two values differ, so swapped arguments would be noticed, and both are exact in binary
    // floating point, so plain equality holds.
    haptics->Tune_Slight(0.25f, 0.75f);
    ASSERT_EQ(Haptics::Plays().size(), 1u);
    EXPECT_TRUE(Haptics::Plays()[0].transient);
    EXPECT_EQ(Haptics::Plays()[0].intensity, 0.25f);
    EXPECT_EQ(Haptics::Plays()[0].sharpness, 0.75f);

    haptics->Set_TurnOffVibration();
    EXPECT_FALSE(Haptics::hapticsActive());
    haptics->Preset_Heavy();
    // With vibration off the play is still expected in the record, only marked as not felt. back()
    // picks this Heavy play, since the Tune_Slight entry still stands before it.
    EXPECT_FALSE(Haptics::Plays().back().felt);
    haptics->Set_TurnOnVibration();
    EXPECT_TRUE(Haptics::hapticsActive());
}

// Links are judged by what DeviceApps recorded as opened: first Google Play with good and bad
// names, then TapTap without and with the app installed.
TEST_F(DeviceComponentsTest, StoreLinksCarryTheirArgumentPercentEncoded)
{
    ReviewComponent* review = ReviewComponent::LockSingleton();
    ASSERT_TRUE(review->HasModule());
    DeviceApps::SetInstalled(Framework::Review::ReviewManager::TaptapPackageName, true);

    // What a caller passes, and the one link that may open (empty: none).
    const struct {
        std::string productName;
        std::string opened;
    } stores[] = {
        {"com.quill.borne", "market://details?id=com.quill.borne"},
        {"com.quill&id=evil.app", ""},
        {"com.quill borne", ""},
        {"x\"><script>", ""},
    };
    for (const auto& c : stores) {
        DeviceApps::Reset();
        review->ReviewInGooglePlay_android(c.productName);
        const std::vector<std::string> opened = DeviceApps::OpenedUrls();
        // Comparing the whole list also proves that exactly one link was opened. The first row
        // shows that the dots of a package name come through encoding unchanged.
        if (c.opened.empty())
            EXPECT_TRUE(opened.empty()) << c.productName;
        else
            EXPECT_EQ(opened, std::vector<std::string>{c.opened}) << c.productName;
    }

    // The module is handed the encoded text (its refusal quotes it encoded once more).
    LogRecorder log;
    // '&' becomes %26 when the component encodes it, and quoting that in the message turns its '%'
    // into %25, giving %2526; '=' goes through %3D to %253D in the same way.
    review->ReviewInGooglePlay_android("com.quill&id=evil.app");
    EXPECT_EQ(log.Errors(), std::vector<std::string>{"ReviewManager: refused a product name that is not a package name: "
                                                     "com.quill%2526id%253Devil.app"});

    DeviceApps::Reset();
    // The reset above also took TapTap off the installed list, so a well-formed id is turned down
    // here for want of the app.
    EXPECT_FALSE(review->IsTaptapInstalled());
    EXPECT_FALSE(review->ReviewInTaptap_android("12345"));
    EXPECT_TRUE(DeviceApps::OpenedUrls().empty());

    DeviceApps::SetInstalled(Framework::Review::ReviewManager::TaptapPackageName, true);
    EXPECT_TRUE(review->IsTaptapInstalled());
    // The app is installed now, so this refusal is due to the argument: unencoded, its '&' would
    // have added a second tab_name to the link's query.
    EXPECT_FALSE(review->ReviewInTaptap_android("123&tab_name=other"));
    EXPECT_TRUE(DeviceApps::OpenedUrls().empty());
    EXPECT_TRUE(review->ReviewInTaptap_android("12345"));
    EXPECT_EQ(DeviceApps::OpenedUrls(),
              std::vector<std::string>{"taptap://taptap.com/app?tab_name=review&app_id=12345"});

    // The self-app and App Store calls open nothing.
    DeviceApps::Reset();
    // The reset above dropped the TapTap link just opened, so an empty list afterwards speaks for
    // these three calls.
    review->ReviewInSelfApp_ios_appstore();
    review->ReviewInSelfApp_android_googleplay();
    review->ReviewInAppStore_ios("12345");
    EXPECT_TRUE(DeviceApps::OpenedUrls().empty());
}

TEST_F(DeviceComponentsTest, ATextShareReachesTheShareSheetAndItsAnswerComesBack)
{
    ShareComponent* share = ShareComponent::LockSingleton();
    ASSERT_TRUE(share->HasModule());
    // The answer has to be set before the share, because the callback is expected to have run by
    // the time ShareText returns: no update happens before the answers are checked.
    ShareSheet::SetAnswer(Engine::ShareResult::Shared, "messenger");
    std::vector<std::string> answers;
    share->ShareText("come and play", [&](Engine::ShareResult result, const std::string& target) {
        // Result and target are joined into one string, so Shared from "messenger" reads "1
        // messenger"; the list's length also shows that the callback ran once.
        answers.push_back(std::to_string(static_cast<int>(result)) + " " + target);
    });
    ASSERT_EQ(ShareSheet::Requests().size(), 1u);
    EXPECT_FALSE(ShareSheet::Requests()[0].isFile);
    EXPECT_EQ(ShareSheet::Requests()[0].text, "come and play");
    EXPECT_EQ(answers, std::vector<std::string>{"1 messenger"});
}

TEST_F(DeviceComponentsTest, AfterTheRegistryShutsDownEveryCallIsALoggedNoOp)
{
    // The components are fetched while their modules still exist; the pointers stay usable after
    // the shutdown, which takes away only the modules behind them.
    ShareComponent* share = ShareComponent::LockSingleton();
    VibrationComponent* haptics = VibrationComponent::LockSingleton();
    ReviewComponent* review = ReviewComponent::LockSingleton();
    // TapTap is marked as installed so that the false answers below come from the lost module and
    // not from a missing app.
    DeviceApps::SetInstalled(Framework::Review::ReviewManager::TaptapPackageName, true);
    FrameworkBoot::Shutdown();

    LogRecorder log;
    // The second round shows that the messages are not repeated: twelve calls in all leave three
    // lines.
    for (int round = 0; round < 2; ++round) {
        share->ShareText("gone", {});
        haptics->Preset_Success();
        haptics->Set_TurnOffVibration();
        review->ReviewInGooglePlay_android("com.quill.borne");
        EXPECT_FALSE(review->ReviewInTaptap_android("12345"));
        EXPECT_FALSE(review->IsTaptapInstalled());
    }
    EXPECT_TRUE(ShareSheet::Requests().empty());
    EXPECT_TRUE(Haptics::Plays().empty());
    // Still active although Set_TurnOffVibration was called twice, so neither call got through to
    // the facility.
    EXPECT_TRUE(Haptics::hapticsActive());
    EXPECT_TRUE(DeviceApps::OpenedUrls().empty());
    // Each component reports its loss once.
    EXPECT_EQ(log.Errors(), (std::vector<std::string>{"Share manager is invalid.", "Vibration manager is invalid.",
                                                      "Review manager is invalid."}));
}

}  // namespace
}  // namespace Quillborne::AppComponent
