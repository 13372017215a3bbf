// The simulator's default reply payloads: one well-formed `data` per family, members in the
// order of the client's records, money as texts, gold and counts as integers.
#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>

namespace Quillborne::Sim {

struct FamilySpec;

// What a reply knows of the user that sent the request (defaults when nobody is logged in).
struct ReplyContext {
    int uid = 0;
    std::string openUid, nickName, inviteCode, inviteLink;
    bool boundInvite = false;
    bool idCardBound = false;
    std::string realName;
    bool wechatBound = false;
    std::string wechatAccount, wechatNickName;
    std::int64_t now = 0;  // Unix seconds
    int rankScore = 0;     // the score of a rank upload
};

nlohmann::ordered_json DefaultData(const FamilySpec& family, const ReplyContext& context);

// The envelope text: {"data":...,"status":...,"desc":...} in that order, no white space.
std::string Envelope(const nlohmann::ordered_json& data, int status, std::string_view desc);

// `data` for a failing status: false for a flag payload, null otherwise (still readable).
nlohmann::ordered_json FailureData(const FamilySpec& family);

// A reply the strict reader must refuse: a member of the wrong kind (the balance as a number
// in user information, the status as a text elsewhere).
std::string WrongKindReply(const FamilySpec& family, const ReplyContext& context);

// The ids of the withdrawal products the default list offers.
bool IsKnownProduct(std::int64_t id);

}  // namespace Quillborne::Sim
