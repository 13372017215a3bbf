// The strict reading of replies: what each member kind accepts, what fails the whole read and
// how the failure is named, unknown and repeated keys, and records of every reply group.
#include "online/reply/Replies.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace Quillborne::AppComponent::Replies {
namespace {

// Outcome of one read: ok, or the failure's reason.
template <typename T>
std::pair<bool, std::string> ReadAs(std::string_view body, T& out)
{
    // The reason starts out empty for each read, so any text in it comes from this read alone.
    std::string error;
    const bool ok = ReplyReader::Read(body, out, error);
    return {ok, error};
}

// A case expects success (fails empty) or a failure whose reason names `fails` (the member
// path and the kind, "" for a failure of the whole body).
struct Case {
    const char* name;
    // An owning string, because some bodies are put together at run time, such as the nested ones
    // of the depth test.
    std::string body;
    // Matched as a part of the reason and not as the whole of it, so a case can name just the
    // path, just the kind, or both.
    const char* fails;  // null: the read succeeds
};

// Runs each case on its own and reports a mismatch under the case's name without stopping, so one
// wrong row does not hide the rows after it.
template <typename T>
void RunTable(std::initializer_list<Case> cases)
{
    for (const Case& c : cases) {
        // A new target for each case: a record filled by an earlier row could otherwise lend its
        // values to a later one.
        T out;
        const auto [ok, error] = ReadAs(c.body, out);
        if (c.fails == nullptr) {
            EXPECT_TRUE(ok) << c.name << ": " << error;
        } else {
            EXPECT_FALSE(ok) << c.name;
            EXPECT_NE(error.find(c.fails), std::string::npos) << c.name << ": " << error;
            // The reason must stay on one line even if the body has line breaks.
            EXPECT_EQ(error.find('\n'), std::string::npos) << c.name << ": one line";
        }
    }
}

constexpr const char* kUserInfo = R"({
  "data": {
    "avatar": "https://cdn.example/a/1.png",
    "bind_invite_code": 1,
    "check_in": {"active_degree": 3, "active_degree_limit": 5, "continue_days": 7, "today_has_check_in": true},
    "coin_brief": {"gold_balance": 1200, "gold_spend": 30, "money_balance": "12.50", "money_spend": "0.30",
                   "today_gold_income": 40, "today_money_income": "0.05", "total_gold_income": 1230,
                   "total_money_income": "12.80"},
    "create_time": 1700028800123,
    "invite_code": "QX7P2",
    "invite_link": "https://invite.example/QX7P2",
    "new_welfare": {"piggy_bank": {"left_count": 2, "left_time": 3600, "reward": 50, "status": 1, "task_times": 4}},
    "nick_name": "\u5c0f\u660e",
    "uid": 2147483647
  },
  "status": 1000,
  "desc": "ok"
})";

TEST(ReplyReader, ReadsAWholeUserInformationReplyIntoItsRecords)
{
    UserInfoRoot root;
    const auto [ok, error] = ReadAs(kUserInfo, root);
    ASSERT_TRUE(ok) << error;
    EXPECT_EQ(root.status, 1000);
    EXPECT_EQ(root.desc, "ok");
    // A record member is a pointer that stays null when the reply leaves it out, so each level is
    // asserted before it is followed; a failed read then ends the test instead of crashing it.
    ASSERT_NE(root.data, nullptr);
    const UserInfoData& d = *root.data;
    EXPECT_EQ(d.avatar, "https://cdn.example/a/1.png");
    EXPECT_EQ(d.bind_invite_code, 1);
    ASSERT_NE(d.check_in, nullptr);
    EXPECT_EQ(d.check_in->active_degree, 3);
    EXPECT_EQ(d.check_in->active_degree_limit, 5);
    EXPECT_EQ(d.check_in->continue_days, 7);
    EXPECT_TRUE(d.check_in->today_has_check_in);
    ASSERT_NE(d.coin_brief, nullptr);
    EXPECT_EQ(d.coin_brief->gold_balance, 1200);
    EXPECT_EQ(d.coin_brief->money_balance, "12.50");
    EXPECT_EQ(d.coin_brief->total_money_income, "12.80");
    // 1700028800123 is far above 2147483647, so a 32-bit member would have refused it or cut it
    // short.
    EXPECT_EQ(d.create_time, 1700028800123);
    EXPECT_EQ(d.invite_code, "QX7P2");
    EXPECT_EQ(d.invite_link, "https://invite.example/QX7P2");
    ASSERT_NE(d.new_welfare, nullptr);
    ASSERT_NE(d.new_welfare->piggy_bank, nullptr);
    EXPECT_EQ(d.new_welfare->piggy_bank->left_time, 3600);
    EXPECT_EQ(d.new_welfare->piggy_bank->task_times, 4);
    EXPECT_EQ(d.nick_name, "小明");
    EXPECT_EQ(d.uid, 2147483647);
}

