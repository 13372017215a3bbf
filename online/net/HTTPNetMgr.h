// The client of the game server's REST API. Every server call is one request family: a public
// entry that stores the caller's fields and pair of actions, a sender that builds the signed
// request, and one completion per request (its reply, its failure or its time-out). The families
// are rows of one table driven by one template (HTTPNetMgr.cpp); the entries are in
// HTTPNetMgrFamilies.cpp; the login and account families' hooks and the start-up are in
// HTTPNetMgrLogin.cpp; the identity and withdrawal hooks in HTTPNetMgrWithdraw.cpp; the rank,
// play, task-key, red-packet and ad-reward hooks in HTTPNetMgrPlay.cpp.
//
// One completion per request: each request copies the family's pair when it is sent and keeps
// its own time-out, so a newer request of the family (or a follow-up sent with no actions) never
// takes or drops an older caller's pair; a reply that comes after its request completed is
// dropped and logged. Log lines name the family, the path and the outcome only: never the
// address, the query, a body or a header.
#pragma once

#include "kernel/singleton/ComponentSingleton.h"
#include "kernel/singleton/SingletonHolder.h"
#include "online/reply/Replies.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {
class WebRequest;
}

namespace Quillborne::AppComponent {

class HTTPNetMgr : public Framework::ComponentSingleton<HTTPNetMgr> {
public:
    static constexpr Framework::SingletonPathAttribute SingletonPath{"[RuvoGames]/HTTPNetMgr"};

    using Action = std::function<void()>;
    // Ordered by the keys' bytes ("_" before every lower-case letter); a null value signs as
    // nothing and travels as an empty value.
    using ParamMap = std::map<std::string, std::optional<std::string>>;
    using TimerId = std::int64_t;

    enum class HTTPMsgFailType { TimeOut = 0, ResponseFail = 1, StatusFail = 2, Other = 3 };
    enum class RankType { score = 0, level = 1, time = 2, grand_level = 3 };
    enum class ProductType { wechat = 0, alipay = 1 };

    // ---- Reply records (callers write HTTPNetMgr::UserInfoRoot) ----
    using VersionCheckData = Replies::VersionCheckData;
    using Invite_info = Replies::Invite_info;
    using LoginVisitorData = Replies::LoginVisitorData;
    using Check_in = Replies::Check_in;
    using Coin_brief = Replies::Coin_brief;
    using Piggy_bank = Replies::Piggy_bank;
    using New_welfare = Replies::New_welfare;
    using UserInfoData = Replies::UserInfoData;
    using VersionCheckRoot = Replies::VersionCheckRoot;
    using LoginVisitorRoot = Replies::LoginVisitorRoot;
    using UserInfoRoot = Replies::UserInfoRoot;
    using UserInviteRoot = Replies::UserInviteRoot;
    using UserLogoutRoot = Replies::UserLogoutRoot;
    using WordCheckRoot = Replies::WordCheckRoot;
    using UserIdCardAuthenticationData = Replies::UserIdCardAuthenticationData;
    using WithdrawAccountInfoData = Replies::WithdrawAccountInfoData;
    using WithdrawProductsData = Replies::WithdrawProductsData;
    using WithdrawOrderPreCheckData = Replies::WithdrawOrderPreCheckData;
    using AccountBindIdCardRoot = Replies::AccountBindIdCardRoot;
    using UserIdCardAuthenticationRoot = Replies::UserIdCardAuthenticationRoot;
    using WithdrawAccountBindWechatRoot = Replies::WithdrawAccountBindWechatRoot;
    using WithdrawAccountInfoRoot = Replies::WithdrawAccountInfoRoot;
    using WithdrawProductsRoot = Replies::WithdrawProductsRoot;
    using WithdrawOrderPreCheckRoot = Replies::WithdrawOrderPreCheckRoot;
    using WithdrawOrderRoot = Replies::WithdrawOrderRoot;
    using GameRankData = Replies::GameRankData;
    using Rank_listItem = Replies::Rank_listItem;
    using GameRankUserData = Replies::GameRankUserData;
    using TaskTaskKeyData = Replies::TaskTaskKeyData;
    using User_task_info = Replies::User_task_info;
    using AdInspireCallbackData = Replies::AdInspireCallbackData;
    using Task_finish_info = Replies::Task_finish_info;
    using GamePlayTaskData = Replies::GamePlayTaskData;
    using GameRankUploadInfo = Replies::GameRankUploadInfo;
    using GameRankRoot = Replies::GameRankRoot;
    using GameRankUserRoot = Replies::GameRankUserRoot;
    using TaskTaskKeyRoot = Replies::TaskTaskKeyRoot;
    using GamePlayStartRoot = Replies::GamePlayStartRoot;
    using GamePlayEndRoot = Replies::GamePlayEndRoot;
    using AdInspireCallbackRoot = Replies::AdInspireCallbackRoot;

