// The online user state: its defaults (unset is not ""), the resets of its init hook, what each
// setter stores, the derived reads, records shared with the reply that delivered them, and the
// refresh event of the messenger binding.
#include "online/state/NetData.h"

#include "app/boot/AppBoot.h"
#include "app/component/EventComponent.h"
#include "app/event/RefreshUseInfoDataEventArgs.h"
#include "kernel/log/Log.h"
#include "kernel/module/FrameworkBoot.h"
#include "online/reply/ReplyReader.h"
#include "online/state/Wechat_UserInfo.h"
#include "tests/support/EngineFixture.h"

#include <gtest/gtest.h>

#include <any>
#include <functional>
#include <limits>
#include <memory>
#include <string>

namespace Quillborne::App {
namespace {

using AppComponent::Replies::Check_in;
using AppComponent::Replies::Coin_brief;
using AppComponent::Replies::LoginVisitorRoot;
using AppComponent::Replies::ReplyReader;
using AppComponent::Replies::UserInfoRoot;
using AppComponent::Replies::WithdrawProductsData;
using AppComponent::Replies::WithdrawProductsRoot;

// A fresh instance per test: the singleton lives for the process.
class NetDataTest : public ::testing::Test {
protected:
    // gtest builds a new fixture object for each test, so this initializer runs once per test. The
    // reference must be the object that Instance() returns afterwards, which the first test
    // checks.
    NetData& data = NetData::ResetInstance();
};

TEST_F(NetDataTest, StartsFromItsDefaultsWithUnsetTextsApartFromTheResetOnes)
{
    // Reset to "" by the init hook.
    EXPECT_EQ(data.OpenUid(), "");
    // An unset optional does not equal "", so this comparison also proves that the text has been
    // set.
    EXPECT_EQ(data.NickName(), "");
    EXPECT_EQ(data.WechatNickName(), "");
    EXPECT_EQ(data.WechatAccount(), "");
    EXPECT_EQ(data.InviteCode(), "");
    EXPECT_EQ(data.Uid(), 0);
    EXPECT_FALSE(data.IsLogin());
    EXPECT_FALSE(data.IsBindWechat());
    // Never written: unset, not "".
    const std::optional<std::string>* unset[] = {
        &data.RandomPacketTaskId(),       &data.RandomPacketTaskReward(), &data.RandomDoublePacketTaskId(),
        &data.RandomDoublePacketTaskReward(), &data.LevelPassPacketTaskId(), &data.LevelPassPacketTaskReward(),
        &data.LevelStartTimeStamp(),      &data.RewardAdStartTimeStamp(), &data.InviteLink(),
        &data.AvatarAddress(),            &data.BindDesc(),
    };
    // An optional holding "" would have a value and fail here, which keeps these texts apart from
    // the reset ones above.
    for (const auto* text : unset) EXPECT_FALSE(text->has_value());
    EXPECT_EQ(data.TotalLevelNum(), 0);
    EXPECT_EQ(data.IsOpenFullModule(), 0);
    EXPECT_FALSE(data.IsBindIdCard());
    EXPECT_FALSE(data.IsBindInviteCode());
    EXPECT_FALSE(data.BindSuccess());
    EXPECT_EQ(data.UserMoneyInfo(), nullptr);
    EXPECT_EQ(data.CheckInInfo(), nullptr);
    EXPECT_EQ(data.ProductList(), nullptr);
    EXPECT_EQ(data.TempMoneyRate(), 10000);
    EXPECT_EQ(data.CurrentLevelRewardHongbaoLevel(), 0);
    // Reads before the first user information.
    EXPECT_EQ(data.PlayerAccountMoney(), "");
    EXPECT_EQ(data.ContiouneCheckIn(), "");
    EXPECT_EQ(data.TodayCheckNum(), 0);
    EXPECT_FALSE(data.TodayHasCheckIn());
    EXPECT_EQ(data.TodayCheckNotEnough(), 0);
    EXPECT_EQ(data.AddPocketMoney(), "5.00元");
    EXPECT_FALSE(data.HasRandomPacket());
    EXPECT_FALSE(data.HasLevelPassPacket());
    EXPECT_EQ(&NetData::Instance(), &data);
}

TEST_F(NetDataTest, EverySetterStoresItsArgumentUnchanged)
{
    // Pairs a setter with the getter that must return the same value. The getter's type is spelled
    // out because a member pointer must match its signature exactly.
    struct TextSetter {
        const char* name;
        void (NetData::*set)(NetData::Text);
        const NetData::Text& (NetData::*get)() const;
    };
    // The names of a pair do not always match: SetLevelPassTaskId, for example, is read back
    // through LevelPassPacketTaskId.
    const TextSetter texts[] = {
        {"LevelStartTimeStamp", &NetData::SetLevelStartTimeStamp, &NetData::LevelStartTimeStamp},
        {"RewardAdStartTimeStamp", &NetData::SetRewardAdStartTimeStamp, &NetData::RewardAdStartTimeStamp},
        {"RandomPacketTaskId", &NetData::SetRandomPacketTaskId, &NetData::RandomPacketTaskId},
        {"RandomPacketTaskReward", &NetData::SetRandomPacketTaskReward, &NetData::RandomPacketTaskReward},
        {"RandomDoublePacketTaskId", &NetData::SetRandomDoublePacketTaskId, &NetData::RandomDoublePacketTaskId},
        {"RandomDoublePacketTaskReward", &NetData::SetRandomDoublePacketTaskReward, &NetData::RandomDoublePacketTaskReward},
        {"LevelPassPacketTaskId", &NetData::SetLevelPassTaskId, &NetData::LevelPassPacketTaskId},
        {"LevelPassPacketTaskReward", &NetData::SetLevelPassTaskReward, &NetData::LevelPassPacketTaskReward},
        {"WechatNickName", &NetData::SetWechatNickname, &NetData::WechatNickName},
        {"WechatAccount", &NetData::SetWechatAccount, &NetData::WechatAccount},
        {"AvatarAddress", &NetData::SetAvatarAddress, &NetData::AvatarAddress},
        {"NickName", &NetData::SetNickName, &NetData::NickName},
    };
    for (const TextSetter& t : texts) {
        // The spaces around the first value must survive, so nothing is trimmed. The order matters
        // as well: "" replaces a real text and unset replaces "", so a setter that skipped either
        // one would still return the value before it.
        for (const NetData::Text& value : {NetData::Text(" 1700028800123 "), NetData::Text(""), NetData::Text()}) {
            std::invoke(t.set, data, value);
            EXPECT_EQ(std::invoke(t.get, data), value) << t.name;
        }
    }

    struct IntSetter {
        const char* name;
        void (NetData::*set)(int);
        int (NetData::*get)() const;
    };
    // SetLevelRewardFourRange is paired with CurrentLevelRewardHongbaoLevel. Despite its name it
    // takes one plain number.
    const IntSetter ints[] = {
        {"TotalLevelNum", &NetData::SetTotalLevelNum, &NetData::TotalLevelNum},
        {"CurrentLevelRewardHongbaoLevel", &NetData::SetLevelRewardFourRange, &NetData::CurrentLevelRewardHongbaoLevel},
        {"IsOpenFullModule", &NetData::SetIsOpenFullModule, &NetData::IsOpenFullModule},
        {"TempMoneyRate", &NetData::SetTempMoneyRate, &NetData::TempMoneyRate},
    };
    for (const IntSetter& s : ints) {
        // Neither -1 nor the largest int may be clamped or rejected; the state stores what it is
        // given and leaves range checks to its callers.
        for (const int value : {-1, 0, 7, std::numeric_limits<int>::max()}) {
            std::invoke(s.set, data, value);
            EXPECT_EQ(std::invoke(s.get, data), value) << s.name;
        }
    }

    struct BoolSetter {
        const char* name;
        void (NetData::*set)(bool);
        bool (NetData::*get)() const;
    };
    const BoolSetter flags[] = {
        {"IsLogin", &NetData::SetIsLogin, &NetData::IsLogin},
        {"IsBindWechat", &NetData::SetIsBindWechat, &NetData::IsBindWechat},
        {"IsBindIdCard", &NetData::SetIsBindIdCard, &NetData::IsBindIdCard},
    };
    for (const BoolSetter& f : flags) {
        // The flags start as false, so true goes first: setting false at the start would pass even
        // if the setter did nothing.
        std::invoke(f.set, data, true);
        EXPECT_TRUE(std::invoke(f.get, data)) << f.name;
        std::invoke(f.set, data, false);
        EXPECT_FALSE(std::invoke(f.get, data)) << f.name;
    }

    // The arguments are the code, whether a code is bound, and the link. Each one replaces the
    // stored value, even when it is unset.
    data.SetInviteInfo("QX7P2", true, std::nullopt);
    EXPECT_EQ(data.InviteCode(), "QX7P2");
    EXPECT_TRUE(data.IsBindInviteCode());
    EXPECT_FALSE(data.InviteLink().has_value());
    data.SetInviteInfo(std::nullopt, false, "https://invite.example/QX7P2");
    // The earlier "QX7P2" is gone: an unset code overwrites the old one and does not mean "keep
    // it".
    EXPECT_FALSE(data.InviteCode().has_value());
    EXPECT_FALSE(data.IsBindInviteCode());
    EXPECT_EQ(data.InviteLink(), "https://invite.example/QX7P2");
    // The flag was set to false just above, so the true that follows can only come from this call.
    data.OnUserInviteSuccess();
    EXPECT_TRUE(data.IsBindInviteCode());
}

TEST_F(NetDataTest, TheRedPacketChecksTreatUnsetAndEmptyAlike)
{
    struct Case {
        NetData::Text id;
        bool has;
    };
    // The checks ask only whether the text is there and not empty. A single space therefore counts
    // as a packet, because nothing is trimmed.
    const Case cases[] = {{std::nullopt, false}, {"", false}, {"T-1", true}, {" ", true}};
    for (const Case& c : cases) {
        data.SetRandomPacketTaskId(c.id);
        data.SetLevelPassTaskId(c.id);
        EXPECT_EQ(data.HasRandomPacket(), c.has) << c.id.value_or("(unset)");
        EXPECT_EQ(data.HasLevelPassPacket(), c.has) << c.id.value_or("(unset)");
    }
    // The loop gives both ids the same value and could not notice a check that reads the wrong
    // one. Here they differ, so each check has to follow its own id.
    data.SetRandomPacketTaskId("T-2");
    data.SetLevelPassTaskId(std::nullopt);
    EXPECT_TRUE(data.HasRandomPacket());
    EXPECT_FALSE(data.HasLevelPassPacket());
}

TEST_F(NetDataTest, LoginInfoComesFromTheLoginPayloadAndAFailureKeepsIt)
{
    LoginVisitorRoot login;
    std::string error;
    ASSERT_TRUE(ReplyReader::Read(R"({"data":{"nick_name":"guest-9","open_uid":"ou_1f2e","uid":90001},"status":1000})", login, error))
        << error;
    data.SetLoginInfo(login);
    // The test sets the flag separately from the payload, and the failure below clears it without
    // touching the ids.
    data.SetIsLogin(true);
    EXPECT_EQ(data.OpenUid(), "ou_1f2e");
    EXPECT_EQ(data.Uid(), 90001);
    EXPECT_EQ(data.NickName(), "guest-9");

    // A later failed login clears the flag only; a reply without payload changes no id.
    data.SetIsLogin(false);
    data.SetLoginInfo(LoginVisitorRoot{});
    EXPECT_FALSE(data.IsLogin());
    EXPECT_EQ(data.OpenUid(), "ou_1f2e");
    EXPECT_EQ(data.Uid(), 90001);

    // A payload without a nick name leaves it unset, as received.
    ASSERT_TRUE(ReplyReader::Read(R"({"data":{"open_uid":"ou_2","uid":2},"status":1000})", login, error)) << error;
    // A payload replaces the fields as a whole: "guest-9" is not kept when the new one lacks a
    // nick name. This differs from the reply without any payload above, which leaves everything as
    // it was.
    data.SetLoginInfo(login);
    EXPECT_EQ(data.OpenUid(), "ou_2");
    EXPECT_FALSE(data.NickName().has_value());
}

TEST_F(NetDataTest, KeepsTheReplyRecordsSharedAndDerivesItsReadsFromThem)
{
    UserInfoRoot info;
    std::string error;
    ASSERT_TRUE(ReplyReader::Read(R"({"data":{"check_in":{"active_degree":3,"active_degree_limit":5,"continue_days":12,)"
                                  R"("today_has_check_in":true},"coin_brief":{"money_balance":"12.50","gold_balance":5}},"status":1000})",
                                  info, error))
        << error;
    data.SetUserMoneyInfo(info.data->coin_brief);
    data.SetUserCheckinInfo(info.data->check_in);
    // Compares addresses, not contents: equal values in a copied record would not be enough.
    EXPECT_EQ(data.UserMoneyInfo().get(), info.data->coin_brief.get()) << "shared, not copied";
    EXPECT_EQ(data.CheckInInfo().get(), info.data->check_in.get());
    EXPECT_EQ(data.PlayerAccountMoney(), "12.50");
    EXPECT_EQ(data.ContiouneCheckIn(), "12");
    EXPECT_EQ(data.TodayCheckNum(), 3);
    EXPECT_TRUE(data.TodayHasCheckIn());
    // The limit less the degree: 5 - 3 = 2.
    EXPECT_EQ(data.TodayCheckNotEnough(), 2);

    // The envelope may go; the records live on in the state, and a change shows through both.
    const std::weak_ptr<Coin_brief> watch = info.data->coin_brief;
    info = UserInfoRoot{};
    ASSERT_FALSE(watch.expired());
    data.UserMoneyInfo()->money_balance = "0.00";
    // The record was changed after it had been set, so the balance must be read from it at each
    // call and not be stored as a separate text.
    EXPECT_EQ(data.PlayerAccountMoney(), "0.00");

    struct Degrees {
        int degree, limit, notEnough;
    };
    // A degree above the limit goes negative, 5 - 7 = -2, and is not cut off at 0. In the last two
    // rows the difference does not fit an int: the largest less the smallest is held at the
    // largest, and the reverse is held at the smallest.
    const Degrees degrees[] = {
        {0, 5, 5},
        {7, 5, -2},
        {std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), std::numeric_limits<int>::max()},
        {std::numeric_limits<int>::max(), std::numeric_limits<int>::min(), std::numeric_limits<int>::min()},
    };
    auto checkIn = std::make_shared<Check_in>();
    // Set once before the loop. Each row then edits the shared record in place, and the next read
    // has to follow it.
    data.SetUserCheckinInfo(checkIn);
    for (const Degrees& d : degrees) {
        checkIn->active_degree = d.degree;
        checkIn->active_degree_limit = d.limit;
        EXPECT_EQ(data.TodayCheckNotEnough(), d.notEnough) << d.degree << " of " << d.limit;
    }
    checkIn->continue_days = -3;
    // The day count is turned into text as it stands, sign included.
    EXPECT_EQ(data.ContiouneCheckIn(), "-3");

