// The simulator's contract check: every family answers its valid request, and each broken rule
// answers 1003 (1001 for the signature) with a reason and a marked journal entry.
#include "SimTestClient.h"

#include "sim/SimSignature.h"

#include <chrono>
#include <functional>

namespace Quillborne::Sim::Testing {
namespace {

// Pairs each family with the JSON kind its data must have, in the words of nlohmann's type_name().
// The first test walks the rows in this order against one simulator, so what an earlier row leaves
// behind is there for a later one: GetTaskIdRandom comes before GetTaskIdRandomDouble, starts
// before ends, and UserLogout last.
const std::vector<std::pair<std::string, std::string>> kPayloadKinds = {
    {"LoginVisitor", "object"},
    {"VersionCheck", "object"},
    {"UserInfo", "object"},
    {"UserInvite", "boolean"},
    {"WordCheck", "boolean"},
    {"AccountBindIdCard", "object"},
    {"UserIdCardAuthentication", "object"},
    {"WithdrawAccountBindWechat", "boolean"},
    {"WithdrawAccountInfo", "object"},
    {"WithdrawProducts", "array"},
    {"WithdrawOrderPreCheck", "object"},
    {"WithdrawOrder", "boolean"},
    {"GameRank", "object"},
    {"GameRankUser", "object"},
    {"TaskTaskKey", "object"},
    {"GamePlayStart", "object"},
    {"GamePlayEnd", "object"},
    {"GameStartLevelPassPacket", "object"},
    {"GameStartRandomPacket", "object"},
    {"GameEndLevelPassPacket", "object"},
    {"GameEndRandomPacket", "object"},
    {"GetTaskIdLevelPass", "object"},
    {"GetTaskIdRandom", "object"},
    {"GetTaskIdRandomDouble", "object"},
    {"AdInspireCallback", "object"},
    {"TaskLevelPassAdReward", "object"},
    {"TaskRandomAdReward", "object"},
    {"UserLogout", "boolean"},
};

TEST_F(SimTest, EveryFamilyAnswersItsValidRequestWithDataAndIsJournalledUnderItsName)
{
    // A family added to the simulator without a row in the table stops the test here.
    ASSERT_EQ(kPayloadKinds.size(), GameServerSim::Families().size());
    Login("dev-2");  // owns invite code QB100001, which dev-1 binds
    const std::string openUid = Login("dev-1");
    for (const auto& [family, kind] : kPayloadKinds) {
        if (family == "LoginVisitor") continue;
        const auto reply = ReplyOf(Call(ValidRequest(family, CommonParams("dev-1", openUid))));
        EXPECT_EQ(reply.value("status", 0), 1000) << family << ": " << reply.dump();
        EXPECT_EQ(std::string(reply["data"].type_name()), kind) << family;
        EXPECT_EQ(reply.begin().key(), "data") << family;  // keys in envelope order
        EXPECT_EQ(sim->Journal().back().family, family);
        EXPECT_EQ(sim->Journal().back().verdict, "ok") << family;
    }
    EXPECT_TRUE(sim->Clean());
}

TEST_F(SimTest, DefaultRecordsKeepTheClientsKindsAndOrder)
{
    const std::string openUid = Login("dev-1");
    const auto info = ReplyOf(Call(ValidRequest("UserInfo", CommonParams("dev-1", openUid))))["data"];
    const auto& coins = info["coin_brief"];
    // Money travels as text and gold as an integer; the two must not be brought into line.
    EXPECT_TRUE(coins["money_balance"].is_string());
    EXPECT_TRUE(coins["gold_balance"].is_number_integer());
    EXPECT_TRUE(info["check_in"]["today_has_check_in"].is_boolean());
    EXPECT_TRUE(info["create_time"].is_number_integer());
    std::vector<std::string> keys;
    for (auto it = info.begin(); it != info.end(); ++it) keys.push_back(it.key());
    // nlohmann::json sorts keys itself; the wire order is checked on the raw text instead.
    const auto raw = Call(ValidRequest("UserInfo", CommonParams("dev-1", openUid)))->body;
    EXPECT_LT(raw.find("\"avatar\""), raw.find("\"bind_invite_code\""));
    EXPECT_LT(raw.find("\"new_welfare\""), raw.find("\"nick_name\""));
    EXPECT_LT(raw.find("\"data\""), raw.find("\"status\""));
    // Sorted keys would put desc ahead of status, so this pair shows that the envelope keeps its
    // own order: data, status, desc.
    EXPECT_LT(raw.find("\"status\":1000"), raw.find("\"desc\""));
}

TEST_F(SimTest, SharedPathsAreToldApartByTheirKeysAndBodies)
{
    const std::string openUid = Login("dev-1");
    // The doubled random task the random ad reward names: "t-a_random_red_packet_e-1", after "t-a_random_red_packet-1".
    Call(ValidRequest("GetTaskIdRandom", CommonParams("dev-1", openUid)));
    SimRequest doubled = ValidRequest("GetTaskIdRandomDouble", CommonParams("dev-1", openUid));
    doubled.params["pre_task_id"] = "t-a_random_red_packet-1";
    Call(doubled);
    // Some of these families share a path, so the family in the journal shows which one the
    // simulator took the request for. The start requests stand before the end requests and the ad
    // rewards.
    for (const char* family :
         {"GamePlayStart", "GameStartLevelPassPacket", "GameStartRandomPacket", "GamePlayEnd", "GameEndLevelPassPacket",
          "GameEndRandomPacket", "AdInspireCallback", "TaskLevelPassAdReward", "TaskRandomAdReward"}) {
        Call(ValidRequest(family, CommonParams("dev-1", openUid)));
        EXPECT_EQ(sim->Journal().back().family, family);
    }
    EXPECT_TRUE(sim->Clean());
}

// One valid request with one thing broken. The status defaults to 1003; the two signature cases
// set 1001 themselves.
struct Violation {
    const char* name;
    const char* family;
    // Runs before the request is sent. A case that sets app_sign itself counts on that value going
    // out unchanged rather than being signed anew.
    std::function<void(SimRequest&)> change;
    const char* reason;  // a part of the verdict
    int status = 1003;
};

TEST_F(SimTest, EachBrokenRuleAnswers1003AndMarksTheJournal)
{
    // Seconds since the Unix epoch, the unit of app_ts. The stale and future cases lie 14 h 5 min
    // 10 s away, 50,710 s, which leaves 10 s for the future one to be sent before it comes within
    // 14 h 5 min.
    const auto now =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
    const std::vector<Violation> cases = {
        {"missing common key", "VersionCheck", [](SimRequest& r) { r.params.erase("channel"); },
         "missing query key channel"},
        {"missing family key", "WordCheck", [](SimRequest& r) { r.params.erase("content"); },
         "missing query key content"},
        {"extra key", "VersionCheck", [](SimRequest& r) { r.params["debug"] = "1"; }, "unexpected query key debug"},
        {"body key in the query", "GamePlayStart", [](SimRequest& r) { r.params["task_key"] = "daily"; },
         "unexpected query key task_key"},
        {"bad flag", "VersionCheck", [](SimRequest& r) { r.params["root"] = "true"; }, "flag root"},
        {"bad simulator flag", "VersionCheck", [](SimRequest& r) { r.params["simulator"] = "2"; }, "flag simulator"},
        {"sim_count not decimal", "VersionCheck", [](SimRequest& r) { r.params["sim_count"] = "one"; }, "sim_count"},
        {"stale app_ts", "VersionCheck",
         [now](SimRequest& r) { r.params["app_ts"] = std::to_string(now - 14 * 3600 - 5 * 60 - 10); }, "app_ts"},
        {"future app_ts", "VersionCheck",
         [now](SimRequest& r) { r.params["app_ts"] = std::to_string(now + 14 * 3600 + 5 * 60 + 10); }, "app_ts"},
        {"app_ts not decimal", "VersionCheck", [](SimRequest& r) { r.params["app_ts"] = "17e8"; }, "app_ts"},
        {"wrong app_key", "VersionCheck", [](SimRequest& r) { r.params["app_key"] = "87654321"; }, "app_key"},
        {"wrong method", "LoginVisitor", [](SimRequest& r) { r.method = "GET"; }, "method GET, expected POST"},
        {"PUT", "UserInfo", [](SimRequest& r) { r.method = "PUT"; }, "method PUT"},
        {"body order", "GamePlayStart",
         [](SimRequest& r) { r.body = R"({"game_type":"c","game_score":"1","task_key":"k"})"; }, "body member 1"},
        {"body kind", "GamePlayStart",
         [](SimRequest& r) { r.body = R"({"game_score":12,"game_type":"c","task_key":"k"})"; }, "game_score"},
        {"rank score as text", "GameRank",
         [](SimRequest& r) {
             r.body = R"({"end_time":1,"rank_type":"score","score":"9","start_time":0,"time_type":null})";
         },
         "score"},
        {"rank score over 32 bits", "GameRank",
         [](SimRequest& r) {
             // 2147483648 is 2^31, one more than a signed 32-bit integer holds.
             r.body = R"({"end_time":1,"rank_type":"score","score":2147483648,"start_time":0,"time_type":null})";
         },
         "score"},
        {"rank score under 32 bits", "GameRank",
         [](SimRequest& r) {
             // One less than -2147483648, the lowest signed 32-bit value, so both ends of the
             // range are covered.
             r.body = R"({"end_time":1,"rank_type":"score","score":-2147483649,"start_time":0,"time_type":null})";
         },
         "score"},
        {"rank time over 64 bits", "GameRank",
         [](SimRequest& r) {
             // 9223372036854775808 is 2^63, one more than a signed 64-bit integer holds. The body
             // is still well-formed JSON, so the complaint must name the member.
             r.body = R"({"end_time":9223372036854775808,"rank_type":null,"score":9,"start_time":0,"time_type":null})";
         },
         "end_time"},
        {"rank time as fraction", "GameRank",
         [](SimRequest& r) {
             // A fraction is a JSON number like any other, so checking for a number is not enough;
             // the time must be an integer.
             r.body = R"({"end_time":1.5,"rank_type":null,"score":9,"start_time":0,"time_type":null})";
         },
         "end_time"},
        {"body member missing", "GamePlayEnd",
         [](SimRequest& r) { r.body = R"({"play_time":"1","task_id":null,"task_key":"k","touch_gyroscope":"g"})"; },
         "touch_screen is missing"},
        {"body member extra", "GameStartLevelPassPacket",
         [](SimRequest& r) { r.body = R"({"task_key":"a_level_reward","x":null})"; }, "not expected"},
        {"body not JSON", "GamePlayStart", [](SimRequest& r) { r.body = "task_key=daily"; }, "body is not JSON"},
        {"body missing", "GamePlayStart", [](SimRequest& r) { r.body.clear(); }, "body is missing"},
        {"content type", "GamePlayStart", [](SimRequest& r) { r.contentType = "text/plain"; }, "Content-Type"},
        {"body on a bodiless family", "WordCheck", [](SimRequest& r) { r.body = "{}"; }, "unexpected body"},
        {"unknown red-packet task", "GamePlayStart", [](SimRequest& r) { r.body = R"({"task_key":"a_daily"})"; },
         "red-packet"},
        {"product id not decimal", "WithdrawOrder", [](SimRequest& r) { r.params["product_id"] = "1.5"; },
         "product_id"},
        {"open_uid before login", "VersionCheck", [](SimRequest& r) { r.params["open_uid"] = "ou-guess"; },
         "open_uid was not issued"},
        {"wrong signature", "VersionCheck", [](SimRequest& r) { r.params["app_sign"] = std::string(32, 'A'); },
         "signature mismatch", 1001},
        {"value changed after signing", "WordCheck",
         [](SimRequest& r) {
             Params signedParams = r.params;
             // Signs the request while content still has its valid value. Changed before this
             // step, the new value would be covered by the signature and nothing would mismatch.
             r.params["app_sign"] = SignatureOf(signedParams, kAppSecret);
             r.params["content"] = "something else";
         },
         "signature mismatch", 1001},
    };
    for (const auto& c : cases) {
        // Each case starts from a fresh valid request, so a change cannot carry over to the next
        // and the verdict belongs to one broken rule.
        SimRequest request = ValidRequest(c.family);
        c.change(request);
        const auto reply = ReplyOf(Call(request));
        EXPECT_EQ(reply.value("status", 0), c.status) << c.name << ": " << reply.dump();
        const auto entry = sim->Journal().back();
        EXPECT_TRUE(entry.violation) << c.name;
        // The reason is looked for as a part, since the verdict may say more; the journal and the
        // desc sent to the client must both carry it.
        EXPECT_NE(entry.verdict.find(c.reason), std::string::npos) << c.name << ": " << entry.verdict;
        EXPECT_NE(reply.value("desc", std::string{}).find(c.reason), std::string::npos) << c.name;
        // Even with a wrong method, body or signature the request is put down to the family it was
        // meant for.
        EXPECT_EQ(entry.family, c.family) << c.name;
    }
    EXPECT_FALSE(sim->Clean());
}

TEST_F(SimTest, FlagsAndClockEdgesThatStayWithinTheRulesPass)
{
    const auto now =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
    // Device clocks may show local time, so app_ts may be off by the widest zone offsets: 14 h
    // ahead is 50,400 s and passes, while the broken-rule cases use 50,710 s and fail. sim_count
    // takes 2 as well, which the simulator flag does not.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"root", "1"},
        {"dev_mode", "1"},
        {"simulator", "1"},
        {"sim_count", "0"},
        {"sim_count", "2"},
        {"app_ts", std::to_string(now + 14 * 3600)},  // a device at UTC+14
        {"app_ts", std::to_string(now - 12 * 3600)},  // a device at UTC-12
    };
    for (const auto& [key, value] : cases) {
        SimRequest request = ValidRequest("VersionCheck");
        request.params[key] = value;
        EXPECT_EQ(ReplyOf(Call(request)).value("status", 0), 1000) << key << "=" << value;
    }
    EXPECT_TRUE(sim->Clean());
}

TEST_F(SimTest, ABadEscapeOrADuplicateKeyIsAViolation)
{
    // The target is signed once and then extended as raw text, so the additions are unsigned. The
    // answer is 1003 and not 1001 all the same: a malformed query is reported ahead of the
    // signature.
    const std::string good = Target(ValidRequest("VersionCheck"));
    // %ZZ has no hex digits and %4 only one of two. The repeated channel has the same value as the
    // first, and that is no excuse.
    for (const std::string& target : {good + "%ZZ", good + "&channel=test", good + "&x=%4"}) {
        const auto reply = ReplyOf(client->Get(target));
        EXPECT_EQ(reply.value("status", 0), 1003) << target;
        EXPECT_TRUE(sim->Journal().back().violation) << target;
    }
    ReplyOf(client->Get(good + "&channel=other&channel=again"));
    EXPECT_EQ(sim->Journal().back().verdict, "duplicate query key channel");
    EXPECT_EQ(sim->Journal().back().params.at("channel"), "test");  // the first value counts
}

TEST_F(SimTest, TheGoldenContentArrivesEscapedAndSignsAsTheClientSigns)
{
    // The client's golden request: content "a&b=c+d #e 中" sent as its escaped form.
    SimRequest request = ValidRequest("WordCheck");
    // Unescaped, & and = would split the query and # would end it; the space must go out as %20,
    // and 中 as its three UTF-8 bytes E4 B8 AD.
    request.params["content"] = "a&b=c+d #e 中";
    const std::string target = Target(request);
    EXPECT_NE(target.find("content=a%26b%3Dc%2Bd%20%23e%20%E4%B8%AD"), std::string::npos);
    EXPECT_EQ(ReplyOf(client->Post(target)).value("status", 0), 1000);
    EXPECT_EQ(sim->Journal().back().params.at("content"), "a&b=c+d #e 中");
    // A raw "+" is a plus: the same request with the space written as "+" no longer signs.
    std::string plusForm = target;
    // %20%23 is the space before #, and the length of 3 replaces just the %20. The simulator then
    // reads a&b=c+d+#e 中, which is not the text the signature covers.
    plusForm.replace(plusForm.find("%20%23"), 3, "+");
    EXPECT_EQ(ReplyOf(client->Post(plusForm)).value("status", 0), 1001);
}

TEST_F(SimTest, AnUnknownPathIsA404AndAViolation)
{
    SimRequest request = ValidRequest("VersionCheck");
    // The rest of the request stays valid, so the path alone decides.
    request.path = "/Mossfern/api/version/chek";
    const auto result = Call(request);
    ASSERT_TRUE(result);
    // This one fails as HTTP 404, while the broken rules above are read from the status inside the
    // reply.
    EXPECT_EQ(result->status, 404);
    EXPECT_TRUE(sim->Journal().back().violation);
    EXPECT_EQ(sim->Journal().back().verdict, "unknown path");
}

}  // namespace
}  // namespace Quillborne::Sim::Testing