    // ---- The table of families, for readers (tests, the simulator's checks, tools) ----
    struct FamilyInfo {
        std::string_view name;      // "LoginVisitor"
        std::string_view path;      // after HTTP_BASE_URL(): "/api/login/visitor"
        std::string_view method;    // "GET" or "POST"
        bool jsonBody = false;      // POST with an unsigned JSON body
        std::span<const std::string_view> queryFields;  // the family's own signed query keys
        std::string_view envelope;  // "LoginVisitorRoot"
    };
    // The 28 families in the order of the server's API table.
    static std::span<const FamilyInfo> Families();
    // The row of a family by name, or null.
    static const FamilyInfo* FindFamily(std::string_view name);

    // The longest a reply body may be; a longer one is refused while it arrives.
    static constexpr std::size_t kMaxReplyBytes = 1 << 20;
    // Every transfer ends after this long in real time, whatever the game clock does.
    static constexpr int kTransferLimitSeconds = 30;
    // The identifier of the advertising mediation network in the ad-reward reports.
    static constexpr const char* AdMasterName = "quillads";

    HTTPNetMgr();
    ~HTTPNetMgr() override;

    void OnSingletonInit() override;

    // ---- Settings of the build ----
    static std::string AppKey();
    // The server host ("GameServerHost") + "/Mossfern".
    static std::string HTTP_BASE_URL();

    // A touch text of the play ends: "x;y;z", each component as C's "%.7G" writes a 32-bit float
    // in the C locale (1234.5, 1.234568E+07, 1E-05), whatever the process's locale.
    static std::string TouchText(float x, float y, float z);

    // ---- Common parameters, signature and query ----
    const std::string& GetOpenUid() const { return _openUid; }
    // A new map of the twelve common parameters; takes a new time stamp first.
    ParamMap GetCommonMap();
    // Signs the map with the application secret, keeps the signature and adds it as "app_sign".
    ParamMap& AddMapSign(ParamMap& map);
    // Upper-case hex MD5 of every key followed by its value (a null value adds nothing), then the secret.
    static std::string GetSign(const ParamMap& map, std::string_view secret);
    // key=value pairs joined by "&", both percent-encoded (letters, digits and - _ . ~ stay).
    static std::string GetParams(const ParamMap& map);
    // Whole seconds from 1970-01-01 00:00:00 to the local wall-clock date and time now: the
    // zone offset is included, so it is not Unix time.
    static std::int64_t GetCurrentTime();
    static std::string GetCurrentTimeStamp();
    static std::string GetPlatformUp() { return "ANDROID"; }
    void InitCommonParams();
    void RefreshCommonParams();
    // "ruvoght(" + platform;operating system;model without parentheses + ")", set as the User-Agent
    // of every later transfer of the process.
    void RefreshUserAgentInfo();
    void RefreshInfoPer30senconds(int number);
    const std::string& UserAgentText() const { return m_userAgent; }

    // ---- Start-up, login and account ----
    void Init();
    void SendLoginVisitorRequest(Action onsuccess, Action onfail);
    void SendVersionCheckRequest(Action onsuccess, Action onfail);
    void SendUserInfoRequest(Action onsuccess, Action onfail);
    void SendUserInviteRequest(std::optional<std::string> inviteCode, Action onsuccess, Action onfail);
    void SendUserLogoutRequest(std::optional<std::string> reason, Action onsuccess, Action onfail);
    void SendWordCheckRequest(std::optional<std::string> content, Action onsuccess, Action onfail);
    void ImmediatlyRefreshUserInfoDataFromNet();
    void DelayRefreshUserInfoDataFromNet();
    void ExecuteLoginTodoAction(Action action);

    // ---- Identity verification ----
    void SendAccountBindIdCardRequest(std::optional<std::string> name, std::optional<std::string> idNum, Action onsuccess,
                                      Action onfail);
    void SendUserIdCardAuthenticationRequest(Action onsuccess, Action onfail);

