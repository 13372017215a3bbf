// The hooks of the rank, game-play, task-key, red-packet and ad-reward families: what their
// replies store in the online user state and the data nodes, and their follow-up requests.
#include "online/net/HTTPNetMgr.h"

#include "app/boot/AppBoot.h"
#include "app/component/DataNodeComponent.h"
#include "kernel/log/Log.h"
#include "kernel/variable/Variable.h"
#include "online/state/NetData.h"

#include <string>
#include <utility>

namespace Quillborne::AppComponent {

using Framework::Log;

namespace {

App::NetData& Net() { return App::NetData::Instance(); }

// The end packets and the ad rewards ask for the user information this long after their reply.
constexpr float kUserInfoAfterRewardSeconds = 0.5f;

// The user-rank texts, in the order they are written.
constexpr const char* kRankUserName = "USERRANKINFO_USERNAME";
constexpr const char* kRankScore = "USERRANKINFO_SCORE";
constexpr const char* kRankRank = "USERRANKINFO_RANK";
constexpr const char* kRankLevelScore = "USERRANKINFO_LVSCORE";
constexpr const char* kRankLevelRank = "USERRANKINFO_LVRANK";

}  // namespace

// ---- Helpers ----

std::optional<std::string> HTTPNetMgr::EntryPlayTime(std::string_view family, const std::optional<std::string>& startStamp,
                                                     std::string_view what, const Action& onfail)
{
    std::optional<std::string> playTime = PlayTimeSince(startStamp);
    if (!playTime) {
        Log::Error("http " + std::string(family) + ": " + std::string(what) +
                   " is not a decimal time stamp in milliseconds; the request is not sent.");
        FailAtOnce(family, onfail, std::string(what) + " is not a decimal time stamp");
    }
    return playTime;
}

void HTTPNetMgr::PostUserInfoAfterReward(std::string_view family)
{
    // A follow-up runs the family with no actions of its own, so no earlier caller hears of it.
    PostFollowUp(
        kUserInfoAfterRewardSeconds, [](HTTPNetMgr& m) { m.SendUserInfoRequest(nullptr, nullptr); },
        "the user information after " + std::string(family));
}

// ---- Game rank ----

void HTTPNetMgr::OnGameRankSuccess(const GameRankRoot& /*result*/) {}
void HTTPNetMgr::OnGameRankFail(HTTPMsgFailType /*failType*/) {}

void HTTPNetMgr::OnGameRankUserSuccess(const GameRankUserRoot& result)
{
    const GameRankUserData& data = *result.data;
    // Fewer than two rankings change nothing; the caller's success action still runs.
    if (data.rank_list == nullptr || data.rank_list->size() < 2) {
        Log::Write(Framework::LogLevel::Warning, "http GameRankUser: the reply holds fewer than two rankings; nothing is stored.");
        return;
    }
    const Rank_listItem& score = (*data.rank_list)[0];
    const Rank_listItem& level = (*data.rank_list)[1];
    const std::string userName = data.user_name.value_or(std::string());
    if (AppBoot::DataNode != nullptr) {
        AppBoot::DataNode->SetData(kRankUserName, Framework::VarString(userName));
        AppBoot::DataNode->SetData(kRankScore, Framework::VarString(std::to_string(score.score)));
        AppBoot::DataNode->SetData(kRankRank, Framework::VarString(std::to_string(score.rank)));
        AppBoot::DataNode->SetData(kRankLevelScore, Framework::VarString(std::to_string(level.score)));
        AppBoot::DataNode->SetData(kRankLevelRank, Framework::VarString(std::to_string(level.rank)));
    } else {
        Log::Error(std::string_view("http GameRankUser: no data-node component; the rank texts are not stored."));
    }
    Net().SetNickName(data.user_name);
    FireRefreshUseInfoData();
}

void HTTPNetMgr::OnGameRankUserFail(HTTPMsgFailType /*failType*/) {}

// ---- Game play and task key: the replies change nothing ----

void HTTPNetMgr::OnTaskTaskKeySuccess(const TaskTaskKeyRoot& /*result*/) {}
void HTTPNetMgr::OnTaskTaskKeyFail(HTTPMsgFailType /*failType*/) {}
void HTTPNetMgr::OnGamePlayStartSuccess(const GamePlayStartRoot& /*result*/) {}
void HTTPNetMgr::OnGamePlayStartFail(HTTPMsgFailType /*failType*/) {}
void HTTPNetMgr::OnGamePlayEndSuccess(const GamePlayEndRoot& /*result*/) {}
void HTTPNetMgr::OnGamePlayEndFail(HTTPMsgFailType /*failType*/) {}

// ---- Red-packet starts ----

void HTTPNetMgr::OnGameStartLevelPassPacketSuccess(const GamePlayStartRoot& result)
{
    const GamePlayTaskData& data = *result.data;
    Net().SetTotalLevelNum(data.finish_times);
    if (data.user_task_info == nullptr) {
        Net().SetLevelPassTaskId(std::nullopt);
        return;
    }
    Net().SetLevelPassTaskId(data.user_task_info->task_id);
    Net().SetLevelPassTaskReward(data.user_task_info->reward);
}

void HTTPNetMgr::OnGameStartLevelPassPacketFail(HTTPMsgFailType /*failType*/) { Net().SetLevelPassTaskId(std::nullopt); }

void HTTPNetMgr::OnGameStartRandomPacketSuccess(const GamePlayStartRoot& result)
{
    const GamePlayTaskData& data = *result.data;
    if (data.user_task_info == nullptr) {
        Net().SetRandomPacketTaskId(std::nullopt);
        return;
    }
    Net().SetRandomPacketTaskId(data.user_task_info->task_id);
    Net().SetRandomPacketTaskReward(data.user_task_info->reward);
}

void HTTPNetMgr::OnGameStartRandomPacketFail(HTTPMsgFailType /*failType*/) { Net().SetRandomPacketTaskId(std::nullopt); }

// ---- Red-packet ends ----

void HTTPNetMgr::OnGameEndLevelPassPacketSuccess(const GamePlayEndRoot& /*result*/)
{
    PostUserInfoAfterReward("GameEndLevelPassPacket");
}
void HTTPNetMgr::OnGameEndLevelPassPacketFail(HTTPMsgFailType /*failType*/) {}

void HTTPNetMgr::OnGameEndRandomPacketSuccess(const GamePlayEndRoot& /*result*/) { PostUserInfoAfterReward("GameEndRandomPacket"); }
void HTTPNetMgr::OnGameEndRandomPacketFail(HTTPMsgFailType /*failType*/) {}

// ---- Task ids: a failure clears the id and keeps the reward ----

void HTTPNetMgr::OnGetTaskIdLevelPassSuccess(const TaskTaskKeyRoot& result)
{
    Net().SetLevelPassTaskId(result.data->task_id);
    Net().SetLevelPassTaskReward(result.data->reward);
}
void HTTPNetMgr::OnGetTaskIdLevelPassFail(HTTPMsgFailType /*failType*/) { Net().SetLevelPassTaskId(std::nullopt); }

void HTTPNetMgr::OnGetTaskIdRandomSuccess(const TaskTaskKeyRoot& result)
{
    Net().SetRandomPacketTaskId(result.data->task_id);
    Net().SetRandomPacketTaskReward(result.data->reward);
}
void HTTPNetMgr::OnGetTaskIdRandomFail(HTTPMsgFailType /*failType*/) { Net().SetRandomPacketTaskId(std::nullopt); }

void HTTPNetMgr::OnGetTaskIdRandomDoubleSuccess(const TaskTaskKeyRoot& result)
{
    Net().SetRandomDoublePacketTaskId(result.data->task_id);
    Net().SetRandomDoublePacketTaskReward(result.data->reward);
}
void HTTPNetMgr::OnGetTaskIdRandomDoubleFail(HTTPMsgFailType /*failType*/) { Net().SetRandomDoublePacketTaskId(std::nullopt); }

// ---- Ad rewards ----

void HTTPNetMgr::OnAdInspireCallbackSuccess(const AdInspireCallbackRoot& /*result*/) {}
void HTTPNetMgr::OnAdInspireCallbackFail(HTTPMsgFailType /*failType*/) {}

void HTTPNetMgr::OnTaskLevelPassAdRewardSuccess(const AdInspireCallbackRoot& /*result*/)
{
    PostUserInfoAfterReward("TaskLevelPassAdReward");
}
void HTTPNetMgr::OnTaskLevelPassAdRewardFail(HTTPMsgFailType /*failType*/) {}

void HTTPNetMgr::OnTaskRandomAdRewardSuccess(const AdInspireCallbackRoot& /*result*/) { PostUserInfoAfterReward("TaskRandomAdReward"); }
void HTTPNetMgr::OnTaskRandomAdRewardFail(HTTPMsgFailType /*failType*/) {}

}  // namespace Quillborne::AppComponent
