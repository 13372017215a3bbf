#include "sim/SimPlay.h"

namespace Quillborne::Sim {

std::optional<SimReply> RespondPlay(const SimRequest& /*request*/, PlayState* /*state*/) { return std::nullopt; }

}  // namespace Quillborne::Sim