// Numbers must be written as whole numbers within the member's range: 1.0 and 1e2 are refused
// although their values are whole, and each range is tried at its ends and one step beyond. Null
// is accepted by texts and records, which can be unset, and refused by int, long and bool, which
// cannot. Nothing is converted, so 1 is no bool, "1000" no int and 3 no text.
TEST(ReplyReader, AcceptsAndRefusesValuesByMemberKind)
{
    // Most of these bodies leave out the status or other members and still read, because a missing
    // member keeps its default; only a member that is present with the wrong kind of value fails.
    // The reason gives the path from the root, with a dot for each level.
    RunTable<UserInfoRoot>({
        // int
        {"int lowest", R"({"data":{"uid":-2147483648}})", nullptr},
        {"int above range", R"({"data":{"uid":2147483648}})", "data.uid: expected int"},
        {"int below range", R"({"data":{"uid":-2147483649}})", "data.uid: expected int"},
        {"int with a fraction", R"({"data":{"uid":1.0}})", "data.uid: expected int"},
        {"int with an exponent", R"({"data":{"uid":1e2}})", "data.uid: expected int"},
        {"int beyond 64 bits", R"({"data":{"uid":123456789012345678901234}})", "data.uid: expected int"},
        {"int as a string", R"({"status":"1000"})", "status: expected int, got a string"},
        {"int as null", R"({"status":null})", "status: expected int, got null"},
        {"int as a bool", R"({"status":true})", "status: expected int, got a bool"},
        {"int as an object", R"({"status":{}})", "status: expected int, got an object"},
        {"int as an array", R"({"status":[1000]})", "status: expected int, got an array"},
        // long
        {"long widened from 5", R"({"data":{"create_time":5}})", nullptr},
        {"long highest", R"({"data":{"create_time":9223372036854775807}})", nullptr},
        {"long lowest", R"({"data":{"create_time":-9223372036854775808}})", nullptr},
        {"long above range", R"({"data":{"create_time":9223372036854775808}})", "data.create_time: expected long"},
        {"long below range", R"({"data":{"create_time":-9223372036854775809}})", "data.create_time: expected long"},
        {"long with a fraction", R"({"data":{"create_time":5.5}})", "data.create_time: expected long"},
        {"long as null", R"({"data":{"create_time":null}})", "data.create_time: expected long, got null"},
        // bool
        {"bool true", R"({"data":{"check_in":{"today_has_check_in":true}}})", nullptr},
        {"bool as 1", R"({"data":{"check_in":{"today_has_check_in":1}}})", "data.check_in.today_has_check_in: expected bool, got a number"},
        {"bool as a string", R"({"data":{"check_in":{"today_has_check_in":"true"}}})", "expected bool, got a string"},
        {"bool as null", R"({"data":{"check_in":{"today_has_check_in":null}}})", "expected bool, got null"},
        // text
        {"text as a string", R"({"data":{"coin_brief":{"money_balance":"3.20"}}})", nullptr},
        {"text as null", R"({"desc":null})", nullptr},
        {"money as a number", R"({"data":{"coin_brief":{"money_balance":3}}})", "data.coin_brief.money_balance: expected text, got a number"},
        {"money with a fraction", R"({"data":{"coin_brief":{"money_balance":3.2}}})", "data.coin_brief.money_balance: expected text"},
        {"text as a bool", R"({"desc":false})", "desc: expected text, got a bool"},
        {"text as an object", R"({"desc":{"a":1}})", "desc: expected text, got an object"},
        {"text as an array", R"({"desc":["a"]})", "desc: expected text, got an array"},
        // record
        {"record as null", R"({"data":null})", nullptr},
        {"record as a string", R"({"data":{"check_in":"yes"}})", "data.check_in: expected record Check_in, got a string"},
        {"record as an array", R"({"data":{"check_in":[]}})", "data.check_in: expected record Check_in, got an array"},
        {"record as a number", R"({"data":{"check_in":1}})", "data.check_in: expected record Check_in, got a number"},
        {"a bad member deep down", R"({"data":{"new_welfare":{"piggy_bank":{"reward":"50"}}}})",
         "data.new_welfare.piggy_bank.reward: expected int, got a string"},
    });
}

