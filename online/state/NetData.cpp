/*
 * Holds the account state as plain members and turns it into the values the game shows. Setters
 * overwrite a field without checking it. The derived reads work on the stored ids and summaries at
 * each call, so they follow the latest write and need no refresh. Apart from the binding result,
 * which fires an event, no write tells anyone, so a reader has to ask again. Nothing here locks.
 */
#include "online/state/NetData.h"

#include "app/boot/AppBoot.h"
#include "app/component/EventComponent.h"
#include "app/event/RefreshUseInfoDataEventArgs.h"

#include <algorithm>
#include <any>
#include <limits>
#include <utility>

namespace Quillborne::App {

// After this the listed texts hold "" rather than no value, so a has_value() test on them succeeds
// before any login. Fields not listed are left as they are, which on a first start means their
// in-class defaults.
void NetData::OnSingletonInit()
{
    Singleton::OnSingletonInit();
    m_IsLogin = false;
    m_OpenUid = "";
    m_Uid = 0;
    m_IsBindWechat = false;
    m_NickName = "";
    m_WechatNickName = "";
    m_WechatAccount = "";
    m_InviteCode = "";
}

// ---- Derived reads ----

bool NetData::HasRandomPacket() const { return m_RandomPacketTaskId.has_value() && !m_RandomPacketTaskId->empty(); }

// A missing id and an empty one both mean no packet; has_value() must come first because the arrow
// reads the stored string.
bool NetData::HasLevelPassPacket() const { return m_LevelPassPacketTaskId.has_value() && !m_LevelPassPacketTaskId->empty(); }

std::string NetData::PlayerAccountMoney() const
{
    // The summary is tested before its balance, so a null pointer is never followed.
    if (m_UserMoneyInfo == nullptr || !m_UserMoneyInfo->money_balance) return "";
    return *m_UserMoneyInfo->money_balance;
}

std::string NetData::ContiouneCheckIn() const
{
    if (m_CheckInInfo == nullptr) return "";
    // A stored 0 gives "0", which keeps a broken streak distinct from the "" of a missing summary.
    return std::to_string(m_CheckInInfo->continue_days);
}

// This is the activity degree, not a number of check-ins. A 0 may also mean that no summary has
// arrived.
int NetData::TodayCheckNum() const { return m_CheckInInfo == nullptr ? 0 : m_CheckInInfo->active_degree; }

bool NetData::TodayHasCheckIn() const { return m_CheckInInfo != nullptr && m_CheckInInfo->today_has_check_in; }

// The result is signed: a limit of 100 with a degree of 30 gives 70, and a degree of 130 gives
// -30, so zero or less means the limit is reached.
int NetData::TodayCheckNotEnough() const
{
    if (m_CheckInInfo == nullptr) return 0;
    // Wider than int: a limit and a degree at opposite ends of the range must not overflow.
    const long long missing = static_cast<long long>(m_CheckInInfo->active_degree_limit) - m_CheckInInfo->active_degree;
    // A limit of 2147483647 and a degree of -1 differ by 2147483648, which is brought back to
    // 2147483647 before the narrowing.
    return static_cast<int>(std::clamp<long long>(missing, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// A constant that already carries its unit; it does not depend on the money summary.
std::string NetData::AddPocketMoney() const { return "5.00元"; }

// ---- Writes for the game ----

void NetData::SetLevelStartTimeStamp(Text stamp) { m_LevelStartTimeStamp = std::move(stamp); }
void NetData::SetRewardAdStartTimeStamp(Text stamp) { m_RewardAdStartTimeStamp = std::move(stamp); }
void NetData::SetRandomPacketTaskId(Text id) { m_RandomPacketTaskId = std::move(id); }
void NetData::SetRandomPacketTaskReward(Text reward) { m_RandomPacketTaskReward = std::move(reward); }
void NetData::SetRandomDoublePacketTaskId(Text id) { m_RandomDoublePacketTaskId = std::move(id); }
void NetData::SetRandomDoublePacketTaskReward(Text reward) { m_RandomDoublePacketTaskReward = std::move(reward); }
// This is the id HasLevelPassPacket tests, so storing no value or "" here withdraws the packet.
void NetData::SetLevelPassTaskId(Text id) { m_LevelPassPacketTaskId = std::move(id); }
void NetData::SetLevelPassTaskReward(Text reward) { m_LevelPassPacketTaskReward = std::move(reward); }
void NetData::SetTotalLevelNum(int num) { m_TotalLevelNum = num; }
void NetData::SetLevelRewardFourRange(int rangeLevel) { m_CurrentLevelRewardHongbaoLevel = rangeLevel; }
// Only raises the flag; SetInviteInfo is the one setter that can lower it again.
void NetData::OnUserInviteSuccess() { m_IsBindInviteCode = true; }
void NetData::SetIsOpenFullModule(int value) { m_IsOpenFullModule = value; }
void NetData::SetTempMoneyRate(int value) { m_TempMoneyRate = value; }

// ---- Writes for the server client ----

void NetData::SetIsLogin(bool isLogin) { m_IsLogin = isLogin; }

// The login flag is not touched here; SetIsLogin sets it separately.
void NetData::SetLoginInfo(const LoginVisitorRoot& loginResult)
{
    // A success reply always carries its payload; one without it leaves the earlier ids.
    if (loginResult.data == nullptr) return;
    m_OpenUid = loginResult.data->open_uid;
    m_Uid = loginResult.data->uid;
    m_NickName = loginResult.data->nick_name;
}

void NetData::SetIsBindWechat(bool isBindWechat) { m_IsBindWechat = isBindWechat; }
void NetData::SetIsBindIdCard(bool isBindIdCard) { m_IsBindIdCard = isBindIdCard; }
void NetData::SetWechatNickname(Text wechatNickName) { m_WechatNickName = std::move(wechatNickName); }
void NetData::SetWechatAccount(Text wechatId) { m_WechatAccount = std::move(wechatId); }
void NetData::SetAvatarAddress(Text avatarAddress) { m_AvatarAddress = std::move(avatarAddress); }

void NetData::SetInviteInfo(Text inviteCode, bool isBindInviteCode, Text inviteLink)
{
    m_IsBindInviteCode = isBindInviteCode;
    m_InviteCode = std::move(inviteCode);
    m_InviteLink = std::move(inviteLink);
}

void NetData::SetUserMoneyInfo(std::shared_ptr<Coin_brief> userMoneyInfo) { m_UserMoneyInfo = std::move(userMoneyInfo); }
void NetData::SetUserCheckinInfo(std::shared_ptr<Check_in> checkInInfo) { m_CheckInInfo = std::move(checkInInfo); }
void NetData::SetNickName(Text nick_name) { m_NickName = std::move(nick_name); }

void NetData::SetProductList(std::shared_ptr<std::vector<WithdrawProductsData>> productList)
{
    m_ProductList = std::move(productList);
}

// A failed binding replaces only the description and the success flag, so an earlier binding keeps
// its name and avatar.
void NetData::TempSetWithdrawAccountBindWx(bool isOK, Text des, Text avatar, Text nickName)
{
    m_BindDesc = std::move(des);
    m_BindSuccess = isOK;
    if (isOK) {
        m_WechatNickName = std::move(nickName);
        m_IsBindWechat = true;
        m_AvatarAddress = std::move(avatar);
    }
    using AppComponent::AppBoot;
    // Fired for success and failure alike, after the fields are written, so a handler reads the
    // new state. With no event component the state is still stored.
    if (AppBoot::Event != nullptr)
        AppBoot::Event->Fire(std::any(RefreshUseInfoDataEventArgs::EventId), RefreshUseInfoDataEventArgs::Create());
}

}  // namespace Quillborne::App
