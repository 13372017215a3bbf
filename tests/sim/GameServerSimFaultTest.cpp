// Fault modes as a raw client sees them, their selection by family and n-th request, and the
// state they leave alone.
#include "SimTestClient.h"

#include <chrono>
#include <future>
#include <thread>

namespace Quillborne::Sim::Testing {
namespace {

// Passing false as the third argument turns exceptions off, so malformed text comes back as a
// discarded value instead of throwing into the test. Empty text counts as not JSON too.
bool IsJson(const std::string& text)
{
    return !nlohmann::json::parse(text, nullptr, false).is_discarded();
}

// Polls the held count, since a request sent from another thread reaches the simulator at no fixed
// moment. The ceiling is 2000 rounds of 5 ms, about 10 seconds, which is shorter than the
// 30-second read timeout of the waiting clients, so a hold that never forms fails here first. A
// failed ASSERT leaves this helper only; the calling test goes on.
void WaitForHeld(const GameServerSim& sim, int count)
{
    for (int i = 0; i < 2000 && sim.HeldCount() < count; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    // The loop also ends on a higher count, so the equality is what catches one request too many
    // being held.
    ASSERT_EQ(sim.HeldCount(), count);
}

// Runs as a table: each row arms one fault, sends one sound request through a fresh client, lets
// the row's own check judge the result, then clears the fault and sends the same request again.
TEST_F(SimTest, EachFaultModeReachesARawClient)
{
    // The check takes the whole Result and not the response, because the rows for a dropped
    // connection and a cut body expect no response at all.
    struct Case {
        const char* name;
        const char* family;
        // Filled by position: kind, then the delay in milliseconds, then the status for the reply.
        // {Slow, 200} is therefore a 200 ms delay, while {Status, 0, 1004} has no delay and
        // answers 1004.
        Fault fault;
        std::function<void(const httplib::Result&)> expect;
    };
    const std::vector<Case> cases = {
        {"HTTP 500",
         "UserInfo",
         {FaultKind::Http500},
         [](const httplib::Result& r) {
             // Must be an ASSERT, since the lines below dereference the result. It leaves only
             // this lambda, so the loop still checks the journal and clears the fault.
             ASSERT_TRUE(r);
             EXPECT_EQ(r->status, 500);
             EXPECT_TRUE(r->body.empty());
         }},
        {"HTTP 404",
         "UserInfo",
         {FaultKind::Http404},
         [](const httplib::Result& r) {
             ASSERT_TRUE(r);
             EXPECT_EQ(r->status, 404);
             EXPECT_TRUE(r->body.empty());
         }},
        {"HTTP 304 empty",
         "VersionCheck",
         {FaultKind::Http304Empty},
         [](const httplib::Result& r) {
             ASSERT_TRUE(r);
             EXPECT_EQ(r->status, 304);
             EXPECT_TRUE(r->body.empty());
         }},
        {"garbage",
         "UserInfo",
         {FaultKind::Garbage},
         [](const httplib::Result& r) {
             ASSERT_TRUE(r);
             EXPECT_EQ(r->status, 200);
             // Checked apart from IsJson, because an empty body would pass the next line as well.
             EXPECT_FALSE(r->body.empty());
             EXPECT_FALSE(IsJson(r->body));
         }},
        {"truncated JSON",
         "UserInfo",
         {FaultKind::TruncatedJson},
         [](const httplib::Result& r) {
             ASSERT_TRUE(r);
             EXPECT_EQ(r->status, 200);
             // rfind with position 0 can match only at the very start, so this is a prefix test:
             // the body begins like a proper reply and then breaks off.
             EXPECT_EQ(r->body.rfind("{\"data\":", 0), 0u);
             EXPECT_FALSE(IsJson(r->body));
         }},
        {"wrong kind: money as a number",
         "UserInfo",
         {FaultKind::WrongKindJson},
         [](const httplib::Result& r) {
             const auto reply = ReplyOf(r);
             // The status still reports success, so the wrong type of a nested field is the only
             // sign of trouble a client gets.
             EXPECT_EQ(reply["status"], 1000);
             EXPECT_TRUE(reply["data"]["coin_brief"]["money_balance"].is_number());
         }},
        {"wrong kind: status as a text",
         "WithdrawProducts",
         {FaultKind::WrongKindJson},
         [](const httplib::Result& r) { EXPECT_TRUE(ReplyOf(r)["status"].is_string()); }},
        {"wrong signature",
         "UserInfo",
         {FaultKind::WrongSignature},
         [](const httplib::Result& r) { EXPECT_EQ(ReplyOf(r)["status"], 1001); }},
        {"status 1004",
         "UserInfo",
         {FaultKind::Status, 0, 1004},
         [](const httplib::Result& r) {
             const auto reply = ReplyOf(r);
             EXPECT_EQ(reply["status"], 1004);
             // A failing status still comes with data of the family's usual kind, here an object.
             EXPECT_TRUE(reply["data"].is_object());
         }},
        {"status 200 on a flag family",
         "WordCheck",
         {FaultKind::Status, 0, 200},
         [](const httplib::Result& r) {
             const auto reply = ReplyOf(r);
             EXPECT_EQ(reply["status"], 200);
             EXPECT_EQ(reply["data"], false);  // still a readable flag
         }},
        {"dropped connection",
         "UserInfo",
         {FaultKind::DropConnection},
         [](const httplib::Result& r) { EXPECT_FALSE(r); }},
        {"cut body",
         "UserInfo",
         {FaultKind::CutBody},
         [](const httplib::Result& r) { EXPECT_FALSE(r) << (r ? r->body : std::string{}); }},
        {"slow",
         "UserInfo",
         {FaultKind::Slow, 200},
         [](const httplib::Result& r) { EXPECT_EQ(ReplyOf(r)["status"], 1000); }},
    };
    const std::string openUid = Login("dev-1");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        sim->SetFault(c.family, c.fault);
        httplib::Client fresh("127.0.0.1", sim->Port());  // a dropped connection must not spoil the next case
        // Far above the 200 ms of the slow row, so a delay is never mistaken for a lost reply.
        fresh.set_read_timeout(10, 0);
        const auto started = std::chrono::steady_clock::now();
        const auto result = Send(fresh, ValidRequest(c.family, CommonParams("dev-1", openUid)));
        c.expect(result);
        // Only a lower bound is checked, so a loaded machine cannot fail this row by being slower
        // than the delay.
        if (c.fault.kind == FaultKind::Slow) {
            EXPECT_GE(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(c.fault.delayMs));
        }
        // Has to be read before the follow-up request below, which adds an entry of its own at the
        // back.
        const auto entry = sim->Journal().back();
        EXPECT_EQ(entry.family, c.family);
        EXPECT_FALSE(entry.violation) << entry.verdict;  // the request itself was sound
        sim->ClearFaults();
        // Shows that the fault ended with ClearFaults and that neither the user nor this client
        // was harmed by it, even after a broken connection.
        EXPECT_EQ(ReplyOf(Send(fresh, ValidRequest(c.family, CommonParams("dev-1", openUid))))["status"], 1000);
    }
    EXPECT_TRUE(sim->Clean());
}

// The journal keeps two results apart: httpStatus is the HTTP code that went out, status is the
// number inside the reply body. Each SetFault here replaces the family's previous rule, so no
// clearing is needed in between.
TEST_F(SimTest, TheJournalRecordsWhatTheFaultSent)
{
    sim->SetFault("VersionCheck", {FaultKind::Http500});
    Call(ValidRequest("VersionCheck"));
    EXPECT_EQ(sim->Journal().back().httpStatus, 500);
    sim->SetFault("VersionCheck", {FaultKind::DropConnection});
    httplib::Client fresh("127.0.0.1", sim->Port());
    Send(fresh, ValidRequest("VersionCheck"));
    // No HTTP response left the simulator, and the entry says so with 0. The request is journalled
    // all the same.
    EXPECT_EQ(sim->Journal().back().httpStatus, 0);
    sim->SetFault("VersionCheck", {FaultKind::Status, 0, 1234});
    Call(ValidRequest("VersionCheck"));
    EXPECT_EQ(sim->Journal().back().status, 1234);
}

TEST_F(SimTest, FaultsSelectTheNthRequestOfTheirFamilyForSoManyTimes)
{
    // nth counts from 1, and 0 acts from the first request on; times -1 has no end, and 0 never
    // fires. So {2, 2} spares request 1, fails 2 and 3, and spares 4 and 5, while {4, -1} fails 4
    // and everything after it.
    struct Case {
        int nth;
        int times;
        std::vector<int> expected;
    };  // HTTP status of requests 1..5
    const Case cases[] = {
        {0, -1, {500, 500, 500, 500, 500}}, {1, 1, {500, 200, 200, 200, 200}}, {2, 2, {200, 500, 500, 200, 200}},
        {4, -1, {200, 200, 200, 500, 500}}, {3, 0, {200, 200, 200, 200, 200}},
    };
    for (const auto& c : cases) {
        // Setting the rule must also restart the family's count. The row {1, 1} expects its first
        // request to fail although the row before it has already sent five.
        sim->SetFault("VersionCheck", {FaultKind::Http500}, c.nth, c.times);
        for (std::size_t i = 0; i < c.expected.size(); ++i) {
            const auto result = Call(ValidRequest("VersionCheck"));
            ASSERT_TRUE(result);
            EXPECT_EQ(result->status, c.expected[i]) << "nth " << c.nth << " times " << c.times << " request " << i + 1;
            // Requests of other families neither count nor suffer.
            EXPECT_EQ(Call(ValidRequest("TaskTaskKey"))->status, 200);
        }
    }
}

TEST_F(SimTest, TheWildcardFaultHitsEveryFamilyUnlessOneHasItsOwn)
{
    sim->SetFault("*", {FaultKind::Http404});
    sim->SetFault("TaskTaskKey", {FaultKind::Status, 0, 1500});
    EXPECT_EQ(Call(ValidRequest("VersionCheck"))->status, 404);
    EXPECT_EQ(Call(ValidRequest("GameRankUser"))->status, 404);
    // Under the wildcard this would be an empty 404. The readable reply with 1500 shows that the
    // family's own rule is used in place of the wildcard, not on top of it.
    EXPECT_EQ(ReplyOf(Call(ValidRequest("TaskTaskKey")))["status"], 1500);
    // An unknown name throws at once, so a misspelt family cannot leave a test running with a
    // fault that never fires.
    EXPECT_THROW(sim->SetFault("NoSuchFamily", {FaultKind::Http500}), std::invalid_argument);
}

TEST_F(SimTest, HeldRequestsAnswerOnRelease)
{
    sim->SetFault("UserInfo", {FaultKind::Hold});
    // The async policy is needed: a deferred task would start only at get(), and the held count
    // would never reach 2. Each task has its own client, so a waiting request blocks no connection
    // but its own.
    auto first = std::async(std::launch::async, [this] {
        httplib::Client own("127.0.0.1", sim->Port());
        own.set_read_timeout(30, 0);
        return Send(own, ValidRequest("UserInfo"));
    });
    auto second = std::async(std::launch::async, [this] {
        httplib::Client own("127.0.0.1", sim->Port());
        own.set_read_timeout(30, 0);
        return Send(own, ValidRequest("UserInfo"));
    });
    WaitForHeld(*sim, 2);
    // A timeout after 50 ms shows that the request is really waiting and has not been counted and
    // answered.
    EXPECT_EQ(first.wait_for(std::chrono::milliseconds(50)), std::future_status::timeout);
    // Other families go on meanwhile.
    EXPECT_EQ(ReplyOf(Call(ValidRequest("VersionCheck")))["status"], 1000);
    // One call frees both requests, and it must come before get(), which blocks until the reply is
    // there.
    sim->ReleaseHeld();
    EXPECT_EQ(ReplyOf(first.get())["status"], 1000);
    EXPECT_EQ(ReplyOf(second.get())["status"], 1000);
    EXPECT_EQ(sim->HeldCount(), 0);
}

TEST_F(SimTest, StopReleasesHeldRequests)
{
    sim->SetFault("UserInfo", {FaultKind::Hold});
    auto held = std::async(std::launch::async, [this] {
        httplib::Client own("127.0.0.1", sim->Port());
        own.set_read_timeout(30, 0);
        return Send(own, ValidRequest("UserInfo"));
    });
    WaitForHeld(*sim, 1);
    // The Hold rule is still armed and nobody calls ReleaseHeld, so Stop alone has to let the
    // request go. The client gets the normal reply, not a broken connection.
    sim->Stop();
    EXPECT_EQ(ReplyOf(held.get())["status"], 1000);
}

TEST_F(SimTest, AFaultedLoginIssuesNobody)
{
    // First request, one time only, so the second login below goes through without ClearFaults.
    sim->SetFault("LoginVisitor", {FaultKind::Http500}, 1, 1);
    EXPECT_EQ(Call(ValidRequest("LoginVisitor"))->status, 500);
    // The device is still unknown: binding needs a login.
    EXPECT_NE(ReplyOf(Call(ValidRequest("UserInvite")))["desc"].get<std::string>().find("not logged in"),
              std::string::npos);
    const std::string openUid = Login("dev-1");
    EXPECT_FALSE(openUid.empty());
    EXPECT_EQ(ReplyOf(Call(ValidRequest("UserInfo", CommonParams("dev-1", openUid))))["status"], 1000);
    // The refused UserInvite is an answer of the server and not a violation, so the journal still
    // counts as clean.
    EXPECT_TRUE(sim->Clean());
}

TEST_F(SimTest, ResetForgetsJournalFaultsAndUsers)
{
    const std::string openUid = Login("dev-1");
    sim->SetFault("VersionCheck", {FaultKind::Http500});
    Call(ValidRequest("UserInfo", CommonParams("dev-1", "ou-guess")));  // a violation
    // Without this the check for a clean simulator after the reset would prove nothing.
    ASSERT_FALSE(sim->Clean());
    sim->Reset();
    EXPECT_TRUE(sim->Journal().empty());
    EXPECT_TRUE(sim->Clean());
    // The Http500 rule was set without a limit, so a 200 here means the reset removed it.
    EXPECT_EQ(Call(ValidRequest("VersionCheck"))->status, 200);
    // The old id is unknown now.
    EXPECT_EQ(ReplyOf(Call(ValidRequest("UserInfo", CommonParams("dev-1", openUid))))["status"], 1003);
}

}  // namespace
}  // namespace Quillborne::Sim::Testing