TEST(ReplyReader, RefusesABodyThatIsNotOneJsonObject)
{
    // Three kinds of failure are kept apart: nothing but white space is "empty", valid JSON of
    // another kind is "not a JSON object", and everything else is "not JSON". A second value after
    // the object spoils the whole body. In the UTF-8 case, C3 opens a two-byte sequence and 28
    // cannot continue it. A leading byte order mark is skipped.
    RunTable<UserInfoRoot>({
        {"empty", "", "empty"},
        {"white space", " \r\n\t", "empty"},
        {"an array", "[]", "not a JSON object"},
        {"a number", "1000", "not a JSON object"},
        {"a string", R"("ok")", "not a JSON object"},
        {"null", "null", "not a JSON object"},
        {"true", "true", "not a JSON object"},
        {"not JSON", "<html>502 Bad Gateway</html>", "not JSON"},
        {"truncated", R"({"data":{"uid":1},"status":10)", "not JSON"},
        {"cut inside a string", R"({"desc":"o)", "not JSON"},
        {"two values", R"({"status":1000}{})", "not JSON"},
        {"trailing comma", R"({"status":1000,})", "not JSON"},
        {"invalid UTF-8", "{\"desc\":\"\xC3\x28\"}", "not JSON"},
        {"a single quote", "{'status':1000}", "not JSON"},
        {"a byte order mark is fine", "\xEF\xBB\xBF{\"status\":1000}", nullptr},
        {"white space around is fine", " \n{\"status\":1000}\n ", nullptr},
    });
}

TEST(ReplyReader, SkipsUnknownKeysWithTheirWholeValueAndMatchesLetterCase)
{
    UserInfoRoot root;
    // Misspelt and nested look-alikes stand around the real keys. The uid of 5 inside "extra"
    // comes after the real 4 and would replace it if the skipping of an unknown value ended too
    // early, and "DESC" would fill `desc` if letter case were ignored.
    const auto [ok, error] = ReadAs(R"({"trace":{"a":[1,{"b":[[],{}]},"x"],"c":null},"Status":1001,"data":{"UID":9,)"
                                    R"("uid":4,"extra":[{"uid":5}],"check_in":{"Active_degree":3,"more":{"x":"y"}}},)"
                                    R"("status":1000,"DESC":"no","tail":[true,false,null,1.5e300]})",
                                    root);
    ASSERT_TRUE(ok) << error;
    EXPECT_EQ(root.status, 1000);
    EXPECT_FALSE(root.desc.has_value());
    ASSERT_NE(root.data, nullptr);
    EXPECT_EQ(root.data->uid, 4);
    ASSERT_NE(root.data->check_in, nullptr);
    // Only "Active_degree" with a capital was given, so the member keeps its default of 0 and the
    // 3 is dropped.
    EXPECT_EQ(root.data->check_in->active_degree, 0);

    UserInfoRoot noStatus;
    ASSERT_TRUE(ReadAs(R"({"data":{},"desc":"x","Status":1000})", noStatus).first);
    EXPECT_EQ(noStatus.status, 0) << "a reply without status reads 0, a failure";
    ASSERT_NE(noStatus.data, nullptr);
    // What a missing key leaves depends on the kind: 0 for an int, a null pointer for a record and
    // no value for a text.
    EXPECT_EQ(noStatus.data->check_in, nullptr);
    EXPECT_FALSE(noStatus.data->avatar.has_value());
}

