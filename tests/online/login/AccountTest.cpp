// The account families against the simulator: the user information into the online state,
// the follow-ups that never take a pending caller's completion, the delayed refresh, the invite
// with its follow-up and its toasts, the update offer of the version check, and the rank entry.
#include "app/component/ComponentBoot.h"
#include "app/component/EventComponent.h"
#include "app/event/RefreshUseInfoDataEventArgs.h"
#include "online/state/NetData.h"
#include "platform/sdk/NativeToolsClass.h"
#include "tests/online/login/LoginFixture.h"
#include "tests/support/LogRecorder.h"
#include "ui/messages/FloatMessage.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace Quillborne::Online::Testing {
namespace {

using AppComponent::AppBoot;
using Sim::Fault;
using Sim::FaultKind;

// The reply differs between rows in the bound flag alone. Its nick name and uid are there to be
// ignored: neither may reach the online state. A check-in of 3 out of 5 gives the expected count 3
// and shortfall 2.
nlohmann::json UserData(int bindInviteCode)
{
    return {{"avatar", "https://cdn.quillborne.example/a/7.png"},
            {"bind_invite_code", bindInviteCode},
            {"check_in", {{"active_degree", 3}, {"active_degree_limit", 5}, {"continue_days", 4}, {"today_has_check_in", true}}},
            {"coin_brief",
             {{"gold_balance", 120}, {"gold_spend", 20}, {"money_balance", "12.34"}, {"money_spend", "1.00"},
              {"today_gold_income", 5}, {"today_money_income", "0.05"}, {"total_gold_income", 140}, {"total_money_income", "13.34"}}},
            {"create_time", 1700000000},
            {"invite_code", "QB7"},
            {"invite_link", "https://invite.quillborne.example/QB7"},
            {"new_welfare", {{"piggy_bank", {{"left_count", 1}, {"left_time", 2}, {"reward", 3}, {"status", 0}, {"task_times", 4}}}}},
            {"nick_name", "not copied"},
            {"uid", 99999}};
}

// Counts the refresh events a test causes. One handler object is subscribed after the base fixture
// is up and unsubscribed before that goes down; it captures the fixture, so it must not stay
// subscribed once the test object is destroyed.
class AccountTest : public LoginTest {
protected:
    void SetUp() override
    {
        LoginTest::SetUp();
        // A fatal assertion in the base SetUp returns from that function alone, so this one has to
        // stop by itself before it uses the event component.
        if (HasFatalFailure()) return;
        AppBoot::Event->Subscribe(App::RefreshUseInfoDataEventArgs::EventId, m_onRefresh);
    }
    void TearDown() override
    {
        if (AppBoot::Event != nullptr) AppBoot::Event->Unsubscribe(App::RefreshUseInfoDataEventArgs::EventId, m_onRefresh);
        LoginTest::TearDown();
    }

