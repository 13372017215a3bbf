// The toast rule of the families that show the server's text: a reply whose desc is empty,
// null or missing shows no toast at all (never an empty box), and the caller still hears its
// outcome. Scripted replies: the simulator always explains itself.
#include "online/reply/WithdrawRecords.h"
#include "tests/online/net/GameServerStub.h"
#include "tests/online/withdraw/PayoutFixture.h"
#include "ui/messages/FloatMessage.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Quillborne::Online::Testing {
namespace {

using AppComponent::HTTPNetMgr;

// A list with one product the user may buy, id 5.
void ListABuyableProduct()
{
    // A vector built with size 1 holds one value-initialised product, so front() is valid and only
    // the fields the order needs are filled. Without this list the order rows would prove nothing:
    // a failed order shows its reason only for a product the list marks as buyable, so "order, a
    // text" would fail and the empty rows would pass for the wrong reason.
    auto list = std::make_shared<std::vector<HTTPNetMgr::WithdrawProductsData>>(1);
    list->front().id = 5;
    list->front().can_buy = true;
    App::NetData::Instance().SetProductList(list);
}

// One table drives four kinds of request. Each row scripts a reply, sends its request, waits until
// a callback runs, then compares both callback counts and the toast.
TEST_F(PayoutTest, AnEmptyNullOrMissingDescShowsNoToastAndTheCallerStillHearsItsOutcome)
{
    // The stub must be running before the client is pointed at its host, and the product list must
    // be there before the first order row.
    GameServerStub stub;
    ASSERT_TRUE(stub.Start());
    UseServer(stub.Host());
    ListABuyableProduct();

    // The path must be the one that the row's send function requests, or the scripted body never
    // reaches it. The succeeds field names the callback expected to run, and an empty toast means
    // that nothing may be shown.
    struct Row {
        const char* name;
        const char* path;
        std::string body;
        std::function<void(HTTPNetMgr&, HTTPNetMgr::Action, HTTPNetMgr::Action)> send;
        bool succeeds;
        std::optional<std::string> toast;
    };
    // These wrappers give requests with different parameters one signature, so the loop can treat
    // the rows alike.
    const auto invite = [](HTTPNetMgr& c, HTTPNetMgr::Action s, HTTPNetMgr::Action f) { c.SendUserInviteRequest("QB1", s, f); };
    const auto card = [](HTTPNetMgr& c, HTTPNetMgr::Action s, HTTPNetMgr::Action f) {
        c.SendAccountBindIdCardRequest("张三", kIdNumber, s, f);
    };
    const auto messenger = [](HTTPNetMgr& c, HTTPNetMgr::Action s, HTTPNetMgr::Action f) {
        c.SendWithdrawAccountBindWechatRequest(kAccessToken, "张三", "Moss", kAvatar, kIdNumber, "moss-1", s, f);
    };
    // The 5 must stay the id that ListABuyableProduct() puts in the list.
    const auto order = [](HTTPNetMgr& c, HTTPNetMgr::Action s, HTTPNetMgr::Action f) { c.SendWithdrawOrderRequest(5, s, f); };
    // Each family but the messenger's refusal has a row with a text, which proves that its toast
    // can appear at all. The messenger rows with status 1000 and data false count as successes,
    // yet still show a desc that has words.
    const Row rows[] = {
        {"invite, empty", "/api/auth/user/invite", R"({"data":false,"status":1004,"desc":""})", invite, false, std::nullopt},
        {"invite, null", "/api/auth/user/invite", R"({"data":false,"status":1004,"desc":null})", invite, false, std::nullopt},
        {"invite, missing", "/api/auth/user/invite", R"({"data":false,"status":1004})", invite, false, std::nullopt},
        {"invite, a text", "/api/auth/user/invite", R"({"data":false,"status":1004,"desc":"邀请码无效"})", invite, false,
         "邀请码无效"},
        {"card, empty", "/api/auth/account/bind/id_card", R"({"data":null,"status":1004,"desc":""})", card, false, std::nullopt},
        {"card, missing", "/api/auth/account/bind/id_card", R"({"data":null,"status":1004})", card, false, std::nullopt},
        {"card, a text", "/api/auth/account/bind/id_card", R"({"data":null,"status":1004,"desc":"身份证号有误"})", card, false,
         "身份证号有误"},
        {"messenger, empty", "/api/auth/withdraw/account/bind/wx", R"({"data":false,"status":1004,"desc":""})", messenger, false,
         std::nullopt},
        {"messenger not bound, empty", "/api/auth/withdraw/account/bind/wx", R"({"data":false,"status":1000,"desc":""})",
         messenger, true, std::nullopt},
        {"messenger not bound, missing", "/api/auth/withdraw/account/bind/wx", R"({"data":false,"status":1000})", messenger,
         true, std::nullopt},
        {"messenger not bound, a text", "/api/auth/withdraw/account/bind/wx", R"({"data":false,"status":1000,"desc":"未绑定"})",
         messenger, true, "未绑定"},
        {"order, empty", "/api/auth/withdraw/order", R"({"data":false,"status":1004,"desc":""})", order, false, std::nullopt},
        {"order, null", "/api/auth/withdraw/order", R"({"data":false,"status":1004,"desc":null})", order, false, std::nullopt},
        {"order, a text", "/api/auth/withdraw/order", R"({"data":false,"status":1004,"desc":"今日已提现"})", order, false,
         "今日已提现"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Toasts left from the row before would be read as this row's: "card, empty" runs straight
        // after "invite, a text".
        ForgetToasts();
        stub.ScriptOnce(row.path, GameServerStub::Reply{200, row.body});
        PayoutCaller caller;
        row.send(Client(), caller.Success(), caller.Fail());
        ASSERT_TRUE(UntilHeard(caller));
        // Exactly one callback runs, once: "messenger not bound, empty" must give 1 and 0, "order,
        // empty" 0 and 1.
        EXPECT_EQ(caller.successes, row.succeeds ? 1 : 0);
        EXPECT_EQ(caller.failures, row.succeeds ? 0 : 1);
        // The toast is read after one more step, so the check also covers what that step brings up
        // after the callback.
        Step(0);
        EXPECT_EQ(ShownToast(), row.toast);
        // The list of shown messages is checked apart from the text, so a box without words fails
        // here even if ShownToast() reports none.
        if (!row.toast) {
            EXPECT_TRUE(Framework::UI::FloatMessage::_showed.empty()) << "not even an empty box";
        }
    }
    stub.Stop();
}

}  // namespace
}  // namespace Quillborne::Online::Testing