    // ---- Withdrawal ----
    void SendWithdrawAccountBindWechatRequest(std::optional<std::string> access_token, std::optional<std::string> real_name,
                                              std::optional<std::string> wx_nickname, std::optional<std::string> wx_avatar,
                                              std::optional<std::string> id_no, std::optional<std::string> open_id,
                                              Action onsuccess, Action onfail);
    void SendWithdrawAccountInfoRequest(Action onsuccess, Action onfail);
    void SendWithdrawProductsRequest(Action onsuccess, Action onfail, ProductType productType);
    void SendWithdrawOrderPreCheckRequest(std::int64_t productId, Action onsuccess, Action onfail);
    void SendWithdrawOrderRequest(std::int64_t product_id, Action onsuccess, Action onfail);

    // ---- Game rank ----
    void GameRankStartGame();
    void GameRankUploadNewScore(int score);
    void GameRankUploadNewLevel(int level);
    void GameRankUploadPlayTime(int seconds);
    void GameRankUploadGrandLevel(int level);
    void UploadBestGameRank(std::int64_t starTime, int score, RankType scoreType, Action onsuccess, Action onfail);
    void SendGameRankRequest(const GameRankUploadInfo& uploadInfo, Action onsuccess, Action onfail);
    void SendGameRankUserRequest(Action onsuccess, Action onfail);
    void SendGameRankUserEnglishRequest(Action onsuccess, Action onfail);

    // ---- Game play and task key ----
    void SendGamePlayStartRequest(std::optional<std::string> taskKey, std::optional<std::string> gameType,
                                  std::optional<std::string> gameScore, Action onsuccess, Action onfail);
    void SendGamePlayEndRequest(std::optional<std::string> playTime, std::optional<std::string> taskKey,
                                std::optional<std::string> taskId, Action onsuccess, Action onfail);
    void SendTaskTaskKeyRequest(Action onsuccess, Action onfail);

    // ---- Red packets and ad rewards ----
    void SendGetTaskIdLevelPassRequest(Action onsuccess, Action onfail);
    void SendGetTaskIdRandomRequest(Action onsuccess, Action onfail);
    void SendGetTaskIdRandomDoubleRequest(Action onsuccess, Action onfail);
    void SendGameStartLevelPassPacketRequest(Action onsuccess, Action onfail);
    void SendGameStartRandomPacketRequest(Action onsuccess, Action onfail);
    // Without texts the play time comes from NetData's level start stamp; a stamp that is unset
    // or not a decimal number fails the family at once as Other (nothing is stored or sent).
    void SendGameEndLevelPassPacketRequest(Action onsuccess, Action onfail);
    void SendGameEndLevelPassPacketRequest(std::optional<std::string> play_time, std::optional<std::string> task_key,
                                           std::optional<std::string> task_id, Action onsuccess, Action onfail);
    void SendGameEndRandomPacketRequest(Action onsuccess, Action onfail);
    void SendGameEndRandomPacketRequest(std::optional<std::string> play_time, std::optional<std::string> task_key,
                                        std::optional<std::string> task_id, Action onsuccess, Action onfail);
    void SendAdInspireCallbackRequest(Action onsuccess, Action onfail);
    // Without texts the play time comes from NetData's rewarded-ad start stamp (as above).
    void SendTaskLevelPassAdRewardRequest(Action onsuccess, Action onfail);
    void SendTaskLevelPassAdRewardRequest(Action onsuccess, Action onfail, std::optional<std::string> adMaster,
                                          std::optional<std::string> adSpace, std::optional<std::string> task_key,
                                          std::optional<std::string> task_id, std::optional<std::string> finish,
                                          std::optional<std::string> play_time);
    void SendTaskRandomAdRewardRequest(Action onsuccess, Action onfail);
    void SendTaskRandomAdRewardRequest(Action onsuccess, Action onfail, std::optional<std::string> adMaster,
                                       std::optional<std::string> adSpace, std::optional<std::string> task_key,
                                       std::optional<std::string> task_id, std::optional<std::string> finish,
                                       std::optional<std::string> play_time);

