// Building signed requests by hand for the simulator's tests.
#include "SimTestClient.h"

#include "sim/SimDes.h"
#include "sim/SimSignature.h"

#include <chrono>
#include <cstdlib>
#include <random>

namespace Quillborne::Sim::Testing {
namespace {

// One valid request: extra is merged into the common keys by ValidRequest(), and an empty body
// means the request is sent without content.
struct FamilyRow {
    const char* name;
    const char* method;
    const char* path;
    Params extra;
    const char* body;
};

// The task ids are those a fresh user holds when the families run in this order (the starts
// issue "-1", the task-id queries "-2"); the touch texts are "0;0;0" ("1;1;1" for the level pass)
// under the shared field key.
const std::vector<FamilyRow>& Rows()
{
    // Must stand before the table, whose rows copy it. Both are built once, on the first call, so
    // a failure to encrypt is reported in whichever test makes that call.
    static const std::string idNo = EncryptedField(kIdNumber);
    static const std::vector<FamilyRow> rows = {
        {"LoginVisitor", "POST", "/Mossfern/api/login/visitor", {}, ""},
        {"VersionCheck", "GET", "/Mossfern/api/version/check", {}, ""},
        {"UserInfo", "GET", "/Mossfern/api/auth/user/info", {}, ""},
        {"UserInvite", "POST", "/Mossfern/api/auth/user/invite", {{"invite_code", "QB100001"}}, ""},
        {"UserLogout", "POST", "/Mossfern/api/auth/user/logoff", {{"reason", "moving on"}}, ""},
        {"WordCheck", "POST", "/Mossfern/api/word/check", {{"content", "hello"}}, ""},
        {"AccountBindIdCard",
         "POST",
         "/Mossfern/api/auth/account/bind/id_card",
         {{"real_name", "张三"}, {"id_no", idNo}},
         ""},
        {"UserIdCardAuthentication", "GET", "/Mossfern/api/auth/user/id_card/authentication", {}, ""},
        {"WithdrawAccountBindWechat",
         "POST",
         "/Mossfern/api/auth/withdraw/account/bind/wx",
         {{"access_token", "tok-secret"},
          {"real_name", "张三"},
          {"wx_nickname", "nick"},
          {"wx_avatar", "https://a/b.png"},
          {"id_no", idNo},
          {"open_id", "wx-open"}},
         ""},
        {"WithdrawAccountInfo", "GET", "/Mossfern/api/auth/withdraw/account/info", {}, ""},
        {"WithdrawProducts", "GET", "/Mossfern/api/auth/withdraw/products", {{"product_type", "wxpay"}}, ""},
        {"WithdrawOrderPreCheck", "POST", "/Mossfern/api/auth/withdraw/order/pre/check", {{"product_id", "1"}}, ""},
        {"WithdrawOrder", "POST", "/Mossfern/api/auth/withdraw/order", {{"product_id", "2"}}, ""},
        {"GameRank",
         "POST",
         "/Mossfern/api/auth/game/rank/v1",
         {},
         R"({"end_time":1700028900,"rank_type":"score","score":420,"start_time":1700028800,"time_type":null})"},
        {"GameRankUser", "GET", "/Mossfern/api/auth/game/rank/user", {{"language", "cn"}}, ""},
        {"TaskTaskKey", "GET", "/Mossfern/task/taskKey", {}, ""},
        {"GamePlayStart",
         "POST",
         "/Mossfern/api/auth/game/play/start",
         {},
         R"({"game_score":"12","game_type":"classic","task_key":"daily"})"},
        {"GamePlayEnd",
         "POST",
         "/Mossfern/api/auth/game/play/end",
         {},
         R"({"play_time":"60","task_id":null,"task_key":"daily","touch_gyroscope":"NThGQTc4OTYzQkEzMjI4OA==","touch_screen":"NThGQTc4OTYzQkEzMjI4OA=="})"},
        {"GameStartLevelPassPacket",
         "POST",
         "/Mossfern/api/auth/game/play/start",
         {},
         R"({"task_key":"a_level_reward"})"},
        {"GameStartRandomPacket",
         "POST",
         "/Mossfern/api/auth/game/play/start",
         {},
         R"({"task_key":"a_random_red_packet"})"},
        {"GameEndLevelPassPacket",
         "POST",
         "/Mossfern/api/auth/game/play/end",
         {{"task_id", "t-a_level_reward-1"}},
         R"({"play_time":"30","task_id":"","task_key":"a_level_reward","touch_gyroscope":"NDhFMkRFRDA1NEQ2RTk2OQ==","touch_screen":"NDhFMkRFRDA1NEQ2RTk2OQ=="})"},
        {"GameEndRandomPacket",
         "POST",
         "/Mossfern/api/auth/game/play/end",
         {{"task_id", "t-a_random_red_packet-1"}},
         R"({"play_time":"30","task_id":"t-a_random_red_packet-1","task_key":"a_random_red_packet","touch_gyroscope":"NThGQTc4OTYzQkEzMjI4OA==","touch_screen":"NThGQTc4OTYzQkEzMjI4OA=="})"},
        {"GetTaskIdLevelPass", "GET", "/Mossfern/api/auth/task/a_level_reward", {}, ""},
        {"GetTaskIdRandom", "GET", "/Mossfern/api/auth/task/a_random_red_packet", {}, ""},
        {"GetTaskIdRandomDouble", "GET", "/Mossfern/api/auth/task/a_random_red_packet_e", {{"pre_task_id", "t-a_random_red_packet-2"}}, ""},
        {"AdInspireCallback", "POST", "/Mossfern/api/auth/ad/inspire/callback", {}, ""},
        {"TaskLevelPassAdReward",
         "POST",
         "/Mossfern/api/auth/ad/inspire/callback",
         {{"ad_master", "mediation"},
          {"ad_space", "level"},
          {"task_key", "a_level_reward"},
          {"task_id", "t-a_level_reward-1"},
          {"finish", "1"},
          {"play_time", "30"}},
         ""},
        {"TaskRandomAdReward",
         "POST",
         "/Mossfern/api/auth/ad/inspire/callback",
         {{"ad_master", "mediation"},
          {"ad_space", "random"},
          {"task_key", "a_random_red_packet_e"},
          {"task_id", "t-a_random_red_packet_e-1"},
          {"finish", "1"},
          {"play_time", "30"}},
         ""},
    };
    return rows;
}

}  // namespace

std::string EncryptedField(const std::string& plain)
{
    std::string field, why;
    // ADD_FAILURE marks the running test as failed but does not leave it, so the field is returned
    // in whatever state DesEncode left it.
    if (!DesEncode(plain, kDesFieldKey, field, why)) ADD_FAILURE() << "the field does not encrypt: " << why;
    return field;
}

Params CommonParams(const std::string& deviceId, const std::string& openUid)
{
    // Taken anew on each call, as whole seconds since the Unix epoch. A Params kept for a whole
    // test therefore keeps the time at which it was built.
    const auto now =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
    // The key open_uid is there even when its value is empty, which is how a device that has not
    // logged in sends it.
    return {{"app_key", kAppKey},
            {"ver_name", "1.0.0"},
            {"ver_code", "1"},
            {"channel", "test"},
            {"device_id", deviceId},
            {"up", "ANDROID"},
            {"app_ts", std::to_string(now)},
            {"open_uid", openUid},
            {"root", "0"},
            {"sim_count", "1"},
            {"dev_mode", "0"},
            {"simulator", "0"}};
}

std::string Escape(const std::string& text)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    // The bytes are read as unsigned: with a signed char, a byte from 0x80 up would be negative
    // and c >> 4 would index before kHex. The byte 0xE4 gives 14 and 4, written as %E4.
    for (const unsigned char c : text) {
        // A space is not in the plain set and becomes %20. It must not become "+", since the
        // simulator's decoder reads a raw "+" as a plus.
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                           c == '_' || c == '.' || c == '~';
        if (plain) {
            out.push_back(static_cast<char>(c));
        } else {
            out.push_back('%');
            out.push_back(kHex[c >> 4]);
            out.push_back(kHex[c & 0x0F]);
        }
    }
    return out;
}

