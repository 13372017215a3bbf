// Default payloads of the simulator's replies.
#include "sim/SimReplies.h"

#include "sim/SimFamilies.h"
#include "sim/SimWallet.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <limits>

namespace Quillborne::Sim {
namespace {

using Json = nlohmann::ordered_json;

// The members are written to the reply in the order they are assigned here, because ordered_json
// keeps insertion order. Both status members and the reward are text, while the two counts are
// numbers.
Json TaskData(std::string_view key, std::string_view taskId, std::string_view reward)
{
    Json data;
    data["button"] = "";
    data["desc"] = "";
    data["finish_times"] = 0;
    data["icon"] = "";
    data["key"] = key;
    data["name"] = "";
    data["next_action_url"] = "";
    data["next_title"] = "";
    data["receive_status"] = "0";
    data["reward"] = reward;
    data["target_url"] = "";
    data["task_id"] = taskId;
    data["task_status"] = "0";
    data["times_limit"] = 10;
    return data;
}

Json RewardData()
{
    Json data;
    data["gold_balance"] = 100;
    data["gold_got"] = 100;
    data["next_action_url"] = "";
    data["next_title"] = "";
    data["remaining_times"] = 5;
    data["time_interval"] = 0;
    return data;
}

// The user's task is an object from TaskData for the two packet starts and null for the other play
// families. StartReply in SimPlay.cpp writes its task id and reward into that object.
Json PlayData(const ReplyContext& context, Json userTask)
{
    Json data;
    data["daily_limit"] = false;
    data["finish_times"] = 0;
    data["task_finish_info"] = RewardData();
    data["timestamp"] = context.now;
    data["total_limit"] = false;
    data["user_task_info"] = std::move(userTask);
    return data;
}

// Gold amounts are numbers, while the money incomes are text with two decimals. Only the balance
// and the spending come from the context; the incomes are fixed.
Json CoinBrief(const ReplyContext& context)
{
    Json data;
    data["gold_balance"] = 0;
    data["gold_spend"] = 0;
    data["money_balance"] = context.moneyBalance;
    data["money_spend"] = context.moneySpend;
    data["today_gold_income"] = 0;
    data["today_money_income"] = "0.00";
    data["total_gold_income"] = 0;
    data["total_money_income"] = "0.00";
    return data;
}

Json UserInfo(const ReplyContext& context)
{
    Json checkIn;
    checkIn["active_degree"] = 0;
    checkIn["active_degree_limit"] = 5;
    checkIn["continue_days"] = 0;
    checkIn["today_has_check_in"] = false;
    Json piggy;
    piggy["left_count"] = 0;
    piggy["left_time"] = 0;
    piggy["reward"] = 0;
    piggy["status"] = 0;
    piggy["task_times"] = 0;
    Json welfare;
    welfare["piggy_bank"] = std::move(piggy);
    Json data;
    data["avatar"] = "";
    // A 1 or 0 that tells whether an invite code is bound, not the code itself; the user's own
    // code is in invite_code.
    data["bind_invite_code"] = context.boundInvite ? 1 : 0;
    data["check_in"] = std::move(checkIn);
    data["coin_brief"] = CoinBrief(context);
    data["create_time"] = context.now;
    data["invite_code"] = context.inviteCode;
    data["invite_link"] = context.inviteLink;
    data["new_welfare"] = std::move(welfare);
    data["nick_name"] = context.nickName;
    data["uid"] = context.uid;
    return data;
}

}  // namespace

std::int64_t NowSeconds()
{
    // The cast drops the fraction, so 1700000000.9 seconds gives 1700000000.
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

// One leading minus is dropped before the length is counted, so "-5" passes with allowSign, while
// "-" and "--5" fail. Nineteen digits is the length of the largest 64-bit value, but
// 9999999999999999999 also passes and exceeds it; DecimalValue clamps such a text.
bool IsDecimal(std::string_view text, bool allowSign)
{
    if (allowSign && !text.empty() && text.front() == '-') text.remove_prefix(1);
    return !text.empty() && text.size() <= 19 &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Text with no leading number leaves the value at 0, and reading stops at the first non-digit, so
// "12ab" gives 12.
std::int64_t DecimalValue(std::string_view text)
{
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Clamps to the nearest limit instead of returning 0. Reading front is valid here, since an
    // out-of-range result means that digits were read and the text is not empty.
    if (error == std::errc::result_out_of_range) {
        return text.front() == '-' ? std::numeric_limits<std::int64_t>::min()
                                   : std::numeric_limits<std::int64_t>::max();
    }
    return value;
}

// Picks the payload by the family's name, after flag families have been answered with a plain
// true. A name without a branch falls through to RewardData, so a new family with another shape
// needs its own branch. RespondPlay's handlers take these payloads and overwrite the members that
// depend on the user's state.
Json DefaultData(const FamilySpec& family, const ReplyContext& context)
{
    const std::string_view name = family.name;
    if (family.data == DataKind::Flag) return true;
    if (name == "LoginVisitor") {
        Json invite;
        invite["invite_code"] = context.inviteCode;
        invite["invite_link"] = context.inviteLink;
        Json data;
        data["avatar"] = "";
        data["invite_info"] = std::move(invite);
        data["nick_name"] = context.nickName;
        data["open_uid"] = context.openUid;
        data["phone_no"] = "";
        data["uid"] = context.uid;
        return data;
    }
    if (name == "VersionCheck") {
        Json data;
        data["button_desc"] = "";
        data["force_flag"] = 0;
        data["title"] = "";
        data["up_type"] = "";
        data["update_flag"] = false;
        data["ver_desc"] = "";
        data["ver_link"] = "";
        return data;
    }
    if (name == "UserInfo") return UserInfo(context);
    if (name == "AccountBindIdCard" || name == "UserIdCardAuthentication") {
        Json data;
        // The age and the result change together with the binding, while the name is passed on
        // either way.
        data["age"] = context.idCardBound ? 30 : 0;
        data["current_time"] = context.now;
        data["name"] = context.realName;
        data["result"] = context.idCardBound ? 1 : 0;
        return data;
    }
    if (name == "WithdrawAccountInfo") {
        Json data;
        data["alipay_account"] = "";
        data["bank_account"] = "";
        data["id_card"] = context.idCardMasked;
        data["phone"] = "";
        data["real_name"] = context.realName;
        data["uid"] = context.uid;
        data["wx_account"] = context.wechatBound ? context.wechatAccount : "";
        data["wx_nickname"] = context.wechatBound ? context.wechatNickName : "";
        return data;
    }
    if (name == "WithdrawProducts") {
        return ProductsData("wxpay", nullptr);
    }
    if (name == "WithdrawOrderPreCheck") {
        Json data;
        data["invite_num"] = 0;
        data["invite_num_limit"] = 0;
        data["money_limit"] = 0;
        data["no_limit"] = true;
        data["pass"] = true;
        data["success_user"] = 0;
        data["success_user_limit"] = 0;
        return data;
    }
    if (name == "GameRank") {
        Json data;
        data["beat_rate"] = "50%";
        // For an upload, RespondRank replaces the scores, the record flag and the rank, and keeps
        // beat_rate and current_time from here.
        data["current_score"] = context.rankScore;
        data["current_time"] = context.now;
        data["last_score"] = 0;
        data["new_record"] = true;
        data["rank"] = 1;
        return data;
    }
    if (name == "GameRankUser") {
        Json score;
        // AddRankContext sets the place to 1 once the user has uploaded a value of that kind;
        // until then both place and score are 0.
        score["rank"] = context.scorePlace;
        score["rank_type"] = "score";
        score["score"] = context.rankScore;
        Json level;
        level["rank"] = context.levelPlace;
        level["rank_type"] = "level";
        level["score"] = context.rankLevel;
        Json data;
        data["rank_list"] = Json::array({std::move(score), std::move(level)});
        data["user_name"] = context.nickName;
        return data;
    }
    if (name == "TaskTaskKey") return TaskData("daily", "", "");
    // The task ids and rewards in these branches are defaults. RespondPlay overwrites both, so a
    // first level-pass task goes out as "t-a_level_reward-1" instead of "task-level-1".
    if (name == "GetTaskIdLevelPass") return TaskData("a_level_reward", "task-level-1", "0.30");
    if (name == "GetTaskIdRandom") return TaskData("a_random_red_packet", "task-random-1", "0.20");
    if (name == "GetTaskIdRandomDouble") return TaskData("a_random_red_packet_e", "task-random-double-1", "0.40");
    if (name == "GameStartLevelPassPacket")
        return PlayData(context, TaskData("a_level_reward", "task-level-1", "0.30"));
    if (name == "GameStartRandomPacket")
        return PlayData(context, TaskData("a_random_red_packet", "task-random-1", "0.20"));
    if (name == "GamePlayStart" || name == "GamePlayEnd" || name == "GameEndLevelPassPacket" ||
        name == "GameEndRandomPacket") {
        // These families carry no task, so user_task_info is null. For the two packet ends,
        // RespondEnd then puts its own count into finish_times.
        return PlayData(context, nullptr);
    }
    return RewardData();  // the three ad reward callbacks
}

// The members go out as data, status, desc, the order of assignment. Invalid UTF-8 in any text is
// replaced instead of making dump throw.
std::string Envelope(const Json& data, int status, std::string_view desc)
{
    Json reply;
    reply["data"] = data;
    reply["status"] = status;
    reply["desc"] = desc;
    return reply.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// A failed flag family still answers with a boolean, the opposite of its default true; records and
// lists answer null.
Json FailureData(const FamilySpec& family)
{
    return family.data == DataKind::Flag ? Json(false) : Json(nullptr);
}

// Starts from the valid default payload, so that a single member has the wrong kind. For UserInfo
// that is the money balance, a number deep inside data under a normal status; for every other
// family it is the status itself, sent as the text "1000".
std::string WrongKindReply(const FamilySpec& family, const ReplyContext& context)
{
    Json data = DefaultData(family, context);
    if (family.name == "UserInfo") {
        data["coin_brief"]["money_balance"] = 12.5;
        return Envelope(data, 1000, "");
    }
    Json reply;
    reply["data"] = std::move(data);
    reply["status"] = "1000";
    reply["desc"] = "";
    return reply.dump();
}

}  // namespace Quillborne::Sim
