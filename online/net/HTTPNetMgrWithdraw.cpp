// The hooks of the identity-verification and withdrawal families: what their replies change
// in the online user state, their follow-up requests and their toasts.
#include "online/net/HTTPNetMgr.h"

#include "kernel/log/Log.h"
#include "online/state/NetData.h"

#include <string>
#include <utility>

namespace Quillborne::AppComponent {

namespace {

using Framework::Log;
using Framework::LogLevel;

// Game-clock delays of the follow-ups, each counted from the reply that schedules it.
constexpr float VerificationAfterBindSeconds = 0.1f;
constexpr float AccountInfoAfterRefreshSeconds = 0.1f;
constexpr float ProductsAfterRefreshSeconds = 0.2f;
constexpr float UserInfoAfterProductsSeconds = 0.1f;
constexpr float UserInfoAfterAccountInfoSeconds = 0.1f;
constexpr float ProductsAfterOrderSeconds = 0.1f;
constexpr float UserInfoAfterOrderSeconds = 0.2f;

constexpr const char* BindWechatFailed = "绑定微信失败";

App::NetData& Net() { return App::NetData::Instance(); }

bool HasText(const std::optional<std::string>& text) { return text && !text->empty(); }

}  // namespace

// ---- Helpers ----

void HTTPNetMgr::PostPayoutRefresh(std::string_view after)
{
    const std::string from(after);
    PostFollowUp(
        AccountInfoAfterRefreshSeconds, [](HTTPNetMgr& m) { m.SendWithdrawAccountInfoRequest(nullptr, nullptr); },
        "the payout account after " + from);
    PostFollowUp(
        ProductsAfterRefreshSeconds,
        [from](HTTPNetMgr& m) {
            // The user information waits for the products' success.
            Action thenUserInfo = [&m, from] {
                m.PostFollowUp(
                    UserInfoAfterProductsSeconds, [](HTTPNetMgr& c) { c.SendUserInfoRequest(nullptr, nullptr); },
                    "the user information after " + from);
            };
            m.SendWithdrawProductsRequest(std::move(thenUserInfo), nullptr, ProductType::wechat);
        },
        "the withdrawal products after " + from);
}

HTTPNetMgr::Action HTTPNetMgr::PreCheckOutcome(std::int64_t productId, Action onsuccess, Action onfail)
{
    return [this, productId, onsuccess = std::move(onsuccess), onfail = std::move(onfail)] {
        // Set by this request's hook just before; unset only if the hook did not get that far.
        const std::optional<bool> noLimit = std::exchange(m_preCheckNoLimit, std::nullopt);
        if (noLimit.value_or(false)) {
            SendWithdrawOrderRequest(productId, onsuccess, onfail);
            return;
        }
        // A limited pre-check places no order, now or later: the caller hears of it at once.
        if (onfail) onfail();
    };
}

// ---- Identity verification ----

void HTTPNetMgr::OnAccountBindIdCardSuccess(const AccountBindIdCardRoot& /*result*/)
{
    PostFollowUp(
        VerificationAfterBindSeconds, [](HTTPNetMgr& m) { m.SendUserIdCardAuthenticationRequest(nullptr, nullptr); },
        "the identity verification query");
}

void HTTPNetMgr::OnAccountBindIdCardFail(HTTPMsgFailType /*failType*/, const std::string& msg) { ShowToast(msg); }

void HTTPNetMgr::OnUserIdCardAuthenticationSuccess(const UserIdCardAuthenticationRoot& result)
{
    if (result.data == nullptr || result.data->result != 1) return;
    Net().SetIsBindIdCard(true);
    PostPayoutRefresh("the identity verification");
}

void HTTPNetMgr::OnUserIdCardAuthenticationFail(HTTPMsgFailType /*failType*/) {}

// ---- Withdrawal ----

void HTTPNetMgr::OnWithdrawAccountBindWechatSuccess(const WithdrawAccountBindWechatRoot& result)
{
    if (!result.data) {
        ShowToast(result.desc);
        return;
    }
    App::NetData& net = Net();
    net.SetIsBindWechat(true);
    // The caller's nick name and avatar, not the reply's.
    net.TempSetWithdrawAccountBindWx(true, result.desc, _queryParamWithdrawAccountBindWxAvatar,
                                     _queryParamWithdrawAccountBindWxNickName);
    PostPayoutRefresh("the messenger binding");
}

void HTTPNetMgr::OnWithdrawAccountBindWechatFail(HTTPMsgFailType failType, const std::string& msg)
{
    ShowToast(failType == HTTPMsgFailType::StatusFail ? msg : std::string(BindWechatFailed));
}

void HTTPNetMgr::OnWithdrawAccountInfoSuccess(const WithdrawAccountInfoRoot& result)
{
    if (result.data == nullptr) return;
    const WithdrawAccountInfoData& account = *result.data;
    App::NetData& net = Net();
    if (!HasText(account.wx_account)) {
        net.SetIsBindWechat(false);
    } else {
        net.SetIsBindWechat(true);
        net.SetWechatNickname(account.wx_nickname);
        net.SetWechatAccount(account.wx_account);
    }
    net.SetIsBindIdCard(HasText(account.id_card));
    PostFollowUp(
        UserInfoAfterAccountInfoSeconds, [](HTTPNetMgr& m) { m.SendUserInfoRequest(nullptr, nullptr); },
        "the user information after the payout account");
}

void HTTPNetMgr::OnWithdrawAccountInfoFail(HTTPMsgFailType failType)
{
    // Only the server's own answer says the account is not bound; a lost or unreadable reply
    // says nothing about it.
    if (failType == HTTPMsgFailType::StatusFail) Net().SetIsBindWechat(false);
}

void HTTPNetMgr::OnWithdrawProductsSuccess(const WithdrawProductsRoot& result)
{
    Net().SetProductList(result.data);
    FireRefreshUseInfoData();
}

void HTTPNetMgr::OnWithdrawProductsFail(HTTPMsgFailType /*failType*/) {}

void HTTPNetMgr::OnWithdrawOrderPreCheckSuccess(const WithdrawOrderPreCheckRoot& result)
{
    m_preCheckNoLimit = result.data != nullptr && result.data->no_limit;
    if (*m_preCheckNoLimit) return;
    // Never kept for later: an order placed long after its caller gave up would surprise everyone.
    _preOderAction = nullptr;
    Log::Write(LogLevel::Info, std::string_view("HTTPNetMgr: the pre-check set a limit; no order is placed."));
}

void HTTPNetMgr::OnWithdrawOrderPreCheckFail(HTTPMsgFailType /*failType*/) {}

void HTTPNetMgr::OnWithdrawOrderSuccess(const WithdrawOrderRoot& /*result*/)
{
    PostFollowUp(
        ProductsAfterOrderSeconds, [](HTTPNetMgr& m) { m.SendWithdrawProductsRequest(nullptr, nullptr, ProductType::wechat); },
        "the withdrawal products after the order");
    PostFollowUp(
        UserInfoAfterOrderSeconds, [](HTTPNetMgr& m) { m.SendUserInfoRequest(nullptr, nullptr); },
        "the user information after the order");
}

void HTTPNetMgr::OnWithdrawOrderFail(HTTPMsgFailType failType, const std::string& msg)
{
    // The server's reason only for a product the user could buy: for the others the screen
    // already says why.
    if (failType == HTTPMsgFailType::StatusFail && _product != nullptr && _product->can_buy) ShowToast(msg);
}

}  // namespace Quillborne::AppComponent
