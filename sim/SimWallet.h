// The simulator's state of the user's payout side: identity binding and its verification, the messenger account, the
// balance, the withdrawal products and the orders.
#pragma once

#include "sim/SimReplies.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Quillborne::Sim {

// Enough for the cheapest products and not for the dearest.
inline constexpr std::int64_t kStartBalanceCents = 3000;

struct WalletState {
    bool idCardBound = false;
    std::string realName;
    std::string idNumber;  // the decrypted number of the last binding: never journalled nor answered
    bool wechatBound = false;
    std::string wechatAccount, wechatNickName;
    std::int64_t balanceCents = kStartBalanceCents;
    std::int64_t spentCents = 0;  // what the accepted orders drew
};

// One withdrawal product the server offers; "wxpay" ones pay out to the messenger account.
struct WalletProduct {
    int id = 0;
    std::int64_t priceCents = 0;
    std::string_view name;
    std::string_view type;  // "wxpay" or "alipay"
};

const WalletProduct* FindWalletProduct(std::int64_t id);

// Whether the user may buy the product now: its payout account is bound (the messenger account
// for "wxpay") and the balance covers the price. `why` names what is missing when not.
bool CanBuy(const WalletState& state, const WalletProduct& product, std::string* why = nullptr);

// "12.30" for 1230 cents; a minus sign before a negative amount.
std::string MoneyText(std::int64_t cents);

// The wallet's part of what replies tell of the user (bindings, balance).
void FillContext(const WalletState& state, ReplyContext& context);

// The list of one product type as the products reply gives it, `can_buy` from the state (none
// buyable without a state).
nlohmann::ordered_json ProductsData(std::string_view type, const WalletState* state);

// The answer of the identity and withdrawal families from the user's state (null: nobody is logged in on
// the device); none for every other family, which the simulator answers by default.
std::optional<SimReply> RespondWallet(const SimRequest& request, WalletState* state);

}  // namespace Quillborne::Sim
