// The simulator's payout side per user: the identity binding and its verification, the
// messenger account, products whose can_buy follows the bindings and the balance, pre-checks,
// orders that draw on the balance, and the encrypted identity number checked for its form.
#include "SimTestClient.h"

#include "sim/SimWallet.h"

#include <string>
#include <vector>

namespace Quillborne::Sim::Testing {
namespace {

// One user, logged in on dev-1, against a simulator of its own. What a request binds or spends
// stays there for the rest of the test, so the order of the calls matters, but nothing reaches the
// next test.
class WalletTest : public SimTest {
protected:
    void SetUp() override
    {
        // The base must come first: Login() sends a real request and needs the running simulator
        // and its client.
        SimTest::SetUp();
        openUid = Login("dev-1");
        common = CommonParams("dev-1", openUid);
    }

    nlohmann::json Reply(const std::string& family, const Params& extra = {})
    {
        SimRequest request = ValidRequest(family, common);
        // Assigning replaces the value from the family's row, where insert() would keep it. An
        // extra of "" therefore sends the key with an empty value; it does not leave the key out.
        for (const auto& [key, value] : extra) request.params[key] = value;
        return ReplyOf(Call(request));
    }
    // The "?" stands in when the field is absent. It equals no amount, so the comparison fails and
    // shows what is wrong.
    std::string Balance() { return Reply("UserInfo")["data"]["coin_brief"].value("money_balance", std::string("?")); }
    // The products of a type as "id:can_buy" each.
    std::vector<std::string> Buyable(const std::string& type)
    {
        // The order of the reply is kept, so comparing with a list checks the ids, their order and
        // their flags at once.
        std::vector<std::string> out;
        const auto reply = Reply("WithdrawProducts", {{"product_type", type}});
        for (const auto& product : reply["data"])
            out.push_back(std::to_string(product.value("id", 0)) + ":" + (product.value("can_buy", false) ? "yes" : "no"));
        return out;
    }

