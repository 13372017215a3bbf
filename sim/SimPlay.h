// The simulator's state of the user's play side: the best rank per kind, the task ids and the finish counts.
#pragma once

#include "sim/SimReplies.h"

#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace Quillborne::Sim {

struct PlayState {
    std::map<std::string, int, std::less<>> best;    // by rank_type: the best value uploaded (the higher)
    std::map<std::string, int, std::less<>> issued;  // by task key: N of the last "t-<key>-N" issued
    std::set<std::string, std::less<>> tasks;  // every task id issued to the user
    std::string lastRandomTask;                 // the random task a doubled one must follow ("" none)
    int levelPassFinishes = 0;  // level-pass ends accepted
    int randomFinishes = 0;     // random ends accepted
};

// The answer of the rank, play, task-key, red-packet and ad-reward families from the user's state (null: nobody is logged in on
// the device); none for every other family, which the simulator answers by default.
std::optional<SimReply> RespondPlay(const SimRequest& request, PlayState* state);

// The rank figures of the default user-rank reply from the user's best uploads (null: nobody is logged in).
void AddRankContext(const PlayState* state, ReplyContext& context);

// A touch text as the client writes it: three floats "x;y;z", each as C's "%.7G" writes one.
bool IsTouchText(std::string_view text);

}  // namespace Quillborne::Sim
