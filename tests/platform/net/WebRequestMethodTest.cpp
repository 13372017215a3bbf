// Methods, request bodies and headers against the loopback server's echo, and the response
// headers that come back; what the pump does when its world goes.
#include "platform/net/WebRequest.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/NetFixture.h"

#include <gmock/gmock.h>
#include <nlohmann/json.hpp>

#include <memory>
#include <optional>
#include <string>

using Engine::WebMethod;
using Engine::WebRequest;
using Engine::WebRequestResult;
using Quillborne::Testing::LoopbackServer;
using ::testing::HasSubstr;

namespace {

// Sends requests to the loopback server's echo and checks both directions: the JSON body tells
// what the server saw, the response headers tell what came back. Run installs a buffer, sends and
// steps until the request is done, and Body then reads that same buffer. The later tests turn to
// which world carries a request: one world ends with a transfer stalled, two worlds stand side by
// side, and the last test has no world at all, so it does without the fixture.
class WebRequestMethodThreads : public LoopbackTest {
protected:
    // Sends the request with a buffer for its body and steps until it is done.
    void Run(WebRequest& request)
    {
        request.SetDownloadHandler(std::make_unique<Engine::DownloadHandlerBuffer>());
        request.SendWebRequest();
        // A failed assertion here returns from Run only, so the calling test carries on and has to
        // check the result itself.
        ASSERT_TRUE(StepUntil([&] { return request.isDone(); }));
    }

    // The cast is unchecked: the request must hold a DownloadHandlerBuffer, either from Run or set
    // by hand before sending.
    static std::string Body(const WebRequest& request)
    {
        return static_cast<const Engine::DownloadHandlerBuffer*>(request.downloadHandler())->text();
    }

