// InitAd and the user id: the SDK's channel, debug switch and initialisation with the AppId
// placement and AdAppKey (never logged), the native preload 2 s later, and the user id sent
// with rewarded loads: the stored "uid", else the device id once consent is stored, else "",
// re-read at most five times 5 s apart on the real clock.
#include "platform/engine/Time.h"
#include "tests/online/ad/AdFixture.h"

#include <gtest/gtest.h>

namespace Quillborne::Online::Testing {
namespace {

using AppComponent::AdMgr;
using AppComponent::AdSlotEnum;

class AdMgrInitTest : public AdTest {
protected:
    std::string SentUserId()
    {
        sdk->ClearCalls();
        ads->LoadReward(AdSlotEnum::OneReward, nullptr, nullptr);
        const auto loads = sdk->CallsOf("LoadRewarded");
        EXPECT_EQ(loads.size(), 1u);
        if (loads.empty()) return "<no load>";
        auto it = loads[0].extras.find("UserId");
        EXPECT_EQ(loads[0].extras.size(), 1u);
        return it == loads[0].extras.end() ? "<no UserId>" : it->second;
    }
};

TEST_F(AdMgrInitTest, InitAdGivesTheSdkItsChannelAndIdsThenPreloadsTheNativeAd)
{
    ads->InitAd();
    const auto calls = sdk->Calls();
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].operation, "SetChannel");
    EXPECT_EQ(calls[0].detail, kChannel);
    EXPECT_EQ(calls[1].operation, "SetDebugLog");
    EXPECT_EQ(calls[1].detail, "off");
    EXPECT_EQ(calls[2].operation, "Init");
    EXPECT_EQ(calls[2].placementId, kApp);
    EXPECT_EQ(calls[2].detail, kAdAppKey);

    StepGameSeconds(1.875f);
    EXPECT_TRUE(sdk->CallsOf("LoadNative").empty());
    StepGameSeconds(0.25f);
    const auto natives = sdk->CallsOf("LoadNative");
    ASSERT_EQ(natives.size(), 1u);
    EXPECT_EQ(natives[0].placementId, kNative);
    EXPECT_EQ(sdk->CallsOf("SetNativeListener").size(), 1u);
    EXPECT_EQ(AdMgr::NativePlayerAdState, AdMgr::AdState::Load);
    for (const auto& line : Logged()) EXPECT_EQ(line.text.find(kAdAppKey), std::string::npos) << line.text;

    // The native listener writes its line; the preload gave it no action to run.
    sdk->FireNativeLoaded(kNative);
    StepGameSeconds(0.25f);
    EXPECT_EQ(Logged().back().text, std::string("Developer onNativeAdLoaded ") + kNative);
    // A ready native ad runs the action at once and loads nothing.
    bool ran = false;
    ads->LoadNativeAd(AdSlotEnum::OneNative, [&ran] { ran = true; });
    EXPECT_TRUE(ran);
    EXPECT_EQ(sdk->CallsOf("LoadNative").size(), 1u);
}

TEST_F(AdMgrInitTest, ANativeLoadReportHandsTheLatestActionOnAfterATenthOfASecond)
{
    int runs = 0;
    ads->LoadNativeAd(AdSlotEnum::OneNative, [&runs] { ++runs; });
    sdk->FireNativeLoaded(kNative);
    StepGameSeconds(0.0625f, kDt);
    EXPECT_EQ(runs, 0);
    StepGameSeconds(0.0625f, kDt);
    EXPECT_EQ(runs, 1);
}

TEST_F(AdMgrInitTest, ABadAdAppKeyIsLoggedWithoutItsValueAndTheSdkIsNotInitialised)
{
    for (const std::string key : {"", "0123456789ABCDEF0123456789ABCDEF", "0123456789abcdef", "0123456789abcdef0123456789abcdeg"}) {
        SCOPED_TRACE("'" + key + "'");
        UseServer("http://127.0.0.1:1", {{"AdAppKey", key}});
        sdk->ClearCalls();
        const std::size_t errorsBefore = ErrorLines().size();
        ads->InitAd();
        EXPECT_TRUE(sdk->CallsOf("Init").empty());
        const auto errors = ErrorLines();
        ASSERT_EQ(errors.size(), errorsBefore + 1);
        if (!key.empty()) {
            EXPECT_EQ(errors.back().find(key), std::string::npos);
        }
        EXPECT_NE(errors.back().find("AdAppKey"), std::string::npos);
    }
}

TEST_F(AdMgrInitTest, TheUserIdIsTheStoredUidElseTheDeviceIdOnlyWithConsentElseEmpty)
{
    struct Case {
        std::string storedUid;
        bool consent;
        std::string sent;
    };
    for (const Case& c : {Case{"u-42", false, "u-42"}, Case{"u-42", true, "u-42"}, Case{"", true, kDeviceId}, Case{"", false, ""}}) {
        SCOPED_TRACE("uid '" + c.storedUid + "', consent " + (c.consent ? "stored" : "not stored"));
        SetStoredUid(c.storedUid);
        SetConsent(c.consent);
        ads->InitAd();
        EXPECT_EQ(ads->Uid(), c.sent);
        EXPECT_EQ(SentUserId(), c.sent);
    }
}

TEST_F(AdMgrInitTest, AnEmptyUidIsReReadAtMostFiveTimesFiveSecondsApartOnTheRealClock)
{
    SetStoredUid("");
    SetConsent(false);
    Engine::Time::SetTimeScale(0);
    ads->InitAd();
    EXPECT_EQ(ads->GetUidTime(), 0);
    StepReal(4.9f);
    EXPECT_EQ(ads->GetUidTime(), 0);
    StepReal(0.125f);
    EXPECT_EQ(ads->GetUidTime(), 1);
    // Consent comes: the next re-read sends the device id, and the re-reads go on.
    SetConsent(true);
    StepReal(5.0f);
    EXPECT_EQ(ads->GetUidTime(), 2);
    EXPECT_EQ(SentUserId(), kDeviceId);
    StepReal(30.0f);
    EXPECT_EQ(ads->GetUidTime(), 5);
    // A login after the fifth: the device id stays until the next InitAd.
    SetStoredUid("u-9");
    StepReal(10.0f);
    EXPECT_EQ(ads->GetUidTime(), 5);
    EXPECT_EQ(SentUserId(), kDeviceId);
    ads->InitAd();
    EXPECT_EQ(ads->GetUidTime(), 0);
    EXPECT_EQ(SentUserId(), "u-9");
}

TEST_F(AdMgrInitTest, AReReadThatFindsTheStoredUidStopsTheReReads)
{
    SetStoredUid("");
    SetConsent(true);
    ads->InitAd();
    EXPECT_EQ(ads->Uid(), kDeviceId);
    StepReal(5.125f);
    SetStoredUid("u-7");
    StepReal(5.125f);
    EXPECT_EQ(ads->GetUidTime(), 2);
    EXPECT_EQ(ads->Uid(), "u-7");
    StepReal(20.0f);
    EXPECT_EQ(ads->GetUidTime(), 2);
}

}  // namespace
}  // namespace Quillborne::Online::Testing