    int refreshes = 0;

private:
    // The sender carries the event id as an int; std::any_cast throws for another type instead of
    // letting the event pass uncounted.
    AppComponent::EventComponent::Handler m_onRefresh{[this](const std::any& sender, Framework::AppEventArgs&) {
        if (std::any_cast<int>(sender) == App::RefreshUseInfoDataEventArgs::EventId) ++refreshes;
    }};
};

TEST_F(AccountTest, UserInformationFillsTheOnlineStateSharesItsRecordsAndRaisesTheRefreshEvent)
{
    LogIn();
    Step();
    const App::NetData& net = App::NetData::Instance();
    const std::optional<std::string> nickName = net.NickName();
    const int uid = net.Uid();
    struct Row {
        int bindInviteCode;
        bool bound;
    };
    // Only 1 counts as bound.
    const Row rows[] = {{1, true}, {2, false}, {0, false}, {1, true}, {-1, false}};
    // All rows share one login, so the flag has to be cleared as well as set: the 2 after the
    // first 1 must take it back, and the later 1 must set it again.
    for (const Row& row : rows) {
        SCOPED_TRACE("bind_invite_code " + std::to_string(row.bindInviteCode));
        sim->SetReplyData("UserInfo", UserData(row.bindInviteCode).dump());
        refreshes = 0;
        std::vector<std::string> seen;
        // The action reads the state at the moment it is called, so for code 1 the list becomes
        // {"bound"} only if the reply was stored first. A single entry also shows that one
        // completion ran, and not the failure action.
        Client().SendUserInfoRequest([&] { seen.push_back(net.IsBindInviteCode() ? "bound" : "not bound"); },
                                     [&] { seen.push_back("fail"); });
        ASSERT_TRUE(StepUntilIdle());
        Step();
        EXPECT_EQ(seen, std::vector<std::string>{row.bound ? "bound" : "not bound"}) << "the hook runs before the action";
        EXPECT_EQ(refreshes, 1);
        EXPECT_EQ(net.IsBindInviteCode(), row.bound);
        EXPECT_EQ(net.AvatarAddress(), std::optional<std::string>("https://cdn.quillborne.example/a/7.png"));
        EXPECT_EQ(net.InviteCode(), std::optional<std::string>("QB7"));
        EXPECT_EQ(net.InviteLink(), std::optional<std::string>("https://invite.quillborne.example/QB7"));
        EXPECT_EQ(net.PlayerAccountMoney(), "12.34");
        ASSERT_NE(net.CheckInInfo(), nullptr);
        EXPECT_EQ(net.ContiouneCheckIn(), "4");
        EXPECT_EQ(net.TodayCheckNum(), 3);
        EXPECT_EQ(net.TodayCheckNotEnough(), 2);
        EXPECT_EQ(net.NickName(), nickName) << "the nick name is not copied";
        EXPECT_EQ(net.Uid(), uid) << "the uid is not copied";
    }

    // A failure leaves everything as it was and raises nothing.
    const auto money = net.UserMoneyInfo();
    sim->SetFault("UserInfo", Fault{FaultKind::Status, 0, 1004}, 0, 1);
    refreshes = 0;
    int failed = 0;
    Client().SendUserInfoRequest(nullptr, [&] { ++failed; });
    ASSERT_TRUE(StepUntilIdle());
    Step();
    EXPECT_EQ(failed, 1);
    EXPECT_EQ(refreshes, 0);
    EXPECT_EQ(net.UserMoneyInfo(), money);
    EXPECT_EQ(net.InviteCode(), std::optional<std::string>("QB7"));
}

// Holds a caller's user information request at the simulator while another operation sends its
// own, then checks whom each reply completes. The caller's actions belong to its request, not to
// the stored pair: the pair is already empty when the held reply arrives, and the caller is still
// completed.
TEST_F(AccountTest, AFollowUpNeverTakesThePendingCallersCompletionButDropsTheStoredPair)
{
    LogIn();
    const std::string inviteCode = OtherUsersInviteCode();
    ASSERT_FALSE(inviteCode.empty());
    struct Trigger {
        const char* name;
        std::function<void()> start;
    };
    const Trigger triggers[] = {
        {"immediate refresh", [] { Client().ImmediatlyRefreshUserInfoDataFromNet(); }},
        {"bound invite", [&] { Client().SendUserInviteRequest(inviteCode, nullptr, nullptr); }},
        {"login", [] { Client().SendLoginVisitorRequest(nullptr, nullptr); }},
    };
    for (const Trigger& trigger : triggers) {
        SCOPED_TRACE(trigger.name);
        const int before = Requests("UserInfo");
        sim->SetFault("UserInfo", Fault{FaultKind::Hold}, 0, 1);
        int succeeded = 0;
        int failed = 0;
        Client().SendUserInfoRequest([&] { ++succeeded; }, [&] { ++failed; });
        // Frames of no game time let the request get to the simulator without using up its
        // time-out.
        ASSERT_TRUE(StepUntil([&] { return sim->HeldCount() == 1; }, 20, 0));

        trigger.start();
        // Two requests more than before are the held one and the follow-up's; one pending is the
        // held one alone, so the follow-up has been answered. At most 40 frames of 1/32 s, or 1.25
        // s of game time, cover the delays before it is sent.
        ASSERT_TRUE(StepUntil([&] { return Requests("UserInfo") == before + 2 && Client().PendingRequestCount() == 1; }, 40,
                              1.0f / 32));
        EXPECT_EQ(succeeded + failed, 0) << "the follow-up's reply completes only the follow-up";
        EXPECT_FALSE(Client().OnUserInfoSuccessAction) << "the stored pair is dropped";
        EXPECT_FALSE(Client().OnUserInfoFailAction);

        sim->ReleaseHeld();
        ASSERT_TRUE(StepUntilIdle());
        // Longer than the five seconds of the delayed refresh, so that a second completion coming
        // late would still be counted.
        StepGameSeconds(6);
        EXPECT_EQ(succeeded, 1) << "the caller still gets its own completion, once";
        EXPECT_EQ(failed, 0);
    }
    EXPECT_TRUE(sim->Clean());
}

TEST_F(AccountTest, TheDelayedRefreshSendsTheUserInformationFiveSecondsLaterOnTheGameClock)
{
    LogIn();
    const int before = Requests("UserInfo");
    Client().DelayRefreshUserInfoDataFromNet();
    // Both sides of the due time are tried: 4.875 s is just short of 5, and 0.25 s more makes
    // 5.125. The wait for idle in between uses frames of 0 s, which keeps the clock at 4.875.
    StepGameSeconds(4.875f);
    ASSERT_TRUE(StepUntilIdle(40, 0));
    EXPECT_EQ(Requests("UserInfo"), before);
    StepGameSeconds(0.25f);
    ASSERT_TRUE(StepUntilIdle());
    EXPECT_EQ(Requests("UserInfo"), before + 1);
    // Longer than another full delay, so a refresh that repeated would show up as a second
    // request.
    StepGameSeconds(6);
    EXPECT_EQ(Requests("UserInfo"), before + 1) << "once";
}

TEST_F(AccountTest, ABoundInviteMarksTheUserRaisesTheRefreshAndFetchesTheUserATenthOfASecondLater)
{
    LogIn();
    // Lets the login's own events arrive before the counter is reset, or they could be added to
    // the two expected below.
    Step();
    const std::string inviteCode = OtherUsersInviteCode();
    ASSERT_FALSE(inviteCode.empty());
    const int before = Requests("UserInfo");
    refreshes = 0;
    std::vector<std::string> seen;
    Client().SendUserInviteRequest(inviteCode, [&] { seen.push_back(App::NetData::Instance().IsBindInviteCode() ? "bound" : "not bound"); },
                                   [&] { seen.push_back("fail"); });
    // Frames of 1/32 s are shorter than the 0.1 s delay. A frame of 0.125 s could carry the clock
    // past it and send the follow-up before the check that it still waits.
    ASSERT_TRUE(StepUntil([&] { return !seen.empty(); }, 100, 1.0f / 32));
    EXPECT_EQ(seen, std::vector<std::string>{"bound"});
    EXPECT_EQ(Entries("UserInvite").back().params.at("invite_code"), inviteCode);
    EXPECT_EQ(Requests("UserInfo"), before) << "the user information waits 0.1 s";
    StepGameSeconds(0.25f, 1.0f / 32);
    ASSERT_TRUE(StepUntilIdle());
    EXPECT_EQ(Requests("UserInfo"), before + 1);
    Step();
    EXPECT_EQ(refreshes, 2) << "one for the invite, one for the user information";
    EXPECT_TRUE(App::NetData::Instance().IsBindInviteCode());
    EXPECT_TRUE(sim->Clean());
}

TEST_F(AccountTest, AFailedInviteShowsItsToastForTwoSecondsAndChangesNothing)
{
    LogIn();
    struct Row {
        const char* name;
        Fault fault;
        std::string toast;
    };
    // The toast shows the server's own message when the reply could be read, one network text for
    // both an HTTP error and an unreadable body, and another for a time-out.
    const Row rows[] = {
        {"refused by the server", Fault{}, "invite code not found"},
        {"status", Fault{FaultKind::Status, 0, 1004}, "simulated status 1004"},
        {"HTTP 500", Fault{FaultKind::Http500}, "网络连接失败"},
        {"garbage", Fault{FaultKind::Garbage}, "网络连接失败"},
        {"time-out", Fault{FaultKind::Hold}, "网络超时"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Two rows may show the same text: the repeat filter forgets the last one.
        Framework::UI::FloatMessage::CloseAll();
        Framework::UI::FloatMessage::LastMsg.clear();
        Framework::UI::FloatMessage::LastTimestamp = 0;
        StepGameSeconds(1);
        // The first row sets no fault: the simulator itself turns down the unknown code.
        if (row.fault.kind != FaultKind::None) sim->SetFault("UserInvite", row.fault, 0, 1);
        int failed = 0;
        Client().SendUserInviteRequest("QB-nobody", nullptr, [&] { ++failed; });
        ASSERT_TRUE(StepUntil([&] { return failed == 1; }, 100));
        EXPECT_EQ(ShownToast(), std::optional<std::string>(row.toast));
        ASSERT_FALSE(Framework::UI::FloatMessage::_showed.empty());
        EXPECT_EQ(Framework::UI::FloatMessage::_showed.back()->showTime(), 2);
        EXPECT_FALSE(App::NetData::Instance().IsBindInviteCode());
        // Only the time-out row has a request held; it is let go so that nothing is left waiting
        // when the row ends.
        sim->ReleaseHeld();
        ASSERT_TRUE(StepUntilIdle());
    }
}

TEST_F(AccountTest, TheUpdateOfferOpensOnlyForAnHttpsAddressOnAStoreHostVoluntaryOrForced)
{
    auto tools = Engine::NativeToolsClass::Registered();
    ASSERT_NE(tools, nullptr);
    struct Row {
        std::string link;
        bool update;
        int force;
        bool offered;
        int forced;
    };
    // The whole host has to match a listed one, in either case and with a port allowed. Before an
    // "@" stands user information, so that link's host is elsewhere.example. A longer host, a
    // prefix such as "fakestore" and a trailing dot are refused too. Force 2 still makes an offer
    // but passes on 0: only 1 forces.
    const Row rows[] = {
        {"https://store.quillborne.example/app/quillborne", true, 0, true, 0},
        {"https://store.quillborne.example/app/quillborne", true, 1, true, 1},
        {"https://market.quillborne.example:8443/details?id=quillborne", true, 1, true, 1},
        {"https://STORE.Quillborne.Example/app", true, 0, true, 0},
        {"https://store.quillborne.example/app", true, 2, true, 0},
        {"https://store.quillborne.example/app", false, 1, false, 0},
        {"http://store.quillborne.example/app", true, 0, false, 0},
        {"https://elsewhere.example/app", true, 0, false, 0},
        {"https://store.quillborne.example.elsewhere.example/app", true, 0, false, 0},
        {"https://fakestore.quillborne.example/app", true, 0, false, 0},
        {"https://store.quillborne.example@elsewhere.example/app", true, 0, false, 0},
        {"HTTPS://store.quillborne.example/app", true, 0, true, 0},
        {"https://store.quillborne.example./app", true, 0, false, 0},
        {"", true, 1, false, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.link + (row.update ? " update" : " no update") + " force " + std::to_string(row.force));
        tools->ClearCalls();
        Quillborne::Testing::LogRecorder log;
        const nlohmann::json data = {{"button_desc", "更新"}, {"force_flag", row.force},  {"title", "新版本"},
                                     {"up_type", "1"},        {"update_flag", row.update}, {"ver_desc", "修复问题"},
                                     {"ver_link", row.link}};
        sim->SetReplyData("VersionCheck", data.dump());
        int succeeded = 0;
        Client().SendVersionCheckRequest([&] { ++succeeded; }, nullptr);
        ASSERT_TRUE(StepUntilIdle());
        EXPECT_EQ(succeeded, 1);
        std::vector<Engine::NativeToolsClass::Call> offers;
        for (const auto& call : tools->Calls())
            if (call.method == "UpdateApp") offers.push_back(call);
        if (!row.offered) {
            EXPECT_TRUE(offers.empty());
            if (row.update) {
                EXPECT_TRUE(log.Contains("update offer refused"));
            }
            // The log may tell of the refusal but not repeat the address; "elsewhere" is the word
            // to look for in links that name a foreign host.
            for (const auto& line : log.Lines()) EXPECT_EQ(line.text.find("elsewhere"), std::string::npos) << line.text;
            continue;
        }
        ASSERT_EQ(offers.size(), 1u);
        // The order of the arguments is part of the check: address, title, description, then the
        // force flag as 0 or 1. The button text and up_type are not passed on.
        const std::vector<Engine::NativeValue> expected = {row.link, std::string("新版本"), std::string("修复问题"), row.forced};
        EXPECT_EQ(offers[0].args, expected);
    }
    // The build's list: entries trimmed and compared without regard to case; an empty list
    // lets no address through.
    const std::pair<std::string, bool> lists[] = {{" Market.Quillborne.Example ,, STORE.quillborne.example ", true},
                                                  {"market.quillborne.example", false},
                                                  {"", false}};
    // The address stays the same, so the list alone decides. In the first, the blank entry between
    // the commas is skipped and the one in capitals matches once trimmed; the second has no entry
    // for the host.
    for (const auto& [list, offered] : lists) {
        SCOPED_TRACE("StoreHosts \"" + list + "\"");
        UseServer(sim->BaseUrl(), {{"StoreHosts", list}});
        tools->ClearCalls();
        const nlohmann::json data = {{"button_desc", ""}, {"force_flag", 0},  {"title", "t"}, {"up_type", ""},
                                     {"update_flag", true}, {"ver_desc", "d"}, {"ver_link", "https://store.quillborne.example/app"}};
        sim->SetReplyData("VersionCheck", data.dump());
        Client().SendVersionCheckRequest(nullptr, nullptr);
        ASSERT_TRUE(StepUntilIdle());
        EXPECT_EQ(tools->CallCount("UpdateApp"), offered ? 1 : 0);
    }

    // Not even a forced offer ends the application by itself.
    StepGameSeconds(1);
    EXPECT_FALSE(AppComponent::ComponentBoot::Components().empty());
}

TEST_F(AccountTest, TheRankEntrySendsLanguageCnWithTheCallersPair)
{
    LogIn();
    // A different value first, so that finding "cn" shows that the call overwrote it.
    Client()._queryParamGameRankUserLanguage = "en";
    int succeeded = 0;
    Client().SendGameRankUserRequest([&] { ++succeeded; }, nullptr);
    // Checked before another frame runs: the language and the caller's pair are in place as soon
    // as the call returns, with the request still pending.
    EXPECT_EQ(Client()._queryParamGameRankUserLanguage, std::optional<std::string>("cn"));
    EXPECT_TRUE(Client().OnGameRankUserSuccessAction);
    ASSERT_TRUE(StepUntilIdle());
    EXPECT_EQ(succeeded, 1);
    EXPECT_EQ(Entries("GameRankUser").back().params.at("language"), "cn");
}

}  // namespace
}  // namespace Quillborne::Online::Testing