TEST(ReplyReader, RepeatedKeysCountWithTheirLastValue)
{
    // The second `data` replaces the first as a whole and the two are not merged: the name "a" and
    // the 3 continued days are gone, although the second record does not mention them. A null
    // after "x" likewise takes the text back to unset.
    UserInfoRoot root;
    ASSERT_TRUE(ReadAs(R"({"status":1,"data":{"uid":1,"nick_name":"a","check_in":{"continue_days":3}},)"
                       R"("status":1000,"desc":"x","desc":null,"data":{"uid":2,"check_in":{"active_degree":1}}})",
                       root)
                    .first);
    EXPECT_EQ(root.status, 1000);
    EXPECT_FALSE(root.desc.has_value());
    ASSERT_NE(root.data, nullptr);
    EXPECT_EQ(root.data->uid, 2);
    EXPECT_FALSE(root.data->nick_name.has_value()) << "a repeated record is read into a fresh record";
    ASSERT_NE(root.data->check_in, nullptr);
    EXPECT_EQ(root.data->check_in->continue_days, 0);
    EXPECT_EQ(root.data->check_in->active_degree, 1);

    // A failure counts only if it stands in the last value of its key, so a bad value is forgiven
    // when a good one follows and a good one is lost when a bad one follows. The read therefore
    // cannot be given up at the first bad value: the rest of the body may still replace it. This
    // holds inside nested records too.
    RunTable<UserInfoRoot>({
        {"a bad value replaced", R"({"status":"x","status":1000})", nullptr},
        {"a good value replaced by a bad one", R"({"status":1000,"status":"x"})", "status: expected int"},
        {"a record with a bad member replaced", R"({"data":{"uid":"x"},"data":{"uid":3}})", nullptr},
        {"a bad member replaced inside its record", R"({"data":{"check_in":{"continue_days":1.5,"continue_days":2}}})", nullptr},
        {"a bad record replaced by null", R"({"data":{"check_in":[]},"data":null})", nullptr},
        {"null replaced by a bad record", R"({"data":null,"data":{"uid":true}})", "data.uid: expected int"},
        {"the first of two failures is named", R"({"data":{"uid":"x","avatar":1}})", "data.uid"},
    });
}

TEST(ReplyReader, CapsTheNestingOfKnownAndUnknownValues)
{
    // The outer object is the first level, so depth - 1 arrays inside it make `depth` levels. The
    // depth must be at least 1, since 0 would turn into a huge string length.
    const auto nested = [](int depth) {
        return R"({"status":1000,"x":)" + std::string(depth - 1, '[') + std::string(depth - 1, ']') + "}";
    };
    // The key "x" is unknown, so the cap holds for skipped values as well. The last body never
    // closes its 100000 brackets, yet the reason is the depth and not broken JSON: the reading
    // stops at the cap, long before the end of the text, and its nesting does not grow with the
    // input.
    RunTable<UserInfoRoot>({
        {"at the cap", nested(ReplyReader::MaxDepth), nullptr},
        {"past the cap", nested(ReplyReader::MaxDepth + 1), "deeper than"},
        {"far past the cap", R"({"x":)" + std::string(100000, '['), "deeper than"},
    });
}

TEST(ReplyReader, FailureReasonsNeverQuoteTheBody)
{
    // Each body fails by another way: a text where an int belongs, a number where a text belongs,
    // a string cut short, text that is no JSON, and an array at the top. The reason may name the
    // member and the kinds but not the value, whether that is text or a number like 12.5.
    const std::string secrets[] = {
        R"({"data":{"uid":"tok-SECRET-1"}})",
        R"({"data":{"invite_code":"ok","coin_brief":{"money_balance":12.5}},"access_token":"SECRET"})",
        R"({"desc":"SECRET)",
        R"(SECRET)",
        R"(["SECRET"])",
    };
    for (const std::string& body : secrets) {
        UserInfoRoot root;
        const auto [ok, error] = ReadAs(body, root);
        // Every body has to fail, since a successful read gives an empty reason and the two
        // searches below would then pass without proving anything.
        EXPECT_FALSE(ok);
        EXPECT_EQ(error.find("SECRET"), std::string::npos) << error;
        EXPECT_EQ(error.find("12.5"), std::string::npos) << error;
    }
}

