// The public entries of the families: each stores its request fields and the caller's pair, then
// sends; and the custom fields each family adds to its signed query. The hooks of these families
// are in HTTPNetMgrWithdraw.cpp (identity and withdrawal) and HTTPNetMgrPlay.cpp (rank, play,
// task key, red packets and ad rewards).
#include "online/net/HTTPNetMgr.h"

#include "app/play/AppPlayMgr.h"
#include "online/reply/Replies.h"
#include "online/state/NetData.h"
#include "platform/engine/Clock.h"
#include "services/crypto/SecureWipe.h"

#include <array>
#include <memory>
#include <span>
#include <string_view>
#include <utility>

namespace Quillborne::AppComponent {

namespace {

// Returns the shared NetData singleton by reference. Nothing here caches what it holds: each read
// takes the value of that moment, so an entry and a custom field that run at different times can
// see different ids.
App::NetData& Net() { return App::NetData::Instance(); }

// The stored fields of an ad-reward family, in the order of the entries' texts and of the
// family's query keys in the table.
using Text = std::optional<std::string>;
using AdRewardSlots = std::array<Text*, 6>;

// Builds pointers to the manager's own fields, so the array is valid only while m lives and is
// made anew for each use. The position is the contract: index 0 is adMaster, 3 is task_id and 5 is
// play_time, for storing and for the query alike. Moving one slot would put a text under another
// slot's key.
AdRewardSlots LevelPassAdRewardTexts(HTTPNetMgr& m)
{
    return {&m._adMaster_TaskLevelPassAdReward, &m._adSpace_TaskLevelPassAdReward, &m._task_key_TaskLevelPassAdReward,
            &m._task_id_TaskLevelPassAdReward,  &m._finish_TaskLevelPassAdReward,  &m._play_time_TaskLevelPassAdReward};
}

// Keeps the same six positions as the level-pass slots, over separate fields, so the two ad-reward
// families can share the helpers below without overwriting each other's texts.
AdRewardSlots RandomAdRewardTexts(HTTPNetMgr& m)
{
    return {&m._adMaster_TaskRandomAdReward, &m._adSpace_TaskRandomAdReward, &m._task_key_TaskRandomAdReward,
            &m._task_id_TaskRandomAdReward,  &m._finish_TaskRandomAdReward,  &m._play_time_TaskRandomAdReward};
}

// The array of slots is const but the fields it points to are not, so this writes straight into
// the manager. Every slot is overwritten, also by a null text, which keeps values of an earlier
// request from leaking into this one.
void KeepAdRewardTexts(const AdRewardSlots& slots, std::array<Text, 6> texts)
{
    for (std::size_t i = 0; i < slots.size(); ++i) *slots[i] = std::move(texts[i]);
}

// The ad-reward query: the table's keys of the family, each with its stored text.
void AddAdRewardTexts(HTTPNetMgr::ParamMap& map, const AdRewardSlots& slots)
{
    // Looked up once, on the first call, and kept as a view that owns nothing, so the table must
    // outlive it. The table must contain this family, with at least six query fields in slot
    // order, as neither the pointer nor the index is checked. The random family uses this same key
    // list.
    static const std::span<const std::string_view> keys = HTTPNetMgr::FindFamily("TaskLevelPassAdReward")->queryFields;
    // The texts are copied, not moved, so the stored fields stay intact after the query is built.
    // A key already in the map gets its value replaced.
    for (std::size_t i = 0; i < slots.size(); ++i) map[std::string(keys[i])] = *slots[i];
}

}  // namespace

// ---- Login and account ----

void HTTPNetMgr::SendLoginVisitorRequest(Action onsuccess, Action onfail)
{
    // The sender takes no arguments, so the pair has to be in the members before it is called.
    // There is one pair per family: a second call replaces the pair of the first, whether or not
    // that request has been answered. The other entries follow the same order.
    OnLoginVisitorSuccessAction = std::move(onsuccess);
    OnLoginVisitorFailAction = std::move(onfail);
    SendLoginVisitorRequest_Post();
}

void HTTPNetMgr::SendVersionCheckRequest(Action onsuccess, Action onfail)
{
    OnVersionCheckSuccessAction = std::move(onsuccess);
    OnVersionCheckFailAction = std::move(onfail);
    SendVersionCheckRequest_Get();
}

void HTTPNetMgr::SendUserInfoRequest(Action onsuccess, Action onfail)
{
    OnUserInfoSuccessAction = std::move(onsuccess);
    OnUserInfoFailAction = std::move(onfail);
    SendUserInfoRequest_Get();
}

void HTTPNetMgr::SendUserInviteRequest(std::optional<std::string> inviteCode, Action onsuccess, Action onfail)
{
    // The code is handed over through this member, since the sender takes no arguments;
    // AddUserInviteCustomField later copies it into the query.
    _queryParamUserInviteCode = std::move(inviteCode);
    OnUserInviteSuccessAction = std::move(onsuccess);
    OnUserInviteFailAction = std::move(onfail);
    SendUserInviteRequest_Post();
}

void HTTPNetMgr::SendUserLogoutRequest(std::optional<std::string> reason, Action onsuccess, Action onfail)
{
    _queryParamUserLogoutReason = std::move(reason);
    OnUserLogoutSuccessAction = std::move(onsuccess);
    OnUserLogoutFailAction = std::move(onfail);
    SendUserLogoutRequest_Post();
}

void HTTPNetMgr::SendWordCheckRequest(std::optional<std::string> content, Action onsuccess, Action onfail)
{
    _queryParamWordCheckContent = std::move(content);
    OnWordCheckSuccessAction = std::move(onsuccess);
    OnWordCheckFailAction = std::move(onfail);
    SendWordCheckRequest_Post();
}

// Fills the caller's map in place and returns that same map, so the call can be chained. It reads
// the member at the time of the call and therefore sends the code stored last.
HTTPNetMgr::ParamMap& HTTPNetMgr::AddUserInviteCustomField(ParamMap& map)
{
    map["invite_code"] = _queryParamUserInviteCode;
    return map;
}

HTTPNetMgr::ParamMap& HTTPNetMgr::AddUserLogoutCustomField(ParamMap& map)
{
    map["reason"] = _queryParamUserLogoutReason;
    return map;
}

HTTPNetMgr::ParamMap& HTTPNetMgr::AddWordCheckCustomField(ParamMap& map)
{
    map["content"] = _queryParamWordCheckContent;
    return map;
}

// ---- Identity verification ----

void HTTPNetMgr::SendAccountBindIdCardRequest(std::optional<std::string> name, std::optional<std::string> idNum,
                                              Action onsuccess, Action onfail)
{
    // Only the encrypted number is kept or sent; the plain one is overwritten at once.
    std::string id = EncryptField(idNum);
    // The wipe has to come after EncryptField, which still needs the plain digits, and before the
    // request goes out. From here on only the local id holds the number, in encrypted form.
    Framework::SecureWipe(idNum);
    _queryParamAccountBindIdCardName = std::move(name);
    _queryParamAccountBindIdCardId = std::move(id);
    OnAccountBindIdCardSuccessAction = std::move(onsuccess);
    OnAccountBindIdCardFailAction = std::move(onfail);
    SendAccountBindIdCardRequest_Post();
}

void HTTPNetMgr::SendUserIdCardAuthenticationRequest(Action onsuccess, Action onfail)
{
    OnUserIdCardAuthenticationSuccessAction = std::move(onsuccess);
    OnUserIdCardAuthenticationFailAction = std::move(onfail);
    SendUserIdCardAuthenticationRequest_Get();
}

// The two fields differ in form: real_name is the text as the caller gave it, while id_no is
// already encrypted by the entry and must not be encrypted again here.
HTTPNetMgr::ParamMap& HTTPNetMgr::AddAccountBindIdCardCustomField(ParamMap& map)
{
    map["real_name"] = _queryParamAccountBindIdCardName;
    map["id_no"] = _queryParamAccountBindIdCardId;
    return map;
}

// ---- Withdrawal ----

void HTTPNetMgr::SendWithdrawAccountBindWechatRequest(std::optional<std::string> access_token,
                                                      std::optional<std::string> real_name,
                                                      std::optional<std::string> wx_nickname,
                                                      std::optional<std::string> wx_avatar, std::optional<std::string> id_no,
                                                      std::optional<std::string> open_id, Action onsuccess, Action onfail)
{
    // The encrypted text goes into its own string first, so wiping the parameter on the next line
    // leaves it untouched. Swapping the two lines would encrypt a wiped value.
    std::string id = EncryptField(id_no);
    Framework::SecureWipe(id_no);
    _queryParamWithdrawAccountBindWxAccessToken = std::move(access_token);
    _queryParamWithdrawAccountBindWxRealName = std::move(real_name);
    _queryParamWithdrawAccountBindWxNickName = std::move(wx_nickname);
    _queryParamWithdrawAccountBindWxAvatar = std::move(wx_avatar);
    // Takes the encrypted id, not the id_no parameter, which has been wiped by now. The similar
    // names make the two easy to confuse.
    _queryParamWithdrawAccountBindWxIdNo = std::move(id);
    _queryParamWithdrawAccountBindWxOpenId = std::move(open_id);
    OnWithdrawAccountBindWechatSuccessAction = std::move(onsuccess);
    OnWithdrawAccountBindWechatFailAction = std::move(onfail);
    SendWithdrawAccountBindWechatRequest_Post();
}

void HTTPNetMgr::SendWithdrawAccountInfoRequest(Action onsuccess, Action onfail)
{
    OnWithdrawAccountInfoSuccessAction = std::move(onsuccess);
    OnWithdrawAccountInfoFailAction = std::move(onfail);
    SendWithdrawAccountInfoRequest_Get();
}

void HTTPNetMgr::SendWithdrawProductsRequest(Action onsuccess, Action onfail, ProductType productType)
{
    // Another kind keeps the type text of the previous request.
    if (productType == ProductType::wechat) _queryParamWithdrawProductsType = "wxpay";
    else if (productType == ProductType::alipay) _queryParamWithdrawProductsType = "alipay";
    OnWithdrawProductsSuccessAction = std::move(onsuccess);
    OnWithdrawProductsFailAction = std::move(onfail);
    SendWithdrawProductsRequest_Get();
}

namespace {

// The first product of NetData's list with that id, or null: a product of an earlier lookup
// never stands in for one the list does not hold.
void LookUpProduct(std::int64_t productId, std::shared_ptr<const HTTPNetMgr::WithdrawProductsData>& product)
{
    // Clearing first makes each way out correct: with no list, or no match in it, the caller is
    // left with null and not with the product of the previous request.
    product.reset();
    const auto& list = Net().ProductList();
    if (!list) return;
    for (const HTTPNetMgr::WithdrawProductsData& item : *list) {
        // The item's id is converted to 64 bits so that both sides compare in the type of the
        // entries' parameter. The return in the match means that, of several items with the same
        // id, the first one counts.
        if (static_cast<std::int64_t>(item.id) == productId) {
            // Makes a separate copy of the item, so the product remains valid when NetData's list
            // is later replaced or cleared. It is const, so those who share it cannot alter it.
            product = std::make_shared<const HTTPNetMgr::WithdrawProductsData>(item);
            return;
        }
    }
}

}  // namespace

// Sets _product and the id, then wraps the caller's pair before sending. A product missing from
// the list does not stop the request; _product is simply null then, and code that reads it later
// has to allow for that.
void HTTPNetMgr::SendWithdrawOrderPreCheckRequest(std::int64_t productId, Action onsuccess, Action onfail)
{
    _queryParamWithdrawOrderPreCheckProductId = productId;
    LookUpProduct(productId, _product);
    // The reply decides what the caller's pair hears: the order's completion, or a failure.
    OnWithdrawOrderPreCheckSuccessAction = PreCheckOutcome(productId, std::move(onsuccess), onfail);
    // onfail is needed twice: PreCheckOutcome gets it first, unmoved, and only then is it moved
    // into the member. With the two lines swapped, PreCheckOutcome would receive an action that
    // had already been moved from.
    OnWithdrawOrderPreCheckFailAction = std::move(onfail);
    SendWithdrawOrderPreCheckRequest_Post();
}

void HTTPNetMgr::SendWithdrawOrderRequest(std::int64_t product_id, Action onsuccess, Action onfail)
{
    // Looked up again even if a pre-check has just run, because _product is shared by both entries
    // and may belong to another id by now.
    LookUpProduct(product_id, _product);
    // The order has its own id field, apart from the pre-check's, so a pre-check started later
    // does not change the id that this order's query reads.
    _queryParamWithdrawOrderPriductId = product_id;
    OnWithdrawOrderSuccessAction = std::move(onsuccess);
    OnWithdrawOrderFailAction = std::move(onfail);
    SendWithdrawOrderRequest_Post();
}

HTTPNetMgr::ParamMap& HTTPNetMgr::AddWithdrawAccountBindWechatCustomField(ParamMap& map)
{
    map["access_token"] = _queryParamWithdrawAccountBindWxAccessToken;
    map["real_name"] = _queryParamWithdrawAccountBindWxRealName;
    map["wx_nickname"] = _queryParamWithdrawAccountBindWxNickName;
    map["wx_avatar"] = _queryParamWithdrawAccountBindWxAvatar;
    map["id_no"] = _queryParamWithdrawAccountBindWxIdNo;
    map["open_id"] = _queryParamWithdrawAccountBindWxOpenId;
    return map;
}

HTTPNetMgr::ParamMap& HTTPNetMgr::AddWithdrawProductsCustomField(ParamMap& map)
{
    // Sends the text of the last kind the entry recognised. After a wechat request it is "wxpay",
    // and a following request of a kind that is neither wechat nor alipay sends "wxpay" again.
    map["product_type"] = _queryParamWithdrawProductsType;
    return map;
}

HTTPNetMgr::ParamMap& HTTPNetMgr::AddWithdrawOrderPreCheckCustomField(ParamMap& map)
{
    // The id is kept as a number and becomes decimal text only here, as the map holds texts: 42 is
    // sent as "42".
    map["product_id"] = std::to_string(_queryParamWithdrawOrderPreCheckProductId);
    return map;
}

HTTPNetMgr::ParamMap& HTTPNetMgr::AddWithdrawOrderCustomField(ParamMap& map)
{
    map["product_id"] = std::to_string(_queryParamWithdrawOrderPriductId);
    return map;
}

// ---- Game rank ----

void HTTPNetMgr::GameRankStartGame() { _startGameTime = GetCurrentTime(); }
// The uploads in this group run from the time GameRankStartGame stored, so that has to be called
// when a game begins. Uploading does not reset it: with a start at 1000, a score sent at 1300 and
// a level sent at 1350 both report 1000 as their start. They pass no callbacks, so the result is
// not reported to the game.
void HTTPNetMgr::GameRankUploadNewScore(int score) { UploadBestGameRank(_startGameTime, score, RankType::score, nullptr, nullptr); }
void HTTPNetMgr::GameRankUploadNewLevel(int level) { UploadBestGameRank(_startGameTime, level, RankType::level, nullptr, nullptr); }
// The seconds travel in the score field. They are the caller's own figure and are not derived from
// the start and end times sent with them.
void HTTPNetMgr::GameRankUploadPlayTime(int seconds) { UploadBestGameRank(_startGameTime, seconds, RankType::time, nullptr, nullptr); }
void HTTPNetMgr::GameRankUploadGrandLevel(int level)
{
    UploadBestGameRank(_startGameTime, level, RankType::grand_level, nullptr, nullptr);
}

// Turns a start time, a number and a kind into one upload record. The meaning of score depends on
// scoreType: points, a level or seconds.
void HTTPNetMgr::UploadBestGameRank(std::int64_t starTime, int score, RankType scoreType, Action onsuccess, Action onfail)
{
    GameRankUploadInfo info;
    info.start_time = starTime;
    // The end is the moment of this call, not a value from the caller, so a delayed upload also
    // lengthens the reported span.
    info.end_time = GetCurrentTime();
    info.score = score;
    // There is no default case: a new RankType needs its own case here, or rank_type keeps
    // whatever value GameRankUploadInfo starts with.
    switch (scoreType) {
    case RankType::score: info.rank_type = "score"; break;
    case RankType::level: info.rank_type = "level"; break;
    case RankType::time:
        info.rank_type = "time";
        // One upload names four periods, separated by semicolons. Only the time kind sets this
        // field; the others leave it as the record was created.
        info.time_type = "day;week;month;total";
        break;
    case RankType::grand_level: info.rank_type = "grand_level"; break;
    }
    SendGameRankRequest(info, std::move(onsuccess), std::move(onfail));
}

// The record is passed on by reference and not stored in the manager. UploadBestGameRank hands in
// a local, which is gone once this call returns, so whatever a later step needs must be copied
// before then.
void HTTPNetMgr::SendGameRankRequest(const GameRankUploadInfo& uploadInfo, Action onsuccess, Action onfail)
{
    OnGameRankSuccessAction = std::move(onsuccess);
    OnGameRankFailAction = std::move(onfail);
    SendGameRankRequest_Post(uploadInfo);
}

void HTTPNetMgr::SendGameRankUserEnglishRequest(Action onsuccess, Action onfail)
{
    // Set on every call, so the query asks for English whatever the member held before.
    _queryParamGameRankUserLanguage = "en";
    OnGameRankUserSuccessAction = std::move(onsuccess);
    OnGameRankUserFailAction = std::move(onfail);
    SendGameRankUserRequest_Get();
}

HTTPNetMgr::ParamMap& HTTPNetMgr::AddGameRankUserCustomField(ParamMap& map)
{
    map["language"] = _queryParamGameRankUserLanguage;
    return map;
}

// ---- Game play and task key ----

void HTTPNetMgr::SendGamePlayStartRequest(std::optional<std::string> taskKey, std::optional<std::string> gameType,
                                          std::optional<std::string> gameScore, Action onsuccess, Action onfail)
{
    // This family keeps no request fields in the manager: the three texts go into a local body
    // that is passed to the sender directly. Overlapping calls therefore share only the callback
    // pair, not the texts.
    ParamMap body{{"task_key", std::move(taskKey)}, {"game_type", std::move(gameType)}, {"game_score", std::move(gameScore)}};
    OnGamePlayStartSuccessAction = std::move(onsuccess);
    OnGamePlayStartFailAction = std::move(onfail);
    SendGamePlayStartRequest_Post(body);
}

void HTTPNetMgr::SendGamePlayEndRequest(std::optional<std::string> playTime, std::optional<std::string> taskKey,
                                        std::optional<std::string> taskId, Action onsuccess, Action onfail)
{
    ParamMap body{{"play_time", std::move(playTime)}, {"task_key", std::move(taskKey)}, {"task_id", std::move(taskId)}};
    OnGamePlayEndSuccessAction = std::move(onsuccess);
    OnGamePlayEndFailAction = std::move(onfail);
    // The body is given away here and must not be used afterwards; each call builds a new one.
    SendGamePlayEndRequest_Post(std::move(body));
}

void HTTPNetMgr::SendTaskTaskKeyRequest(Action onsuccess, Action onfail)
{
    OnTaskTaskKeySuccessAction = std::move(onsuccess);
    OnTaskTaskKeyFailAction = std::move(onfail);
    SendTaskTaskKeyRequest_Get();
}

// Adds the recorded tap and gyroscope positions to a request body, each as encrypted text. An
// entry already present under either key is replaced.
void HTTPNetMgr::AddTouchRecords(ParamMap& body, bool plusOne)
{
    const App::AppPlayMgr& play = App::AppPlayMgr::Instance();
    Engine::Vector3 screen = play.RecordedTapPosition();
    Engine::Vector3 gyroscope = play.RecordedTLYPosition();
    // Shifts all three axes of both positions by one, so a tap at (10, 20, 0) is sent as (11, 21,
    // 1). Only the local vectors change; the positions recorded in AppPlayMgr stay as they are,
    // and repeated calls do not add up.
    if (plusOne) {
        screen = screen + Engine::Vector3{1, 1, 1};
        gyroscope = gyroscope + Engine::Vector3{1, 1, 1};
    }
    body["touch_screen"] = EncryptField(TouchText(screen.x, screen.y, screen.z));
    body["touch_gyroscope"] = EncryptField(TouchText(gyroscope.x, gyroscope.y, gyroscope.z));
}

// ---- Red packets and ad rewards ----

void HTTPNetMgr::SendGetTaskIdLevelPassRequest(Action onsuccess, Action onfail)
{
    OnGetTaskIdLevelPassSuccessAction = std::move(onsuccess);
    OnGetTaskIdLevelPassFailAction = std::move(onfail);
    SendGetTaskIdLevelPassRequest_Get();
}

void HTTPNetMgr::SendGetTaskIdRandomRequest(Action onsuccess, Action onfail)
{
    OnGetTaskIdRandomSuccessAction = std::move(onsuccess);
    OnGetTaskIdRandomFailAction = std::move(onfail);
    SendGetTaskIdRandomRequest_Get();
}

void HTTPNetMgr::SendGetTaskIdRandomDoubleRequest(Action onsuccess, Action onfail)
{
    OnGetTaskIdRandomDoubleSuccessAction = std::move(onsuccess);
    OnGetTaskIdRandomDoubleFailAction = std::move(onfail);
    SendGetTaskIdRandomDoubleRequest_Get();
}

void HTTPNetMgr::SendGameStartLevelPassPacketRequest(Action onsuccess, Action onfail)
{
    OnGameStartLevelPassPacketSuccessAction = std::move(onsuccess);
    OnGameStartLevelPassPacketFailAction = std::move(onfail);
    SendGameStartLevelPassPacketRequest_Post();
}

void HTTPNetMgr::SendGameStartRandomPacketRequest(Action onsuccess, Action onfail)
{
    OnGameStartRandomPacketSuccessAction = std::move(onsuccess);
    OnGameStartRandomPacketFailAction = std::move(onfail);
    SendGameStartRandomPacketRequest_Post();
}

void HTTPNetMgr::SendGameEndLevelPassPacketRequest(Action onsuccess, Action onfail)
{
    // The time is worked out from the level's start stamp before anything is stored. onfail is
    // passed along unmoved, because EntryPlayTime needs it now and the overload below needs it
    // again if the entry goes on.
    std::optional<std::string> playTime =
        EntryPlayTime("GameEndLevelPassPacket", Net().LevelStartTimeStamp(), "NetData.LevelStartTimeStamp", onfail);
    // Without a play time the entry ends here: nothing is sent, and the fields and callbacks of an
    // earlier request stay in place.
    if (!playTime) return;
    std::optional<std::string> taskId = std::string();
    // NetData's packet id goes into the stored field only while the total level number is 0; at 3,
    // for example, the initial text stays. This affects the stored field alone, since
    // AddGameEndLevelPassPacketCustomField reads the id from NetData whatever the level number.
    if (Net().TotalLevelNum() == 0) taskId = Net().LevelPassPacketTaskId();
    SendGameEndLevelPassPacketRequest(std::move(playTime), "a_level_reward", std::move(taskId), std::move(onsuccess),
                                      std::move(onfail));
}

// Does the storing and sending for the short entry above, and also serves callers that supply
// their own texts. It checks nothing, so a null play time is stored as given.
void HTTPNetMgr::SendGameEndLevelPassPacketRequest(std::optional<std::string> play_time, std::optional<std::string> task_key,
                                                   std::optional<std::string> task_id, Action onsuccess, Action onfail)
{
    _play_time_GameEndLevelPassPacket = std::move(play_time);
    _task_key_GameEndLevelPassPacket = std::move(task_key);
    _task_id_GameEndLevelPassPacket = std::move(task_id);
    OnGameEndLevelPassPacketSuccessAction = std::move(onsuccess);
    OnGameEndLevelPassPacketFailAction = std::move(onfail);
    SendGameEndLevelPassPacketRequest_Post();
}

void HTTPNetMgr::SendGameEndRandomPacketRequest(Action onsuccess, Action onfail)
{
    std::optional<std::string> playTime =
        EntryPlayTime("GameEndRandomPacket", Net().LevelStartTimeStamp(), "NetData.LevelStartTimeStamp", onfail);
    if (!playTime) return;
    // Unlike the level-pass entry, this one passes NetData's task id whatever the level number.
    // The id is read now for the stored field and read again when the query is built.
    SendGameEndRandomPacketRequest(std::move(playTime), "a_random_red_packet", Net().RandomPacketTaskId(), std::move(onsuccess),
                                   std::move(onfail));
}

void HTTPNetMgr::SendGameEndRandomPacketRequest(std::optional<std::string> play_time, std::optional<std::string> task_key,
                                                std::optional<std::string> task_id, Action onsuccess, Action onfail)
{
    _play_time_GameEndRandomPacket = std::move(play_time);
    _task_key_GameEndRandomPacket = std::move(task_key);
    _task_id_GameEndRandomPacket = std::move(task_id);
    OnGameEndRandomPacketSuccessAction = std::move(onsuccess);
    OnGameEndRandomPacketFailAction = std::move(onfail);
    SendGameEndRandomPacketRequest_Post();
}

void HTTPNetMgr::SendAdInspireCallbackRequest(Action onsuccess, Action onfail)
{
    OnAdInspireCallbackSuccessAction = std::move(onsuccess);
    OnAdInspireCallbackFailAction = std::move(onfail);
    SendAdInspireCallbackRequest_Post();
}

void HTTPNetMgr::SendTaskLevelPassAdRewardRequest(Action onsuccess, Action onfail)
{
    // Measured from the start of the reward ad, not of the level, so that stamp must be set when
    // the ad begins.
    std::optional<std::string> playTime =
        EntryPlayTime("TaskLevelPassAdReward", Net().RewardAdStartTimeStamp(), "NetData.RewardAdStartTimeStamp", onfail);
    if (!playTime) return;
    // The callbacks come first in this overload and the texts follow in slot order. All the texts
    // are optional strings, so the compiler would not notice two of them being swapped.
    SendTaskLevelPassAdRewardRequest(std::move(onsuccess), std::move(onfail), AdMasterName, "level", "a_level_reward",
                                     Net().LevelPassPacketTaskId(), "1", std::move(playTime));
}

void HTTPNetMgr::SendTaskLevelPassAdRewardRequest(Action onsuccess, Action onfail, std::optional<std::string> adMaster,
                                                  std::optional<std::string> adSpace, std::optional<std::string> task_key,
                                                  std::optional<std::string> task_id, std::optional<std::string> finish,
                                                  std::optional<std::string> play_time)
{
    // The braces must list the texts in the order of LevelPassAdRewardTexts, because
    // KeepAdRewardTexts pairs them by index alone. The temporary slot array lives until the call
    // ends, which is long enough as nothing keeps it.
    KeepAdRewardTexts(LevelPassAdRewardTexts(*this), {std::move(adMaster), std::move(adSpace), std::move(task_key),
                                                      std::move(task_id), std::move(finish), std::move(play_time)});
    OnTaskLevelPassAdRewardSuccessAction = std::move(onsuccess);
    OnTaskLevelPassAdRewardFailAction = std::move(onfail);
    SendTaskLevelPassAdRewardRequest_Post();
}

void HTTPNetMgr::SendTaskRandomAdRewardRequest(Action onsuccess, Action onfail)
{
    std::optional<std::string> playTime =
        EntryPlayTime("TaskRandomAdReward", Net().RewardAdStartTimeStamp(), "NetData.RewardAdStartTimeStamp", onfail);
    if (!playTime) return;
    // Names the double packet's task id and the task key ending in "_e", whereas the random end
    // packet uses RandomPacketTaskId and the key without that ending. The two sets belong to
    // different requests and must not be mixed.
    SendTaskRandomAdRewardRequest(std::move(onsuccess), std::move(onfail), AdMasterName, "random", "a_random_red_packet_e",
                                  Net().RandomDoublePacketTaskId(), "1", std::move(playTime));
}

void HTTPNetMgr::SendTaskRandomAdRewardRequest(Action onsuccess, Action onfail, std::optional<std::string> adMaster,
                                               std::optional<std::string> adSpace, std::optional<std::string> task_key,
                                               std::optional<std::string> task_id, std::optional<std::string> finish,
                                               std::optional<std::string> play_time)
{
    // Pairs by index as in the level-pass entry, but with this family's slots; passing the other
    // family's would overwrite the texts of a level-pass reward.
    KeepAdRewardTexts(RandomAdRewardTexts(*this), {std::move(adMaster), std::move(adSpace), std::move(task_key),
                                                   std::move(task_id), std::move(finish), std::move(play_time)});
    OnTaskRandomAdRewardSuccessAction = std::move(onsuccess);
    OnTaskRandomAdRewardFailAction = std::move(onfail);
    SendTaskRandomAdRewardRequest_Post();
}

// The end packets name NetData's task id of the moment in the query, not the stored field.
HTTPNetMgr::ParamMap& HTTPNetMgr::AddGameEndLevelPassPacketCustomField(ParamMap& map)
{
    map["task_id"] = Net().LevelPassPacketTaskId();
    return map;
}

HTTPNetMgr::ParamMap& HTTPNetMgr::AddGameEndRandomPacketCustomField(ParamMap& map)
{
    // Read while the query is being built, so if NetData's id changes after the entry ran, the
    // query carries the new id and the stored field the old one.
    map["task_id"] = Net().RandomPacketTaskId();
    return map;
}

HTTPNetMgr::ParamMap& HTTPNetMgr::AddGetTaskIdRandomDoubleCustomField(ParamMap& map)
{
    // Sends the random packet's id as the preceding task, not the double packet's own. NetData
    // must therefore still hold the random packet's id when this query is built.
    map["pre_task_id"] = Net().RandomPacketTaskId();
    return map;
}

HTTPNetMgr::ParamMap& HTTPNetMgr::AddTaskLevelPassAdRewardCustomField(ParamMap& map)
{
    // Unlike the end packets, this query uses the texts stored by the entry, so the task id is the
    // one NetData held when the short entry ran, or the one the caller supplied.
    AddAdRewardTexts(map, LevelPassAdRewardTexts(*this));
    return map;
}

HTTPNetMgr::ParamMap& HTTPNetMgr::AddTaskRandomAdRewardCustomField(ParamMap& map)
{
    // The values come from the random family's fields, while the keys are those listed for the
    // level-pass family. Changing that family's query fields in the table changes this query too.
    AddAdRewardTexts(map, RandomAdRewardTexts(*this));
    return map;
}

}  // namespace Quillborne::AppComponent