    // A balance summary without money_balance reads "".
    data.SetUserMoneyInfo(std::make_shared<Coin_brief>());
    EXPECT_EQ(data.PlayerAccountMoney(), "");

    WithdrawProductsRoot products;
    ASSERT_TRUE(ReplyReader::Read(R"({"data":[{"id":11},{"id":12}],"status":1000})", products, error)) << error;
    data.SetProductList(products.data);
    // The list is shared in the same way as the single records, so the address is compared here
    // too.
    EXPECT_EQ(data.ProductList().get(), products.data.get());
    ASSERT_TRUE(ReplyReader::Read(R"({"data":[],"status":1000})", products, error)) << error;
    data.SetProductList(products.data);
    // Null means that no list has ever been set, while an empty reply gives a list without
    // entries. The ASSERT also guards the dereference on the next line.
    ASSERT_NE(data.ProductList(), nullptr) << "an empty product list is a list";
    EXPECT_TRUE(data.ProductList()->empty());
}

TEST(Wechat_UserInfo, StartsWithEveryTextUnset)
{
    Wechat_UserInfo info;
    EXPECT_FALSE(info.openID.has_value());
    EXPECT_FALSE(info.token.has_value());
    EXPECT_FALSE(info.avatarAddress.has_value());
    EXPECT_FALSE(info.nickName.has_value());
    // Writing a plain text is enough to turn an unset field into a set one.
    info.nickName = "Ming";
    EXPECT_EQ(info.nickName, "Ming");
}

// The binding result raises the refresh event through the app's event facade, queued.
class NetDataEventsTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        // Set after the base SetUp and before any test body, because the binding result is
        // announced through this pointer.
        AppComponent::AppBoot::Event = AppComponent::EventComponent::LockSingleton();
    }
    void TearDown() override
    {
        // The pointer is cleared before the framework shuts down, so nothing can reach the event
        // component through it afterwards. The base fixture is taken down last, in the reverse
        // order of SetUp.
        AppComponent::AppBoot::Event = nullptr;
        Framework::FrameworkBoot::Shutdown();
        Framework::Log::SetLogHelper(nullptr);
        EngineTest::TearDown();
    }
};