    // ---- Senders: send with the family's stored fields and pair ----
    void SendLoginVisitorRequest_Post();
    void SendVersionCheckRequest_Get();
    void SendUserInfoRequest_Get();
    void SendUserInviteRequest_Post();
    void SendUserLogoutRequest_Post();
    void SendWordCheckRequest_Post();
    void SendAccountBindIdCardRequest_Post();
    void SendUserIdCardAuthenticationRequest_Get();
    void SendWithdrawAccountBindWechatRequest_Post();
    void SendWithdrawAccountInfoRequest_Get();
    void SendWithdrawProductsRequest_Get();
    void SendWithdrawOrderPreCheckRequest_Post();
    void SendWithdrawOrderRequest_Post();
    void SendGameRankRequest_Post(const GameRankUploadInfo& uploadInfo);
    void SendGameRankUserRequest_Get();
    void SendTaskTaskKeyRequest_Get();
    void SendGamePlayStartRequest_Post(const ParamMap& gamePlayStartUploadInfo);
    void SendGamePlayEndRequest_Post(ParamMap gamePlayEndUploadInfo);
    void SendGameStartLevelPassPacketRequest_Post();
    void SendGameStartRandomPacketRequest_Post();
    void SendGameEndLevelPassPacketRequest_Post();
    void SendGameEndRandomPacketRequest_Post();
    void SendGetTaskIdLevelPassRequest_Get();
    void SendGetTaskIdRandomRequest_Get();
    void SendGetTaskIdRandomDoubleRequest_Get();
    void SendAdInspireCallbackRequest_Post();
    void SendTaskLevelPassAdRewardRequest_Post();
    void SendTaskRandomAdRewardRequest_Post();

    // ---- Time-outs: cancel the family's newest pending time-out (that request still ends by
    // its reply or the transfer limit) ----
    void ResetLoginVisitorTimer();
    void ResetVersionCheckTimer();
    void ResetUserInfoTimer();
    void ResetUserInviteTimer();
    void ResetUserLogoutTimer();
    void ResetWordCheckTimer();
    void ResetAccountBindIdCardTimer();
    void ResetUserIdCardAuthenticationTimer();
    void ResetWithdrawAccountBindWechatTimer();
    void ResetWithdrawAccountInfoTimer();
    void ResetWithdrawProductsTimer();
    void ResetWithdrawOrderPreCheckTimer();
    void ResetWithdrawOrderTimer();
    void ResetGameRankTimer();
    void ResetGameRankUserTimer();
    void ResetTaskTaskKeyTimer();
    void ResetGamePlayStartTimer();
    void ResetGamePlayEndTimer();
    void ResetGameStartLevelPassPacketTimer();
    void ResetGameStartRandomPacketTimer();
    void ResetGameEndLevelPassPacketTimer();
    void ResetGameEndRandomPacketTimer();
    void ResetGetTaskIdLevelPassTimer();
    void ResetGetTaskIdRandomTimer();
    void ResetGetTaskIdRandomDoubleTimer();
    void ResetAdInspireCallbackTimer();
    void ResetTaskLevelPassAdRewardTimer();
    void ResetTaskRandomAdRewardTimer();

    // Requests sent and not yet completed.
    int PendingRequestCount() const;

