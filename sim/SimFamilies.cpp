// The family table of the simulator and the rules that tell shared paths apart.
#include "sim/SimFamilies.h"

#include <algorithm>
#include <limits>

namespace Quillborne::Sim {
namespace {

using Kind = MemberKind;

// Describes the requests the simulator knows and decides which family a request belongs to.
// FamiliesAt collects the rows of a path, Classify narrows them to one by looking at the query and
// the body, and CheckBody holds a body against the member list of the chosen row. The rows live in
// one static table built on first use, and the lookups return pointers into it. That first use
// must come after this file's own globals are constructed, so not from another file's static
// initializer. The member lists are ordered, since CheckBody compares them position by position.
const std::vector<BodyMember> kPlayStartBody = {
    {"game_score", Kind::TextOrNull}, {"game_type", Kind::TextOrNull}, {"task_key", Kind::TextOrNull}};
const std::vector<BodyMember> kPacketStartBody = {{"task_key", Kind::TextOrNull}};
// Shared by the plain end and both red-packet ends, so the body's member names cannot tell those
// families apart; Classify uses the query and the value of task_key.
const std::vector<BodyMember> kPlayEndBody = {{"play_time", Kind::TextOrNull},
                                              {"task_id", Kind::TextOrNull},
                                              {"task_key", Kind::TextOrNull},
                                              {"touch_gyroscope", Kind::TextOrNull},
                                              {"touch_screen", Kind::TextOrNull}};
// The kinds set the ranges: 2147483648 is refused as a score but accepted as a start_time or
// end_time.
const std::vector<BodyMember> kRankBody = {{"end_time", Kind::Int64},
                                           {"rank_type", Kind::TextOrNull},
                                           {"score", Kind::Int32},
                                           {"start_time", Kind::Int64},
                                           {"time_type", Kind::TextOrNull}};
const std::vector<std::string_view> kAdRewardKeys = {"ad_master", "ad_space", "task_key",
                                                     "task_id",   "finish",   "play_time"};

// The rows in BuildTable and the branches in Classify use the same three constants, so a changed
// path stays in step in both.
constexpr std::string_view kPlayStart = "/Mossfern/api/auth/game/play/start";
constexpr std::string_view kPlayEnd = "/Mossfern/api/auth/game/play/end";
constexpr std::string_view kAdCallback = "/Mossfern/api/auth/ad/inspire/callback";

// Row order matters: FamiliesAt keeps it, and the first row of a path is the fallback in Named and
// Classify. A new row on a path already in use also needs a rule in Classify to be told apart.
std::vector<FamilySpec> BuildTable()
{
    using D = DataKind;
    return {
        {"LoginVisitor", "POST", "/Mossfern/api/login/visitor", {}, {}, D::Record},
        {"VersionCheck", "GET", "/Mossfern/api/version/check", {}, {}, D::Record},
        {"UserInfo", "GET", "/Mossfern/api/auth/user/info", {}, {}, D::Record},
        {"UserInvite", "POST", "/Mossfern/api/auth/user/invite", {"invite_code"}, {}, D::Flag},
        {"UserLogout", "POST", "/Mossfern/api/auth/user/logoff", {"reason"}, {}, D::Flag},
        {"WordCheck", "POST", "/Mossfern/api/word/check", {"content"}, {}, D::Flag},
        {"AccountBindIdCard", "POST", "/Mossfern/api/auth/account/bind/id_card", {"real_name", "id_no"}, {}, D::Record},
        {"UserIdCardAuthentication", "GET", "/Mossfern/api/auth/user/id_card/authentication", {}, {}, D::Record},
        {"WithdrawAccountBindWechat",
         "POST",
         "/Mossfern/api/auth/withdraw/account/bind/wx",
         {"access_token", "real_name", "wx_nickname", "wx_avatar", "id_no", "open_id"},
         {},
         D::Flag},
        {"WithdrawAccountInfo", "GET", "/Mossfern/api/auth/withdraw/account/info", {}, {}, D::Record},
        {"WithdrawProducts", "GET", "/Mossfern/api/auth/withdraw/products", {"product_type"}, {}, D::List},
        {"WithdrawOrderPreCheck", "POST", "/Mossfern/api/auth/withdraw/order/pre/check", {"product_id"}, {}, D::Record},
        {"WithdrawOrder", "POST", "/Mossfern/api/auth/withdraw/order", {"product_id"}, {}, D::Flag},
        {"GameRank", "POST", "/Mossfern/api/auth/game/rank/v1", {}, kRankBody, D::Record},
        {"GameRankUser", "GET", "/Mossfern/api/auth/game/rank/user", {"language"}, {}, D::Record},
        {"TaskTaskKey", "GET", "/Mossfern/task/taskKey", {}, {}, D::Record},
        {"GamePlayStart", "POST", kPlayStart, {}, kPlayStartBody, D::Record},
        {"GamePlayEnd", "POST", kPlayEnd, {}, kPlayEndBody, D::Record},
        {"GameStartLevelPassPacket", "POST", kPlayStart, {}, kPacketStartBody, D::Record},
        {"GameStartRandomPacket", "POST", kPlayStart, {}, kPacketStartBody, D::Record},
        {"GameEndLevelPassPacket", "POST", kPlayEnd, {"task_id"}, kPlayEndBody, D::Record},
        {"GameEndRandomPacket", "POST", kPlayEnd, {"task_id"}, kPlayEndBody, D::Record},
        {"GetTaskIdLevelPass", "GET", "/Mossfern/api/auth/task/a_level_reward", {}, {}, D::Record},
        {"GetTaskIdRandom", "GET", "/Mossfern/api/auth/task/a_random_red_packet", {}, {}, D::Record},
        {"GetTaskIdRandomDouble",
         "GET",
         "/Mossfern/api/auth/task/a_random_red_packet_e",
         {"pre_task_id"},
         {},
         D::Record},
        {"AdInspireCallback", "POST", kAdCallback, {}, {}, D::Record},
        {"TaskLevelPassAdReward", "POST", kAdCallback, kAdRewardKeys, {}, D::Record},
        {"TaskRandomAdReward", "POST", kAdCallback, kAdRewardKeys, {}, D::Record},
    };
}

// The candidates must not be empty, as the fallback takes the first one; Classify calls this only
// with two or more.
const FamilySpec* Named(const std::vector<const FamilySpec*>& candidates, std::string_view name)
{
    for (const auto* family : candidates) {
        if (family->name == name) return family;
    }
    return candidates.front();
}

// A missing body, a missing member, a null and a non-string all come back as empty text, which
// matches none of the task keys Classify compares with.
std::string TextMember(const nlohmann::ordered_json* body, std::string_view key)
{
    if (body == nullptr || !body->is_object()) return {};
    const auto it = body->find(std::string(key));
    return it != body->end() && it->is_string() ? it->get<std::string>() : std::string{};
}

// An absent key and an empty value look the same here, so Classify asks params.contains where
// presence itself decides.
std::string Param(const std::map<std::string, std::string>& params, const std::string& key)
{
    const auto it = params.find(key);
    return it == params.end() ? std::string{} : it->second;
}

// An integer in the range of Int, whether the parser holds it signed or unsigned.
template <typename Int>
bool IntegerWithin(const nlohmann::ordered_json& value)
{
    // The unsigned case has to come first, because is_number_integer is true for unsigned values
    // too: 18446744073709551615 read as a signed 64-bit number would turn into -1 and pass.
    // Fractions such as 1.0 are not integers and fail on the next line.
    if (value.is_number_unsigned()) return value.get<std::uint64_t>() <= std::uint64_t(std::numeric_limits<Int>::max());
    return value.is_number_integer() && value.get<std::int64_t>() >= std::numeric_limits<Int>::min() &&
           value.get<std::int64_t>() <= std::numeric_limits<Int>::max();
}

}  // namespace

// None of the rows in BuildTable repeats one of these keys in its own key list.
const std::vector<std::string_view>& CommonKeys()
{
    static const std::vector<std::string_view> keys = {"app_key",   "app_ts",   "channel",  "dev_mode",
                                                       "device_id", "open_uid", "root",     "sim_count",
                                                       "simulator", "up",       "ver_code", "ver_name"};
    return keys;
}

const std::vector<FamilySpec>& FamilyTable()
{
    static const std::vector<FamilySpec> table = BuildTable();
    return table;
}

// The match is exact and case-sensitive. The pointer goes into the static table, so callers
// neither free it nor lose it when another lookup runs.
const FamilySpec* FindFamily(std::string_view name)
{
    for (const auto& family : FamilyTable()) {
        if (family.name == name) return &family;
    }
    return nullptr;
}

// Compares the path alone, not the HTTP method, so a GET on a POST family's path still finds that
// family. An unknown path gives an empty list.
std::vector<const FamilySpec*> FamiliesAt(std::string_view path)
{
    std::vector<const FamilySpec*> out;
    for (const auto& family : FamilyTable()) {
        if (family.path == path) out.push_back(&family);
    }
    return out;
}

// Null comes back only when there are no candidates. A shared path with an unknown task still
// yields a family, with the broken rule in `why`, so a caller has to look at both. `why` is not
// cleared here and should come in empty.
const FamilySpec* Classify(const std::vector<const FamilySpec*>& candidates,
                           const std::map<std::string, std::string>& params, const nlohmann::ordered_json* body,
                           std::string& why)
{
    if (candidates.size() <= 1) return candidates.empty() ? nullptr : candidates.front();
    const std::string_view path = candidates.front()->path;
    if (path == kPlayStart) {
        // The plain play start sends a score and a game type; the red-packet starts a fixed task key only.
        const bool plain = body == nullptr || !body->is_object() || body->contains("game_score") ||
                           body->contains("game_type") || !body->contains("task_key");
        // {"task_key":"a_level_reward"} goes on to the red-packet check below, but adding
        // "game_score":null makes it a plain start, because contains counts null members.
        if (plain) return Named(candidates, "GamePlayStart");
        const std::string key = TextMember(body, "task_key");
        if (key == "a_level_reward") return Named(candidates, "GameStartLevelPassPacket");
        if (key == "a_random_red_packet") return Named(candidates, "GameStartRandomPacket");
        why = "task_key of a red-packet start names no red-packet task";
        return Named(candidates, "GamePlayStart");
    }
    if (path == kPlayEnd) {
        // Only the red-packet ends name their task in the query.
        if (!params.contains("task_id")) return Named(candidates, "GamePlayEnd");
        // The body's own task_id is no help, since the plain end lists that member as well.
        const std::string key = TextMember(body, "task_key");
        if (key == "a_level_reward") return Named(candidates, "GameEndLevelPassPacket");
        if (key == "a_random_red_packet") return Named(candidates, "GameEndRandomPacket");
        // Falls back to a red-packet end, not the plain one, because task_id in the query has
        // already ruled the plain end out.
        why = "task_key of a red-packet end names no red-packet task";
        return Named(candidates, "GameEndLevelPassPacket");
    }
    if (path == kAdCallback) {
        if (!params.contains("task_key") && !params.contains("ad_space")) return Named(candidates, "AdInspireCallback");
        const std::string key = Param(params, "task_key");
        // task_key outranks ad_space: a_level_reward with ad_space "random" is still the
        // level-pass reward. ad_space decides only when task_key is absent or unknown.
        if (key == "a_level_reward") return Named(candidates, "TaskLevelPassAdReward");
        if (key == "a_random_red_packet_e" || key == "a_random_red_packet")
            return Named(candidates, "TaskRandomAdReward");
        const std::string space = Param(params, "ad_space");
        if (space == "level") return Named(candidates, "TaskLevelPassAdReward");
        if (space == "random") return Named(candidates, "TaskRandomAdReward");
        why = "task_key and ad_space of an ad reward name no reward task";
        return Named(candidates, "TaskLevelPassAdReward");
    }
    // Any other path with several rows simply gets its first one.
    return candidates.front();
}

// Walks the members in document order and stops at the first broken rule. A family with an empty
// member list accepts only {}.
bool CheckBody(const FamilySpec& family, const nlohmann::ordered_json& body, std::string& why)
{
    if (!body.is_object()) {
        why = "body is not a JSON object";
        return false;
    }
    std::size_t index = 0;
    for (auto it = body.begin(); it != body.end(); ++it, ++index) {
        if (index >= family.body.size()) {
            why = "body member " + it.key() + " is not expected";
            return false;
        }
        const BodyMember& expected = family.body[index];
        // Order counts: a play start beginning with game_type fails as "body member 1 is
        // game_type, expected game_score". A member left out in the middle is also reported here,
        // as a mismatch.
        if (it.key() != expected.name) {
            why = "body member " + std::to_string(index + 1) + " is " + it.key() + ", expected " +
                  std::string(expected.name);
            return false;
        }
        const auto& value = it.value();
        // Starts false so that a kind without a case in the switch is refused.
        bool kindOk = false;
        switch (expected.kind) {
            case MemberKind::TextOrNull:
                kindOk = value.is_string() || value.is_null();
                break;
            case MemberKind::Int64:
                kindOk = IntegerWithin<std::int64_t>(value);
                break;
            case MemberKind::Int32:
                kindOk = IntegerWithin<std::int32_t>(value);
                break;
        }
        if (!kindOk) {
            why = "body member " + it.key() + " has the wrong kind";
            return false;
        }
    }
    // Only members missing from the end get this far: game_score and game_type alone leave index
    // at 2 of 3, and task_key is named.
    if (index < family.body.size()) {
        why = "body member " + std::string(family.body[index].name) + " is missing";
        return false;
    }
    return true;
}

}  // namespace Quillborne::Sim
