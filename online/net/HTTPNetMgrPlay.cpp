// The hooks of the rank, game-play, task-key, red-packet and ad-reward families: what their
// replies store in the online user state and the data nodes, and their follow-up requests.
#include "online/net/HTTPNetMgr.h"

#include "online/state/NetData.h"

namespace Quillborne::AppComponent {

void HTTPNetMgr::OnGameRankSuccess(const GameRankRoot& /*result*/) {}
void HTTPNetMgr::OnGameRankFail(HTTPMsgFailType /*failType*/) {}
void HTTPNetMgr::OnGameRankUserSuccess(const GameRankUserRoot& /*result*/) {}
void HTTPNetMgr::OnGameRankUserFail(HTTPMsgFailType /*failType*/) {}
void HTTPNetMgr::OnTaskTaskKeySuccess(const TaskTaskKeyRoot& /*result*/) {}
void HTTPNetMgr::OnTaskTaskKeyFail(HTTPMsgFailType /*failType*/) {}
void HTTPNetMgr::OnGamePlayStartSuccess(const GamePlayStartRoot& /*result*/) {}
void HTTPNetMgr::OnGamePlayStartFail(HTTPMsgFailType /*failType*/) {}
void HTTPNetMgr::OnGamePlayEndSuccess(const GamePlayEndRoot& /*result*/) {}
void HTTPNetMgr::OnGamePlayEndFail(HTTPMsgFailType /*failType*/) {}
void HTTPNetMgr::OnGameStartLevelPassPacketSuccess(const GamePlayStartRoot& /*result*/) {}
void HTTPNetMgr::OnGameStartLevelPassPacketFail(HTTPMsgFailType /*failType*/) {}
void HTTPNetMgr::OnGameStartRandomPacketSuccess(const GamePlayStartRoot& /*result*/) {}
void HTTPNetMgr::OnGameStartRandomPacketFail(HTTPMsgFailType /*failType*/) {}
void HTTPNetMgr::OnGameEndLevelPassPacketSuccess(const GamePlayEndRoot& /*result*/) {}
void HTTPNetMgr::OnGameEndLevelPassPacketFail(HTTPMsgFailType /*failType*/) {}
void HTTPNetMgr::OnGameEndRandomPacketSuccess(const GamePlayEndRoot& /*result*/) {}
void HTTPNetMgr::OnGameEndRandomPacketFail(HTTPMsgFailType /*failType*/) {}
void HTTPNetMgr::OnGetTaskIdLevelPassSuccess(const TaskTaskKeyRoot& /*result*/) {}
void HTTPNetMgr::OnGetTaskIdLevelPassFail(HTTPMsgFailType /*failType*/) {}
void HTTPNetMgr::OnGetTaskIdRandomSuccess(const TaskTaskKeyRoot& /*result*/) {}
void HTTPNetMgr::OnGetTaskIdRandomFail(HTTPMsgFailType /*failType*/) {}
void HTTPNetMgr::OnGetTaskIdRandomDoubleSuccess(const TaskTaskKeyRoot& /*result*/) {}
void HTTPNetMgr::OnGetTaskIdRandomDoubleFail(HTTPMsgFailType /*failType*/) {}
void HTTPNetMgr::OnAdInspireCallbackSuccess(const AdInspireCallbackRoot& /*result*/) {}
void HTTPNetMgr::OnAdInspireCallbackFail(HTTPMsgFailType /*failType*/) {}
void HTTPNetMgr::OnTaskLevelPassAdRewardSuccess(const AdInspireCallbackRoot& /*result*/) {}
void HTTPNetMgr::OnTaskLevelPassAdRewardFail(HTTPMsgFailType /*failType*/) {}
void HTTPNetMgr::OnTaskRandomAdRewardSuccess(const AdInspireCallbackRoot& /*result*/) {}
void HTTPNetMgr::OnTaskRandomAdRewardFail(HTTPMsgFailType /*failType*/) {}

}  // namespace Quillborne::AppComponent
