// Every family of the game-server client against the in-process simulator, under each fault of
// one table: a fine reply, a reply status of 1004, HTTP 500, a body that is not JSON, and a
// reply held past the time-out. Each caller gets exactly one action, of the kind the fault
// calls for, at the moment it calls for it, and nothing after; the client logs one completion
// line for it; the simulator sees every request, and the fine ones break none of its rules.
#include "online/net/HTTPNetMgr.h"
#include "online/reply/Replies.h"
#include "online/state/NetData.h"
#include "platform/engine/Time.h"
#include "platform/net/WebRequest.h"
#include "sim/GameServerSim.h"
#include "tests/online/OnlineFixture.h"
#include "tests/support/LogRecorder.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

namespace {

using Quillborne::AppComponent::HTTPNetMgr;
using Quillborne::Online::Testing::OnlineTest;
using Quillborne::Testing::LogRecorder;
namespace Sim = Quillborne::Sim;
using Action = HTTPNetMgr::Action;

constexpr float kFrame = 0.125f;
constexpr float kTimeOut = 5.0f;
// Frames short in game time while a reply is awaited, so that a slow machine (a sanitizer
// build, a busy host) does not run into the 5 s time-out before the reply had a chance.
constexpr float kShortFrame = 1.0f / 64;
constexpr int kShortFramesBeforeTimeOut = static_cast<int>(kTimeOut / kShortFrame) - 1;

// One caller's pair of actions, counting what ran and when (game time).
struct Caller {
    int successes = 0;
    int failures = 0;
    float firstAt = -1;

