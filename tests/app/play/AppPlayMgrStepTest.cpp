// The procedure hooks: the one-time migration before the record load, the app-play step with
// and without consent (the consent window is never closed without it, OnPrivacyAgreed runs the
// skipped steps once), the permission request and its events, and the table hooks.
#include "app/audio/AudioMgr.h"
#include "app/component/DataRecordComponent.h"
#include "app/data/AppData.h"
#include "platform/device/RuntimePermissions.h"
#include "platform/engine/input/TouchGestures.h"
#include "tests/app/play/PlayFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Quillborne::App::Testing {
namespace {

using AppComponent::AppBoot;
using Engine::PermissionState;
using Engine::RuntimePermissions;

// Calls the play manager's procedure hooks by hand and checks what they leave behind. Cases first
// put saved settings or simulated permission states in place, then call a hook and step frames,
// because the permission request sits behind two waits. Results are read from the analytics
// journal, the recorded requests, the gate and the log. TakeAnalytics empties the journal, so a
// check sees just the calls made since the previous take.
constexpr const char* kCoreKey = "Quillborne.App.CoreData";

class AppPlayMgrStepTest : public PlayTest {
protected:
    // Storage may still be asked for and the user grants it; phone is granted already.
    static void StorageAskable()
    {
        // The manager keeps the states its pre-check read, so this has to run before
        // PreCheckAndroidPermissions. The answer set below takes effect later, when the request is
        // made.
        RuntimePermissions::SetState(AppPlayMgr::PermissionStorage, PermissionState::ShouldAsk);
        RuntimePermissions::SetState(AppPlayMgr::PermissionPhone, PermissionState::Granted);
        RuntimePermissions::SetAnswer(AppPlayMgr::PermissionStorage, PermissionState::Granted);
    }
};

TEST_F(AppPlayMgrStepTest, TheOldCoreRecordIsDeletedOnceBeforeTheRecordsLoad)
{
    AppComponent::DataRecordComponent& settings = *AppBoot::DataRecord;
    // Consent true and money 5 both differ from a fresh record (false and 100), so the checks
    // below can tell a deleted record from a loaded one.
    settings.SetString(kCoreKey, R"({"_isPrivacyAgree":true,"playerMoney":5,"playerMoneyConsume":1})");
    ASSERT_FALSE(settings.HasKey(AppPlayMgr::NewVersionKey));

    AppPlayMgr::Instance().OnProcedureInitDone();
    EXPECT_TRUE(settings.GetBool(AppPlayMgr::NewVersionKey));
    ASSERT_NE(AppData::CoreData, nullptr);
    EXPECT_EQ(AppData::CoreData->Data().playerMoney, 100) << "a fresh core record";
    EXPECT_FALSE(AppData::CoreData->GetIsPrivacyAgree());

    // The next start keeps what the record holds now.
    AppData::CoreData->Data().playerMoney = 7;
    AppData::CoreData->SaveData();
    // The new instance finds the marker in the settings and skips the deletion: the money stays 7
    // instead of going back to 100.
    Fresh().OnProcedureInitDone();
    EXPECT_EQ(AppData::CoreData->Data().playerMoney, 7);
    EXPECT_TRUE(settings.GetBool(AppPlayMgr::NewVersionKey));
}

TEST_F(AppPlayMgrStepTest, WithConsentTheStepStartsAnalyticsClosesTheConsentWindowAndAsksAfterTwoWaits)
{
    LoadRecordsWithConsent(true);
    // The window has to be open beforehand, or the count of 0 at the end would prove nothing about
    // the closing.
    OpenAndSettle("UserPrivacyAgreeWindow");
    StorageAskable();
    AppPlayMgr& play = AppPlayMgr::Instance();
    // Without the pre-check the states would still be denied and the request would have nothing to
    // ask for.
    play.PreCheckAndroidPermissions();
    (void)TakeAnalytics();

    EXPECT_FALSE(AnalyticsStarted());
    play.OnEnterProcedureAppPlay();
    EXPECT_TRUE(AnalyticsStarted());
    EXPECT_EQ(TakeAnalytics(), std::vector<std::string>{"PrivacyOkInit"});
    EXPECT_TRUE(play.GateHas(AppPlayMgr::GateSignal::AppPlay));
    EXPECT_TRUE(play.PrivacyStepsDone());
    EXPECT_TRUE(RuntimePermissions::Requests().empty()) << "the call returns at the first wait";

    Step(1.0f / 32);
    EXPECT_TRUE(RuntimePermissions::Requests().empty()) << "one wait is over, the second is not";
    // The second wait ends in this frame. The request and its simulated answer both fall into it,
    // so the event and the granted state can be read without another step.
    Step(1.0f / 32);
    EXPECT_EQ(RuntimePermissions::Requests().size(), 1u);
    EXPECT_EQ(TakeAnalytics(), std::vector<std::string>{"Count android_permission_storage label 1"});
    EXPECT_EQ(play.PermissionStorageState(), PermissionState::Granted);
    // Gives the closing window time to finish before it is counted.
    StepFrames(12);
    EXPECT_EQ(OpenCount("UserPrivacyAgreeWindow"), 0);

    // The steps are already marked done, so the agreement adds neither a second PrivacyOkInit nor
    // a second request.
    play.OnPrivacyAgreed();
    StepFrames(4);
    EXPECT_TRUE(TakeAnalytics().empty()) << "nothing was skipped";
    EXPECT_EQ(RuntimePermissions::Requests().size(), 1u);
}

TEST_F(AppPlayMgrStepTest, WithoutConsentOnlyTheGateSignalGoesAndOnPrivacyAgreedRunsTheRestOnce)
{
    LoadRecordsWithConsent(false);
    OpenAndSettle("UserPrivacyAgreeWindow");
    StorageAskable();
    AppPlayMgr& play = AppPlayMgr::Instance();
    play.PreCheckAndroidPermissions();
    // Before the step, the agreement has nothing to run: the step finds the consent itself.
    play.OnPrivacyAgreed();
    (void)TakeAnalytics();

    play.OnEnterProcedureAppPlay();
    EXPECT_TRUE(play.GateHas(AppPlayMgr::GateSignal::AppPlay));
    EXPECT_FALSE(play.PrivacyStepsDone());
    // Far more frames than the two waits need, so an empty request list means that none was
    // started, not that it is still pending.
    StepFrames(12);
    // The analytics module starts even without consent; what is held back is the PrivacyOkInit
    // call.
    EXPECT_TRUE(AnalyticsStarted());
    EXPECT_TRUE(TakeAnalytics().empty()) << "no privacy-mode analytics";
    EXPECT_TRUE(RuntimePermissions::Requests().empty());
    EXPECT_EQ(OpenCount("UserPrivacyAgreeWindow"), 1) << "never closed without consent";

    // Called without the consent recorded: logged, nothing runs.
    play.OnPrivacyAgreed();
    StepFrames(4);
    EXPECT_TRUE(Logged("OnPrivacyAgreed without the consent recorded"));
    EXPECT_TRUE(TakeAnalytics().empty());
    EXPECT_EQ(OpenCount("UserPrivacyAgreeWindow"), 1);

    // The record has to say yes before the hook is called, because OnPrivacyAgreed checks the
    // record and not the fact of being called.
    AppData::CoreData->SetIsPrivacyAgree(true);
    play.OnPrivacyAgreed();
    // The repeat must find the steps done: one PrivacyOkInit now and one request after the waits.
    play.OnPrivacyAgreed();
    EXPECT_EQ(TakeAnalytics(), std::vector<std::string>{"PrivacyOkInit"});
    StepFrames(12);
    EXPECT_EQ(RuntimePermissions::Requests().size(), 1u);
    EXPECT_EQ(TakeAnalytics(), std::vector<std::string>{"Count android_permission_storage label 1"});
    EXPECT_EQ(OpenCount("UserPrivacyAgreeWindow"), 0);
    EXPECT_EQ(InfoWith("start gate: app-play step done (1/3)").size(), 1u) << "the gate heard the step once";
}

TEST_F(AppPlayMgrStepTest, AReplacedInstanceLeavesNoWaitOrTouchHandlerBehind)
{
    LoadRecordsWithConsent(true);
    StorageAskable();
    AppPlayMgr& old = AppPlayMgr::Instance();
    old.PreCheckAndroidPermissions();
    old.OnEnterProcedureAppPlay();
    // Together with the step above, this leaves the old instance with a pending wait and a running
    // tap recording at the moment it is replaced.
    old.StartRecordNext10Click();
    AppPlayMgr& next = Fresh();
    // Twice the two frames after which the old instance would have sent its request.
    StepFrames(4);
    // The new instance never began a recording, so this tap must leave its count at 0.
    Engine::TouchGestures::Instance().RaiseFingerTap({0, {5, 5}});
    EXPECT_TRUE(RuntimePermissions::Requests().empty()) << "the old instance's waits end with it";
    EXPECT_EQ(next.RecordedCount(), 0);
}

TEST_F(AppPlayMgrStepTest, ARequestSendsAnEventOnlyForAPermissionThatCouldStillBeAsked)
{
    using P = PermissionState;
    // The event label tells the outcome: 1 for granted, -1 for refused, 0 when no answer came. A
    // permission found granted or denied by the pre-check gets no event, so "storage askable,
    // phone granted" expects the storage line alone.
    const struct {
        const char* name;
        P storage, phone;              // states the pre-check finds
        // When a flag is false no answer is set, and the matching answer value in the row is
        // ignored.
        bool answerStorage, answerPhone;
        P storageAnswer, phoneAnswer;  // what the user answers
        bool requested;
        std::vector<std::string> events;
    } cases[] = {
        {"storage askable, phone granted", P::ShouldAsk, P::Granted, true, false, P::Granted, P::Denied, true,
         {"Count android_permission_storage label 1"}},
        {"both askable, both refused", P::ShouldAsk, P::ShouldAsk, true, true, P::Denied, P::Denied, true,
         {"Count android_permission_storage label -1", "Count android_permission_phone label -1"}},
        {"both askable, no answer", P::ShouldAsk, P::ShouldAsk, false, false, P::Denied, P::Denied, true,
         {"Count android_permission_storage label 0", "Count android_permission_phone label 0"}},
        {"phone askable, granted", P::Denied, P::ShouldAsk, false, true, P::Denied, P::Granted, true,
         {"Count android_permission_phone label 1"}},
        {"nothing askable", P::Granted, P::Denied, false, false, P::Denied, P::Denied, false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears what the previous row left, requests included, so the count of one request below
        // holds for this row alone.
        RuntimePermissions::Reset();
        RuntimePermissions::SetState(AppPlayMgr::PermissionStorage, c.storage);
        RuntimePermissions::SetState(AppPlayMgr::PermissionPhone, c.phone);
        if (c.answerStorage) RuntimePermissions::SetAnswer(AppPlayMgr::PermissionStorage, c.storageAnswer);
        if (c.answerPhone) RuntimePermissions::SetAnswer(AppPlayMgr::PermissionPhone, c.phoneAnswer);
        // Permission states live in the instance; a reused one would not start out denied.
        AppPlayMgr& play = Fresh();
        EXPECT_EQ(play.PermissionStorageState(), P::Denied) << "denied until the pre-check";
        play.PreCheckAndroidPermissions();
        EXPECT_EQ(play.PermissionStorageState(), c.storage);
        EXPECT_EQ(play.PermissionPhoneState(), c.phone);
        (void)TakeAnalytics();
        play.TryGetAndroidPermissions();
        EXPECT_EQ(TakeAnalytics(), c.events);
        const auto requests = RuntimePermissions::Requests();
        // Fatal on a mismatch, which keeps requests[0] below from being read on an empty list.
        ASSERT_EQ(requests.size(), c.requested ? 1u : 0u);
        if (c.requested) {
            // Both names go out in a single request even if one of them cannot be asked for, as in
            // "phone askable, granted", where storage is already denied.
            EXPECT_EQ(requests[0], (std::vector<std::string>{"android.permission.WRITE_EXTERNAL_STORAGE",
                                                             "android.permission.READ_PHONE_STATE"}));
        }
    }
}

TEST_F(AppPlayMgrStepTest, ThePreReadHookAppliesTheAudioNamesBeforeTellingTheRecords)
{
    LoadRecordsWithConsent(false);
    // Emptied first, so a value found afterwards was put there by the hook.
    AudioMgr::m_mainBgm.reset();
    AppPlayMgr::Instance().OnTableConfigPreReadFinish();
    EXPECT_TRUE(AudioMgr::m_mainBgm.has_value());
    // No check follows: the hook just has to get through with the records loaded.
    AppPlayMgr::Instance().OnTableConfigDelayLoadFinish();
}

}  // namespace
}  // namespace Quillborne::App::Testing
