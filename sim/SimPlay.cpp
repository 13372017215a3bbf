// The rank, play, task-key, red-packet and ad-reward families as the server keeps them per user:
// the best upload per rank kind, the task ids it issues ("t-<task_key>-N", N from 1 per user and
// key; every one stays the user's, so an end or an ad reward may name any of them) and the
// finishes it counts. The encrypted touch texts are decrypted and their form checked.
#include "sim/SimPlay.h"

#include "sim/SimDes.h"
#include "sim/SimFamilies.h"

#include <algorithm>
#include <cstdint>
#include <regex>

namespace Quillborne::Sim {
namespace {

using Json = nlohmann::ordered_json;

constexpr std::string_view kLevelKey = "a_level_reward";
constexpr std::string_view kRandomKey = "a_random_red_packet";
constexpr std::string_view kDoubleKey = "a_random_red_packet_e";
constexpr std::string_view kTimeType = "day;week;month;total";

// The rewards of the three red-packet tasks, money as text.
constexpr std::string_view kLevelReward = "0.30";
constexpr std::string_view kRandomReward = "0.20";
constexpr std::string_view kDoubleReward = "0.40";

ReplyContext Context()
{
    ReplyContext context;
    context.now = NowSeconds();
    return context;
}

std::string Param(const SimRequest& request, const std::string& key)
{
    const auto it = request.params.find(key);
    return it == request.params.end() ? std::string() : it->second;
}

// A body member's text; none for null or a missing member (the body's form is checked already).
std::optional<std::string> BodyText(const SimRequest& request, const char* key)
{
    if (request.body == nullptr || !request.body->contains(key)) return std::nullopt;
    const Json& value = request.body->at(key);
    if (!value.is_string()) return std::nullopt;
    return value.get<std::string>();
}

// A refusal the client earned: status 1004 and the broken rule as the journal's verdict.
SimReply Broken(const SimRequest& request, std::string rule)
{
    return SimReply(1004, FailureData(request.family), rule, rule);
}

std::string TaskPrefix(std::string_view key) { return "t-" + std::string(key) + "-"; }

// The next task id of the key; kept only when the reply reaches the client.
std::string Issue(const SimRequest& request, PlayState& state, std::string_view key)
{
    const auto it = state.issued.find(key);
    const int next = (it == state.issued.end() ? 0 : it->second) + 1;
    std::string id = TaskPrefix(key) + std::to_string(next);
    if (request.commit) {
        state.issued[std::string(key)] = next;
        state.tasks.insert(id);
        if (key == kRandomKey) state.lastRandomTask = id;
    }
    return id;
}

// A task of that key issued to the user (ids of another key never count).
bool Holds(const PlayState& state, std::string_view key, const std::string& id)
{
    return id.starts_with(TaskPrefix(key)) && id.find_first_not_of("0123456789", TaskPrefix(key).size()) == std::string::npos &&
           state.tasks.contains(id);
}

Json TaskReply(std::string_view familyName, std::string_view taskId, std::string_view reward)
{
    Json data = DefaultData(*FindFamily(familyName), Context());
    data["task_id"] = taskId;
    data["reward"] = reward;
    return data;
}

Json StartReply(std::string_view familyName, const PlayState& state, std::string_view taskId, std::string_view reward)
{
    Json data = DefaultData(*FindFamily(familyName), Context());
    data["finish_times"] = state.levelPassFinishes;
    data["user_task_info"]["task_id"] = taskId;
    data["user_task_info"]["reward"] = reward;
    return data;
}

// The two touch texts of a play end: decrypted, their form checked, kept for the journal.
std::optional<SimReply> CheckTouches(const SimRequest& request, SimReply& reply)
{
    if (request.desFieldKey.empty()) return std::nullopt;  // the key is not shared: taken as they come
    for (const char* key : {"touch_screen", "touch_gyroscope"}) {
        const std::optional<std::string> field = BodyText(request, key);
        if (!field || field->empty()) return Broken(request, std::string(key) + " is missing");
        std::string plain, why;
        if (!DesDecode(*field, request.desFieldKey, plain, why))
            return Broken(request, std::string(key) + " does not decrypt: " + why);
        if (!IsTouchText(plain)) return Broken(request, std::string(key) + " is not three floats x;y;z");
        reply.journalParams[key] = plain;
    }
    return std::nullopt;
}

std::optional<SimReply> RespondRank(const SimRequest& request, PlayState& state)
{
    const std::optional<std::string> kind = BodyText(request, "rank_type");
    const std::optional<std::string> timeType = BodyText(request, "time_type");
    // A null kind is how the client sends one it does not rank: refused without blame. Any other
    // text must be one of the four.
    if (!kind) return SimReply(1004, FailureData(request.family), "rank_type is not a rank kind");
    if (*kind != "score" && *kind != "level" && *kind != "time" && *kind != "grand_level")
        return Broken(request, "rank_type is not a rank kind");
    if (*kind == "time" && timeType != kTimeType) return Broken(request, "time_type of a time upload is not day;week;month;total");
    if (*kind != "time" && request.body->at("time_type") != nullptr) return Broken(request, "time_type is set for a kind other than time");
    const int score = request.body->at("score").get<int>();
    const auto best = state.best.find(*kind);
    const bool first = best == state.best.end();
    const int last = first ? 0 : best->second;
    // Every kind keeps its higher value: a longer play time ranks above a shorter one.
    const bool record = first || score > last;
    if (record && request.commit) state.best[*kind] = score;
    Json data = DefaultData(request.family, Context());
    data["current_score"] = score;
    data["last_score"] = last;
    data["new_record"] = record;
    data["rank"] = 1;
    return SimReply(1000, std::move(data));
}

std::optional<SimReply> RespondEnd(const SimRequest& request, PlayState& state, bool levelPass)
{
    const std::string taskId = Param(request, "task_id");
    const std::string_view key = levelPass ? kLevelKey : kRandomKey;
    if (!Holds(state, key, taskId))
        return Broken(request, std::string("task_id is not a ") + (levelPass ? "level-pass" : "random") + " task of the user");
    if (BodyText(request, "task_key") != key) return Broken(request, "task_key of the end is not " + std::string(key));
    const std::optional<std::string> bodyId = BodyText(request, "task_id");
    if (bodyId && !bodyId->empty() && *bodyId != taskId) return Broken(request, "the body's task_id is not the query's");
    const std::optional<std::string> playTime = BodyText(request, "play_time");
    // Signed: a start stamp in the future gives a negative play time.
    if (!playTime || !IsDecimal(*playTime, true)) return Broken(request, "play_time is not decimal milliseconds");
    SimReply reply(1000);
    if (auto broken = CheckTouches(request, reply)) return broken;
    int& finishes = levelPass ? state.levelPassFinishes : state.randomFinishes;
    if (request.commit) ++finishes;
    reply.data = DefaultData(request.family, Context());
    reply.data["finish_times"] = request.commit ? finishes : finishes + 1;
    return reply;
}

std::optional<SimReply> RespondAdReward(const SimRequest& request, PlayState& state, bool levelPass)
{
    const std::string_view space = levelPass ? "level" : "random";
    const std::string_view key = levelPass ? kLevelKey : kDoubleKey;
    if (Param(request, "ad_master").empty()) return Broken(request, "ad_master is empty");
    if (Param(request, "ad_space") != space) return Broken(request, "ad_space is not " + std::string(space));
    if (Param(request, "task_key") != key) return Broken(request, "task_key of the ad reward is not " + std::string(key));
    const std::string taskId = Param(request, "task_id");
    if (!Holds(state, key, taskId))
        return Broken(request, std::string("task_id is not a ") + (levelPass ? "level-pass" : "doubled random") + " task of the user");
    if (Param(request, "finish") != "1") return Broken(request, "finish is not 1");
    if (!IsDecimal(Param(request, "play_time"), true)) return Broken(request, "play_time is not decimal milliseconds");
    return SimReply(1000, DefaultData(request.family, Context()));
}

}  // namespace

bool IsTouchText(std::string_view text)
{
    // "%.7G": at most seven significant digits, no trailing zeros after the point, a two-digit
    // (or longer) signed exponent in capitals; infinities and NaNs in capitals.
    static const std::regex number(R"(-?(INF|NAN|(\d+)(\.(\d*[1-9]))?(E[+-]\d{2,3})?))");
    int parts = 0;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find(';', start);
        const std::string part(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        std::smatch match;
        if (!std::regex_match(part, match, number)) return false;
        if (match[2].matched) {
            std::string digits = match[2].str() + match[4].str();
            digits.erase(0, std::min(digits.find_first_not_of('0'), digits.size()));
            if (digits.size() > 7) return false;
            if (match[2].length() > 1 && match[2].str().front() == '0') return false;  // no leading zeros
        }
        ++parts;
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return parts == 3;
}

void AddRankContext(const PlayState* state, ReplyContext& context)
{
    if (state == nullptr) return;
    const auto score = state->best.find("score");
    const auto level = state->best.find("level");
    context.rankScore = score == state->best.end() ? 0 : score->second;
    context.scorePlace = score == state->best.end() ? 0 : 1;
    context.rankLevel = level == state->best.end() ? 0 : level->second;
    context.levelPlace = level == state->best.end() ? 0 : 1;
}

std::optional<SimReply> RespondPlay(const SimRequest& request, PlayState* state)
{
    const std::string_view name = request.family.name;
    if (name == "GameRankUser") {
        const std::string language = Param(request, "language");
        if (language != "cn" && language != "en") return Broken(request, "language is not cn or en");
        return std::nullopt;  // the default reply, with the figures of AddRankContext
    }
    static constexpr std::string_view kStateful[] = {"GameRank",
                                                     "GamePlayEnd",
                                                     "GetTaskIdLevelPass",
                                                     "GetTaskIdRandom",
                                                     "GetTaskIdRandomDouble",
                                                     "GameStartLevelPassPacket",
                                                     "GameStartRandomPacket",
                                                     "GameEndLevelPassPacket",
                                                     "GameEndRandomPacket",
                                                     "TaskLevelPassAdReward",
                                                     "TaskRandomAdReward"};
    if (std::find(std::begin(kStateful), std::end(kStateful), name) == std::end(kStateful)) return std::nullopt;
    if (state == nullptr) return SimReply(1004, FailureData(request.family), "not logged in");

    if (name == "GameRank") return RespondRank(request, *state);
    if (name == "GamePlayEnd") {
        SimReply reply(1000, DefaultData(request.family, Context()));
        if (auto broken = CheckTouches(request, reply)) return broken;
        return reply;
    }
    if (name == "GetTaskIdLevelPass" || name == "GameStartLevelPassPacket") {
        const std::string id = Issue(request, *state, kLevelKey);
        return SimReply(1000, name == "GetTaskIdLevelPass" ? TaskReply(name, id, kLevelReward)
                                                            : StartReply(name, *state, id, kLevelReward));
    }
    if (name == "GetTaskIdRandom" || name == "GameStartRandomPacket") {
        const std::string id = Issue(request, *state, kRandomKey);
        return SimReply(1000, name == "GetTaskIdRandom" ? TaskReply(name, id, kRandomReward)
                                                         : StartReply(name, *state, id, kRandomReward));
    }
    if (name == "GetTaskIdRandomDouble") {
        const std::string previous = Param(request, "pre_task_id");
        if (previous.empty() || previous != state->lastRandomTask)
            return Broken(request, "pre_task_id is not the user's last random task");
        const std::string id = Issue(request, *state, kDoubleKey);
        return SimReply(1000, TaskReply(name, id, kDoubleReward));
    }
    if (name == "GameEndLevelPassPacket") return RespondEnd(request, *state, true);
    if (name == "GameEndRandomPacket") return RespondEnd(request, *state, false);
    if (name == "TaskLevelPassAdReward") return RespondAdReward(request, *state, true);
    return RespondAdReward(request, *state, false);
}

}  // namespace Quillborne::Sim
