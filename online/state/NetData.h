// The user's online account for the running process: login ids, names, bindings, balances,
// check-in, withdrawal products, red-packet tasks and a few time stamps. Written by the server
// client, read by the game; nothing of it is saved. Main thread only.
#pragma once

#include "kernel/singleton/Singleton.h"
#include "online/reply/LoginRecords.h"
#include "online/reply/WithdrawRecords.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Quillborne::App {

// One instance holds everything. Text members distinguish three states: no value, an empty string,
// and real text, and callers have to allow for the first two. The read methods hand out references
// to the members themselves, so a later setter changes what an earlier reference shows; copy the
// value to keep it.
class NetData final : public Framework::Singleton<NetData> {
public:
    using Text = std::optional<std::string>;
    using Coin_brief = AppComponent::Replies::Coin_brief;
    using Check_in = AppComponent::Replies::Check_in;
    using WithdrawProductsData = AppComponent::Replies::WithdrawProductsData;
    using LoginVisitorRoot = AppComponent::Replies::LoginVisitorRoot;

    // Puts the login and messenger texts to "" and lowers the login and messenger flags. Packet
    // tasks, summaries and time stamps are not part of this reset.
    void OnSingletonInit() override;

    // ---- Reads ----
    const Text& RandomPacketTaskId() const { return m_RandomPacketTaskId; }
    // The reward is stored independently of its id, so check HasRandomPacket before relying on it.
    const Text& RandomPacketTaskReward() const { return m_RandomPacketTaskReward; }
    const Text& RandomDoublePacketTaskId() const { return m_RandomDoublePacketTaskId; }
    const Text& RandomDoublePacketTaskReward() const { return m_RandomDoublePacketTaskReward; }
    const Text& LevelPassPacketTaskId() const { return m_LevelPassPacketTaskId; }
    const Text& LevelPassPacketTaskReward() const { return m_LevelPassPacketTaskReward; }
    const Text& LevelStartTimeStamp() const { return m_LevelStartTimeStamp; }
    const Text& RewardAdStartTimeStamp() const { return m_RewardAdStartTimeStamp; }
    int TotalLevelNum() const { return m_TotalLevelNum; }
    // An int despite its name, returned exactly as SetIsOpenFullModule stored it.
    int IsOpenFullModule() const { return m_IsOpenFullModule; }
    bool IsLogin() const { return m_IsLogin; }
    const Text& OpenUid() const { return m_OpenUid; }
    int Uid() const { return m_Uid; }
    const Text& NickName() const { return m_NickName; }
    // Set by SetIsBindWechat or by a successful TempSetWithdrawAccountBindWx; a failed one leaves
    // it unchanged.
    bool IsBindWechat() const { return m_IsBindWechat; }
    bool IsBindIdCard() const { return m_IsBindIdCard; }
    const Text& WechatNickName() const { return m_WechatNickName; }
    const Text& WechatAccount() const { return m_WechatAccount; }
    const Text& InviteCode() const { return m_InviteCode; }
    bool IsBindInviteCode() const { return m_IsBindInviteCode; }
    const Text& InviteLink() const { return m_InviteLink; }
    const Text& AvatarAddress() const { return m_AvatarAddress; }
    // The outcome of the latest TempSetWithdrawAccountBindWx call, false before the first. It can
    // be false while IsBindWechat is true, when a failed attempt follows an earlier binding.
    bool BindSuccess() const { return m_BindSuccess; }
    const Text& BindDesc() const { return m_BindDesc; }
    // May be null, so test it before use. A caller that copies the pointer keeps that summary
    // alive after a newer one replaces it here.
    const std::shared_ptr<Coin_brief>& UserMoneyInfo() const { return m_UserMoneyInfo; }
    const std::shared_ptr<Check_in>& CheckInInfo() const { return m_CheckInInfo; }
    int TempMoneyRate() const { return m_TempMoneyRate; }
    // Null until a list is set, which is different from a list that is present but empty.
    const std::shared_ptr<std::vector<WithdrawProductsData>>& ProductList() const { return m_ProductList; }
    int CurrentLevelRewardHongbaoLevel() const { return m_CurrentLevelRewardHongbaoLevel; }