    // ---- Per family: the last caller's pair (kept after completion), the time-out in seconds
    // of game time, and the timer of the newest pending time-out (-1 none; 0 before the first) ----
    Action OnLoginVisitorSuccessAction, OnLoginVisitorFailAction;
    float _timeOutLoginVisitorSecond = 5;
    TimerId _timerLoginVisitor = 0;
    Action OnVersionCheckSuccessAction, OnVersionCheckFailAction;
    float _timeOutVersionCheckSecond = 5;
    TimerId _timerVersionCheck = 0;
    Action OnUserInfoSuccessAction, OnUserInfoFailAction;
    float _timeOutUserInfoSecond = 5;
    TimerId _timerUserInfo = 0;
    Action OnUserInviteSuccessAction, OnUserInviteFailAction;
    float _timeOutUserInviteSecond = 5;
    TimerId _timerUserInvite = 0;
    Action OnUserLogoutSuccessAction, OnUserLogoutFailAction;
    float _timeOutUserLogoutSecond = 5;
    TimerId _timerUserLogout = 0;
    Action OnWordCheckSuccessAction, OnWordCheckFailAction;
    float _timeOutWordCheckSecond = 5;
    TimerId _timerWordCheck = 0;
    Action OnAccountBindIdCardSuccessAction, OnAccountBindIdCardFailAction;
    float _timeOutAccountBindIdCardSecond = 5;
    TimerId _timerAccountBindIdCard = 0;
    Action OnUserIdCardAuthenticationSuccessAction, OnUserIdCardAuthenticationFailAction;
    float _timeOutUserIdCardAuthenticationSecond = 5;
    TimerId _timerUserIdCardAuthentication = 0;
    Action OnWithdrawAccountBindWechatSuccessAction, OnWithdrawAccountBindWechatFailAction;
    float _timeOutWithdrawAccountBindWechatSecond = 5;
    TimerId _timerWithdrawAccountBindWechat = 0;
    Action OnWithdrawAccountInfoSuccessAction, OnWithdrawAccountInfoFailAction;
    float _timeOutWithdrawAccountInfoSecond = 5;
    TimerId _timerWithdrawAccountInfo = 0;
    Action OnWithdrawProductsSuccessAction, OnWithdrawProductsFailAction;
    float _timeOutWithdrawProductsSecond = 5;
    TimerId _timerWithdrawProducts = 0;
    Action OnWithdrawOrderPreCheckSuccessAction, OnWithdrawOrderPreCheckFailAction;
    float _timeOutWithdrawOrderPreCheckSecond = 5;
    TimerId _timerWithdrawOrderPreCheck = 0;
    Action OnWithdrawOrderSuccessAction, OnWithdrawOrderFailAction;
    float _timeOutWithdrawOrderSecond = 5;
    TimerId _timerWithdrawOrder = 0;
    Action OnGameRankSuccessAction, OnGameRankFailAction;
    float _timeOutGameRankSecond = 5;
    TimerId _timerGameRank = 0;
    Action OnGameRankUserSuccessAction, OnGameRankUserFailAction;
    float _timeOutGameRankUserSecond = 5;
    TimerId _timerGameRankUser = 0;
    Action OnTaskTaskKeySuccessAction, OnTaskTaskKeyFailAction;
    float _timeOutTaskTaskKeySecond = 5;
    TimerId _timerTaskTaskKey = 0;
    Action OnGamePlayStartSuccessAction, OnGamePlayStartFailAction;
    float _timeOutGamePlayStartSecond = 5;
    TimerId _timerGamePlayStart = 0;
    Action OnGamePlayEndSuccessAction, OnGamePlayEndFailAction;
    float _timeOutGamePlayEndSecond = 5;
    TimerId _timerGamePlayEnd = 0;
    Action OnGameStartLevelPassPacketSuccessAction, OnGameStartLevelPassPacketFailAction;
    float _timeOutGameStartLevelPassPacketSecond = 5;
    TimerId _timerGameStartLevelPassPacket = 0;
    Action OnGameStartRandomPacketSuccessAction, OnGameStartRandomPacketFailAction;
    float _timeOutGameStartRandomPacketSecond = 5;
    TimerId _timerGameStartRandomPacket = 0;
    Action OnGameEndLevelPassPacketSuccessAction, OnGameEndLevelPassPacketFailAction;
    float _timeOutGameEndLevelPassPacketSecond = 5;
    TimerId _timerGameEndLevelPassPacket = 0;
    Action OnGameEndRandomPacketSuccessAction, OnGameEndRandomPacketFailAction;
    float _timeOutGameEndRandomPacketSecond = 5;
    TimerId _timerGameEndRandomPacket = 0;
    Action OnGetTaskIdLevelPassSuccessAction, OnGetTaskIdLevelPassFailAction;
    float _timeOutGetTaskIdLevelPassSecond = 5;
    TimerId _timerGetTaskIdLevelPass = 0;
    Action OnGetTaskIdRandomSuccessAction, OnGetTaskIdRandomFailAction;
    float _timeOutGetTaskIdRandomSecond = 5;
    TimerId _timerGetTaskIdRandom = 0;
    Action OnGetTaskIdRandomDoubleSuccessAction, OnGetTaskIdRandomDoubleFailAction;
    float _timeOutGetTaskIdRandomDoubleSecond = 5;
    TimerId _timerGetTaskIdRandomDouble = 0;
    Action OnAdInspireCallbackSuccessAction, OnAdInspireCallbackFailAction;
    float _timeOutAdInspireCallbackSecond = 5;
    TimerId _timerAdInspireCallback = 0;
    Action OnTaskLevelPassAdRewardSuccessAction, OnTaskLevelPassAdRewardFailAction;
    float _timeOutTaskLevelPassAdRewardSecond = 5;
    TimerId _timerTaskLevelPassAdReward = 0;
    Action OnTaskRandomAdRewardSuccessAction, OnTaskRandomAdRewardFailAction;
    float _timeOutTaskRandomAdRewardSecond = 5;
    TimerId _timerTaskRandomAdReward = 0;

    // ---- Common parameter fields ----
    std::string _uid;  // stored, not sent
    std::string _appVersion;
    std::string _appVersionCode;
    std::string _channel;
    std::string _deviceId;
    std::string _up;
    std::string _appTs;    // of the last request
    std::string _appSign;  // of the last request
    std::string _openUid;
    std::string _isRoot;
    std::string _simCardNum;
    std::string _isDeveMode;
    std::string _isSimulator;

