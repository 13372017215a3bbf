// The identity and withdrawal families as the server keeps them per user: an identity binding
// that the verification query reports, the messenger account that wxpay products pay out to,
// a balance in cents that orders draw on, and the products each type offers.
#include "sim/SimWallet.h"

#include "sim/SimDes.h"
#include "sim/SimFamilies.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <ctime>
#include <utility>

namespace Quillborne::Sim {
namespace {

using Json = nlohmann::ordered_json;

// Answers the identity and withdrawal requests from one user's WalletState. RespondWallet picks
// the handler by family name; handlers check the request, build the reply and change the state
// only when the request commits. CanBuy is the one rule for purchases, shared by the product list,
// the pre-check and the order, so the three agree for the same state. Amounts stay in whole cents
// and become text only in replies. This table is the whole offer, and its ids must stay unique
// because a lookup takes the first match.
constexpr WalletProduct kProducts[] = {
    {1, 30, "0.3元", "wxpay"},    {2, 1000, "10元", "wxpay"},    {3, 5000, "50元", "wxpay"},
    {11, 30, "0.3元", "alipay"},  {12, 1000, "10元", "alipay"},  {13, 5000, "50元", "alipay"},
};

constexpr std::string_view kNotLoggedIn = "not logged in";
constexpr std::string_view kNotAnIdentityNumber = "id_no is not an identity number";

// 17 digits, then a digit or X: the form of the identity number, nothing more.
bool IsIdentityNumber(std::string_view text)
{
    // The size check must come first, as the code below indexes up to 17. A lower-case x at the
    // end is refused.
    if (text.size() != 18) return false;
    for (std::size_t i = 0; i < 17; ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
    }
    const char last = text[17];
    return (last >= '0' && last <= '9') || last == 'X';
}

// The plain number of an encrypted id_no; false when it does not decrypt to one. Without a
// field key the field is taken as it comes.
bool DecodeIdNumber(const SimRequest& request, const std::string& field, std::string& number)
{
    // In this case the form is not checked either, so a stored number can have any length; Masked
    // and AgeOf both allow for that.
    if (request.desFieldKey.empty()) {
        number = field;
        return true;
    }
    std::string why;
    return DesDecode(field, request.desFieldKey, number, why) && IsIdentityNumber(number);
}

// The first six and last four characters, the rest as stars.
std::string Masked(const std::string& number)
{
    // With ten characters or fewer, the six leading and four trailing ones would reveal
    // everything, so all become stars. An 18-character number shows 6, hides 8 and shows 4.
    if (number.size() <= 10) return std::string(number.size(), '*');
    return number.substr(0, 6) + std::string(number.size() - 10, '*') + number.substr(number.size() - 4);
}

// Age in full years by the UTC date, or 0 for a number without the identity form. Characters 6 to
// 9 hold the birth year, 10 to 13 month and day.
int AgeOf(const std::string& number, std::int64_t now)
{
    if (!IsIdentityNumber(number)) return 0;
    const std::time_t seconds = static_cast<std::time_t>(now);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    const int year = std::stoi(number.substr(6, 4));
    const int monthDay = std::stoi(number.substr(10, 4));
    int age = utc.tm_year + 1900 - year;
    // Month and day compare as one number: for a birthday on 15 June, 14 June gives 614 < 615 and
    // takes a year off, while on the day itself nothing is taken off.
    if ((utc.tm_mon + 1) * 100 + utc.tm_mday < monthDay) --age;
    // A birth date in the future would give a negative age, which becomes 0.
    return std::max(age, 0);
}

// The members appear in the reply in the order they are assigned here, because ordered_json keeps
// insertion order.
Json IdentityData(const WalletState& state, std::int64_t now)
{
    Json data;
    data["age"] = state.idCardBound ? AgeOf(state.idNumber, now) : 0;
    data["current_time"] = now;
    data["name"] = state.realName;
    data["result"] = state.idCardBound ? 1 : 0;
    return data;
}

Json ProductJson(const WalletProduct& product, const WalletState* state)
{
    std::string why = "请先登录";
    // Without a state CanBuy is not called and `why` keeps the login text; otherwise a refusal
    // overwrites it. When the product is buyable the text is stale, so the message below is
    // emptied.
    const bool buyable = state != nullptr && CanBuy(*state, product, &why);
    Json data;
    data["actual_price"] = MoneyText(product.priceCents);
    data["can_buy"] = buyable;
    data["can_not_buy_msg"] = buyable ? std::string() : why;
    data["check_in_days"] = 0;
    data["desc"] = "";
    data["face_price"] = MoneyText(product.priceCents);
    data["id"] = product.id;
    data["image"] = "";
    data["name"] = product.name;
    data["need_check_in_days"] = 0;
    data["need_pass_level"] = 0;
    data["pass_level"] = 0;
    data["withdraw_type"] = product.type;
    data["withdraw_type_desc"] = product.type == "wxpay" ? "微信" : "支付宝";
    return data;
}

SimReply NotLoggedIn(const FamilySpec& family) { return {1004, FailureData(family), std::string(kNotLoggedIn), {}}; }

SimReply BindIdCard(const SimRequest& request, WalletState& state, std::int64_t now)
{
    // `at` throws for a missing key, so the handlers rely on the request having been checked for
    // its parameters beforehand.
    const std::string& name = request.params.at("real_name");
    const std::string& field = request.params.at("id_no");
    if (name.empty() || field.empty()) return {1004, nullptr, "name and identity number are required", {}};
    std::string number;
    if (!DecodeIdNumber(request, field, number))
        return {1004, nullptr, "the identity number is not valid", std::string(kNotAnIdentityNumber)};
    // The binding is made on a copy, so the reply shows the new identity even when the request
    // does not commit and the real state stays as it was. A later binding replaces an earlier one.
    WalletState bound = state;
    bound.idCardBound = true;
    bound.realName = name;
    bound.idNumber = std::move(number);
    Json data = IdentityData(bound, now);
    if (request.commit) state = std::move(bound);
    return {1000, std::move(data), "", {}};
}

SimReply BindWechat(const SimRequest& request, WalletState& state)
{
    const auto& params = request.params;
    if (params.at("access_token").empty()) return {1004, false, "the access token is missing", {}};
    const std::string& field = params.at("id_no");
    std::string number;
    // The identity number is optional here. One that is given must be valid, but it is not stored.
    if (!field.empty() && !DecodeIdNumber(request, field, number))
        return {1004, false, "the identity number is not valid", std::string(kNotAnIdentityNumber)};
    const std::string account = "wx-" + params.at("open_id");
    // Answered, but not bound: the user's payouts already go to another messenger account.
    if (state.wechatBound && state.wechatAccount != account) return {1000, false, "已绑定其他微信账号", {}};
    // Binding the same account again is allowed and refreshes the nickname.
    if (request.commit) {
        state.wechatBound = true;
        state.wechatAccount = account;
        state.wechatNickName = params.at("wx_nickname");
    }
    return {1000, true, "绑定成功", {}};
}

SimReply Products(const SimRequest& request, const WalletState& state)
{
    const std::string& type = request.params.at("product_type");
    // Without this check an unknown type would be answered with an empty list and status 1000.
    if (type != "wxpay" && type != "alipay")
        return {1004, nullptr, "unknown product type", "product_type is not wxpay or alipay"};
    return {1000, ProductsData(type, &state), "", {}};
}

SimReply PreCheck(const SimRequest& request, const WalletState& state)
{
    // A number too large for the type reads as the farthest value, which matches no product and is
    // refused below.
    const WalletProduct* product = FindWalletProduct(DecimalValue(request.params.at("product_id")));
    if (product == nullptr) return {1004, nullptr, "no such product", {}};
    // A product that cannot be bought is still a successful answer here, with `pass` false; only
    // Order turns it into status 1004.
    const bool buyable = CanBuy(state, *product);
    Json data;
    data["invite_num"] = 0;
    data["invite_num_limit"] = 0;
    data["money_limit"] = static_cast<int>(product->priceCents);
    data["no_limit"] = buyable;
    data["pass"] = buyable;
    data["success_user"] = 0;
    data["success_user_limit"] = 0;
    return {1000, std::move(data), "", {}};
}

SimReply Order(const SimRequest& request, WalletState& state)
{
    const WalletProduct* product = FindWalletProduct(DecimalValue(request.params.at("product_id")));
    if (product == nullptr) return {1004, false, "no such product", {}};
    std::string why;
    if (!CanBuy(state, *product, &why)) return {1004, false, why, {}};
    // Both sums move by the same price, so their total stays constant: from 3000 and 0, an order
    // of 1000 leaves 2000 and 1000. Without a commit the answer is the same but no money moves.
    if (request.commit) {
        state.balanceCents -= product->priceCents;
        state.spentCents += product->priceCents;
    }
    return {1000, true, "", {}};
}

}  // namespace

// The pointer refers to the static table, so it stays valid and must not be freed; null means an
// unknown id.
const WalletProduct* FindWalletProduct(std::int64_t id)
{
    const auto found = std::find_if(std::begin(kProducts), std::end(kProducts), [&](const auto& p) { return p.id == id; });
    return found == std::end(kProducts) ? nullptr : &*found;
}

bool CanBuy(const WalletState& state, const WalletProduct& product, std::string* why)
{
    // Writes the reason only if the caller asked for one; on success `why` is left untouched.
    const auto refuse = [&](std::string_view reason) {
        if (why != nullptr) *why = reason;
        return false;
    };
    // The order of the checks decides which reason is given: a missing binding is named before a
    // low balance. WalletState holds no alipay account, so those products are refused whatever the
    // balance.
    if (product.type == "wxpay" && !state.wechatBound) return refuse("请先绑定微信");
    if (product.type == "alipay") return refuse("请先绑定支付宝");
    // A balance equal to the price is enough. The starting 3000 cents cover the products at 30 and
    // 1000 but not at 5000.
    if (state.balanceCents < product.priceCents) return refuse("余额不足");
    return true;
}

std::string MoneyText(std::int64_t cents)
{
    // Negating as unsigned also works for the smallest 64-bit value. The sign is printed
    // separately because -5 / 100 is 0 and would lose it; -5 cents gives "-0.05".
    const std::uint64_t magnitude = cents < 0 ? 0 - static_cast<std::uint64_t>(cents) : static_cast<std::uint64_t>(cents);
    char text[32];
    std::snprintf(text, sizeof text, "%s%" PRIu64 ".%02" PRIu64, cents < 0 ? "-" : "", magnitude / 100, magnitude % 100);
    return text;
}

void FillContext(const WalletState& state, ReplyContext& context)
{
    context.idCardBound = state.idCardBound;
    // Only the masked form leaves the state; the full number is not copied into the context.
    context.idCardMasked = state.idCardBound ? Masked(state.idNumber) : std::string();
    context.realName = state.realName;
    context.wechatBound = state.wechatBound;
    context.wechatAccount = state.wechatAccount;
    context.wechatNickName = state.wechatNickName;
    context.moneyBalance = MoneyText(state.balanceCents);
    context.moneySpend = MoneyText(state.spentCents);
}

Json ProductsData(std::string_view type, const WalletState* state)
{
    // Starting from an explicit array makes a type without products give [] instead of null.
    Json list = Json::array();
    for (const WalletProduct& product : kProducts) {
        if (product.type == type) list.push_back(ProductJson(product, state));
    }
    return list;
}

std::optional<SimReply> RespondWallet(const SimRequest& request, WalletState* state)
{
    const std::string_view name = request.family.name;
    const bool ours = name == "AccountBindIdCard" || name == "UserIdCardAuthentication" ||
                      name == "WithdrawAccountBindWechat" || name == "WithdrawAccountInfo" ||
                      name == "WithdrawProducts" || name == "WithdrawOrderPreCheck" || name == "WithdrawOrder";
    if (!ours) return std::nullopt;
    // This comes after the family test, so requests of other families still get no answer from
    // here when nobody is logged in. It also covers WithdrawAccountInfo, which otherwise falls
    // through to the end.
    if (state == nullptr) return NotLoggedIn(request.family);
    if (name == "AccountBindIdCard") return BindIdCard(request, *state, NowSeconds());
    if (name == "UserIdCardAuthentication") return SimReply{1000, IdentityData(*state, NowSeconds()), "", {}};
    if (name == "WithdrawAccountBindWechat") return BindWechat(request, *state);
    if (name == "WithdrawProducts") return Products(request, *state);
    if (name == "WithdrawOrderPreCheck") return PreCheck(request, *state);
    if (name == "WithdrawOrder") return Order(request, *state);
    return std::nullopt;  // the payout account: the default reply from the user's context
}

}  // namespace Quillborne::Sim