    std::string openUid;
    Params common;
};

TEST_F(WalletTest, VerificationAnswersOneOnlyAfterABindingAndTheAccountShowsTheNumberMasked)
{
    const auto before = Reply("UserIdCardAuthentication");
    EXPECT_EQ(before.value("status", 0), 1000);
    // Not being verified is a normal answer: the status is 1000 and only result tells the two
    // cases apart.
    EXPECT_EQ(before["data"]["result"], 0);
    EXPECT_EQ(Reply("WithdrawAccountInfo")["data"]["id_card"], "");

    const auto bound = Reply("AccountBindIdCard");
    EXPECT_EQ(bound.value("status", 0), 1000) << bound.dump();
    EXPECT_EQ(bound["data"]["result"], 1);
    EXPECT_EQ(bound["data"]["name"], "张三");

    const auto after = Reply("UserIdCardAuthentication");
    EXPECT_EQ(after["data"]["result"], 1);
    // The age grows with the day the test runs, so only a lower bound can be fixed.
    EXPECT_GE(after["data"]["age"].get<int>(), 76) << "born 1949-12-31";
    const auto account = Reply("WithdrawAccountInfo")["data"];
    // Of the 18 characters the first six and the last four stay, and the eight between them, the
    // birth date, become stars.
    EXPECT_EQ(account["id_card"], "110105********002X");
    EXPECT_EQ(account["real_name"], "张三");
    EXPECT_TRUE(sim->Clean());

    // Another device's user is not verified by this one's binding.
    const std::string other = Login("dev-2");
    EXPECT_EQ(ReplyOf(Call(ValidRequest("UserIdCardAuthentication", CommonParams("dev-2", other))))["data"]["result"], 0);
}

TEST_F(WalletTest, AnIdentityNumberThatDoesNotDecryptToOneIsRefusedAndMarkedAsTheClientsFault)
{
    struct Row {
        const char* name;
        std::string idNo;
    };
    // The first two rows are not encrypted fields at all. The others are encrypted correctly, so
    // they get past decryption and fail on the form alone: 5 or 19 characters, a lower-case x, a
    // letter among the digits, or an X in the sixteenth place.
    const Row rows[] = {
        {"plain, not encrypted", kIdNumber},
        {"not Base64", "@@@@"},
        {"too short", EncryptedField("12345")},
        {"nineteen digits", EncryptedField("1101051949123100211")},
        {"a lower-case x", EncryptedField("11010519491231002x")},
        {"a letter inside", EncryptedField("1101051949A231002X")},
        {"X before the end", EncryptedField("110105194912310X21")},
    };
    for (const char* family : {"AccountBindIdCard", "WithdrawAccountBindWechat"}) {
        for (const Row& row : rows) {
            SCOPED_TRACE(std::string(family) + ": " + row.name);
            const auto reply = Reply(family, {{"id_no", row.idNo}});
            EXPECT_EQ(reply.value("status", 0), 1004);
            EXPECT_FALSE(reply.value("desc", std::string()).empty());
            // The last entry belongs to the request just sent, as long as no other call comes
            // between. It is copied, so it does not depend on the lifetime of what Journal()
            // returns.
            const JournalEntry entry = sim->Journal().back();
            EXPECT_TRUE(entry.violation);
            EXPECT_EQ(entry.verdict, "id_no is not an identity number");
            // Even a refused value is masked in the journal.
            EXPECT_EQ(entry.params.at("id_no"), "***");
        }
    }
    // Nothing was bound by any of them.
    EXPECT_EQ(Reply("UserIdCardAuthentication")["data"]["result"], 0);
    EXPECT_EQ(Reply("WithdrawAccountInfo")["data"]["wx_account"], "");

    // An identity number that is a well-formed one binds; the messenger binding may leave it out.
    EXPECT_EQ(Reply("AccountBindIdCard", {{"id_no", EncryptedField("110101199003074514")}}).value("status", 0), 1000);
    // The empty id_no replaces the encrypted one of the family's row, so this binding is made
    // without an identity number.
    EXPECT_EQ(Reply("WithdrawAccountBindWechat", {{"id_no", ""}}).value("status", 0), 1000);
}

TEST_F(WalletTest, ProductsOfBothTypesAreBuyableOnlyWithTheirAccountBoundAndTheBalanceEnough)
{
    // A fresh user starts with 30.00, and the amounts expected in these tests are counted from
    // there.
    EXPECT_EQ(Balance(), "30.00");
    EXPECT_EQ(Buyable("wxpay"), (std::vector<std::string>{"1:no", "2:no", "3:no"})) << "no messenger account yet";
    const auto list = Reply("WithdrawProducts", {{"product_type", "wxpay"}})["data"];
    EXPECT_EQ(list[0]["can_not_buy_msg"], "请先绑定微信");
    EXPECT_EQ(list[1]["actual_price"], "10.00");
    EXPECT_EQ(list[1]["withdraw_type"], "wxpay");

    ASSERT_EQ(Reply("WithdrawAccountBindWechat").value("status", 0), 1000);
    // Binding lifts the first obstacle, and then the price decides: 10.00 for product 2 fits into
    // 30.00, while 50.00 for product 3 does not.
    EXPECT_EQ(Buyable("wxpay"), (std::vector<std::string>{"1:yes", "2:yes", "3:no"})) << "50.00 is over the balance";
    EXPECT_EQ(Reply("WithdrawProducts", {{"product_type", "wxpay"}})["data"][2]["can_not_buy_msg"], "余额不足");
    // The messenger account counts for wxpay only; the alipay products stay closed whatever the
    // balance.
    EXPECT_EQ(Buyable("alipay"), (std::vector<std::string>{"11:no", "12:no", "13:no"})) << "no alipay account to pay to";
    EXPECT_EQ(Reply("WithdrawProducts", {{"product_type", "alipay"}})["data"][0]["withdraw_type"], "alipay");

    // The type must match exactly, upper case included. Unlike a product that cannot be bought, a
    // wrong type is marked as a violation.
    for (const char* type : {"", "bank", "WXPAY"}) {
        SCOPED_TRACE(std::string("product_type \"") + type + "\"");
        EXPECT_EQ(Reply("WithdrawProducts", {{"product_type", type}}).value("status", 0), 1004);
        EXPECT_TRUE(sim->Journal().back().violation);
        EXPECT_EQ(sim->Journal().back().verdict, "product_type is not wxpay or alipay");
    }
}

TEST_F(WalletTest, PreChecksAndOrdersFollowTheBalanceAndOnlyAnAcceptedOrderDrawsOnIt)
{
    // Without the messenger account nothing is buyable.
    EXPECT_EQ(Reply("WithdrawOrderPreCheck", {{"product_id", "1"}})["data"]["no_limit"], false);
    const auto refused = Reply("WithdrawOrder", {{"product_id", "1"}});
    EXPECT_EQ(refused.value("status", 0), 1004);
    EXPECT_EQ(refused["desc"], "请先绑定微信");
    ASSERT_EQ(Reply("WithdrawAccountBindWechat").value("status", 0), 1000);

    struct Row {
        const char* productId;
        bool noLimit;
        int orderStatus;
        const char* desc;
        const char* balanceAfter;
    };
    // The rows build on each other. Product 2 costs 10.00, so 30.00 falls to 20.00, 10.00 and
    // 0.00, and an order for exactly what is left is accepted. Product 12 is asked for at 0.00 and
    // still answers with the missing alipay account, not with the balance.
    const Row rows[] = {
        {"2", true, 1000, "", "20.00"},
        {"3", false, 1004, "余额不足", "20.00"},
        {"2", true, 1000, "", "10.00"},
        {"2", true, 1000, "", "0.00"},
        {"1", false, 1004, "余额不足", "0.00"},
        {"12", false, 1004, "请先绑定支付宝", "0.00"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string("product ") + row.productId + ", balance " + Balance());
        // The pre-check runs before each order and must not draw: if it did, the first row would
        // end at 10.00 instead of 20.00.
        EXPECT_EQ(Reply("WithdrawOrderPreCheck", {{"product_id", row.productId}})["data"]["no_limit"], row.noLimit);
        const auto order = Reply("WithdrawOrder", {{"product_id", row.productId}});
        EXPECT_EQ(order.value("status", 0), row.orderStatus);
        EXPECT_EQ(order.value("desc", std::string("?")), row.desc);
        EXPECT_EQ(order["data"], row.orderStatus == 1000);
        EXPECT_EQ(Balance(), row.balanceAfter);
    }
    // Three accepted orders of 10.00 each; the refused ones add nothing.
    EXPECT_EQ(Reply("UserInfo")["data"]["coin_brief"]["money_spend"], "30.00");

    // Ids the server does not offer.
    for (const char* id : {"99", "0", "-1", "9223372036854775807"}) {
        SCOPED_TRACE(std::string("product ") + id);
        for (const char* family : {"WithdrawOrderPreCheck", "WithdrawOrder"}) {
            const auto reply = Reply(family, {{"product_id", id}});
            EXPECT_EQ(reply.value("status", 0), 1004);
            EXPECT_EQ(reply["desc"], "no such product");
        }
    }
    EXPECT_TRUE(sim->Clean()) << "a refused order is not the client's fault";
}

TEST_F(WalletTest, ARequestWhoseReplyIsLostChangesNothingSoItsRetryMeetsTheSameState)
{
    ASSERT_EQ(Reply("WithdrawAccountBindWechat").value("status", 0), 1000);
    for (const FaultKind kind : {FaultKind::Http500, FaultKind::Garbage, FaultKind::DropConnection}) {
        SCOPED_TRACE(std::string(FaultKindName(kind)));
        // The fault is set for the order family alone, so the balance can still be read through
        // UserInfo.
        sim->SetFault("WithdrawOrder", Fault{kind}, 0, 1);
        (void)Call(ValidRequest("WithdrawOrder", common));
        EXPECT_EQ(Balance(), "30.00");
    }
    sim->SetFault("AccountBindIdCard", Fault{FaultKind::Http500}, 0, 1);
    (void)Call(ValidRequest("AccountBindIdCard", common));
    EXPECT_EQ(Reply("UserIdCardAuthentication")["data"]["result"], 0);

    // This order succeeds with no fault cleared first, so each fault was used up by its one call.
    // The family's row asks for product 2: after three lost orders and this one, only 10.00 is
    // gone.
    EXPECT_EQ(Reply("WithdrawOrder").value("status", 0), 1000);
    EXPECT_EQ(Balance(), "20.00") << "the retry draws once";
}

TEST_F(WalletTest, ASecondMessengerAccountIsAnsweredNotBoundAndTheFirstStays)
{
    ASSERT_EQ(Reply("WithdrawAccountBindWechat", {{"open_id", "first"}, {"wx_nickname", "One"}})["data"], true);
    const auto again = Reply("WithdrawAccountBindWechat", {{"open_id", "first"}, {"wx_nickname", "One"}});
    EXPECT_EQ(again["data"], true) << "the same account binds again";
    const auto other = Reply("WithdrawAccountBindWechat", {{"open_id", "second"}, {"wx_nickname", "Two"}});
    // Refusing another account is an ordinary answer: the status stays 1000, and data and desc
    // carry the refusal. The missing token below gets 1004 instead.
    EXPECT_EQ(other.value("status", 0), 1000);
    EXPECT_EQ(other["data"], false);
    EXPECT_EQ(other["desc"], "已绑定其他微信账号");
    const auto account = Reply("WithdrawAccountInfo")["data"];
    // The account shown is "wx-" followed by the open_id of the first binding.
    EXPECT_EQ(account["wx_account"], "wx-first");
    EXPECT_EQ(account["wx_nickname"], "One");

    const auto noToken = Reply("WithdrawAccountBindWechat", {{"access_token", ""}});
    EXPECT_EQ(noToken.value("status", 0), 1004);
    EXPECT_EQ(noToken["data"], false);
    EXPECT_TRUE(sim->Clean());
}

TEST_F(WalletTest, NobodyLoggedInOnTheDeviceGets1004FromEveryPayoutFamily)
{
    // dev-9 never logs in, so its open_uid is empty. The requests are built directly because
    // Reply() would send the common keys of dev-1.
    const Params stranger = CommonParams("dev-9");
    for (const char* family : {"AccountBindIdCard", "UserIdCardAuthentication", "WithdrawAccountBindWechat",
                               "WithdrawAccountInfo", "WithdrawProducts", "WithdrawOrderPreCheck", "WithdrawOrder"}) {
        SCOPED_TRACE(family);
        const auto reply = ReplyOf(Call(ValidRequest(family, stranger)));
        EXPECT_EQ(reply.value("status", 0), 1004);
        EXPECT_EQ(reply["desc"], "not logged in");
        EXPECT_FALSE(sim->Journal().back().violation);
    }
}

TEST(SimMoneyText, CentsAreWrittenWithTwoDecimals)
{
    // The remainder is padded to two digits, so 5 gives "0.05". The row -5 guards the sign: whole
    // units are -5 / 100 = 0 in integer division, which has no minus left to print.
    const std::pair<std::int64_t, const char*> rows[] = {
        {0, "0.00"}, {5, "0.05"}, {30, "0.30"}, {1230, "12.30"}, {3000, "30.00"}, {123456789, "1234567.89"}, {-5, "-0.05"},
        {-1230, "-12.30"}};
    for (const auto& [cents, text] : rows) EXPECT_EQ(MoneyText(cents), text) << cents;
}

}  // namespace
}  // namespace Quillborne::Sim::Testing
