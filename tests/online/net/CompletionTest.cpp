// Each request completes exactly once, with the kind its reply, failure or time-out deserves,
// and only its own caller hears of it.
#include "tests/online/net/RequestFixture.h"

#include "app/boot/AppBoot.h"
#include "app/component/ComponentBoot.h"
#include "platform/net/WebRequest.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace Quillborne::Online::Testing {
namespace {

using Reply = GameServerStub::Reply;
// Scripted replies and log lines use this short path; a received request's path has /Mossfern in
// front of it.
constexpr const char* kTaskKeyPath = "/task/taskKey";

TEST_F(RequestTest, EachReplyKindReachesTheCallerOnceAndAtOnce)
{
    // Here outcome is the tail of the expected log line, starting at the colon after the path.
    // Some cases give only its beginning, since it is searched for as a substring.
    struct Case {
        const char* name;
        Reply reply;
        bool success;
        const char* outcome;
    };
    // The filler alone is as long as the limit, so the envelope around it takes the reply over. It
    // is otherwise a valid success reply, which leaves its size as the only reason to fail.
    const std::string tooLong = R"({"data":{},"status":1000,"desc":")" + std::string(HTTPNetMgr::kMaxReplyBytes, 'x') + R"("})";
    // An HTTP status other than 200 fails even when the body holds status 1000. With HTTP 200 the
    // envelope's own status decides: 1000 with data succeeds, another number fails under that
    // number, and a missing one counts as 0. A status given as the string "1000" is not converted;
    // the reply counts as unreadable.
    const std::vector<Case> cases{
        {"ok", {200, R"({"data":{"task_id":"t1"},"status":1000,"desc":"ok"})"}, true, ": ok"},
        {"status 1004", {200, R"({"data":{},"status":1004,"desc":"busy"})"}, false, ": status 1004"},
        {"HTTP 200 with status 200", {200, R"({"data":{},"status":200,"desc":"ok"})"}, false, ": status 200"},
        {"no status", {200, R"({"data":{}})"}, false, ": status 0"},
        {"HTTP 500", {500, R"({"data":{},"status":1000})"}, false, ": ResponseFail (HTTP 500)"},
        {"HTTP 404", {404, ""}, false, ": ResponseFail (HTTP 404)"},
        {"garbage", {200, "<html>not json"}, false, ": ResponseFail (reply does not read"},
        {"not the envelope", {200, R"([{"status":1000}])"}, false, ": ResponseFail (reply does not read"},
        {"wrong kind", {200, R"({"data":{},"status":"1000"})"}, false, ": ResponseFail (reply does not read"},
        {"status 1000 without data", {200, R"({"data":null,"status":1000})"}, false, ": ResponseFail (status 1000 without data)"},
        {"304 without body", {304, ""}, false, ": ResponseFail (HTTP 304 without a body)"},
        // A 304 response has no body by the HTTP rules: what a server writes after it never
        // arrives as the reply.
        {"304 with body", {304, R"({"data":{},"status":1000})"}, false, ": ResponseFail (HTTP 304 without a body)"},
        {"body over 1 MiB", {200, tooLong}, false, ": ResponseFail (reply over 1 MiB)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clearing the log for each case lets the check below demand exactly one outcome line.
        log->Clear();
        server.Script(kTaskKeyPath, c.reply);
        Calls calls;
        client->SendTaskTaskKeyRequest(Counter(calls.success), Counter(calls.fail));
        ASSERT_TRUE(UntilHeard(calls)) << "no answer before the time-out";
        EXPECT_EQ(calls.success, c.success ? 1 : 0);
        EXPECT_EQ(calls.fail, c.success ? 0 : 1);
        ASSERT_EQ(Outcomes().size(), 1u);
        EXPECT_NE(Outcomes()[0].find("http TaskTaskKey /task/taskKey" + std::string(c.outcome)), std::string::npos)
            << Outcomes()[0];
        // Six seconds take the game clock past the five-second time-out, so a timer left armed by
        // the completed request would show up as a second call.
        StepGameSeconds(6);
        EXPECT_EQ(calls.total(), 1) << "the time-out must not report a completed request again";
        EXPECT_EQ(client->PendingRequestCount(), 0);
    }
}

TEST_F(RequestTest, ANewerRequestOfTheFamilyNeverTakesAnOlderCallersPair)
{
    // The third member makes the server hold this reply until Release(). Only the first request
    // meets it, because ScriptOnce serves a single one; the second is answered normally.
    server.ScriptOnce(kTaskKeyPath, Reply{200, R"({"data":{},"status":1000})", true});
    Calls first, second;
    client->SendTaskTaskKeyRequest(Counter(first.success), Counter(first.fail));
    // The first request must have reached the server before the second is sent, or the second
    // could take the held reply instead.
    ASSERT_TRUE(StepUntil([&] { return server.HeldCount() == 1; }, 40));
    client->SendTaskTaskKeyRequest(Counter(second.success), Counter(second.fail));
    ASSERT_TRUE(UntilHeard(second));
    EXPECT_EQ(second.success, 1);
    // The family has one public pair of actions, which the second send replaced. Each caller is
    // still answered by its own reply, so a request has to keep the pair it was sent with.
    EXPECT_EQ(first.total(), 0) << "the newer reply ran the older caller's action";
    server.Release();
    ASSERT_TRUE(UntilHeard(first));
    EXPECT_EQ(first.success, 1);
    // The wait goes past both time-outs, to show that neither request reports again after its
    // reply.
    StepGameSeconds(6);
    EXPECT_EQ(first.total(), 1);
    EXPECT_EQ(second.total(), 1);
}

TEST_F(RequestTest, AFollowUpWithoutActionsDropsNobodysPair)
{
    // Status 1004 makes the held reply a failure, so the fail action below can only have come from
    // the first request's own reply.
    server.ScriptOnce(kTaskKeyPath, Reply{200, R"({"data":{},"status":1004})", true});
    Calls caller;
    client->SendTaskTaskKeyRequest(Counter(caller.success), Counter(caller.fail));
    ASSERT_TRUE(StepUntil([&] { return server.HeldCount() == 1; }, 40));
    client->SendTaskTaskKeyRequest(nullptr, nullptr);
    EXPECT_FALSE(client->OnTaskTaskKeySuccessAction) << "the family keeps the last caller's pair";
    // Two requests are pending after the follow-up; a count of one means that it has completed and
    // only the held one remains.
    ASSERT_TRUE(StepUntil([&] { return client->PendingRequestCount() == 1; }, 24));
    EXPECT_EQ(caller.total(), 0);
    server.Release();
    ASSERT_TRUE(UntilHeard(caller));
    EXPECT_EQ(caller.fail, 1);
    EXPECT_EQ(caller.success, 0);
}

TEST_F(RequestTest, TheTimeOutReportsOnceAfterFiveSecondsOfGameTimeAndEndsTheTransfer)
{
    server.Script(kTaskKeyPath, Reply{200, R"({"data":{},"status":1000})", true});
    Calls calls;
    client->SendTaskTaskKeyRequest(Counter(calls.success), Counter(calls.fail));
    EXPECT_EQ(client->_timeOutTaskTaskKeySecond, 5.0f);
    // A positive id means that the family's time-out is armed; -1 means that none is.
    EXPECT_GT(client->_timerTaskTaskKey, 0);
    StepGameSeconds(4.5f);
    EXPECT_EQ(server.HeldCount(), 1);
    EXPECT_EQ(calls.total(), 0) << "timed out before 5 s";
    // This brings the total to 5.25 s, just past the limit, after 4.5 s had to pass in silence.
    StepGameSeconds(0.75f);
    EXPECT_EQ(calls.fail, 1);
    EXPECT_EQ(client->_timerTaskTaskKey, -1);
    EXPECT_EQ(client->PendingRequestCount(), 0);
    // Reporting the time-out is not enough: the transfer must be ended too, or its late reply
    // would still come in.
    EXPECT_EQ(Engine::WebRequest::RunningCount(), 0) << "the transfer was left running";
    EXPECT_TRUE(HasLogLine("http TaskTaskKey /task/taskKey: TimeOut"));
    server.Release();
    StepGameSeconds(2);
    EXPECT_EQ(calls.total(), 1) << "the held reply reached the caller after its time-out";
}

TEST_F(RequestTest, ResettingTheFamilysTimerLeavesTheRequestToItsReply)
{
    server.ScriptOnce(kTaskKeyPath, Reply{200, R"({"data":{},"status":1000})", true});
    Calls calls;
    client->SendTaskTaskKeyRequest(Counter(calls.success), Counter(calls.fail));
    ASSERT_GT(client->_timerTaskTaskKey, 0);
    // Resetting cancels only the time-out. The request stays pending and its reply still completes
    // it, as the release below shows.
    client->ResetTaskTaskKeyTimer();
    EXPECT_EQ(client->_timerTaskTaskKey, -1);
    StepGameSeconds(6);
    EXPECT_EQ(calls.total(), 0) << "a cancelled time-out still fired";
    server.Release();
    ASSERT_TRUE(UntilHeard(calls));
    EXPECT_EQ(calls.success, 1);
}

TEST_F(RequestTest, AStoppedGameClockHoldsTheTimeOutButTheTransferLimitStillEndsIt)
{
    // Two limits guard a request: the time-out on the game clock and this one on the transfer
    // itself. With the game clock stopped only this one can end the request, and it is shortened
    // to keep the test quick.
    AppComponent::HTTPNetMgrTestPeer::SetTransferLimit(2);
    server.Script(kTaskKeyPath, Reply{200, R"({"data":{},"status":1000})", true});
    boot->GameSpeed(0);
    Calls calls;
    client->SendTaskTaskKeyRequest(Counter(calls.success), Counter(calls.fail));
    StepGameSeconds(6);  // 6 s of frames, none of them on the game clock
    EXPECT_EQ(calls.total(), 0) << "the time-out ran on a stopped game clock";
    // The transfer limit does not follow the stepped frames, since six seconds of them passed
    // above without reaching a limit of 2. Hence the large bound on this wait.
    ASSERT_TRUE(StepUntil([&] { return calls.total() > 0; }, 100000));
    EXPECT_EQ(calls.fail, 1);
    EXPECT_TRUE(HasLogLine("http TaskTaskKey /task/taskKey: ResponseFail (no response)"));
    EXPECT_FALSE(HasLogLine(": TimeOut"));
    // Once the clock runs again, the time-out of the completed request must not fire late.
    boot->GameSpeed(1);
    StepGameSeconds(6);
    EXPECT_EQ(calls.total(), 1);
}

TEST_F(RequestTest, AClientThatIsGoneRunsNothingOfItsPendingRequests)
{
    server.Script(kTaskKeyPath, Reply{200, R"({"data":{},"status":1000})", true});
    Calls calls;
    client->SendTaskTaskKeyRequest(Counter(calls.success), Counter(calls.fail));
    // The request must be with the server before the client goes, so that there is a running
    // transfer to end.
    ASSERT_TRUE(StepUntil([&] { return server.HeldCount() == 1; }, 24));
    world().Destroy(client);
    Step();
    EXPECT_EQ(HTTPNetMgr::Existing(), nullptr);
    EXPECT_EQ(Engine::WebRequest::RunningCount(), 0) << "the gone client's transfer kept running";
    // The actions refer to the local calls object, so a reply or time-out that outlived the client
    // would show here as a count.
    server.Release();
    StepGameSeconds(6);
    EXPECT_EQ(calls.total(), 0);
}

TEST_F(RequestTest, AClientGoneAfterTheModulesShutDownHasNoTimeOutLeftToTakeBack)
{
    server.Script(kTaskKeyPath, Reply{200, R"({"data":{},"status":1000})", true});
    Calls calls;
    client->SendTaskTaskKeyRequest(Counter(calls.success), Counter(calls.fail));
    ASSERT_TRUE(StepUntil([&] { return server.HeldCount() == 1; }, 24));
    // The order matters: the modules, the timer one among them, go first and the client after them
    // with a time-out still pending. Its teardown then has to do without the timer module, and the
    // log line checked below would betray a call to it.
    AppComponent::ComponentBoot::Shutdown(AppComponent::ShutdownType::None);
    world().Destroy(client);
    Step();
    EXPECT_FALSE(HasLogLine("Timer manager is invalid.")) << "the quitting client asked the gone timer module";
    server.Release();
    EXPECT_EQ(calls.total(), 0);
}

TEST_F(RequestTest, ASecondReplyOfACompletedRequestIsDroppedAndLogged)
{
    Calls calls;
    client->SendTaskTaskKeyRequest(Counter(calls.success), Counter(calls.fail));
    // The id is read right after the send, before any frame runs, so it is certain to belong to
    // this request.
    const std::uint64_t id = AppComponent::HTTPNetMgrTestPeer::LastRequestId(*client);
    ASSERT_TRUE(UntilHeard(calls));
    // The table row is the distance of the family's entry from the start of the table.
    const std::size_t row = static_cast<std::size_t>(HTTPNetMgr::FindFamily("TaskTaskKey") - HTTPNetMgr::Families().data());
    // This plays a second completion under an id that is no longer pending. It must reach no
    // action and leave only a log line.
    AppComponent::HTTPNetMgrTestPeer::CompleteAgain(*client, row, id);
    EXPECT_EQ(calls.total(), 1);
    EXPECT_TRUE(HasLogLine("http TaskTaskKey /task/taskKey: late reply dropped"));
}

TEST_F(RequestTest, ThrowingActionsAreLoggedAndGoNoFurther)
{
    server.ScriptOnce(kTaskKeyPath, Reply{500, ""});
    bool thrown = false;
    // Both actions throw, each with its own text, so the log shows which one ran. HTTP 500 must
    // lead to the fail action alone.
    client->SendTaskTaskKeyRequest([] { throw std::runtime_error("success went wrong"); }, [&] {
        thrown = true;
        throw std::runtime_error("fail went wrong");
    });
    // The flag is set before the throw, so the wait can end even though the action never returns
    // normally. An exception escaping the request code would surface here.
    ASSERT_NO_THROW(StepUntil([&] { return thrown; }, 24));
    EXPECT_TRUE(thrown);
    EXPECT_TRUE(HasLogLine("fail went wrong"));
    Calls next;
    client->SendTaskTaskKeyRequest([&next] {
        ++next.success;
        // An int is not a std::exception and has no text to log, so the general message naming the
        // action is expected instead.
        throw 7;
    }, nullptr);
    ASSERT_NO_THROW(UntilHeard(next));
    EXPECT_EQ(next.success, 1);
    EXPECT_TRUE(HasLogLine("TaskTaskKey: the success action threw"));
}

TEST_F(RequestTest, NullActionsAreSkipped)
{
    server.ScriptOnce(kTaskKeyPath, Reply{200, R"({"data":{},"status":1000})"});
    server.ScriptOnce(kTaskKeyPath, Reply{200, R"({"data":{},"status":1004})"});
    client->SendTaskTaskKeyRequest(nullptr, nullptr);
    client->SendTaskTaskKeyRequest(nullptr, nullptr);
    // With no actions to count, the two outcome lines are the only sign that both requests were
    // completed, one as a success and one as a failure.
    ASSERT_TRUE(StepUntil([&] { return Outcomes().size() == 2; }, 24));
    EXPECT_EQ(client->PendingRequestCount(), 0);
}

TEST_F(RequestTest, TransportFailuresFailAtOnceAsResponseFail)
{
    struct Case {
        const char* name;
        std::string host;
    };
    // The first host is allowed but refuses the connection. The other two are refused for using
    // plain http away from loopback; the last one begins with the loopback address as text, so a
    // check of the prefix alone would let it through.
    const std::vector<Case> cases{
        {"nothing listens", "http://127.0.0.1:1"},
        {"plain http off loopback", "http://game.quillborne.example"},
        {"a plain http name that is not loopback", "http://127.0.0.1.example"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log->Clear();
        UseServer(c.host);
        const int before = server.RequestCount();
        Calls calls;
        client->SendTaskTaskKeyRequest(Counter(calls.success), Counter(calls.fail));
        ASSERT_TRUE(UntilHeard(calls));
        EXPECT_EQ(calls.fail, 1);
        EXPECT_TRUE(HasLogLine("http TaskTaskKey /task/taskKey: ResponseFail (no response)"));
        // The stub server must not have been reached by any of these requests, whichever host was
        // asked for.
        EXPECT_EQ(server.RequestCount(), before);
    }
}

TEST_F(RequestTest, NoLogLineHoldsTheAddressTheQueryOrTheBody)
{
    const std::string content = "private-words-42";
    // The three replies are used up in order and cover success, HTTP failure and, through the held
    // one, the time-out. A fourth request below covers a refused host.
    server.ScriptOnce("/api/word/check", Reply{200, R"({"data":true,"status":1000})"});
    server.ScriptOnce("/api/word/check", Reply{500, "secret reply body"});
    server.ScriptOnce("/api/word/check", Reply{200, R"({"data":true,"status":1000})", true});
    std::vector<std::string> signatures;
    for (int i = 0; i < 3; ++i) {
        Calls calls;
        client->SendWordCheckRequest(content, Counter(calls.success), Counter(calls.fail));
        // The signature is taken right after each send, because the next request overwrites it.
        signatures.push_back(client->_appSign);
        // The held third request is waited out past its five seconds inside the loop, so its
        // time-out is reported while the calls object its actions refer to still exists.
        if (i < 2) ASSERT_TRUE(UntilHeard(calls));
        else StepGameSeconds(6);
    }
    UseServer("http://game.quillborne.example");
    client->SendWordCheckRequest(content, nullptr, nullptr);
    signatures.push_back(client->_appSign);
    StepGameSeconds(1);
    server.Release();
    const std::vector<std::string> lines = AllLogLines();
    // Without any lines the checks below would pass without having looked at anything.
    ASSERT_FALSE(lines.empty());
    for (const std::string& line : lines) {
        EXPECT_EQ(line.find(content), std::string::npos) << line;
        EXPECT_EQ(line.find("app_sign"), std::string::npos) << line;
        // A question mark would mean that an address was logged together with its query.
        EXPECT_EQ(line.find('?'), std::string::npos) << line;
        EXPECT_EQ(line.find("secret reply body"), std::string::npos) << line;
        EXPECT_EQ(line.find(kAppSecret), std::string::npos) << line;
        for (const std::string& sign : signatures) EXPECT_EQ(line.find(sign), std::string::npos) << line;
    }
    // These lines prove that the outcomes were logged at all, so the searches above had real lines
    // to look through.
    EXPECT_TRUE(HasLogLine("http WordCheck /api/word/check: ok"));
    EXPECT_TRUE(HasLogLine("http WordCheck /api/word/check: ResponseFail (HTTP 500)"));
    EXPECT_TRUE(HasLogLine("http WordCheck /api/word/check: TimeOut"));
}

}  // namespace
}  // namespace Quillborne::Online::Testing