TEST(ReplyReader, AFailedReadLeavesTheTargetAsItWas)
{
    UserInfoRoot root;
    ASSERT_TRUE(ReadAs(R"({"data":{"uid":7},"status":1000,"desc":"first"})", root).first);
    // Keeps hold of the first record, so the check below can ask for the very same object and not
    // just for one with equal values.
    const auto kept = root.data;
    // The good `data` comes before the bad `status`, so a reader that wrote each member straight
    // into the target would already have replaced uid 7 with 8 by the time it failed.
    EXPECT_FALSE(ReadAs(R"({"data":{"uid":8},"status":"bad"})", root).first);
    EXPECT_EQ(root.status, 1000);
    EXPECT_EQ(root.desc, "first");
    EXPECT_EQ(root.data, kept);
    EXPECT_EQ(root.data->uid, 7);
}

TEST(ReplyReader, FlagEnvelopesNeedTrueOrFalseWhenDataIsGiven)
{
    struct FlagCase {
        const char* body;
        bool ok;
        // Compared only when the read succeeds; in the failing rows it is a filler.
        bool data;
    };
    // Here `data` is a bare bool. Leaving it out reads as false, but null is refused, unlike in
    // the envelopes whose data is a record or a list, where null means unset. The second row is a
    // reply of status 1000 whose flag is still false, so a caller has to look at both.
    const FlagCase cases[] = {
        {R"({"data":true,"status":1000})", true, true},
        {R"({"data":false,"status":1000,"desc":"bound elsewhere"})", true, false},
        {R"({"status":1004,"desc":"code used"})", true, false},
        {R"({"data":null,"status":1000})", false, false},
        {R"({"data":1,"status":1000})", false, false},
        {R"({"data":"true","status":1000})", false, false},
        {R"({"data":{},"status":1000})", false, false},
    };
    // The argument serves only for its type: each case declares a new target of that type, so a
    // flag of true from one row cannot show up in the next.
    const auto check = [&](auto root) {
        for (const FlagCase& c : cases) {
            decltype(root) out;
            const auto [ok, error] = ReadAs(c.body, out);
            EXPECT_EQ(ok, c.ok) << c.body << ": " << error;
            if (ok) {
                EXPECT_EQ(out.data, c.data) << c.body;
            } else {
                EXPECT_NE(error.find("data: expected bool"), std::string::npos) << error;
            }
        }
    };
    // All five envelopes have the same shape and must obey the same rule, so an envelope of this
    // kind added later belongs in this list.
    check(UserInviteRoot{});
    check(UserLogoutRoot{});
    check(WordCheckRoot{});
    check(WithdrawAccountBindWechatRoot{});
    check(WithdrawOrderRoot{});
}

TEST(ReplyReader, ReadsTheLoginAndVersionRecords)
{
    LoginVisitorRoot login;
    // The null avatar becomes unset while the empty phone number becomes a present, empty text;
    // code that tests only for emptiness or only for presence will treat the two differently.
    ASSERT_TRUE(ReadAs(R"({"data":{"avatar":null,"invite_info":{"invite_code":"AB12","invite_link":"https://i.example/AB12"},)"
                       R"("nick_name":"guest-9","open_uid":"ou_1f2e","phone_no":"","uid":90001},"status":1000,"desc":"success"})",
                       login)
                    .first);
    ASSERT_NE(login.data, nullptr);
    EXPECT_FALSE(login.data->avatar.has_value());
    ASSERT_NE(login.data->invite_info, nullptr);
    EXPECT_EQ(login.data->invite_info->invite_code, "AB12");
    EXPECT_EQ(login.data->open_uid, "ou_1f2e");
    EXPECT_EQ(login.data->phone_no, "") << "empty is a present text";
    EXPECT_EQ(login.data->uid, 90001);

    VersionCheckRoot version;
    // The two flags are of different kinds: `force_flag` is an int and takes the 1, while
    // `update_flag` is a bool and would refuse it.
    ASSERT_TRUE(ReadAs(R"({"data":{"button_desc":"Update","force_flag":1,"title":"New","up_type":"store",)"
                       R"("update_flag":true,"ver_desc":"Fixes\nand more","ver_link":"https://store.example/app"},"status":1000})",
                       version)
                    .first);
    ASSERT_NE(version.data, nullptr);
    EXPECT_EQ(version.data->force_flag, 1);
    EXPECT_TRUE(version.data->update_flag);
    // The body is a raw literal, so its \n is a JSON escape of two characters, which the reader
    // turns into one real line break.
    EXPECT_EQ(version.data->ver_desc, "Fixes\nand more");
    EXPECT_EQ(version.data->ver_link, "https://store.example/app");
    EXPECT_FALSE(version.desc.has_value());
}

