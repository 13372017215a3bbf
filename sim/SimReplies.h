// The simulator's default reply payloads: one well-formed `data` per family, members in the
// order of the client's records, money as texts, gold and counts as integers.
#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>

namespace Quillborne::Sim {

struct FamilySpec;

// One answer of the simulator to a request that passed its checks: status, payload and desc.
struct SimReply {
    // {status, data, desc} as before; a fourth text names the rule the request broke.
    SimReply(int status = 1000, nlohmann::ordered_json data = {}, std::string desc = {}, std::string violation = {})
        : status(status), data(std::move(data)), desc(std::move(desc)), violation(std::move(violation))
    {
    }

    int status;
    nlohmann::ordered_json data;
    std::string desc;
    // The rule the request broke, when the family's state finds one (journalled as a violation).
    std::string violation;
    // Values the journal keeps beside the decoded query (decrypted fields), by name.
    std::map<std::string, std::string> journalParams;
};

// A checked request as the state of a family sees it. `commit` is false when the reply will
// not reach the client (a fault drops it): nothing may change then.
struct SimRequest {
    const FamilySpec& family;
    const std::map<std::string, std::string>& params;  // the decoded query
    const nlohmann::ordered_json* body;                 // the parsed JSON body, or null
    std::string_view desFieldKey;                       // the shared key of the encrypted fields
    bool commit;
};

// The wall clock in whole seconds since 1970, as the client's time stamps count.
std::int64_t NowSeconds();
// A decimal integer of at most 19 digits, with a leading minus when `allowSign`.
bool IsDecimal(std::string_view text, bool allowSign);
// The value of a text that passed IsDecimal; one out of range reads as the farthest value.
std::int64_t DecimalValue(std::string_view text);

// What a reply knows of the user that sent the request (defaults when nobody is logged in).
struct ReplyContext {
    int uid = 0;
    std::string openUid, nickName, inviteCode, inviteLink;
    bool boundInvite = false;
    bool idCardBound = false;
    std::string realName;
    bool wechatBound = false;
    std::string wechatAccount, wechatNickName;
    std::string idCardMasked;  // the bound identity number with its middle hidden, or empty
    std::string moneyBalance = "0.00", moneySpend = "0.00";  // the wallet's balance and payouts as money text
    std::int64_t now = 0;  // Unix seconds
    int rankScore = 0;     // the user's best score
    int rankLevel = 0;     // the user's best level (0: none; the best score is rankScore)
    int scorePlace = 0;    // the user's place in the score ranking (0: unranked)
    int levelPlace = 0;    // the user's place in the level ranking (0: unranked)
};

nlohmann::ordered_json DefaultData(const FamilySpec& family, const ReplyContext& context);

// The envelope text: {"data":...,"status":...,"desc":...} in that order, no white space.
std::string Envelope(const nlohmann::ordered_json& data, int status, std::string_view desc);

// `data` for a failing status: false for a flag payload, null otherwise (still readable).
nlohmann::ordered_json FailureData(const FamilySpec& family);

// A reply the strict reader must refuse: a member of the wrong kind (the balance as a number
// in user information, the status as a text elsewhere).
std::string WrongKindReply(const FamilySpec& family, const ReplyContext& context);

}  // namespace Quillborne::Sim
