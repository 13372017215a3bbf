// The remote configuration service as the simulator serves it: one GET route per application
// key, signed with the MD5 of the key and the service's secret, answering the two items. The
// route's contract is checked here; faults and the journal are the simulator's as for the game
// families, with the item keys as family names.
#pragma once

#include <nlohmann/json.hpp>

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace Quillborne::Sim {

// "/pellam/api/app/config/v2/": what every request of the route starts with.
inline constexpr std::string_view kPellamPathPrefix = "/pellam/api/app/config/v2/";
// The journal's family of a request that names no item.
inline constexpr std::string_view kPellamUnknownItem = "Pellam";

// The two items, in the client's order: "APPSTORE_URL_CODE", "IsOpenFullModule".
const std::vector<std::string>& PellamItems();
bool IsPellamItem(std::string_view name);
bool IsPellamPath(std::string_view path);
// A name that faults and reply data take: a game family or one of the two items.
bool IsKnownFamily(std::string_view name);

// The app_url_code the simulator answers.
inline constexpr std::string_view kPellamAppUrlCode = "qb-store-7";

struct PellamAnswer {
    std::string family;   // the item key, or kPellamUnknownItem
    std::string verdict;  // empty: the request keeps the contract; else the broken rule
    int status = 1000;    // of the reply
    nlohmann::ordered_json data;
};

// Checks one request of the route (method, path with the application key, the four query keys
// and nothing else, the sign, a decimal version code, a known item) and answers it. `custom`
// replaces the success's `data` when set.
PellamAnswer AnswerPellam(std::string_view method, std::string_view path, bool hasBody,
                          const std::map<std::string, std::string>& params, std::string_view appKey,
                          std::string_view remoteConfigSign, const nlohmann::ordered_json* custom);

// The reply text: {"status":...,"data":...} in that order, no white space.
std::string PellamEnvelope(int status, const nlohmann::ordered_json& data);
// A reply the client's reader must refuse: the item's member of the wrong kind.
std::string PellamWrongKindReply(std::string_view item);

}  // namespace Quillborne::Sim