    Action Success()
    {
        return [this] { Note(successes); };
    }
    Action Fail()
    {
        return [this] { Note(failures); };
    }
    int Total() const { return successes + failures; }

private:
    void Note(int& count)
    {
        ++count;
        if (firstAt < 0) firstAt = Engine::Time::time();
    }
};

// What a family's entry may need beyond the client.
struct Context {
    HTTPNetMgr& client;
    std::string inviteCode;  // another user's, for the invite family
};

struct FamilyRow {
    const char* name;
    void (*send)(Context&, Action, Action);
    bool needsInviteCode = false;
    bool needsPayoutAccount = false;  // a product is buyable only with the messenger account bound
    bool needsTasks = false;          // the user's level-pass, random and doubled random tasks, in NetData
};

// A task id the client holds in NetData.
std::optional<std::string> LevelPassTask() { return Quillborne::App::NetData::Instance().LevelPassPacketTaskId(); }
std::optional<std::string> RandomTask() { return Quillborne::App::NetData::Instance().RandomPacketTaskId(); }
std::optional<std::string> DoubleTask() { return Quillborne::App::NetData::Instance().RandomDoublePacketTaskId(); }

// A score upload as the rank entry makes one: no time type.
HTTPNetMgr::GameRankUploadInfo RankUpload()
{
    HTTPNetMgr::GameRankUploadInfo info;
    info.start_time = 1700000000;
    info.end_time = 1700000090;
    info.score = 4200;
    info.rank_type = "score";
    return info;
}

// Every family through its public entry, with fields the server takes.
const FamilyRow kFamilies[] = {
    {"LoginVisitor", [](Context& c, Action s, Action f) { c.client.SendLoginVisitorRequest(s, f); }},
    {"VersionCheck", [](Context& c, Action s, Action f) { c.client.SendVersionCheckRequest(s, f); }},
    {"UserInfo", [](Context& c, Action s, Action f) { c.client.SendUserInfoRequest(s, f); }},
    {"UserInvite", [](Context& c, Action s, Action f) { c.client.SendUserInviteRequest(c.inviteCode, s, f); }, true},
    {"UserLogout", [](Context& c, Action s, Action f) { c.client.SendUserLogoutRequest("no time to play", s, f); }},
    {"WordCheck", [](Context& c, Action s, Action f) { c.client.SendWordCheckRequest("a quiet garden & friends", s, f); }},
    {"AccountBindIdCard",
     [](Context& c, Action s, Action f) { c.client.SendAccountBindIdCardRequest("张三", "110101199003074514", s, f); }},
    {"UserIdCardAuthentication", [](Context& c, Action s, Action f) { c.client.SendUserIdCardAuthenticationRequest(s, f); }},
    {"WithdrawAccountBindWechat",
     [](Context& c, Action s, Action f) {
         c.client.SendWithdrawAccountBindWechatRequest("token-1", "张三", "Moss", "https://img.quillborne.example/a.png",
                                                       "110101199003074514", "wx-open-1", s, f);
     }},
    {"WithdrawAccountInfo", [](Context& c, Action s, Action f) { c.client.SendWithdrawAccountInfoRequest(s, f); }},
    {"WithdrawProducts",
     [](Context& c, Action s, Action f) { c.client.SendWithdrawProductsRequest(s, f, HTTPNetMgr::ProductType::wechat); }},
    {"WithdrawOrderPreCheck", [](Context& c, Action s, Action f) { c.client.SendWithdrawOrderPreCheckRequest(1, s, f); },
     false, true},
    {"WithdrawOrder", [](Context& c, Action s, Action f) { c.client.SendWithdrawOrderRequest(1, s, f); }, false, true},
    {"GameRank", [](Context& c, Action s, Action f) { c.client.SendGameRankRequest(RankUpload(), s, f); }},
    {"GameRankUser", [](Context& c, Action s, Action f) { c.client.SendGameRankUserRequest(s, f); }},
    {"TaskTaskKey", [](Context& c, Action s, Action f) { c.client.SendTaskTaskKeyRequest(s, f); }},
    {"GamePlayStart", [](Context& c, Action s, Action f) { c.client.SendGamePlayStartRequest("level_7", "1", "120", s, f); }},
    {"GamePlayEnd", [](Context& c, Action s, Action f) { c.client.SendGamePlayEndRequest("45000", "level_7", "task-7", s, f); }},
    {"GameStartLevelPassPacket",
     [](Context& c, Action s, Action f) { c.client.SendGameStartLevelPassPacketRequest(s, f); }},
    {"GameStartRandomPacket", [](Context& c, Action s, Action f) { c.client.SendGameStartRandomPacketRequest(s, f); }},
    {"GameEndLevelPassPacket",
     [](Context& c, Action s, Action f) { c.client.SendGameEndLevelPassPacketRequest("45000", "a_level_reward", LevelPassTask(), s, f); },
     false, false, true},
    {"GameEndRandomPacket",
     [](Context& c, Action s, Action f) {
         c.client.SendGameEndRandomPacketRequest("45000", "a_random_red_packet", RandomTask(), s, f);
     },
     false, false, true},
    {"GetTaskIdLevelPass", [](Context& c, Action s, Action f) { c.client.SendGetTaskIdLevelPassRequest(s, f); }},
    {"GetTaskIdRandom", [](Context& c, Action s, Action f) { c.client.SendGetTaskIdRandomRequest(s, f); }},
    {"GetTaskIdRandomDouble", [](Context& c, Action s, Action f) { c.client.SendGetTaskIdRandomDoubleRequest(s, f); }, false,
     false, true},
    {"AdInspireCallback", [](Context& c, Action s, Action f) { c.client.SendAdInspireCallbackRequest(s, f); }},
    {"TaskLevelPassAdReward",
     [](Context& c, Action s, Action f) {
         c.client.SendTaskLevelPassAdRewardRequest(s, f, HTTPNetMgr::AdMasterName, "level", "a_level_reward", LevelPassTask(),
                                                   "1", "30000");
     },
     false, false, true},
    {"TaskRandomAdReward",
     [](Context& c, Action s, Action f) {
         c.client.SendTaskRandomAdRewardRequest(s, f, HTTPNetMgr::AdMasterName, "random", "a_random_red_packet_e", DoubleTask(),
                                                "1", "30000");
     },
     false, false, true},
};

enum class Expect { Success, FailAtOnce, FailAtTimeOut };

struct FaultRow {
    const char* name;
    Sim::Fault fault;
    Expect expect;
    const char* outcome;  // how the client's completion line ends, or begins for "ResponseFail"
};

const FaultRow kFaults[] = {
    {"Ok", {Sim::FaultKind::None}, Expect::Success, "ok"},
    {"Status1004", {Sim::FaultKind::Status, 0, 1004}, Expect::FailAtOnce, "status 1004"},
    {"Http500", {Sim::FaultKind::Http500}, Expect::FailAtOnce, "ResponseFail (HTTP 500)"},
    {"Garbage", {Sim::FaultKind::Garbage}, Expect::FailAtOnce, "ResponseFail"},
    {"HoldPastTheTimeOut", {Sim::FaultKind::Hold}, Expect::FailAtTimeOut, "TimeOut"},
};

// Test names and failure messages show the rows by name.
void PrintTo(const FamilyRow& row, std::ostream* out) { *out << row.name; }
void PrintTo(const FaultRow& row, std::ostream* out) { *out << row.name; }

using Row = std::tuple<FamilyRow, FaultRow>;

class FamilyFaultMatrix : public OnlineTest, public ::testing::WithParamInterface<Row> {
protected:
    void SetUp() override
    {
        OnlineTest::SetUp();
        Sim::SimOptions options;
        options.appKey = kAppKey;
        options.appSecret = kAppSecret;
        options.desFieldKey = kDesFieldKey;
        sim = std::make_unique<Sim::GameServerSim>(options);
        sim->Start();
        UseServer(sim->BaseUrl());
    }
    void TearDown() override
    {
        if (sim) sim->Stop();
        OnlineTest::TearDown();
    }