TEST_F(NetDataEventsTest, TheMessengerBindingResultIsRecordedAndAnnouncedQueued)
{
    // This fixture does not derive from NetDataTest, so the test has to ask for a fresh state
    // itself.
    NetData& data = NetData::ResetInstance();
    AppComponent::EventComponent* events = AppComponent::AppBoot::Event;
    ASSERT_NE(events, nullptr);
    int refreshes = 0;
    std::any sender;
    // Kept in a variable because the same handler is needed again to unsubscribe. It captures
    // locals of this test by reference, so it must not stay subscribed after they are gone.
    const AppComponent::EventComponent::Handler onRefresh([&](const std::any& s, Framework::AppEventArgs& e) {
        ++refreshes;
        sender = s;
        EXPECT_EQ(e.Id(), RefreshUseInfoDataEventArgs::EventId);
    });
    events->Subscribe(RefreshUseInfoDataEventArgs::EventId, onRefresh);

    // A failed binding changes the message and the result only, and still announces.
    data.SetWechatNickname("old");
    data.SetAvatarAddress("https://cdn.example/old.png");
    data.TempSetWithdrawAccountBindWx(false, "already bound elsewhere", "https://cdn.example/new.png", "Ming");
    EXPECT_EQ(data.BindDesc(), "already bound elsewhere");
    EXPECT_FALSE(data.BindSuccess());
    EXPECT_FALSE(data.IsBindWechat());
    EXPECT_EQ(data.WechatNickName(), "old");
    EXPECT_EQ(data.AvatarAddress(), "https://cdn.example/old.png");
    EXPECT_EQ(refreshes, 0) << "queued: delivered in the next update";
    // One update delivers what was queued: the counter is 0 before it and 1 after it.
    Framework::FrameworkBoot::Update(0.125f, 0.125f);
    EXPECT_EQ(refreshes, 1);
    ASSERT_TRUE(sender.has_value());
    // The sender is the event id as an int, not a pointer to the state. any_cast throws on any
    // other type, and the ASSERT above rules out an empty one first.
    EXPECT_EQ(std::any_cast<int>(sender), RefreshUseInfoDataEventArgs::EventId);

    // The same picture and name as in the failed call; only the result differs, so it alone
    // decides whether they are stored.
    data.TempSetWithdrawAccountBindWx(true, "bound", "https://cdn.example/new.png", "Ming");
    EXPECT_EQ(data.BindDesc(), "bound");
    EXPECT_TRUE(data.BindSuccess());
    EXPECT_TRUE(data.IsBindWechat());
    EXPECT_EQ(data.WechatNickName(), "Ming");
    EXPECT_EQ(data.AvatarAddress(), "https://cdn.example/new.png");
    Framework::FrameworkBoot::Update(0.125f, 0.125f);
    // Two results, two events: the failed binding and the successful one are each announced once.
    EXPECT_EQ(refreshes, 2);
    events->Unsubscribe(RefreshUseInfoDataEventArgs::EventId, onRefresh);
}

}  // namespace
}  // namespace Quillborne::App
