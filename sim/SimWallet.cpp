#include "sim/SimWallet.h"

namespace Quillborne::Sim {

std::optional<SimReply> RespondWallet(const SimRequest& /*request*/, WalletState* /*state*/) { return std::nullopt; }

}  // namespace Quillborne::Sim