TEST(ReplyReader, ReadsListsOfRecordsWithEveryElementAnObject)
{
    // A list has three states for a caller to tell apart: a pointer to an empty list for [], a
    // null pointer for null, and a pointer to its elements otherwise. The pointer has to be
    // checked before the size.
    WithdrawProductsRoot empty;
    ASSERT_TRUE(ReadAs(R"({"data":[],"status":1000})", empty).first);
    ASSERT_NE(empty.data, nullptr) << "an empty array is an empty list, not unset";
    EXPECT_TRUE(empty.data->empty());

    WithdrawProductsRoot none;
    ASSERT_TRUE(ReadAs(R"({"data":null,"status":1000})", none).first);
    EXPECT_EQ(none.data, nullptr);

    WithdrawProductsRoot two;
    // The two elements give their members in a different order and leave out different ones; the
    // second has an unknown key as well. Each element is filled on its own, so the missing price
    // of the second is unset and not carried over from the first.
    ASSERT_TRUE(ReadAs(R"({"data":[{"actual_price":"0.30","can_buy":true,"id":11,"name":"0.3元","need_pass_level":0},)"
                       R"({"id":-12,"can_buy":false,"can_not_buy_msg":"pass 20 levels","need_pass_level":20,"x":[{}]}],"status":1000})",
                       two)
                    .first);
    ASSERT_NE(two.data, nullptr);
    ASSERT_EQ(two.data->size(), 2u);
    EXPECT_EQ((*two.data)[0].id, 11);
    EXPECT_TRUE((*two.data)[0].can_buy);
    EXPECT_EQ((*two.data)[0].name, "0.3元");
    EXPECT_EQ((*two.data)[1].id, -12);
    EXPECT_EQ((*two.data)[1].need_pass_level, 20);
    EXPECT_FALSE((*two.data)[1].actual_price.has_value());

    // Elements are named by their index from 0, so the 2.5 in the second one is at data[1].id. A
    // null element is refused even though null for the whole list is fine. In the last row,
    // elements 0 and 1 are both bad and the first is named; the rest of the list is still stepped
    // over in full, so that the status after it can be read.
    RunTable<WithdrawProductsRoot>({
        {"an id with a fraction", R"({"data":[{"id":1},{"id":2.5}],"status":1000})", "data[1].id: expected int"},
        {"an id as a string", R"({"data":[{"id":"3"}],"status":1000})", "data[0].id: expected int, got a string"},
        {"an element that is a number", R"({"data":[{"id":1},7,{"id":2}],"status":1000})",
         "data[1]: expected an object of list of WithdrawProductsData, got a number"},
        {"an element that is null", R"({"data":[null]})", "data[0]: expected an object"},
        {"an element that is an array", R"({"data":[[{"id":1}]],"status":1000})", "data[0]: expected an object"},
        {"an object for a list", R"({"data":{"id":1}})", "data: expected list of WithdrawProductsData, got an object"},
        {"a string for a list", R"({"data":"[]"})", "data: expected list of WithdrawProductsData, got a string"},
        {"a repeated list: the last counts", R"({"data":[7],"data":[{"id":4}]})", nullptr},
        {"a bad element's member replaced", R"({"data":[{"id":"x","id":4}]})", nullptr},
        {"status after a failed list still read", R"({"data":[1,[2,[3]],{}],"status":1000})", "data[0]"},
    });
}

