// The simulator's state of the user's play side: the best rank per kind, the task ids and the finish counts.
#pragma once

#include "sim/SimReplies.h"

#include <optional>

namespace Quillborne::Sim {

struct PlayState {};

// The answer of the rank, play, task-key, red-packet and ad-reward families from the user's state (null: nobody is logged in on
// the device); none for every other family, which the simulator answers by default.
std::optional<SimReply> RespondPlay(const SimRequest& request, PlayState* state);

}  // namespace Quillborne::Sim