    // The visitor login, so that every later request carries the issued open_uid, and its
    // follow-ups (posted 0.2 to 0.4 s after it, and the payout account's user information 0.1 s
    // after that one's reply) answered, so that none meets the fault.
    void LogIn(HTTPNetMgr& client)
    {
        Caller login;
        client.SendLoginVisitorRequest(login.Success(), login.Fail());
        ASSERT_TRUE(StepUntil([&] { return login.Total() > 0; }, kShortFramesBeforeTimeOut, kShortFrame));
        ASSERT_EQ(login.successes, 1);
        ASSERT_FALSE(client.GetOpenUid().empty());
        StepGameSeconds(0.75f);
        ASSERT_TRUE(StepUntil([&] { return client.PendingRequestCount() == 0; }, kShortFramesBeforeTimeOut, kShortFrame));
        // A follow-up that a late reply posted goes out within 0.1 s.
        StepGameSeconds(0.25f, kShortFrame);
        ASSERT_TRUE(StepUntil([&] { return client.PendingRequestCount() == 0; }, kShortFramesBeforeTimeOut, kShortFrame));
    }

    // The messenger account bound through the client, its follow-ups answered.
    void BindPayoutAccount(HTTPNetMgr& client)
    {
        Caller bind;
        client.SendWithdrawAccountBindWechatRequest("token-1", "张三", "Moss", "https://img.quillborne.example/a.png",
                                                    "110101199003074514", "wx-open-1", bind.Success(), bind.Fail());
        ASSERT_TRUE(StepUntil([&] { return bind.Total() > 0; }, kShortFramesBeforeTimeOut, kShortFrame));
        ASSERT_EQ(bind.successes, 1);
        for (int round = 0; round < 2; ++round) {
            StepGameSeconds(0.5f, kShortFrame);
            ASSERT_TRUE(StepUntil([&] { return client.PendingRequestCount() == 0; }, kShortFramesBeforeTimeOut, kShortFrame));
        }
    }

    // The three task ids, one query after the other (the doubled task follows the random one).
    void FetchTasks(HTTPNetMgr& client)
    {
        using Send = void (HTTPNetMgr::*)(Action, Action);
        for (const Send send : {&HTTPNetMgr::SendGetTaskIdLevelPassRequest, &HTTPNetMgr::SendGetTaskIdRandomRequest,
                                &HTTPNetMgr::SendGetTaskIdRandomDoubleRequest}) {
            Caller task;
            (client.*send)(task.Success(), task.Fail());
            ASSERT_TRUE(StepUntil([&] { return task.Total() > 0; }, kShortFramesBeforeTimeOut, kShortFrame));
            ASSERT_EQ(task.successes, 1);
        }
        ASSERT_TRUE(DoubleTask().has_value());
    }

    // The invite code of a second visitor, on another device, whose requests the test signs
    // and sends itself: one the client's user may bind.
    std::string OtherUsersInviteCode(HTTPNetMgr& client)
    {
        HTTPNetMgr::ParamMap common = client.GetCommonMap();
        common["device_id"] = "dev-2";
        common["open_uid"] = "";
        const auto query = [](HTTPNetMgr::ParamMap map) {
            map["app_sign"] = HTTPNetMgr::GetSign(map, kAppSecret);
            return HTTPNetMgr::GetParams(map);
        };
        httplib::Client raw(sim->BaseUrl());
        const auto login = raw.Post("/Mossfern/api/login/visitor?" + query(common));
        if (!login || login->status != 200) return {};
        const nlohmann::json loginReply = nlohmann::json::parse(login->body, nullptr, false);
        if (!loginReply.is_object() || !loginReply["data"].is_object()) return {};
        common["open_uid"] = loginReply["data"].value("open_uid", std::string());
        const auto info = raw.Get("/Mossfern/api/auth/user/info?" + query(common));
        if (!info || info->status != 200) return {};
        const nlohmann::json infoReply = nlohmann::json::parse(info->body, nullptr, false);
        if (!infoReply.is_object() || !infoReply["data"].is_object()) return {};
        return infoReply["data"].value("invite_code", std::string());
    }

