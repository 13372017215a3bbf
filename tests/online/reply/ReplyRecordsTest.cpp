// Every envelope and record has its members named as the reply's keys and listed in the reply's
// order: a reply written with every key in that order reads and writes back to the same text.
#include "online/reply/Replies.h"
#include "services/json/JsonHelper.h"

#include <gtest/gtest.h>

#include <string>

namespace Quillborne::AppComponent::Replies {
namespace {

using Framework::JsonHelper;

// Takes JSON text through ReplyReader::Read into a default-built root, writes that root with
// JsonHelper::ToJson and compares the two texts character by character. The first test sends one
// reply for each envelope type it names through this helper; the second writes records that were
// never read, to pin how unset members look. Because text is compared and not values, a renamed
// key, a changed member order or a number written in another form is enough to fail. The calls
// share no state, since each builds its own root and error.
template <typename Root>
void ExpectRoundTrip(const char* name, const std::string& text)
{
    Root root;
    std::string error;
    // ASSERT returns from this helper only, so the calling test goes on to its next envelope.
    // Without the stop, the comparison below would run on a root that was not read.
    ASSERT_TRUE(ReplyReader::Read(text, root, error)) << name << ": " << error;
    EXPECT_EQ(JsonHelper::ToJson(root), text) << name;
}

// A bare object without an envelope: TaskTaskKeyRoot has it directly as data, the play replies
// have it under user_task_info. The reward is quoted, so "0.30" has to keep its last zero, which a
// number need not do.
constexpr const char* kTaskKeys =
    R"({"button":"b","desc":"d","finish_times":1,"icon":"i","key":"k","name":"n","next_action_url":"u","next_title":"t",)"
    R"("receive_status":"r","reward":"0.30","target_url":"g","task_id":"T-1","task_status":"s","times_limit":2})";
// The four numbers differ, so a value that came back under a neighbouring key would change the
// text.
constexpr const char* kRewardKeys =
    R"({"gold_balance":1,"gold_got":2,"next_action_url":"u","next_title":"t","remaining_times":3,"time_interval":4})";

TEST(ReplyRecords, EveryEnvelopeListsItsKeysInTheReplysOrder)
{
    // Starts with a comma and closes the outer brace, so the texts in front stop right after the
    // value of data: {"data":true becomes {"data":true,"status":1000,"desc":"ok"}.
    const std::string tail = R"(,"status":1000,"desc":"ok"})";
    ExpectRoundTrip<VersionCheckRoot>(
        "VersionCheckRoot", R"({"data":{"button_desc":"b","force_flag":1,"title":"t","up_type":"u","update_flag":true,)"
                            R"("ver_desc":"v","ver_link":"https://store.example/a"})" + tail);
    ExpectRoundTrip<LoginVisitorRoot>(
        "LoginVisitorRoot", R"({"data":{"avatar":"a","invite_info":{"invite_code":"c","invite_link":"l"},"nick_name":"n",)"
                            R"("open_uid":"o","phone_no":"p","uid":7})" + tail);
    // Money is text here and gold is a number. The 13 digits of create_time do not fit 32 bits, so
    // a narrower member would fail.
    ExpectRoundTrip<UserInfoRoot>(
        "UserInfoRoot",
        R"({"data":{"avatar":"a","bind_invite_code":1,"check_in":{"active_degree":1,"active_degree_limit":2,"continue_days":3,)"
        R"("today_has_check_in":true},"coin_brief":{"gold_balance":1,"gold_spend":2,"money_balance":"3.00","money_spend":"4.00",)"
        R"("today_gold_income":5,"today_money_income":"6.00","total_gold_income":7,"total_money_income":"8.00"},)"
        R"("create_time":1700028800123,"invite_code":"c","invite_link":"l","new_welfare":{"piggy_bank":{"left_count":1,)"
        R"("left_time":2,"reward":3,"status":4,"task_times":5}},"nick_name":"n","uid":9})" + tail);
    ExpectRoundTrip<UserInviteRoot>("UserInviteRoot", R"({"data":true)" + tail);
    ExpectRoundTrip<UserLogoutRoot>("UserLogoutRoot", R"({"data":true)" + tail);
    ExpectRoundTrip<WordCheckRoot>("WordCheckRoot", R"({"data":false)" + tail);

    // One text serves two root types, so a change to the identity record of one that leaves the
    // other behind fails here.
    const std::string identity = R"({"data":{"age":19,"current_time":1700028800,"name":"n","result":1})" + tail;
    ExpectRoundTrip<AccountBindIdCardRoot>("AccountBindIdCardRoot", identity);
    ExpectRoundTrip<UserIdCardAuthenticationRoot>("UserIdCardAuthenticationRoot", identity);
    ExpectRoundTrip<WithdrawAccountBindWechatRoot>("WithdrawAccountBindWechatRoot", R"({"data":true)" + tail);
    ExpectRoundTrip<WithdrawAccountInfoRoot>(
        "WithdrawAccountInfoRoot", R"({"data":{"alipay_account":"a","bank_account":"b","id_card":"i","phone":"p",)"
                                   R"("real_name":"r","uid":3,"wx_account":"w","wx_nickname":"n"})" + tail);
    // The data is a list here. The second entry has null for its texts and false or 0 for the rest
    // except id, which shows that a null text comes back as null, not as "" or as a missing key.
    ExpectRoundTrip<WithdrawProductsRoot>(
        "WithdrawProductsRoot",
        R"({"data":[{"actual_price":"1.00","can_buy":true,"can_not_buy_msg":"m","check_in_days":1,"desc":"d",)"
        R"("face_price":"1.00","id":11,"image":"i","name":"n","need_check_in_days":2,"need_pass_level":3,"pass_level":4,)"
        R"("withdraw_type":"wxpay","withdraw_type_desc":"w"},{"actual_price":null,"can_buy":false,"can_not_buy_msg":null,)"
        R"("check_in_days":0,"desc":null,"face_price":null,"id":12,"image":null,"name":null,"need_check_in_days":0,)"
        R"("need_pass_level":0,"pass_level":0,"withdraw_type":null,"withdraw_type_desc":null}])" + tail);
    ExpectRoundTrip<WithdrawOrderPreCheckRoot>(
        "WithdrawOrderPreCheckRoot", R"({"data":{"invite_num":1,"invite_num_limit":2,"money_limit":3,"no_limit":true,)"
                                     R"("pass":false,"success_user":4,"success_user_limit":5})" + tail);
    ExpectRoundTrip<WithdrawOrderRoot>("WithdrawOrderRoot", R"({"data":false)" + tail);

    ExpectRoundTrip<GameRankRoot>(
        "GameRankRoot", R"({"data":{"beat_rate":"87.5%","current_score":1,"current_time":1700028800,"last_score":2,)"
                        R"("new_record":true,"rank":3})" + tail);
    ExpectRoundTrip<GameRankUserRoot>(
        "GameRankUserRoot", R"({"data":{"rank_list":[{"rank":1,"rank_type":"score","score":2},{"rank":3,"rank_type":"level",)"
                            R"("score":4}],"user_name":"u"})" + tail);
    ExpectRoundTrip<TaskTaskKeyRoot>("TaskTaskKeyRoot", std::string(R"({"data":)") + kTaskKeys + tail);
    // Puts both shared pieces into one play record. The added brace closes data and must come
    // before tail, whose own brace closes the envelope.
    const std::string play = std::string(R"({"data":{"daily_limit":true,"finish_times":12,"task_finish_info":)") + kRewardKeys +
                             R"(,"timestamp":1700028800456,"total_limit":false,"user_task_info":)" + kTaskKeys + "}" + tail;
    ExpectRoundTrip<GamePlayStartRoot>("GamePlayStartRoot", play);
    ExpectRoundTrip<GamePlayEndRoot>("GamePlayEndRoot", play);
    ExpectRoundTrip<AdInspireCallbackRoot>("AdInspireCallbackRoot", std::string(R"({"data":)") + kRewardKeys + tail);
}

// No key is left out when its member is unset. The default follows the kind of member, so data is
// null where it is a record or a list, but false in UserInviteRoot.
TEST(ReplyRecords, FreshRecordsHoldTheDefaultsOfTheirKinds)
{
    EXPECT_EQ(JsonHelper::ToJson(UserInfoRoot{}), R"({"data":null,"status":0,"desc":null})");
    EXPECT_EQ(JsonHelper::ToJson(WithdrawProductsRoot{}), R"({"data":null,"status":0,"desc":null})");
    EXPECT_EQ(JsonHelper::ToJson(UserInviteRoot{}), R"({"data":false,"status":0,"desc":null})");
    // Nested records start as null and not as objects full of defaults, so code that uses
    // check_in, coin_brief or new_welfare must expect them to be absent.
    EXPECT_EQ(JsonHelper::ToJson(UserInfoData{}),
              R"({"avatar":null,"bind_invite_code":0,"check_in":null,"coin_brief":null,"create_time":0,"invite_code":null,)"
              R"("invite_link":null,"new_welfare":null,"nick_name":null,"uid":0})");
    EXPECT_EQ(JsonHelper::ToJson(GamePlayTaskData{}),
              R"({"daily_limit":false,"finish_times":0,"task_finish_info":null,"timestamp":0,"total_limit":false,)"
              R"("user_task_info":null})");
}

}  // namespace
}  // namespace Quillborne::AppComponent::Replies
