// The simulator's state of the user's payout side: identity binding and its verification, the messenger account, the
// balance, the withdrawal products and the orders.
#pragma once

#include "sim/SimReplies.h"

#include <optional>

namespace Quillborne::Sim {

struct WalletState {};

// The answer of the identity and withdrawal families from the user's state (null: nobody is logged in on
// the device); none for every other family, which the simulator answers by default.
std::optional<SimReply> RespondWallet(const SimRequest& request, WalletState* state);

}  // namespace Quillborne::Sim
