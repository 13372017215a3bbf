// The 28 families as the server sees them: method, path, exactly the common keys plus the
// family's own signed keys with their values, and the JSON bodies member by member.
#include "tests/online/net/RequestFixture.h"

#include "app/play/AppPlayMgr.h"
#include "online/state/NetData.h"
#include "platform/engine/Clock.h"
#include "platform/engine/input/TouchGestures.h"
#include "services/crypto/Encrypt.h"
#include "sim/GameServerSim.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <functional>
#include <optional>
#include <set>

namespace Quillborne::Online::Testing {
namespace {

using Text = std::optional<std::string>;

// A body member: its plain value (null: JSON null) and whether it travels DES-encrypted.
struct Member {
    std::string key;
    Text value;
    bool encrypted = false;
};

// One row of the table: how to call the family's entry and what the server must then receive.
// Values in fields and body are always the plain ones; encrypted ones are decrypted before they
// are compared. An empty body means that the request must carry none.
struct FamilyCase {
    std::string family;
    std::function<void(AppComponent::HTTPNetMgr&)> send;
    std::map<std::string, std::string> fields;  // the family's own query keys and values
    std::vector<Member> body;                    // empty: no body
    std::set<std::string> encryptedFields{};     // query keys sent encrypted
};

// Undoes the field encryption with the key the tests share with the client, so expectations can be
// written as plain text.
std::string Decrypt(const std::string& text) { return Framework::Encrypt::DESDeCode(text, OnlineTest::kDesFieldKey); }

// The state the entries read: fixed clocks, NetData's task ids and stamps, one recorded touch.
// The red-packet task ids and the level count (the red-packet replies store or clear them).
void PrepareTaskIds()
{
    App::NetData& net = App::NetData::Instance();
    net.SetLevelPassTaskId("l-1");
    net.SetRandomPacketTaskId("r-1");
    net.SetRandomDoublePacketTaskId("d-1");
    // The level count decides what the level-pass end puts into its body: at 0 the task id goes
    // in, while after finished levels the member is empty, as a later test shows with a count of
    // 3.
    net.SetTotalLevelNum(0);
}

void PrepareFamilyState()
{
    Engine::Clock::SetNowForTesting(Engine::LocalDateTime{2023, 11, 15, 6, 13, 20, 0});
    // The time component's local milliseconds: 1700028800000 on that clock.
    App::NetData& net = App::NetData::Instance();
    // 1700028800000 minus this stamp is 3500, the play_time expected of both red-packet end
    // requests.
    net.SetLevelStartTimeStamp("1700028796500");
    // 1700028800000 minus this stamp is 3000, the play_time expected of the level-pass ad reward.
    net.SetRewardAdStartTimeStamp("1700028797000");
    PrepareTaskIds();
    // The large y coordinate tests the number format: 12345678 is written with seven significant
    // digits as 1.234568E+07, while 1234.5 stays as it is.
    App::AppPlayMgr::Instance().HandleFingerTapRecord(Engine::Finger{0, {1234.5f, 12345678.0f}});
}

// One call of every family's entry, in the table's order, with what the server must receive.
std::vector<FamilyCase> FamilyCases()
{
    using M = AppComponent::HTTPNetMgr;
    // This number goes out encrypted in both binding requests, which is why those rows name id_no
    // among their encrypted fields.
    const std::string idCard = "110101199003070011";
    // The rows follow the order of the client's own table, since the tests pair the two by index.
    // 9007199254740993 is 2^53 + 1, which a double cannot hold, so the product id must stay an
    // integer all the way. The level-pass end adds 1 to each touch and gyroscope value (1234.5
    // becomes 1235.5, and the large coordinate rounds to the same text), while the random one adds
    // nothing. Body members stand in the order in which they must be sent.
    return {
        {"LoginVisitor", [](M& c) { c.SendLoginVisitorRequest(nullptr, nullptr); }, {}, {}},
        {"VersionCheck", [](M& c) { c.SendVersionCheckRequest(nullptr, nullptr); }, {}, {}},
        {"UserInfo", [](M& c) { c.SendUserInfoRequest(nullptr, nullptr); }, {}, {}},
        {"UserInvite", [](M& c) { c.SendUserInviteRequest("INV 1", nullptr, nullptr); }, {{"invite_code", "INV 1"}}, {}},
        {"UserLogout", [](M& c) { c.SendUserLogoutRequest(std::nullopt, nullptr, nullptr); }, {{"reason", ""}}, {}},
        {"WordCheck", [](M& c) { c.SendWordCheckRequest("hello", nullptr, nullptr); }, {{"content", "hello"}}, {}},
        {"AccountBindIdCard", [idCard](M& c) { c.SendAccountBindIdCardRequest("张三", idCard, nullptr, nullptr); },
         {{"real_name", "张三"}, {"id_no", idCard}}, {}, {"id_no"}},
        {"UserIdCardAuthentication", [](M& c) { c.SendUserIdCardAuthenticationRequest(nullptr, nullptr); }, {}, {}},
        {"WithdrawAccountBindWechat",
         [idCard](M& c) { c.SendWithdrawAccountBindWechatRequest("tok", "李四", "nick", "https://a/b.png", idCard, "oid", nullptr, nullptr); },
         {{"access_token", "tok"}, {"real_name", "李四"}, {"wx_nickname", "nick"}, {"wx_avatar", "https://a/b.png"},
          {"id_no", idCard}, {"open_id", "oid"}},
         {},
         {"id_no"}},
        {"WithdrawAccountInfo", [](M& c) { c.SendWithdrawAccountInfoRequest(nullptr, nullptr); }, {}, {}},
        {"WithdrawProducts", [](M& c) { c.SendWithdrawProductsRequest(nullptr, nullptr, M::ProductType::alipay); },
         {{"product_type", "alipay"}}, {}},
        {"WithdrawOrderPreCheck", [](M& c) { c.SendWithdrawOrderPreCheckRequest(9007199254740993, nullptr, nullptr); },
         {{"product_id", "9007199254740993"}}, {}},
        {"WithdrawOrder", [](M& c) { c.SendWithdrawOrderRequest(-4, nullptr, nullptr); }, {{"product_id", "-4"}}, {}},
        {"GameRank", [](M& c) { c.UploadBestGameRank(77, 5, M::RankType::time, nullptr, nullptr); }, {},
         {{"end_time", "1700028800"}, {"rank_type", "time"}, {"score", "5"}, {"start_time", "77"},
          {"time_type", "day;week;month;total"}}},
        {"GameRankUser", [](M& c) { c.SendGameRankUserEnglishRequest(nullptr, nullptr); }, {{"language", "en"}}, {}},
        {"TaskTaskKey", [](M& c) { c.SendTaskTaskKeyRequest(nullptr, nullptr); }, {}, {}},
        {"GamePlayStart", [](M& c) { c.SendGamePlayStartRequest("k", "t", "10", nullptr, nullptr); }, {},
         {{"game_score", "10"}, {"game_type", "t"}, {"task_key", "k"}}},
        {"GamePlayEnd", [](M& c) { c.SendGamePlayEndRequest("3", "k", std::nullopt, nullptr, nullptr); }, {},
         {{"play_time", "3"}, {"task_id", std::nullopt}, {"task_key", "k"}, {"touch_gyroscope", "0;0;0", true},
          {"touch_screen", "1234.5;1.234568E+07;0", true}}},
        {"GameStartLevelPassPacket", [](M& c) { c.SendGameStartLevelPassPacketRequest(nullptr, nullptr); }, {},
         {{"task_key", "a_level_reward"}}},
        {"GameStartRandomPacket", [](M& c) { c.SendGameStartRandomPacketRequest(nullptr, nullptr); }, {},
         {{"task_key", "a_random_red_packet"}}},
        {"GameEndLevelPassPacket", [](M& c) { c.SendGameEndLevelPassPacketRequest(nullptr, nullptr); }, {{"task_id", "l-1"}},
         {{"play_time", "3500"}, {"task_id", "l-1"}, {"task_key", "a_level_reward"}, {"touch_gyroscope", "1;1;1", true},
          {"touch_screen", "1235.5;1.234568E+07;1", true}}},
        {"GameEndRandomPacket", [](M& c) { c.SendGameEndRandomPacketRequest(nullptr, nullptr); }, {{"task_id", "r-1"}},
         {{"play_time", "3500"}, {"task_id", "r-1"}, {"task_key", "a_random_red_packet"}, {"touch_gyroscope", "0;0;0", true},
          {"touch_screen", "1234.5;1.234568E+07;0", true}}},
        {"GetTaskIdLevelPass", [](M& c) { c.SendGetTaskIdLevelPassRequest(nullptr, nullptr); }, {}, {}},
        {"GetTaskIdRandom", [](M& c) { c.SendGetTaskIdRandomRequest(nullptr, nullptr); }, {}, {}},
        {"GetTaskIdRandomDouble", [](M& c) { c.SendGetTaskIdRandomDoubleRequest(nullptr, nullptr); }, {{"pre_task_id", "r-1"}}, {}},
        {"AdInspireCallback", [](M& c) { c.SendAdInspireCallbackRequest(nullptr, nullptr); }, {}, {}},
        {"TaskLevelPassAdReward", [](M& c) { c.SendTaskLevelPassAdRewardRequest(nullptr, nullptr); },
         {{"ad_master", M::AdMasterName}, {"ad_space", "level"}, {"task_key", "a_level_reward"}, {"task_id", "l-1"},
          {"finish", "1"}, {"play_time", "3000"}},
         {}},
        {"TaskRandomAdReward",
         [](M& c) { c.SendTaskRandomAdRewardRequest(nullptr, nullptr, "m", "s", std::nullopt, "t", "0", "-7"); },
         {{"ad_master", "m"}, {"ad_space", "s"}, {"task_key", ""}, {"task_id", "t"}, {"finish", "0"}, {"play_time", "-7"}},
         {}},
    };
}

TEST_F(RequestTest, EveryFamilySendsItsMethodPathSignedFieldsAndBody)
{
    PrepareFamilyState();
    const std::vector<FamilyCase> cases = FamilyCases();
    // The loop indexes both lists with one counter, so their sizes must agree before it starts.
    ASSERT_EQ(cases.size(), HTTPNetMgr::Families().size());

    const std::set<std::string> common{"app_key", "app_sign", "app_ts",   "channel", "dev_mode", "device_id", "open_uid",
                                       "root",    "sim_count", "simulator", "up",     "ver_code", "ver_name"};
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const FamilyCase& c = cases[i];
        SCOPED_TRACE(c.family);
        const HTTPNetMgr::FamilyInfo& info = HTTPNetMgr::Families()[i];
        ASSERT_EQ(info.name, c.family) << "the table's order";
        // Remembered so that the wait below cannot be satisfied by requests of earlier cases.
        const int before = server.RequestCount();
        // Each case starts from the prepared task ids, whatever the replies before stored.
        PrepareTaskIds();
        c.send(*client);
        // Both conditions are needed: the first makes sure that something new arrived, the second
        // that its reply was handled before the next case changes the state.
        ASSERT_TRUE(StepUntil([&] { return server.RequestCount() > before && client->PendingRequestCount() == 0; }, 24));
        // A login's own follow-ups (rank, user information, withdrawal) may come after it.
        const auto requests = server.Requests();
        // The search runs from the newest request back, so a request for the same path from an
        // earlier case or follow-up is not taken for this one.
        const auto own = std::find_if(requests.rbegin(), requests.rend(),
                                      [&](const auto& r) { return r.path == "/Mossfern" + std::string(info.path); });
        ASSERT_NE(own, requests.rend());
        const GameServerStub::Received sent = *own;

        EXPECT_EQ(sent.method, info.method);
        EXPECT_EQ(sent.path, "/Mossfern" + std::string(info.path));
        std::set<std::string> keys;
        for (const auto& entry : sent.params) keys.insert(entry.first);
        // The expected keys come from the test's row and the declared ones from the client's
        // table. They are kept apart so that each can be checked against what was sent.
        std::set<std::string> expected = common;
        std::set<std::string> declared;
        for (const auto& [key, value] : c.fields) expected.insert(key);
        for (std::string_view key : info.queryFields) declared.insert(std::string(key));
        EXPECT_EQ(keys, expected);
        // Together with the check of each key below, this proves the two lists equal: the counts
        // agree, and every key in the row is also declared in the table.
        EXPECT_EQ(keys.size(), common.size() + declared.size()) << "the table names other keys than the family sends";
        for (const auto& [key, value] : c.fields) {
            EXPECT_TRUE(declared.count(key)) << key;
            const auto at = sent.params.find(key);
            ASSERT_NE(at, sent.params.end()) << key;
            // An encrypted field is checked from both sides: it must differ from the plain value,
            // and decrypting it must give that value back.
            if (c.encryptedFields.count(key)) {
                EXPECT_NE(at->second, value) << key << " went out in plain text";
                EXPECT_EQ(Decrypt(at->second), value) << key;
            } else {
                EXPECT_EQ(at->second, value) << key;
            }
        }

        // The table's flag must agree with the row, so a family declared to have a body cannot
        // silently send none, or the other way round.
        EXPECT_EQ(info.jsonBody, !c.body.empty());
        if (c.body.empty()) {
            EXPECT_EQ(sent.body, "");
            continue;
        }
        EXPECT_EQ(sent.headers.count("content-type") ? sent.headers.at("content-type") : "", "application/json");
        // None of the plain values in the bodies contains a space, so one found here could only
        // come from the way the JSON is laid out.
        EXPECT_EQ(sent.body.find(' '), std::string::npos) << "white space in " << sent.body;
        // The ordered variant keeps the members as they were sent. The ordinary json type sorts
        // them by key, and the rows are in alphabetical order too, so with it the order check
        // below would always pass.
        const nlohmann::ordered_json body = nlohmann::ordered_json::parse(sent.body);
        ASSERT_TRUE(body.is_object());
        // The sizes must match before the loop, which takes one row member for each member
        // received and would otherwise run past the end.
        ASSERT_EQ(body.size(), c.body.size()) << sent.body;
        std::size_t at = 0;
        for (const auto& [key, value] : body.items()) {
            const Member& member = c.body[at++];
            EXPECT_EQ(key, member.key) << "member order of " << sent.body;
            // A value without text stands for JSON null, which differs from an empty string:
            // GamePlayEnd called without a task id must send null.
            if (!member.value) {
                EXPECT_TRUE(value.is_null()) << key;
            } else if (value.is_number_integer()) {
                // Integers are compared by their decimal text, so the rows can hold each value as
                // text.
                EXPECT_EQ(std::to_string(value.get<std::int64_t>()), *member.value) << key;
            } else {
                ASSERT_TRUE(value.is_string()) << key;
                EXPECT_EQ(member.encrypted ? Decrypt(value.get<std::string>()) : value.get<std::string>(), *member.value) << key;
            }
        }
    }
}

TEST_F(RequestTest, EmptyIdentityNumbersAreSentEmptyAndNotEncrypted)
{
    // A missing number and an empty one must look the same to the server. Encrypting an empty text
    // could yield a value that is not empty, so the encryption has to be skipped for both.
    for (const Text& number : {Text(std::nullopt), Text("")}) {
        const int before = server.RequestCount();
        client->SendAccountBindIdCardRequest(std::nullopt, number, nullptr, nullptr);
        client->SendWithdrawAccountBindWechatRequest(std::nullopt, std::nullopt, std::nullopt, std::nullopt, number, std::nullopt,
                                                     nullptr, nullptr);
        // The binding's success posts its verification query: take the two bindings by path.
        const auto bindings = [&] {
            // Looks only at requests from this round, starting at the count taken before, and
            // keeps those sent by POST. It asks the server anew on each call, so the wait below
            // sees requests as they arrive.
            std::vector<GameServerStub::Received> found;
            const auto all = server.Requests();
            for (std::size_t i = static_cast<std::size_t>(before); i < all.size(); ++i)
                if (all[i].method == "POST") found.push_back(all[i]);
            return found;
        };
        ASSERT_TRUE(StepUntil([&] { return bindings().size() >= 2; }, 24));
        for (const auto& sent : bindings()) {
            EXPECT_EQ(sent.params.find("id_no")->second, "");
            EXPECT_EQ(sent.params.find("real_name")->second, "");
            EXPECT_NE(sent.rawQuery.find("&id_no=&"), std::string::npos) << sent.rawQuery;
        }
        // The client's stored copies must be empty as well, and not hold a number from an earlier
        // call.
        EXPECT_EQ(client->_queryParamAccountBindIdCardId, "");
        EXPECT_EQ(client->_queryParamWithdrawAccountBindWxIdNo, "");
    }
}

TEST_F(RequestTest, AnUnknownProductKindSendsThePreviousTypeText)
{
    using M = AppComponent::HTTPNetMgr;
    // The casts make values outside the enumeration, one above its range and one below.
    const auto kindOf = [](int value) { return static_cast<M::ProductType>(value); };
    // No type was sent before this one, so the previous text is still empty. After the wechat
    // request it is "wxpay", and -1 therefore sends "wxpay" once more.
    client->SendWithdrawProductsRequest(nullptr, nullptr, kindOf(7));
    client->SendWithdrawProductsRequest(nullptr, nullptr, M::ProductType::wechat);
    client->SendWithdrawProductsRequest(nullptr, nullptr, kindOf(-1));
    ASSERT_TRUE(StepUntil([&] { return server.RequestCount() == 3; }, 24));
    // The three requests are under way together and may arrive in any order, so the values are
    // compared as a multiset, which still counts "wxpay" twice.
    std::multiset<std::string> sent;
    for (const auto& request : server.Requests()) sent.insert(request.params.find("product_type")->second);
    EXPECT_EQ(sent, (std::multiset<std::string>{"", "wxpay", "wxpay"}));
}

TEST_F(RequestTest, TheLevelPassEndNamesNoTaskInItsBodyOnceALevelWasFinished)
{
    App::NetData& net = App::NetData::Instance();
    // The end request needs a start stamp that reads as a number to work out its play time;
    // without one it would send nothing.
    net.SetLevelStartTimeStamp("1000");
    net.SetLevelPassTaskId("l-9");
    // Any finished level empties the task id in the body. The query still carries it, so the two
    // places differ on purpose: "l-9" in one and "" in the other.
    net.SetTotalLevelNum(3);
    client->SendGameEndLevelPassPacketRequest(nullptr, nullptr);
    ASSERT_TRUE(StepUntil([&] { return server.RequestCount() == 1; }, 24));
    const auto sent = server.Requests()[0];
    EXPECT_EQ(sent.params.find("task_id")->second, "l-9");
    EXPECT_EQ(nlohmann::json::parse(sent.body).at("task_id"), "");
}

TEST_F(RequestTest, AnEndOrAdRewardWithoutAStartStampSendsNothing)
{
    using M = AppComponent::HTTPNetMgr;
    // "12a" starts with digits but is not a number as a whole, so it must not be taken for 12.
    App::NetData::Instance().SetLevelStartTimeStamp("12a");
    int failed = 0;
    const std::vector<std::function<void(M&)>> entries{
        [&](M& c) { c.SendGameEndLevelPassPacketRequest(nullptr, Counter(failed)); },
        [&](M& c) { c.SendGameEndRandomPacketRequest(nullptr, Counter(failed)); },
        [&](M& c) { c.SendTaskLevelPassAdRewardRequest(nullptr, Counter(failed)); },
        [&](M& c) { c.SendTaskRandomAdRewardRequest(nullptr, Counter(failed)); },
    };
    // Nothing is thrown at the caller: each fails at once, through its fail action.
    for (const auto& send : entries) EXPECT_NO_THROW(send(*client));
    // Already 4 before a single frame has run: each of the four entries reports its failure during
    // the call itself.
    EXPECT_EQ(failed, 4);
    EXPECT_EQ(client->PendingRequestCount(), 0);
    // The play time is left unset, so a failed call leaves no half-prepared value behind in the
    // client.
    EXPECT_EQ(client->_play_time_GameEndLevelPassPacket, std::nullopt);
    EXPECT_EQ(client->_play_time_TaskLevelPassAdReward, "");
    // A request that had been started in spite of the failure would reach the server during this
    // second.
    StepGameSeconds(1);
    EXPECT_EQ(server.RequestCount(), 0);
}

// The simulator checks each request on its own (signature, keys, flags, time stamp, bodies):
// every family's request passes, and each completes as its reply says.
TEST_F(RequestTest, TheSimulatorFindsNoFaultInAnyFamilysRequest)
{
    // The simulator must hold the client's key, secret and field key, since it recomputes the
    // signatures and decrypts the fields itself.
    Sim::SimOptions options;
    options.appKey = kAppKey;
    options.appSecret = kAppSecret;
    options.desFieldKey = kDesFieldKey;
    Sim::GameServerSim sim(options);
    (void)sim.Start();
    UseServer(sim.BaseUrl());
    PrepareFamilyState();
    // This has to follow PrepareFamilyState, which sets the fixed clock of 2023 that the simulator
    // would find out of date.
    Engine::Clock::SetNowForTesting(std::nullopt);  // the simulator checks app_ts against its own clock
    // A copy, because one case replaces its call below. The task ids are not prepared anew for
    // each case here, so an end request can carry an id that an earlier reply stored.
    for (FamilyCase c : FamilyCases()) {
        SCOPED_TRACE(c.family);
        // The simulator holds an ad reward to the task it names: the entry's own texts, not odd ones.
        if (c.family == "TaskRandomAdReward")
            c.send = [](AppComponent::HTTPNetMgr& m) { m.SendTaskRandomAdRewardRequest(nullptr, nullptr); };
        c.send(*client);
        ASSERT_TRUE(StepUntil([&] { return client->PendingRequestCount() == 0; }, 24));
        // A login's own follow-ups (rank, user information, withdrawal) may come after it.
        std::vector<Sim::JournalEntry> journal;
        // The journal also holds the follow-ups and the earlier cases, so it is narrowed to this
        // family, whose newest entry is the one examined.
        for (const auto& entry : sim.Journal())
            if (entry.family == c.family) journal.push_back(entry);
        ASSERT_FALSE(journal.empty());
        EXPECT_EQ(journal.back().family, c.family);
        EXPECT_EQ(journal.back().verdict, "ok");
        EXPECT_FALSE(journal.back().violation);
        // Some replies depend on the simulator's state (an unknown invite code or product).
        const int status = journal.back().status;
        // The outcome the client logged must match the status the simulator says it sent: 1000
        // reads "ok", and another, say 1004, reads "status 1004".
        const std::string outcome = status == 1000 ? "ok" : "status " + std::to_string(status);
        EXPECT_TRUE(HasLogLine("http " + c.family + " " + std::string(HTTPNetMgr::FindFamily(c.family)->path) + ": " + outcome));
    }
    // The verdicts above cover one entry for each family; this asks the simulator about the run as
    // a whole, follow-ups included.
    EXPECT_TRUE(sim.Clean());
    sim.Stop();
}

}  // namespace
}  // namespace Quillborne::Online::Testing