std::string Target(const SimRequest& request)
{
    // Works on a copy, so the caller's request stays unsigned. It can be changed and sent again,
    // and is then signed for its new values.
    Params params = request.params;
    // The signature is taken over the plain values, before the loop below escapes them. A test
    // that wants a wrong signature sets app_sign itself; even an empty one is kept, because only
    // the presence of the key counts.
    if (!params.contains("app_sign")) params["app_sign"] = SignatureOf(params, kAppSecret);
    std::string query;
    // A std::map walks its keys in sorted order, so the same params always give the same query.
    for (const auto& [key, value] : params) {
        if (!query.empty()) query += '&';
        query += Escape(key) + "=" + Escape(value);
    }
    return request.path + "?" + query;
}

SimRequest ValidRequest(const std::string& family, const Params& common)
{
    for (const auto& row : Rows()) {
        if (family != row.name) continue;
        SimRequest request;
        request.method = row.method;
        request.path = row.path;
        request.params = common;
        // insert() leaves keys that are already there alone, so a value in common wins over the
        // row's. A test that wants to replace a row's value has to assign it afterwards, as
        // Reply() of the wallet tests does.
        request.params.insert(row.extra.begin(), row.extra.end());
        request.body = row.body;
        return request;
    }
    // An unknown family fails the test and yields a default request, a GET with an empty path.
    ADD_FAILURE() << "no test request for " << family;
    return {};
}

