// The two roads of the payout side against the simulator: the messenger binding, the payout
// account, the products, the pre-check and the order, ending with a lower balance in the
// refreshed user information; and the identity binding that the server then reports verified,
// with its three follow-ups in order. Neither road logs the identity number or the token.
#include "services/crypto/Encrypt.h"
#include "tests/online/withdraw/PayoutFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace Quillborne::Online::Testing {
namespace {

using Sim::Fault;
using Sim::FaultKind;

const std::vector<std::string> kRefreshFamilies = {"WithdrawAccountInfo", "WithdrawProducts", "UserInfo"};

TEST_F(PayoutTest, MessengerBindingThenProductsPreCheckAndOrderLowerTheBalanceInTheRefreshedUserInformation)
{
    LogIn();
    App::NetData& net = Net();
    EXPECT_EQ(net.PlayerAccountMoney(), "30.00");
    EXPECT_FALSE(net.IsBindWechat());

    // The binding: the hook runs before the caller's action, with the caller's nick name and avatar.
    const std::size_t start = sim->Journal().size();
    std::vector<std::string> seen;
    Client().SendWithdrawAccountBindWechatRequest(
        kAccessToken, "张三", "Moss", kAvatar, kIdNumber, "moss-1",
        [&] { seen.push_back(Net().IsBindWechat() ? "bound" : "not bound"); }, [&] { seen.push_back("fail"); });
    ASSERT_TRUE(StepUntil([&] { return !seen.empty(); }, 200, 1.0f / 32));
    EXPECT_EQ(seen, std::vector<std::string>{"bound"});
    EXPECT_TRUE(net.BindSuccess());
    EXPECT_EQ(net.BindDesc(), std::optional<std::string>("绑定成功"));
    EXPECT_EQ(net.WechatNickName(), std::optional<std::string>("Moss"));
    EXPECT_EQ(net.AvatarAddress(), std::optional<std::string>(kAvatar));
    EXPECT_TRUE(FamiliesSince(start, kRefreshFamilies).empty()) << "the follow-ups wait";

    // 0.1 s: the payout account; 0.2 s: the products; after their reply, the user information.
    StepSettled(0.0625f, 1.0f / 32);
    ASSERT_TRUE(Settle());
    EXPECT_TRUE(FamiliesSince(start, kRefreshFamilies).empty());
    StepSettled(0.5f, 1.0f / 32);
    ASSERT_TRUE(StepUntilIdle());
    const std::vector<std::string> after = FamiliesSince(start, kRefreshFamilies);
    ASSERT_EQ(after.size(), 4u) << JournalText();
    EXPECT_EQ(after.front(), "WithdrawAccountInfo");
    EXPECT_EQ(after.back(), "UserInfo") << "the products' user information comes last";
    EXPECT_EQ(std::count(after.begin(), after.end(), "UserInfo"), 2) << "one after the account, one after the products";
    EXPECT_EQ(net.WechatAccount(), std::optional<std::string>("wx-moss-1"));
    ASSERT_NE(net.ProductList(), nullptr);
    std::vector<bool> buyable;
    for (const auto& product : *net.ProductList()) buyable.push_back(product.can_buy);
    EXPECT_EQ(buyable, (std::vector<bool>{true, true, false})) << "0.30 and 10.00 of a 30.00 balance";

    // The pre-check passes, so the order goes out with the pre-check's pair.
    const int productsBefore = Requests("WithdrawProducts");
    const int usersBefore = Requests("UserInfo");
    PayoutCaller caller;
    Client().SendWithdrawOrderPreCheckRequest(2, caller.Success(), caller.Fail());
    ASSERT_TRUE(UntilHeard(caller));
    EXPECT_EQ(caller.successes, 1);
    EXPECT_EQ(caller.failures, 0);
    ASSERT_EQ(Requests("WithdrawOrder"), 1);
    EXPECT_EQ(Entries("WithdrawOrderPreCheck").back().params.at("product_id"), "2");
    EXPECT_EQ(Entries("WithdrawOrder").back().params.at("product_id"), "2");
    EXPECT_EQ(Entries("WithdrawOrder").back().status, 1000);
    ASSERT_NE(Client()._product, nullptr);
    EXPECT_EQ(Client()._product->id, 2);

    StepSettled(0.5f, 1.0f / 32);
    ASSERT_TRUE(StepUntilIdle());
    EXPECT_EQ(Requests("WithdrawProducts"), productsBefore + 1);
    EXPECT_EQ(Requests("UserInfo"), usersBefore + 1);
    EXPECT_EQ(net.PlayerAccountMoney(), "20.00");
    StepGameSeconds(6);
    EXPECT_EQ(caller.Total(), 1) << "once";

    EXPECT_TRUE(sim->Clean()) << JournalText();
    const auto binding = Entries("WithdrawAccountBindWechat").back();
    EXPECT_EQ(binding.params.at("access_token"), "***");
    EXPECT_EQ(binding.params.at("id_no"), "***");
    const std::string encrypted = Framework::Encrypt::DESEnCode(kIdNumber, kDesFieldKey);
    for (const std::string& secret : {std::string(kIdNumber), encrypted, std::string(kAccessToken)})
        EXPECT_TRUE(LinesHolding(secret).empty()) << secret << " logged: " << LinesHolding(secret).front();
}

TEST_F(PayoutTest, AVerifiedIdentityIsRecordedAndRefreshesAccountProductsAndUserInOrder)
{
    LogIn();
    App::NetData& net = Net();

    // Not bound yet: verified 0 records nothing and sends nothing, and the caller still hears success.
    std::size_t start = sim->Journal().size();
    PayoutCaller early;
    Client().SendUserIdCardAuthenticationRequest(early.Success(), early.Fail());
    ASSERT_TRUE(UntilHeard(early));
    EXPECT_EQ(early.successes, 1);
    StepSettled(1, 1.0f / 32);
    EXPECT_FALSE(net.IsBindIdCard());
    EXPECT_TRUE(FamiliesSince(start, kRefreshFamilies).empty());

    // The binding: the caller's success at once, the verification 0.1 s later without actions.
    start = sim->Journal().size();
    std::vector<std::string> seen;
    Client().SendAccountBindIdCardRequest(
        "张三", kIdNumber, [&] { seen.push_back("success, queries " + std::to_string(Requests("UserIdCardAuthentication"))); },
        [&] { seen.push_back("fail"); });
    EXPECT_EQ(Client()._queryParamAccountBindIdCardName, std::optional<std::string>("张三"));
    EXPECT_EQ(Client()._queryParamAccountBindIdCardId, Framework::Encrypt::DESEnCode(kIdNumber, kDesFieldKey));
    ASSERT_TRUE(StepUntil([&] { return !seen.empty(); }, 200, 1.0f / 32));
    EXPECT_EQ(seen, std::vector<std::string>{"success, queries 1"});
    StepSettled(0.0625f, 1.0f / 32);
    ASSERT_TRUE(Settle());
    EXPECT_EQ(Requests("UserIdCardAuthentication"), 1);
    StepSettled(0.0625f, 1.0f / 32);
    ASSERT_TRUE(Settle());
    EXPECT_EQ(Requests("UserIdCardAuthentication"), 2);
    EXPECT_FALSE(Client().OnUserIdCardAuthenticationSuccessAction) << "the query goes without actions";
    ASSERT_TRUE(StepUntil([&] { return net.IsBindIdCard(); }, 100, 1.0f / 32));

    StepSettled(0.75f, 1.0f / 32);
    ASSERT_TRUE(StepUntilIdle());
    const std::vector<std::string> after = FamiliesSince(start, kRefreshFamilies);
    ASSERT_EQ(after.size(), 4u) << JournalText();
    EXPECT_EQ(after.front(), "WithdrawAccountInfo");
    EXPECT_EQ(after.back(), "UserInfo");
    const auto products = std::find(after.begin(), after.end(), "WithdrawProducts");
    EXPECT_NE(products, after.end());
    EXPECT_NE(std::find(products, after.end(), "UserInfo"), after.end()) << "a user information after the products";
    EXPECT_TRUE(net.IsBindIdCard()) << "the payout account reports the number too";

    // Verified again with the products failing: only the account's user information follows.
    start = sim->Journal().size();
    sim->SetFault("WithdrawProducts", Fault{FaultKind::Status, 0, 1004}, 0, 1);
    Client().SendUserIdCardAuthenticationRequest(nullptr, nullptr);
    StepSettled(1, 1.0f / 32);
    ASSERT_TRUE(StepUntilIdle());
    const std::vector<std::string> failed = FamiliesSince(start, kRefreshFamilies);
    ASSERT_EQ(failed.size(), 3u) << JournalText();
    EXPECT_EQ(failed.front(), "WithdrawAccountInfo");
    EXPECT_EQ(std::count(failed.begin(), failed.end(), "UserInfo"), 1);
    EXPECT_EQ(std::count(failed.begin(), failed.end(), "WithdrawProducts"), 1);

    EXPECT_TRUE(sim->Clean()) << JournalText();
    EXPECT_EQ(Entries("AccountBindIdCard").back().params.at("id_no"), "***");
    const std::string encrypted = Framework::Encrypt::DESEnCode(kIdNumber, kDesFieldKey);
    for (const std::string& secret : {std::string(kIdNumber), encrypted})
        EXPECT_TRUE(LinesHolding(secret).empty()) << secret << " logged: " << LinesHolding(secret).front();
}

}  // namespace
}  // namespace Quillborne::Online::Testing