    // ---- Request fields, stored by the entries and kept after the request ----
    std::optional<std::string> _queryParamUserInviteCode;
    std::optional<std::string> _queryParamUserLogoutReason;
    std::optional<std::string> _queryParamWordCheckContent;
    std::optional<std::string> _queryParamGameRankUserLanguage;
    std::optional<std::string> _queryParamAccountBindIdCardName;
    std::optional<std::string> _queryParamAccountBindIdCardId;
    std::optional<std::string> _queryParamWithdrawAccountBindWxAccessToken;
    std::optional<std::string> _queryParamWithdrawAccountBindWxRealName;
    std::optional<std::string> _queryParamWithdrawAccountBindWxNickName;
    std::optional<std::string> _queryParamWithdrawAccountBindWxAvatar;
    std::optional<std::string> _queryParamWithdrawAccountBindWxIdNo;
    std::optional<std::string> _queryParamWithdrawAccountBindWxOpenId;
    std::optional<std::string> _queryParamWithdrawProductsType;
    std::int64_t _queryParamWithdrawOrderPreCheckProductId = 0;
    std::int64_t _queryParamWithdrawOrderPriductId = 0;
    Action _preOderAction;
    // The product last found in NetData's list for a pre-check or an order; null before the first match.
    std::shared_ptr<const WithdrawProductsData> _product;
    std::int64_t _startGameTime = 0;
    std::optional<std::string> _play_time_GameEndLevelPassPacket;
    std::optional<std::string> _task_key_GameEndLevelPassPacket;
    std::optional<std::string> _task_id_GameEndLevelPassPacket;
    std::optional<std::string> _play_time_GameEndRandomPacket;
    std::optional<std::string> _task_key_GameEndRandomPacket;
    std::optional<std::string> _task_id_GameEndRandomPacket;
    std::optional<std::string> _adMaster_TaskLevelPassAdReward{""};
    std::optional<std::string> _adSpace_TaskLevelPassAdReward{""};
    std::optional<std::string> _task_key_TaskLevelPassAdReward{""};
    std::optional<std::string> _task_id_TaskLevelPassAdReward{""};
    std::optional<std::string> _finish_TaskLevelPassAdReward{""};
    std::optional<std::string> _play_time_TaskLevelPassAdReward{""};
    std::optional<std::string> _adMaster_TaskRandomAdReward{""};
    std::optional<std::string> _adSpace_TaskRandomAdReward{""};
    std::optional<std::string> _task_key_TaskRandomAdReward{""};
    std::optional<std::string> _task_id_TaskRandomAdReward{""};
    std::optional<std::string> _finish_TaskRandomAdReward{""};
    std::optional<std::string> _play_time_TaskRandomAdReward{""};

    // Actions waiting for the next successful login; any thread appends under the lock.
    std::vector<Action> LoginActionsTodoList;
    std::mutex LoginActionsTodoListLock;
    // Under the list's lock: a login has run the list and no login failed since, so a new
    // to-do action runs on the next main-thread pass instead of waiting.
    bool m_loginTodoRunsNow = false;

protected:
    void OnDestroy() override;

private:
    struct FamilyTable;  // the rows of the 28 families and their template (HTTPNetMgr.cpp)
    struct PendingRequest;
    friend struct HTTPNetMgrTestPeer;

    // ---- Start-up retries (login and account) ----
    void OnUserFirstLoginFail();
    void OnUser2ndLoginFail();
    void OnFirstVersionCheckFail();
    void On2ndVersionCheckFail();
    void CannotLogin();
    void CannotVersionCheck();
    // The end of a successful login: runs the to-do list until it is empty, then lets later
    // to-do actions go to the next main-thread pass.
    void RunLoginTodoList();

    // ---- Custom fields of the families with their own query keys ----
    ParamMap& AddUserInviteCustomField(ParamMap& map);
    ParamMap& AddUserLogoutCustomField(ParamMap& map);
    ParamMap& AddWordCheckCustomField(ParamMap& map);
    ParamMap& AddAccountBindIdCardCustomField(ParamMap& map);
    ParamMap& AddWithdrawAccountBindWechatCustomField(ParamMap& map);
    ParamMap& AddWithdrawProductsCustomField(ParamMap& map);
    ParamMap& AddWithdrawOrderPreCheckCustomField(ParamMap& map);
    ParamMap& AddWithdrawOrderCustomField(ParamMap& map);
    ParamMap& AddGameRankUserCustomField(ParamMap& map);
    ParamMap& AddGameEndLevelPassPacketCustomField(ParamMap& map);
    ParamMap& AddGameEndRandomPacketCustomField(ParamMap& map);
    ParamMap& AddGetTaskIdRandomDoubleCustomField(ParamMap& map);
    ParamMap& AddTaskLevelPassAdRewardCustomField(ParamMap& map);
    ParamMap& AddTaskRandomAdRewardCustomField(ParamMap& map);