TEST(ReplyReader, ReadsTheIdentityAndWithdrawalRecords)
{
    UserIdCardAuthenticationRoot identity;
    ASSERT_TRUE(ReadAs(R"({"data":{"age":19,"current_time":1700028800,"name":"张三","result":1},"status":1000})", identity).first);
    ASSERT_NE(identity.data, nullptr);
    EXPECT_EQ(identity.data->age, 19);
    EXPECT_EQ(identity.data->current_time, 1700028800);
    EXPECT_EQ(identity.data->result, 1);

    AccountBindIdCardRoot bind;
    // The status is a refusal and the read succeeds all the same: the reader judges only the shape
    // of a reply, and whether the request was granted is left to the code that looks at `status`.
    ASSERT_TRUE(ReadAs(R"({"data":{"result":0},"status":1005,"desc":"身份证号码有误"})", bind).first);
    EXPECT_EQ(bind.desc, "身份证号码有误");
    EXPECT_EQ(bind.data->result, 0);

    WithdrawAccountInfoRoot account;
    // Three ways for an account to be blank: null, an empty text, and no key at all. Null and a
    // missing key both end up unset, while "" stays a present text.
    ASSERT_TRUE(ReadAs(R"({"data":{"alipay_account":null,"id_card":"3201**********1234","uid":90001,"wx_account":"",)"
                       R"("wx_nickname":"Ming"},"status":1000})",
                       account)
                    .first);
    EXPECT_EQ(account.data->wx_account, "");
    EXPECT_FALSE(account.data->alipay_account.has_value());
    EXPECT_FALSE(account.data->bank_account.has_value());
    EXPECT_EQ(account.data->wx_nickname, "Ming");

    WithdrawOrderPreCheckRoot pre;
    ASSERT_TRUE(ReadAs(R"({"data":{"invite_num":1,"invite_num_limit":3,"money_limit":100,"no_limit":true,"pass":false,)"
                       R"("success_user":0,"success_user_limit":2},"status":1000})",
                       pre)
                    .first);
    EXPECT_TRUE(pre.data->no_limit);
    EXPECT_FALSE(pre.data->pass);
    EXPECT_EQ(pre.data->success_user_limit, 2);
    // The bool rule holds in this record too: a server that sent 0 or 1 for the flag would fail
    // the whole reply, not just this member.
    RunTable<WithdrawOrderPreCheckRoot>({{"a flag as 0", R"({"data":{"no_limit":0}})", "data.no_limit: expected bool"}});
}