    std::vector<Sim::JournalEntry> JournalOf(const std::string& family) const
    {
        std::vector<Sim::JournalEntry> entries = sim->Journal();
        std::erase_if(entries, [&](const Sim::JournalEntry& e) { return e.family != family; });
        return entries;
    }

    std::unique_ptr<Sim::GameServerSim> sim;
};

TEST_P(FamilyFaultMatrix, EachCallerGetsExactlyOneActionOfTheRightKind)
{
    const auto& [family, fault] = GetParam();
    HTTPNetMgr& client = *HTTPNetMgr::Instance();
    LogIn(client);
    if (HasFatalFailure()) return;
    Context context{client, {}};
    if (family.needsInviteCode) {
        context.inviteCode = OtherUsersInviteCode(client);
        ASSERT_FALSE(context.inviteCode.empty());
    }
    if (family.needsPayoutAccount) {
        BindPayoutAccount(client);
        if (HasFatalFailure()) return;
    }
    if (family.needsTasks) {
        FetchTasks(client);
        if (HasFatalFailure()) return;
    }
    const std::size_t journalBefore = JournalOf(family.name).size();
    sim->SetFault(family.name, fault.fault);

    LogRecorder log;
    Caller caller;
    const float sentAt = Engine::Time::time();
    family.send(context, caller.Success(), caller.Fail());

    if (fault.expect == Expect::FailAtTimeOut) {
        // Nothing before 5 s of game time, then the time-out's fail.
        StepGameSeconds(kTimeOut - kFrame);
        EXPECT_EQ(caller.Total(), 0);
        EXPECT_EQ(sim->HeldCount(), 1);
        ASSERT_TRUE(StepUntil([&] { return caller.Total() > 0; }, 4));
        EXPECT_EQ(caller.failures, 1);
        EXPECT_GE(caller.firstAt - sentAt, kTimeOut);
        EXPECT_LE(caller.firstAt - sentAt, kTimeOut + kFrame);
        // The held reply, once let go, finds nobody waiting for it.
        sim->ReleaseHeld();
        StepUntil([] { return Engine::WebRequest::RunningCount() == 0; }, 40);
    } else {
        // Answered before any time-out could run.
        ASSERT_TRUE(StepUntil([&] { return caller.Total() > 0; }, kShortFramesBeforeTimeOut, kShortFrame));
        EXPECT_LT(caller.firstAt - sentAt, kTimeOut);
        if (fault.expect == Expect::Success)
            EXPECT_EQ(caller.successes, 1);
        else
            EXPECT_EQ(caller.failures, 1);
    }
    // Long past the time-out: still that one action and nothing else.
    StepGameSeconds(kTimeOut + 1);
    const bool succeeds = fault.expect == Expect::Success;
    EXPECT_EQ(caller.successes, succeeds ? 1 : 0);
    EXPECT_EQ(caller.failures, succeeds ? 0 : 1);

    // One completion line for this family, naming the outcome.
    const std::string head = std::string("http ") + family.name + " ";
    std::vector<std::string> lines = log.Texts(Quillborne::Framework::LogLevel::Info);
    std::erase_if(lines, [&](const std::string& line) { return !line.starts_with(head); });
    ASSERT_EQ(lines.size(), 1u) << (lines.empty() ? "no completion line" : lines.back());
    const std::string outcome = lines.front().substr(lines.front().find(": ") + 2);
    if (fault.outcome == std::string("ResponseFail"))
        EXPECT_TRUE(outcome.starts_with(fault.outcome)) << lines.front();
    else
        EXPECT_EQ(outcome, fault.outcome) << lines.front();

    // The simulator saw the request (the held one too), and a fine one broke none of its rules.
    const std::vector<Sim::JournalEntry> journal = JournalOf(family.name);
    ASSERT_EQ(journal.size(), journalBefore + 1);
    if (succeeds) {
        EXPECT_TRUE(sim->Clean());
        for (const Sim::JournalEntry& entry : sim->Journal())
            EXPECT_FALSE(entry.violation) << entry.family << " " << entry.path << ": " << entry.verdict;
        EXPECT_EQ(journal.back().status, 1000) << journal.back().verdict;
    }
}

INSTANTIATE_TEST_SUITE_P(AllFamilies, FamilyFaultMatrix, ::testing::Combine(::testing::ValuesIn(kFamilies), ::testing::ValuesIn(kFaults)),
                         [](const ::testing::TestParamInfo<Row>& info) {
                             return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
                         });

}  // namespace