    // ---- Hooks: the family's effect on the application, run before the caller's action ----
    void OnLoginVisitorSuccess(const LoginVisitorRoot& result);
    void OnLoginVisitorFail(HTTPMsgFailType failType);
    void OnVersionCheckSuccess(const VersionCheckRoot& result);
    void OnVersionCheckFail(HTTPMsgFailType failType);
    void OnUserInfoSuccess(const UserInfoRoot& result);
    void OnUserInfoFail(HTTPMsgFailType failType);
    void OnUserInviteSuccess(const UserInviteRoot& result);
    // msg: the reply's desc, "网络连接失败" for a failed response, "网络超时" for the time-out.
    void OnUserInviteFail(HTTPMsgFailType failType, const std::string& msg);
    void OnUserLogoutSuccess(const UserLogoutRoot& result);
    void OnUserLogoutFail(HTTPMsgFailType failType);
    void OnWordCheckSuccess(const WordCheckRoot& result);
    void OnWordCheckFail(HTTPMsgFailType failType);
    void OnAccountBindIdCardSuccess(const AccountBindIdCardRoot& result);
    // msg: the reply's desc, "网络消息失败" for a failed response, "网络超时" for the time-out.
    void OnAccountBindIdCardFail(HTTPMsgFailType failType, const std::string& msg);
    void OnUserIdCardAuthenticationSuccess(const UserIdCardAuthenticationRoot& result);
    void OnUserIdCardAuthenticationFail(HTTPMsgFailType failType);
    void OnWithdrawAccountBindWechatSuccess(const WithdrawAccountBindWechatRoot& result);
    // msg: the reply's desc; "" for a failed response and the time-out.
    void OnWithdrawAccountBindWechatFail(HTTPMsgFailType failType, const std::string& msg);
    void OnWithdrawAccountInfoSuccess(const WithdrawAccountInfoRoot& result);
    void OnWithdrawAccountInfoFail(HTTPMsgFailType failType);
    void OnWithdrawProductsSuccess(const WithdrawProductsRoot& result);
    void OnWithdrawProductsFail(HTTPMsgFailType failType);
    void OnWithdrawOrderPreCheckSuccess(const WithdrawOrderPreCheckRoot& result);
    void OnWithdrawOrderPreCheckFail(HTTPMsgFailType failType);
    void OnWithdrawOrderSuccess(const WithdrawOrderRoot& result);
    // msg: the reply's desc; "" for a failed response and the time-out.
    void OnWithdrawOrderFail(HTTPMsgFailType failType, const std::string& msg);
    void OnGameRankSuccess(const GameRankRoot& result);
    void OnGameRankFail(HTTPMsgFailType failType);
    void OnGameRankUserSuccess(const GameRankUserRoot& result);
    void OnGameRankUserFail(HTTPMsgFailType failType);
    void OnTaskTaskKeySuccess(const TaskTaskKeyRoot& result);
    void OnTaskTaskKeyFail(HTTPMsgFailType failType);
    void OnGamePlayStartSuccess(const GamePlayStartRoot& result);
    void OnGamePlayStartFail(HTTPMsgFailType failType);
    void OnGamePlayEndSuccess(const GamePlayEndRoot& result);
    void OnGamePlayEndFail(HTTPMsgFailType failType);
    void OnGameStartLevelPassPacketSuccess(const GamePlayStartRoot& result);
    void OnGameStartLevelPassPacketFail(HTTPMsgFailType failType);
    void OnGameStartRandomPacketSuccess(const GamePlayStartRoot& result);
    void OnGameStartRandomPacketFail(HTTPMsgFailType failType);
    void OnGameEndLevelPassPacketSuccess(const GamePlayEndRoot& result);
    void OnGameEndLevelPassPacketFail(HTTPMsgFailType failType);
    void OnGameEndRandomPacketSuccess(const GamePlayEndRoot& result);
    void OnGameEndRandomPacketFail(HTTPMsgFailType failType);
    void OnGetTaskIdLevelPassSuccess(const TaskTaskKeyRoot& result);
    void OnGetTaskIdLevelPassFail(HTTPMsgFailType failType);
    void OnGetTaskIdRandomSuccess(const TaskTaskKeyRoot& result);
    void OnGetTaskIdRandomFail(HTTPMsgFailType failType);
    void OnGetTaskIdRandomDoubleSuccess(const TaskTaskKeyRoot& result);
    void OnGetTaskIdRandomDoubleFail(HTTPMsgFailType failType);
    void OnAdInspireCallbackSuccess(const AdInspireCallbackRoot& result);
    void OnAdInspireCallbackFail(HTTPMsgFailType failType);
    void OnTaskLevelPassAdRewardSuccess(const AdInspireCallbackRoot& result);
    void OnTaskLevelPassAdRewardFail(HTTPMsgFailType failType);
    void OnTaskRandomAdRewardSuccess(const AdInspireCallbackRoot& result);
    void OnTaskRandomAdRewardFail(HTTPMsgFailType failType);