    std::string EchoUrl() const { return server.Url(LoopbackServer::EchoPath); }

};

TEST_F(WebRequestMethodThreads, EachMethodArrivesWithItsBodyTypeAndHeaders)
{
    struct Case {
        WebMethod method;
        const char* name;
        std::string body;
        std::string contentType;
    };
    const Case cases[] = {
        {WebMethod::Get, "GET", "", ""},
        {WebMethod::Post, "POST", R"({"level": 3})", "application/json"},
        {WebMethod::Post, "POST", "", ""},
        {WebMethod::Put, "PUT", "name=Quill&score=12", "application/x-www-form-urlencoded"},
        {WebMethod::Delete, "DELETE", "", ""},
        {WebMethod::Delete, "DELETE", "why=gone", "text/plain"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " with body \"" + c.body + "\"");
        WebRequest request(EchoUrl(), c.method);
        // Rows with an empty body skip this call, so they cover requests on which no body was ever
        // set. For the bare POST the echo must then show an empty body and no content type.
        if (!c.body.empty()) request.SetRequestBody(c.body, c.contentType);
        request.SetRequestHeader("X-Quill-Token", "t-123");
        Run(request);
        ASSERT_EQ(request.result(), WebRequestResult::Success) << request.error();
        const nlohmann::json echo = nlohmann::json::parse(Body(request));
        EXPECT_EQ(echo["method"], c.name);
        EXPECT_EQ(echo["body"], c.body);
        // value() reads a missing header as "", so it shows up as a plain mismatch. The [] on a
        // const json needs its key to exist.
        EXPECT_EQ(echo["headers"].value("X-Quill-Token", ""), "t-123");
        // No type of curl's own choosing goes with a body.
        EXPECT_EQ(echo["headers"].value("Content-Type", ""), c.contentType);
        // libcurl can add "Expect: 100-continue" to a request with a body and then wait for the
        // server's go-ahead.
        EXPECT_FALSE(echo["headers"].contains("Expect"));
        EXPECT_EQ(request.GetResponseHeader("X-Echo-Method"), c.name);
        // This is the type of the echo's own JSON answer, so it stays the same for the row that
        // sends text/plain.
        EXPECT_EQ(request.GetResponseHeader("content-type"), "application/json");
    }
}

TEST_F(WebRequestMethodThreads, ALargeBodyArrivesWholeWithoutWaitingForAContinue)
{
    // 3,145,728 bytes, a size at which libcurl would by default ask for a 100 Continue over
    // HTTP/1.1 before sending the body.
    const std::string body(3 * 1024 * 1024, 'q');
    auto request = WebRequest::Post(EchoUrl(), body, "application/octet-stream");
    Run(*request);
    ASSERT_EQ(request->result(), WebRequestResult::Success) << request->error();
    EXPECT_EQ(request->GetResponseHeader("X-Echo-Body-Length"), std::to_string(body.size()));
}

TEST_F(WebRequestMethodThreads, AHeadRequestGetsTheResponseHeadersAndNoBody)
{
    WebRequest request(EchoUrl(), WebMethod::Head);
    Run(request);
    ASSERT_EQ(request.result(), WebRequestResult::Success) << request.error();
    EXPECT_EQ(request.responseCode(), 200);
    EXPECT_EQ(request.GetResponseHeader("X-Echo-Method"), "HEAD");
    // A HEAD response ends with its headers even when they announce a length, so the transfer must
    // finish without waiting for a body.
    EXPECT_EQ(Body(request), "");
    EXPECT_EQ(request.downloadedBytes(), 0u);
}

TEST_F(WebRequestMethodThreads, ABodyOnAGetOrHeadAndAnythingButGetOnAFileAreRefusedWithoutSending)
{
    struct Case {
        std::string url;
        WebMethod method;
        bool body;
        const char* error;
    };
    // The file row has no body, so its method alone is the reason for the refusal. The file is
    // never created here, yet the error is about the method and not about a failed open.
    const Case cases[] = {
        {EchoUrl(), WebMethod::Get, true, "A GET request carries no body."},
        {EchoUrl(), WebMethod::Head, true, "A HEAD request carries no body."},
        {WebRequest::FileUrl(dataRoot() / "any.txt"), WebMethod::Post, false, "A file:// address is read with GET, not POST."},
    };
    for (const Case& c : cases) {
        WebRequest request(c.url, c.method);
        if (c.body) request.SetRequestBody("x", "text/plain");
        // A refusal is no exception: the request is sent as usual and then reads as done, with the
        // reason in its error.
        Run(request);
        EXPECT_EQ(request.result(), WebRequestResult::ConnectionError);
        EXPECT_EQ(request.error(), c.error);
    }
    EXPECT_TRUE(server.RequestsFor(LoopbackServer::EchoPath).empty());
}

TEST_F(WebRequestMethodThreads, TheMethodBodyAndHeadersAreFixedOnceSent)
{
    auto request = WebRequest::Post(EchoUrl(), "first", "text/plain");
    request->SetDownloadHandler(std::make_unique<Engine::DownloadHandlerBuffer>());
    request->SendWebRequest();
    // No frame runs between the send and these two calls, so it is the send that fixes the
    // request, not the first pump. Each call logs one error and changes nothing, which makes the
    // two errors counted at the end.
    request->SetMethod(WebMethod::Put);
    request->SetRequestBody("second", "application/json");
    ASSERT_TRUE(StepUntil([&] { return request->isDone(); }));
    const nlohmann::json echo = nlohmann::json::parse(Body(*request));
    EXPECT_EQ(echo["method"], "POST");
    EXPECT_EQ(echo["body"], "first");
    EXPECT_EQ(echo["headers"].value("Content-Type", ""), "text/plain");
    EXPECT_EQ(CountLogged(Engine::LogType::Error), 2);
}

// ---- The pump and its world ----

TEST_F(WebRequestMethodThreads, ARequestThatOutlivesItsWorldReadsAsEndedAndNothingReachesTheGonePump)
{
    // Declared outside the block so that it is still there after the world has gone at the closing
    // brace.
    std::unique_ptr<WebRequest> request;
    {
        Engine::WorldOptions options;
        options.dataRoot = dataRoot() / "other";
        Engine::World other(options);
        // The stalled path keeps the transfer from finishing by itself before the world does.
        server.SetFault("/stall", LoopbackServer::Fault::Stall);
        request = WebRequest::Get(server.Url("/stall"));
        bool completed = false;
        request->SetCompleted([&completed](WebRequest&) { completed = true; });
        request->SendWebRequest();
        other.Step(0.125f);
        EXPECT_EQ(WebRequest::RunningCount(), 1);
        EXPECT_FALSE(completed);
    }
    // Nothing is stepped after the block, so the ending world itself must have put the request
    // into this state.
    EXPECT_TRUE(request->isDone());
    EXPECT_EQ(request->result(), WebRequestResult::ConnectionError);
    EXPECT_EQ(request->error(), "The world ended before the request finished.");
    // Both the abort and the destructor run when the pump that carried the request no longer
    // exists.
    request->Abort();
    request.reset();
}

TEST_F(WebRequestMethodThreads, EachWorldPumpsOnlyItsOwnRequests)
{
    server.AddFile("/a.txt", "a");
    auto mine = WebRequest::Get(server.Url("/a.txt"));
    // Sent before the second world is made, so the request belongs to the fixture's world.
    mine->SendWebRequest();
    Engine::WorldOptions options;
    options.dataRoot = dataRoot() / "other";
    auto other = std::make_unique<Engine::World>(options);
    // The newer world is current; stepping it leaves the fixture's request where it was.
    for (int i = 0; i < 20; ++i) {
        other->Step(0.125f);
        // The waits give a one-byte transfer ample time to arrive, so if it is still not done,
        // that is because its own world was not stepped.
        WebRequest::WaitForActivity(std::chrono::milliseconds(5));
    }
    EXPECT_FALSE(mine->isDone());
    other.reset();
    ASSERT_TRUE(StepUntil([&] { return mine->isDone(); }));
    EXPECT_EQ(mine->result(), WebRequestResult::Success);
}

TEST(WebRequestWithoutWorld, ARequestSentWithoutAWorldEndsAtOnceWithoutACompletion)
{
    // A world left over from another test would carry the request, and the checks below would mean
    // nothing.
    ASSERT_EQ(Engine::World::Current(), nullptr);
    const bool echo = Engine::Debug::ConsoleEcho();
    Engine::Debug::SetConsoleEcho(false);
    bool completed = false;
    WebRequest request("http://127.0.0.1:9/none");
    request.SetCompleted([&completed](WebRequest&) { completed = true; });
    request.SendWebRequest();
    // Put back before the checks, to whatever it was, since no fixture restores it here.
    Engine::Debug::SetConsoleEcho(echo);
    // With no world there is nothing to step, so SendWebRequest must have ended the request before
    // it returned.
    EXPECT_TRUE(request.isDone());
    EXPECT_EQ(request.result(), WebRequestResult::ConnectionError);
    EXPECT_EQ(request.error(), "A web request needs a running world to carry it.");
    EXPECT_FALSE(completed);
    EXPECT_EQ(WebRequest::RunningCount(), 0);
}

}  // namespace