    // ---- Derived reads ----
    bool HasRandomPacket() const;
    // True only for an id that is present and not empty; the reward is not looked at.
    bool HasLevelPassPacket() const;
    // The balance summary's money_balance; "" while there is none.
    std::string PlayerAccountMoney() const;
    // Before the first check-in summary: "", 0, false and 0.
    std::string ContiouneCheckIn() const;
    int TodayCheckNum() const;
    bool TodayHasCheckIn() const;
    // Limit minus degree, held within the range of int; negative once the degree has passed the
    // limit.
    int TodayCheckNotEnough() const;
    std::string AddPocketMoney() const;

    // ---- Writes for the game ----
    void SetLevelStartTimeStamp(Text stamp);
    void SetRewardAdStartTimeStamp(Text stamp);
    void SetRandomPacketTaskId(Text id);
    void SetRandomPacketTaskReward(Text reward);
    void SetRandomDoublePacketTaskId(Text id);
    void SetRandomDoublePacketTaskReward(Text reward);
    void SetLevelPassTaskId(Text id);
    void SetLevelPassTaskReward(Text reward);
    void SetTotalLevelNum(int num);
    void SetLevelRewardFourRange(int rangeLevel);
    // Marks the invite code as bound without changing the stored code or link.
    void OnUserInviteSuccess();
    void SetIsOpenFullModule(int value);
    void SetTempMoneyRate(int value);

    // ---- Writes for the server client ----
    void SetIsLogin(bool isLogin);
    // The login payload's open_uid, uid and nick_name; a reply without data changes nothing.
    void SetLoginInfo(const LoginVisitorRoot& loginResult);
    // Changes the flag alone; the messenger name, account and avatar have their own setters.
    void SetIsBindWechat(bool isBindWechat);
    void SetIsBindIdCard(bool isBindIdCard);
    void SetWechatNickname(Text wechatNickName);
    void SetWechatAccount(Text wechatId);
    void SetAvatarAddress(Text avatarAddress);
    // Replaces all three values together, so passing no value for the code or link erases the
    // earlier one.
    void SetInviteInfo(Text inviteCode, bool isBindInviteCode, Text inviteLink);
    // Shared with the reply that delivered them.
    void SetUserMoneyInfo(std::shared_ptr<Coin_brief> userMoneyInfo);
    // Passing null drops the summary and returns the check-in reads to their defaults.
    void SetUserCheckinInfo(std::shared_ptr<Check_in> checkInInfo);
    void SetNickName(Text nick_name);
    void SetProductList(std::shared_ptr<std::vector<WithdrawProductsData>> productList);
    // Records the messenger binding's result and fires RefreshUseInfoDataEventArgs (queued).
    void TempSetWithdrawAccountBindWx(bool isOK, Text des, Text avatar, Text nickName);

private:
    // The constructor is private, so the singleton base needs this friendship to create the one
    // instance.
    friend class Framework::Singleton<NetData>;
    NetData() = default;

    // The packet texts start with no value, so both packet tests are false until an id is set.
    Text m_RandomPacketTaskId;
    Text m_RandomPacketTaskReward;
    Text m_RandomDoublePacketTaskId;
    Text m_RandomDoublePacketTaskReward;
    Text m_LevelPassPacketTaskId;
    Text m_LevelPassPacketTaskReward;
    Text m_LevelStartTimeStamp;
    Text m_RewardAdStartTimeStamp;
    int m_TotalLevelNum = 0;
    int m_IsOpenFullModule = 0;
    bool m_IsLogin = false;
    Text m_OpenUid;
    int m_Uid = 0;
    Text m_NickName;
    bool m_IsBindWechat = false;
    bool m_IsBindIdCard = false;
    Text m_WechatNickName;
    Text m_WechatAccount;
    Text m_InviteCode;
    bool m_IsBindInviteCode = false;
    Text m_InviteLink;
    Text m_AvatarAddress;
    bool m_BindSuccess = false;
    Text m_BindDesc;
    // Both summaries start null. They are shared rather than copied, so a change made through
    // another holder of the pointer shows here too.
    std::shared_ptr<Coin_brief> m_UserMoneyInfo;
    std::shared_ptr<Check_in> m_CheckInInfo;
    int m_TempMoneyRate = 10000;
    std::shared_ptr<std::vector<WithdrawProductsData>> m_ProductList;
    int m_CurrentLevelRewardHongbaoLevel = 0;
};

}  // namespace Quillborne::App