httplib::Result Send(httplib::Client& client, const SimRequest& request)
{
    const std::string target = Target(request);
    if (request.method == "GET") return client.Get(target);
    if (request.method == "POST") {
        // The content type goes out only together with a body. A POST whose data is all in the
        // query has neither.
        return request.body.empty() ? client.Post(target) : client.Post(target, request.body, request.contentType);
    }
    if (request.method == "PUT") return client.Put(target, request.body, request.contentType);
    // Whatever is not GET, POST or PUT ends up here, so a mistyped or lower-case method is sent as
    // DELETE.
    return client.Delete(target);
}

nlohmann::json ReplyOf(const httplib::Result& result)
{
    // A result without a response means that the exchange itself failed, for example on a dropped
    // connection. An HTTP error status such as 500 still has a body and goes on to the parser.
    if (!result) {
        ADD_FAILURE() << "no response: " << httplib::to_string(result.error());
        return {};
    }
    // The last argument turns exceptions off: bad text gives a discarded value, which the next
    // line reports together with the body. ADD_FAILURE is used since the fatal ASSERT macros need
    // a function that returns void.
    auto reply = nlohmann::json::parse(result->body, nullptr, false);
    if (reply.is_discarded() || !reply.is_object()) {
        ADD_FAILURE() << "reply is not a JSON object: " << result->body;
        return {};
    }
    return reply;
}

TemporaryFolder::TemporaryFolder()
{
    std::random_device seed;
    // Two random numbers in the name keep apart the folders of tests that run at the same time.
    m_Path = std::filesystem::temp_directory_path() /
             ("quill-sim-test-" + std::to_string(seed()) + "-" + std::to_string(seed()));
    std::filesystem::create_directories(m_Path);
}

TemporaryFolder::~TemporaryFolder()
{
    // With an error code remove_all reports a failure instead of throwing, and an exception
    // leaving a destructor would end the test program.
    std::error_code ignored;
    std::filesystem::remove_all(m_Path, ignored);
}

void SimTest::SetUp()
{
    SimOptions options;
    options.appKey = kAppKey;
    options.appSecret = kAppSecret;
    options.remoteConfigSign = kRemoteConfigSign;
    options.desFieldKey = kDesFieldKey;
    sim = std::make_unique<GameServerSim>(options);
    // Start() gives the port, so the simulator has to run before the client can be made.
    const int port = sim->Start();
    client = std::make_unique<httplib::Client>("127.0.0.1", port);
    // Ten seconds and no microseconds: a reply that never comes fails the call instead of hanging
    // the test.
    client->set_read_timeout(10, 0);
}

void SimTest::TearDown()
{
    // The client goes first, so that it holds no connection while the simulator stops. The check
    // for null matters because googletest calls TearDown() even when SetUp() broke off early.
    client.reset();
    if (sim) sim->Stop();
}

std::string SimTest::Login(const std::string& deviceId)
{
    // The device has no open_uid yet, so the common keys carry an empty one. The fixture does not
    // remember the one it returns; the caller passes it to CommonParams() for later requests.
    const auto reply = ReplyOf(Call(ValidRequest("LoginVisitor", CommonParams(deviceId))));
    EXPECT_EQ(reply.value("status", 0), 1000) << reply.dump();
    return reply["data"].value("open_uid", std::string{});
}

}  // namespace Quillborne::Sim::Testing