TEST(ReplyReader, ReadsTheRankPlayTaskAndRewardRecords)
{
    GameRankUserRoot rank;
    // A list inside a record follows the same rules as one directly under `data`, only with a
    // longer path.
    ASSERT_TRUE(ReadAs(R"({"data":{"rank_list":[{"rank":3,"rank_type":"score","score":4200},{"rank":17,"rank_type":"level",)"
                       R"("score":88}],"user_name":"Ming"},"status":1000})",
                       rank)
                    .first);
    ASSERT_NE(rank.data->rank_list, nullptr);
    ASSERT_EQ(rank.data->rank_list->size(), 2u);
    EXPECT_EQ((*rank.data->rank_list)[0].score, 4200);
    EXPECT_EQ((*rank.data->rank_list)[1].rank, 17);
    EXPECT_EQ((*rank.data->rank_list)[1].rank_type, "level");

    GameRankRoot upload;
    ASSERT_TRUE(ReadAs(R"({"data":{"beat_rate":"87.5%","current_score":4200,"current_time":1700028800,"last_score":4000,)"
                       R"("new_record":true,"rank":3},"status":1000})",
                       upload)
                    .first);
    // The rate is a text and keeps its percent sign; a number such as 87.5 in its place would be
    // refused.
    EXPECT_EQ(upload.data->beat_rate, "87.5%");
    EXPECT_TRUE(upload.data->new_record);

    TaskTaskKeyRoot task;
    ASSERT_TRUE(ReadAs(R"({"data":{"button":"Go","finish_times":2,"key":"k1","reward":"0.30","times_limit":10},"status":1000})", task).first);
    EXPECT_EQ(task.data->reward, "0.30");
    EXPECT_FALSE(task.data->task_id.has_value()) << "a task id left out stays unset";
    EXPECT_EQ(task.data->times_limit, 10);

    GamePlayStartRoot start;
    // Both inner records are partly filled and still read. The time stamp is in milliseconds and
    // needs a long, while `finish_times` appears twice, once in the play data (12) and once in the
    // task (1), and each goes to its own record.
    ASSERT_TRUE(ReadAs(R"({"data":{"daily_limit":false,"finish_times":12,"task_finish_info":{"gold_got":5,"next_title":"t"},)"
                       R"("timestamp":1700028800456,"total_limit":true,"user_task_info":{"task_id":"T-9","reward":"0.50",)"
                       R"("finish_times":1}},"status":1000})",
                       start)
                    .first);
    EXPECT_EQ(start.data->finish_times, 12);
    EXPECT_EQ(start.data->timestamp, 1700028800456);
    EXPECT_TRUE(start.data->total_limit);
    ASSERT_NE(start.data->task_finish_info, nullptr);
    EXPECT_EQ(start.data->task_finish_info->gold_got, 5);
    ASSERT_NE(start.data->user_task_info, nullptr);
    EXPECT_EQ(start.data->user_task_info->task_id, "T-9");
    EXPECT_EQ(start.data->user_task_info->reward, "0.50");

    GamePlayEndRoot end;
    // A play end may come without task information, so the pointer has to be tested before the id
    // or reward behind it is used.
    ASSERT_TRUE(ReadAs(R"({"data":{"finish_times":3},"status":1000})", end).first);
    EXPECT_EQ(end.data->user_task_info, nullptr) << "no task info: unset";

    AdInspireCallbackRoot ad;
    ASSERT_TRUE(ReadAs(R"({"data":{"gold_balance":900,"gold_got":100,"next_action_url":null,"remaining_times":4,)"
                       R"("time_interval":30},"status":1000})",
                       ad)
                    .first);
    EXPECT_EQ(ad.data->gold_got, 100);
    EXPECT_EQ(ad.data->time_interval, 30);

    // 1.7e12 is a whole number in value, but its exponent makes it unfit for a long. A numeric
    // task id is refused as well, since ids are texts even when they look like numbers.
    RunTable<GamePlayStartRoot>({
        {"task info as a string", R"({"data":{"user_task_info":"T-9"}})", "data.user_task_info: expected record User_task_info"},
        {"a task id as a number", R"({"data":{"user_task_info":{"task_id":9}}})", "data.user_task_info.task_id: expected text"},
        {"a time stamp with an exponent", R"({"data":{"timestamp":1.7e12}})", "data.timestamp: expected long"},
    });
    // The path joins both notations: `rank_list` is a member of the record, and [1] is its second
    // element, the one with the score as text.
    RunTable<GameRankUserRoot>({
        {"a rank list item with a bad score", R"({"data":{"rank_list":[{"score":1},{"score":"88"}]}})", "data.rank_list[1].score"},
    });
}

TEST(ReplyReader, DecodesEscapesInTexts)
{
    UserInfoRoot root;
    ASSERT_TRUE(ReadAs(R"({"desc":"a\"b\\c\/d\b\f\n\r\t\u00e9\u4e2d\ud83d\ude00"})", root).first);
    EXPECT_EQ(root.desc, "a\"b\\c/d\b\f\n\r\t\xC3\xA9\xE4\xB8\xAD\xF0\x9F\x98\x80");
    // Half a surrogate pair stands for no character and has no UTF-8 form, and JSON allows control
    // characters in a string only as escapes, so either one fails the whole body and not just the
    // text it is in.
    RunTable<UserInfoRoot>({
        {"a lone surrogate", R"({"desc":"\ud83d"})", "not JSON"},
        {"a raw control character", "{\"desc\":\"a\x01\"}", "not JSON"},
    });
}

}  // namespace
}  // namespace Quillborne::AppComponent::Replies