    // ---- The family machinery (HTTPNetMgr.cpp) ----
    // Signs and sends one request of family `Row` with the family's stored pair; a JSON body
    // for the families that carry one.
    template <std::size_t Row>
    void SendFamily(std::optional<std::string> jsonBody = std::nullopt);
    void OnTransferCompleted(std::size_t row, std::uint64_t id);
    void OnTimeOut(std::uint64_t id);
    std::unique_ptr<PendingRequest> TakePending(std::uint64_t id);
    void ResetFamilyTimer(TimerId& timer);
    // A body map written as one JSON object of texts (a null text as null), keys in map order.
    static std::string BodyJson(const ParamMap& body);
    // The elapsed milliseconds since a stamp kept in NetData, as text; none when the stamp is
    // unset or not a decimal number.
    static std::optional<std::string> PlayTimeSince(const std::optional<std::string>& startStamp);
    // "touch_screen" and "touch_gyroscope": the play manager's touch sums (each component plus
    // one for the level-pass end) as encrypted touch texts.
    static void AddTouchRecords(ParamMap& body, bool plusOne);
    // DES of the text with the build's field key; "" for no text or an empty one.
    static std::string EncryptField(const std::optional<std::string>& text);
    const std::string& TrustedCertificates();

    // ---- Helpers every family's hooks use (HTTPNetMgr.cpp) ----
    // A toast of the text for 2 s; an unset or empty text shows none.
    static void ShowToast(const std::optional<std::string>& text);
    // Runs `work` once, `delay` seconds later on the game clock, unless the client is gone by
    // then; without the timer component it is logged and lost.
    void PostFollowUp(float delay, std::function<void(HTTPNetMgr&)> work, std::string_view what);
    // Announces changed user data (RefreshUseInfoDataEventArgs through the event queue).
    static void FireRefreshUseInfoData();

    // ---- Helpers of the identity and withdrawal hooks (HTTPNetMgrWithdraw.cpp) ----
    // After a verified identity or a bound messenger account: the payout account 0.1 s later,
    // the products 0.2 s later and, 0.1 s after their success, the user information.
    void PostPayoutRefresh(std::string_view after);
    // The success action a pre-check stores in place of its caller's: the pre-check's reply
    // decides whether the caller's pair goes on with the order or the caller is told it failed.
    Action PreCheckOutcome(std::int64_t productId, Action onsuccess, Action onfail);
    // The pre-check reply's no_limit, set by its hook for the outcome action that runs next.
    std::optional<bool> m_preCheckNoLimit;

    // ---- Helpers of the rank, play and red-packet hooks (HTTPNetMgrPlay.cpp) ----
    // Ends a request of the family before it is built: its fail hook with Other, then `onfail`;
    // nothing is stored or sent (defined with the family machinery in HTTPNetMgr.cpp).
    void FailAtOnce(std::string_view family, const Action& onfail, std::string_view why);
    // The play time of a two-action entry from a start stamp kept in NetData (`what` names it);
    // none when the stamp does not read, after the family has failed at once with `onfail`.
    std::optional<std::string> EntryPlayTime(std::string_view family, const std::optional<std::string>& startStamp,
                                             std::string_view what, const Action& onfail);
    // A user-information request with no actions, posted 0.5 s of game time later.
    void PostUserInfoAfterReward(std::string_view family);

    static inline int s_transferLimitSeconds = kTransferLimitSeconds;

    std::vector<std::unique_ptr<PendingRequest>> m_pending;
    std::uint64_t m_nextRequestId = 1;
    TimerId m_refreshTimer = 0;
    std::string m_userAgent;
    std::string m_trustedPemPath;
    std::string m_trustedPem;
};

}  // namespace Quillborne::AppComponent
