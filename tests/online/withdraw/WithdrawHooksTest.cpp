// The withdrawal and identity hooks' edge cases against the simulator: a pre-check with a
// limit tells its caller at once and keeps no order for later; the order's toast only for a
// product the user could buy, never decided by an earlier product; the payout account's flags
// only from the server's own answer; the product list replaced whole; the toasts of the two
// bindings; a messenger binding that is answered "not bound".
#include "tests/online/withdraw/PayoutFixture.h"
#include "ui/messages/FloatMessage.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Quillborne::Online::Testing {
namespace {

using AppComponent::HTTPNetMgr;
using Sim::Fault;
using Sim::FaultKind;

// Each row makes the pre-check fail in another way, then keeps the game running to show that
// nothing follows: no second callback, no order, no toast.
TEST_F(PayoutTest, APreCheckWithALimitRunsTheCallersFailAtOnceAndNeverPlacesTheOrder)
{
    LogIn();
    BindMessenger();
    int kept = 0;
    // The counter takes the place of an order kept from earlier. It must be dropped without being
    // run, which is why both the member and the count are checked after the loop.
    Client()._preOderAction = [&] { ++kept; };
    struct Row {
        const char* name;
        std::int64_t productId;
        Fault fault;
    };
    // The first two rows carry no fault, so the refusal has to come from the simulator's own
    // answer for products 3 and 99. The other three are forced on product 2.
    const Row rows[] = {
        {"over the balance", 3, Fault{}},
        {"not offered", 99, Fault{}},
        {"status", 2, Fault{FaultKind::Status, 0, 1004}},
        {"HTTP 500", 2, Fault{FaultKind::Http500}},
        {"time-out", 2, Fault{FaultKind::Hold}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ForgetToasts();
        if (row.fault.kind != FaultKind::None) sim->SetFault("WithdrawOrderPreCheck", row.fault, 0, 1);
        PayoutCaller caller;
        Client().SendWithdrawOrderPreCheckRequest(row.productId, caller.Success(), caller.Fail());
        // The wide limit of 100 leaves room for the held request, whose caller hears of it only
        // through the time-out.
        ASSERT_TRUE(StepUntil([&] { return caller.Total() > 0; }, 100));
        EXPECT_EQ(caller.failures, 1);
        // The held reply is let go after the failure was heard, and six more game seconds pass. A
        // late answer must neither call the caller again nor place an order.
        sim->ReleaseHeld();
        StepGameSeconds(6);
        EXPECT_EQ(caller.successes, 0);
        EXPECT_EQ(caller.failures, 1) << "once";
        EXPECT_EQ(Requests("WithdrawOrder"), 0) << "no order, now or later";
        EXPECT_EQ(ShownToast(), std::nullopt) << "the pre-check shows nothing";
    }
    EXPECT_FALSE(Client()._preOderAction) << "the limited pre-check keeps no order";
    EXPECT_EQ(kept, 0);
    EXPECT_EQ(Net().PlayerAccountMoney(), "30.00");
}

// A toast needs two things together: a product that the list marks as buyable and a parsed reply
// with a reason. Each row but the first lacks one of them.
TEST_F(PayoutTest, AFailedOrderShowsTheServersReasonOnlyForAProductTheListSaysIsBuyable)
{
    LogIn();
    BindMessenger();
    struct Row {
        const char* name;
        std::int64_t productId;
        Fault fault;
        std::optional<std::string> toast;
        // This tells whether the list holds the id, not whether it can be bought: product 3 is
        // known but not buyable, 99 is not known.
        bool productKnown;
    };
    const Row rows[] = {
        {"buyable, refused", 2, Fault{FaultKind::Status, 0, 1004}, "simulated status 1004", true},
        // The buyable product of the row before must not decide this one's toast.
        {"an id the list does not hold", 99, Fault{}, std::nullopt, false},
        {"not buyable, refused", 3, Fault{}, std::nullopt, true},
        {"buyable, HTTP 500", 1, Fault{FaultKind::Http500}, std::nullopt, true},
        {"buyable, time-out", 1, Fault{FaultKind::Hold}, std::nullopt, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ForgetToasts();
        if (row.fault.kind != FaultKind::None) sim->SetFault("WithdrawOrder", row.fault, 0, 1);
        PayoutCaller caller;
        Client().SendWithdrawOrderRequest(row.productId, caller.Success(), caller.Fail());
        // The member is read before any step, so the lookup has to happen within the send itself.
        // After the row with product 2, the row with 99 must find null here, not the product left
        // from before.
        EXPECT_EQ(Client()._product != nullptr, row.productKnown) << "each lookup starts afresh";
        ASSERT_TRUE(StepUntil([&] { return caller.Total() > 0; }, 100));
        EXPECT_EQ(caller.failures, 1);
        EXPECT_EQ(ShownToast(), row.toast);
        // Letting the held reply go and waiting for idle ends the row completely, so nothing of it
        // can reach the next row's toast or the request counts after the loop.
        sim->ReleaseHeld();
        ASSERT_TRUE(StepUntilIdle());
    }
    EXPECT_EQ(Net().PlayerAccountMoney(), "30.00");
    EXPECT_EQ(Requests("WithdrawProducts"), 2) << "the login's and the binding's; a failed order refreshes nothing";
}

// The first half feeds successful replies and checks the flags they set. The second half starts
// each row from the bound account that the last of those replies left, then makes the request
// fail. The order of the two halves therefore matters.
TEST_F(PayoutTest, ThePayoutAccountSetsTheFlagsFromItsDataAndOnlyAParsedFailureMarksTheAccountUnbound)
{
    LogIn();
    App::NetData& net = Net();
    struct Reply {
        const char* name;
        nlohmann::json data;
        bool wechat;
        bool idCard;
    };
    // A flag is true only for a text that is not empty: a missing key, null and "" all give false.
    // The two flags are independent, and a nickname without an account does not bind. Keep "both"
    // as the last row, because the checks and the failures below rely on its data.
    const Reply replies[] = {
        {"empty account, a card", {{"wx_account", ""}, {"wx_nickname", "ignored"}, {"id_card", "110105****002X"}}, false, true},
        {"neither key", {{"uid", 7}}, false, false},
        {"null account", {{"wx_account", nullptr}, {"id_card", nullptr}}, false, false},
        {"an account, no card", {{"wx_account", "wx-9"}, {"wx_nickname", "Nine"}, {"id_card", ""}}, true, false},
        {"both", {{"wx_account", "wx-9"}, {"wx_nickname", "Nine"}, {"id_card", "110105****002X"}}, true, true},
    };
    for (const Reply& reply : replies) {
        SCOPED_TRACE(reply.name);
        sim->SetReplyData("WithdrawAccountInfo", reply.data.dump());
        // Logging in and earlier rows may have asked for the user information already, so only the
        // difference from this count is compared.
        const int users = Requests("UserInfo");
        PayoutCaller caller;
        Client().SendWithdrawAccountInfoRequest(caller.Success(), caller.Fail());
        ASSERT_TRUE(UntilHeard(caller));
        EXPECT_EQ(caller.successes, 1);
        EXPECT_EQ(net.IsBindWechat(), reply.wechat);
        EXPECT_EQ(net.IsBindIdCard(), reply.idCard);
        // The follow-up is sent after a delay, not with the reply. A quarter of a second in steps
        // of 1/32 passes the 0.1 s mark at the fourth step, at 0.125 s.
        StepSettled(0.25f, 1.0f / 32);
        ASSERT_TRUE(StepUntilIdle());
        EXPECT_EQ(Requests("UserInfo"), users + 1) << "the user information 0.1 s later";
    }
    EXPECT_EQ(net.WechatAccount(), std::optional<std::string>("wx-9"));
    EXPECT_EQ(net.WechatNickName(), std::optional<std::string>("Nine"));

    struct Failure {
        const char* name;
        Fault fault;
        bool wechatAfter;
    };
    // Only the status row is a failure the client could parse, and only it clears the messenger
    // flag. A broken, mistyped or absent reply says nothing about the account, so the flag stays
    // as it was.
    const Failure failures[] = {
        {"status", Fault{FaultKind::Status, 0, 1004}, false},
        {"HTTP 500", Fault{FaultKind::Http500}, true},
        {"not JSON", Fault{FaultKind::Garbage}, true},
        {"a member of the wrong kind", Fault{FaultKind::WrongKindJson}, true},
        {"time-out", Fault{FaultKind::Hold}, true},
    };
    for (const Failure& failure : failures) {
        SCOPED_TRACE(failure.name);
        // The status row clears the flag, so each row first binds again. Passing no callbacks is
        // allowed here.
        Client().SendWithdrawAccountInfoRequest(nullptr, nullptr);  // bound again from the data above
        ASSERT_TRUE(StepUntilIdle());
        ASSERT_TRUE(net.IsBindWechat());
        // The successful request above has its own delayed follow-up. It must be over before the
        // count below is taken, or it would look like one caused by the failure.
        StepSettled(0.25f, 1.0f / 32);
        ASSERT_TRUE(StepUntilIdle());
        const int users = Requests("UserInfo");
        sim->SetFault("WithdrawAccountInfo", failure.fault, 0, 1);
        PayoutCaller caller;
        Client().SendWithdrawAccountInfoRequest(caller.Success(), caller.Fail());
        ASSERT_TRUE(StepUntil([&] { return caller.Total() > 0; }, 100));
        EXPECT_EQ(caller.failures, 1);
        EXPECT_EQ(net.IsBindWechat(), failure.wechatAfter);
        EXPECT_TRUE(net.IsBindIdCard()) << "a failure never changes the card";
        // The held reply is released inside its own row, so that a follow-up caused by its late
        // arrival would still be counted here.
        sim->ReleaseHeld();
        ASSERT_TRUE(StepUntilIdle());
        StepSettled(0.25f, 1.0f / 32);
        EXPECT_EQ(Requests("UserInfo"), users) << "no follow-up after a failure";
    }
}

// The test compares list pointers as well as contents: a success must give a new list, a failure
// must leave the very same one.
TEST_F(PayoutTest, TheProductsReplyReplacesTheListWholeAndRaisesOneRefresh)
{
    LogIn();
    App::NetData& net = Net();
    const auto before = net.ProductList();
    ASSERT_NE(before, nullptr);
    // A step first lets refreshes still due from the login arrive, so the counter starts from zero
    // for this request alone.
    Step();
    refreshes = 0;
    Client().SendWithdrawProductsRequest(nullptr, nullptr, HTTPNetMgr::ProductType::alipay);
    ASSERT_TRUE(StepUntilIdle());
    Step();
    EXPECT_EQ(refreshes, 1);
    EXPECT_EQ(Entries("WithdrawProducts").back().params.at("product_type"), "alipay");
    ASSERT_NE(net.ProductList(), nullptr);
    EXPECT_NE(net.ProductList(), before) << "a new list, not a merge";
    std::vector<int> ids;
    for (const auto& product : *net.ProductList()) ids.push_back(product.id);
    // The whole sequence is compared, so products left over from the login's list, such as 2 and
    // 3, would fail the test.
    EXPECT_EQ(ids, (std::vector<int>{11, 12, 13}));

    // A kind outside the two keeps the last type text.
    Client().SendWithdrawProductsRequest(nullptr, nullptr, static_cast<HTTPNetMgr::ProductType>(5));
    ASSERT_TRUE(StepUntilIdle());
    EXPECT_EQ(Entries("WithdrawProducts").back().params.at("product_type"), "alipay");

    // An empty array is a valid answer: it gives an empty list, not null and not the products from
    // before.
    sim->SetReplyData("WithdrawProducts", "[]");
    Client().SendWithdrawProductsRequest(nullptr, nullptr, HTTPNetMgr::ProductType::wechat);
    ASSERT_TRUE(StepUntilIdle());
    ASSERT_NE(net.ProductList(), nullptr);
    EXPECT_TRUE(net.ProductList()->empty());

    // A failure keeps the list and raises nothing.
    const auto kept = net.ProductList();
    // The refresh raised by the empty list has to be delivered before the counter is cleared, or
    // it would be blamed on the failures.
    Step();
    refreshes = 0;
    // One failure is a parsed refusal and the other an HTTP error, and both must leave the list
    // alone.
    for (const Fault& fault : {Fault{FaultKind::Status, 0, 1004}, Fault{FaultKind::Http500}}) {
        sim->SetFault("WithdrawProducts", fault, 0, 1);
        PayoutCaller caller;
        Client().SendWithdrawProductsRequest(caller.Success(), caller.Fail(), HTTPNetMgr::ProductType::wechat);
        ASSERT_TRUE(UntilHeard(caller));
        EXPECT_EQ(caller.failures, 1);
    }
    Step();
    EXPECT_EQ(net.ProductList(), kept);
    EXPECT_EQ(refreshes, 0);
}

// Both bindings run through one table. Each row must call fail once, show its toast and send none
// of the requests that would follow a successful binding.
TEST_F(PayoutTest, TheBindingsShowTheirToastsAndAFailedOneSchedulesNothing)
{
    LogIn();
    // The token is used by the messenger rows only, so card rows leave it unset. The toast is a
    // plain text, not an optional, because no failure here is silent.
    struct Row {
        const char* name;
        const char* family;
        Fault fault;
        std::optional<std::string> token;
        std::optional<std::string> realName;
        std::optional<std::string> idNumber;
        const char* toast;
    };
    // Where the server gives a reason, the toast shows it; the rows without a fault get theirs
    // from the simulator's own check of the parameters. Otherwise the client uses its own text.
    // The messenger binding has one text for HTTP 500, bad JSON and time-out, while the card
    // binding keeps a separate text for the time-out.
    const Row rows[] = {
        {"messenger, status", "WithdrawAccountBindWechat", Fault{FaultKind::Status, 0, 1004}, kAccessToken, "张三", kIdNumber,
         "simulated status 1004"},
        {"messenger, no token", "WithdrawAccountBindWechat", Fault{}, "", "张三", kIdNumber, "the access token is missing"},
        {"messenger, HTTP 500", "WithdrawAccountBindWechat", Fault{FaultKind::Http500}, kAccessToken, "张三", kIdNumber,
         "绑定微信失败"},
        {"messenger, not JSON", "WithdrawAccountBindWechat", Fault{FaultKind::Garbage}, kAccessToken, "张三", kIdNumber,
         "绑定微信失败"},
        {"messenger, time-out", "WithdrawAccountBindWechat", Fault{FaultKind::Hold}, kAccessToken, "张三", kIdNumber,
         "绑定微信失败"},
        {"card, status", "AccountBindIdCard", Fault{FaultKind::Status, 0, 1004}, {}, "张三", kIdNumber, "simulated status 1004"},
        {"card, no number", "AccountBindIdCard", Fault{}, {}, "张三", std::nullopt, "name and identity number are required"},
        {"card, empty number", "AccountBindIdCard", Fault{}, {}, "张三", "", "name and identity number are required"},
        {"card, no name", "AccountBindIdCard", Fault{}, {}, std::nullopt, kIdNumber, "name and identity number are required"},
        {"card, HTTP 500", "AccountBindIdCard", Fault{FaultKind::Http500}, {}, "张三", kIdNumber, "网络消息失败"},
        {"card, not JSON", "AccountBindIdCard", Fault{FaultKind::Garbage}, {}, "张三", kIdNumber, "网络消息失败"},
        {"card, time-out", "AccountBindIdCard", Fault{FaultKind::Hold}, {}, "张三", kIdNumber, "网络超时"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ForgetToasts();
        // The journal also holds the login's requests, so only entries from this position on are
        // searched for follow-ups.
        const std::size_t start = sim->Journal().size();
        if (row.fault.kind != FaultKind::None) sim->SetFault(row.family, row.fault, 0, 1);
        PayoutCaller caller;
        // The string_view makes this a comparison of characters; two const char* would be compared
        // by address.
        if (std::string_view(row.family) == "AccountBindIdCard") {
            Client().SendAccountBindIdCardRequest(row.realName, row.idNumber, caller.Success(), caller.Fail());
            if (!row.idNumber || row.idNumber->empty()) {
                // The parameter is read straight after the send. A missing number and an empty one
                // both have to end as "", so the server can answer that the number is required.
                EXPECT_EQ(Client()._queryParamAccountBindIdCardId, std::optional<std::string>("")) << "sent empty, not encrypted";
            }
        } else {
            Client().SendWithdrawAccountBindWechatRequest(row.token, row.realName, "Moss", kAvatar, row.idNumber, "moss-1",
                                                          caller.Success(), caller.Fail());
        }
        ASSERT_TRUE(StepUntil([&] { return caller.Total() > 0; }, 100));
        EXPECT_EQ(caller.failures, 1);
        EXPECT_EQ(ShownToast(), std::optional<std::string>(row.toast));
        // Calling back() on an empty container is undefined, so the test stops here if nothing is
        // shown.
        ASSERT_FALSE(Framework::UI::FloatMessage::_showed.empty());
        EXPECT_EQ(Framework::UI::FloatMessage::_showed.back()->showTime(), 2);
        sim->ReleaseHeld();
        ASSERT_TRUE(StepUntilIdle());
        // Follow-ups may be delayed, so being idle is not enough. Half a second is well past the
        // 0.1 s after which the user information is asked for.
        StepSettled(0.5f, 1.0f / 32);
        EXPECT_EQ(FamiliesSince(start, {"UserIdCardAuthentication", "WithdrawAccountInfo", "WithdrawProducts", "UserInfo"}),
                  std::vector<std::string>{})
            << "a failed binding schedules nothing";
    }
    // None of the twelve failures may have set a flag, not even for a moment that a later row hid.
    EXPECT_FALSE(Net().IsBindWechat());
    EXPECT_FALSE(Net().IsBindIdCard());
}

// The first binding leaves a nickname, an avatar and a description. The second asks for another
// account and is refused in a reply that still counts as a success, so the stored values must be
// those of the first.
TEST_F(PayoutTest, AMessengerBindingAnsweredNotBoundShowsTheReasonChangesNothingAndStillSucceeds)
{
    LogIn();
    BindMessenger();
    App::NetData& net = Net();
    const std::optional<std::string> avatar = net.AvatarAddress();  // the user information's by now
    const std::size_t start = sim->Journal().size();
    // The first binding leaves a toast and perhaps a refresh. Both are cleared before the second
    // request, so what is seen afterwards belongs to it.
    ForgetToasts();
    Step();
    refreshes = 0;
    PayoutCaller caller;
    Client().SendWithdrawAccountBindWechatRequest(kAccessToken, "张三", "Other", "https://img.quillborne.example/other.png",
                                                  kIdNumber, "other-account", caller.Success(), caller.Fail());
    ASSERT_TRUE(UntilHeard(caller));
    EXPECT_EQ(caller.successes, 1);
    EXPECT_EQ(ShownToast(), std::optional<std::string>("已绑定其他微信账号"));
    EXPECT_EQ(net.WechatNickName(), std::optional<std::string>("Moss"));
    EXPECT_EQ(net.AvatarAddress(), avatar);
    // The refusal's text goes to the toast only: the stored description is still the one from the
    // first binding.
    EXPECT_EQ(net.BindDesc(), std::optional<std::string>("绑定成功"));
    // Time for delayed follow-ups and one more step for a refresh, before both are checked to be
    // absent.
    StepSettled(0.5f, 1.0f / 32);
    Step();
    EXPECT_EQ(refreshes, 0);
    EXPECT_EQ(FamiliesSince(start, {"WithdrawAccountInfo", "WithdrawProducts", "UserInfo"}), std::vector<std::string>{});
    EXPECT_TRUE(sim->Clean()) << JournalText();
}

}  // namespace
}  // namespace Quillborne::Online::Testing
