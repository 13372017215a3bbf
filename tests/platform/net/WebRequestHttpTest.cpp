// Web requests against the loopback server: ranges, error statuses, cut-off and stalled
// bodies, streaming and https checks.
#include "platform/net/WebRequest.h"
#include "tests/platform/net/RecordingHandler.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/NetFixture.h"
#include "tests/support/TestCertificates.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <memory>

using Engine::WebRequest;
using Engine::WebRequestResult;
using Quillborne::Testing::LoopbackServer;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

namespace {

class WebRequestHttpThreads : public LoopbackTest {
protected:
    void SetUp() override
    {
        LoopbackTest::SetUp();
        server.AddFile("/ten.bin", "0123456789");
    }

    // The log is filled through the handler's reference, so it must outlive the returned request.
    // An empty range sends no Range header.
    std::unique_ptr<WebRequest> Fetch(const std::string& path, HandlerLog& log, const std::string& range = {},
                                      int stall = 10)
    {
        auto request = WebRequest::Get(server.Url(path));
        if (!range.empty()) request->SetRequestHeader("Range", range);
        request->SetStallTimeout(stall);
        request->SetDownloadHandler(std::make_unique<RecordingHandler>(log));
        request->SendWebRequest();
        // EXPECT rather than ASSERT, as a function that returns a value cannot use gtest's ASSERT
        // macros. A request that never finishes is still returned, and the caller's checks then
        // fail on it.
        EXPECT_TRUE(StepUntil([&] { return request->isDone(); })) << path;
        return request;
    }
};

TEST_F(WebRequestHttpThreads, APumpBudgetSpreadsAFastBodyOverFramesAndLosesNothing)
{
    const std::string body = Pattern(4 << 20);
    server.AddFile("/big.bin", body);
    // The 4 MiB body is 16 budgets long, and a budget is four chunks, so no single pump may
    // deliver it whole.
    constexpr std::size_t budget = 256 * 1024, chunk = 64 * 1024;
    HandlerLog log;
    auto request = WebRequest::Get(server.Url("/big.bin"));
    request->SetBufferSize(static_cast<long>(chunk));
    request->SetPumpBudget(budget);
    request->SetDownloadHandler(std::make_unique<RecordingHandler>(log));
    request->SendWebRequest();
    std::size_t before = 0, most = 0;
    int pumps = 0;
    ASSERT_TRUE(StepUntil([&] {
        // Records the most that the body grew between two looks at it, which is what one step
        // delivered.
        most = std::max(most, log.body.size() - before);
        before = log.body.size();
        ++pumps;
        return request->isDone();
    }));
    EXPECT_EQ(request->result(), WebRequestResult::Success);
    // Compared inside EXPECT_TRUE so that a failure does not print two bodies of 4 MiB.
    EXPECT_TRUE(log.body == body);
    // The chunk that reaches the budget is the last of its pump.
    EXPECT_LE(most, budget + chunk);
    // 4194304 bytes at no more than 327680 a pump take at least 12 pumps after rounding down.
    EXPECT_GE(pumps, static_cast<int>(body.size() / (budget + chunk)));
}

TEST_F(WebRequestHttpThreads, ARangeRequestGets206WithTheTail)
{
    HandlerLog log;
    // An open range from offset 4: bytes 4 to 9 of 10, so six bytes arrive. The 206 counts as a
    // success just as a 200 does.
    auto request = Fetch("/ten.bin", log, "bytes=4-");
    EXPECT_EQ(request->result(), WebRequestResult::Success);
    EXPECT_EQ(request->responseCode(), 206);
    EXPECT_EQ(request->GetResponseHeader("Content-Range"), "bytes 4-9/10");
    EXPECT_EQ(log.body, "456789");
    EXPECT_THAT(log.responses, ElementsAre(206));
    // Stops here unless exactly one request was logged, since the next line indexes it.
    ASSERT_EQ(server.Requests().size(), 1u);
    EXPECT_EQ(server.Requests()[0].range, "bytes=4-");
}

TEST_F(WebRequestHttpThreads, ErrorStatusesAreHttpErrorsWithTheStatusLine)
{
    struct Case {
        LoopbackServer::Fault fault;
        long code;
        const char* line;
    };
    for (const Case& c : {Case{LoopbackServer::Fault::NotFound, 404, "HTTP/1.1 404 Not Found"},
                          Case{LoopbackServer::Fault::ServerError, 500, "HTTP/1.1 500 Internal Server Error"}}) {
        server.SetFault("/ten.bin", c.fault);
        HandlerLog log;
        auto request = Fetch("/ten.bin", log);
        // The exchange itself worked, so an error status is a protocol error and not a network
        // one. The error text is the server's status line.
        EXPECT_EQ(request->result(), WebRequestResult::ProtocolError) << c.code;
        EXPECT_TRUE(request->isHttpError());
        EXPECT_FALSE(request->isNetworkError());
        EXPECT_EQ(request->responseCode(), c.code);
        EXPECT_EQ(request->error(), c.line);
        EXPECT_THAT(log.responses, ElementsAre(c.code));
        // The handler is completed even though the status was an error, and only once.
        EXPECT_EQ(log.completes, 1);
    }
}

TEST_F(WebRequestHttpThreads, AnUnknownPathIsA404)
{
    HandlerLog log;
    // No fault is set for this path; the server answers 404 because no such file was added.
    auto request = Fetch("/nothing.bin", log);
    EXPECT_EQ(request->responseCode(), 404);
    EXPECT_TRUE(request->isHttpError());
}

TEST_F(WebRequestHttpThreads, ABodyCutShortIsANetworkErrorWithWhatArrived)
{
    server.AddFile("/big.bin", Pattern(300000));
    // The server stops after 100000 of the 300000 bytes.
    server.SetFault("/big.bin", {LoopbackServer::Fault::CutShort, 100000});
    HandlerLog log;
    auto request = Fetch("/big.bin", log);
    EXPECT_EQ(request->result(), WebRequestResult::ConnectionError);
    // The status had arrived before the cut, so 200 stands beside a connection error. A caller has
    // to check the result and not just the code.
    EXPECT_EQ(request->responseCode(), 200);
    EXPECT_THAT(request->error(), ::testing::Not(IsEmpty()));
    EXPECT_EQ(request->downloadedBytes(), 100000u);
    // What came before the cut has already reached the handler, in order, and is not taken back.
    EXPECT_EQ(log.body, Pattern(300000).substr(0, 100000));
}

TEST_F(WebRequestHttpThreads, AStalledServerFailsTheRequestAfterTheStallTimeout)
{
    server.SetFault("/ten.bin", LoopbackServer::Fault::Stall);
    HandlerLog log;
    // The empty range is passed only to reach the last argument. A stall timeout of 1 in place of
    // the default 10 keeps the wait short.
    auto request = Fetch("/ten.bin", log, {}, 1);
    EXPECT_EQ(request->result(), WebRequestResult::ConnectionError);
    EXPECT_THAT(request->error(), HasSubstr("too slow"));
    EXPECT_TRUE(log.body.empty());
}

TEST_F(WebRequestHttpThreads, ALargeBodyStreamsInChunksWithProgressThatOnlyGrows)
{
    const std::string content = Pattern(8 << 20);
    server.AddFile("/large.bin", content);
    HandlerLog log;
    auto request = WebRequest::Get(server.Url("/large.bin"));
    request->SetDownloadHandler(std::make_unique<RecordingHandler>(log));
    request->SendWebRequest();
    float last = 0.0f;
    bool monotonic = true;
    ASSERT_TRUE(StepUntil([&] {
        const float progress = request->downloadProgress();
        // Looks at each step and remembers one failure, so a drop in the middle is not hidden by a
        // good value at the end.
        monotonic = monotonic && progress >= last && progress >= 0.0f && progress <= 1.0f;
        last = progress;
        return request->isDone();
    }));
    EXPECT_TRUE(monotonic);
    EXPECT_EQ(request->result(), WebRequestResult::Success);
    EXPECT_EQ(request->expectedContentLength(), static_cast<std::int64_t>(content.size()));
    // The length is announced once for the whole body, not once per chunk.
    EXPECT_THAT(log.lengths, ElementsAre(content.size()));
    // The body must come in pieces, so a handler cannot count on seeing it in one call.
    EXPECT_GT(log.chunks.size(), 1u);
    EXPECT_TRUE(log.body == content);
}

TEST_F(WebRequestHttpThreads, ManyTransfersRunAtOnce)
{
    // Sized up front: the handlers hold references to the elements, and a vector that grew would
    // move them.
    std::vector<HandlerLog> logs(6);
    std::vector<std::unique_ptr<WebRequest>> requests;
    for (std::size_t i = 0; i < logs.size(); ++i) {
        // Each body is one byte longer than the one before, so data delivered to the wrong handler
        // fails the comparison below.
        server.AddFile("/f" + std::to_string(i), Pattern(200000 + i));
        requests.push_back(WebRequest::Get(server.Url("/f" + std::to_string(i))));
        requests.back()->SetDownloadHandler(std::make_unique<RecordingHandler>(logs[i]));
        requests.back()->SendWebRequest();
    }
    // A request counts as running from the moment it is sent, before any step has been made.
    EXPECT_EQ(WebRequest::RunningCount(), 6);
    ASSERT_TRUE(StepUntil([&] {
        return std::all_of(requests.begin(), requests.end(), [](const auto& r) { return r->isDone(); });
    }));
    for (std::size_t i = 0; i < logs.size(); ++i) EXPECT_TRUE(logs[i].body == Pattern(200000 + i)) << i;
    // Finished requests no longer count, although the objects are still held here.
    EXPECT_EQ(WebRequest::RunningCount(), 0);
}

TEST_F(WebRequestHttpThreads, AHandlerThatRefusesTheResponseStopsTheTransfer)
{
    server.AddFile("/large.bin", Pattern(4 << 20));
    HandlerLog log;
    auto request = WebRequest::Get(server.Url("/large.bin"));
    auto handler = std::make_unique<RecordingHandler>(log);
    // Set before the move, because the request owns the handler from then on.
    handler->acceptResponse = false;
    request->SetDownloadHandler(std::move(handler));
    request->SendWebRequest();
    ASSERT_TRUE(StepUntil([&] { return request->isDone(); }));
    // A refusal by the handler has a result of its own, apart from the connection and protocol
    // errors. No byte of the body is passed on after it.
    EXPECT_EQ(request->result(), WebRequestResult::DataProcessingError);
    EXPECT_TRUE(log.body.empty());
}

TEST_F(WebRequestHttpThreads, AFileHandlerReplacesItsFileOnlyAfterASuccess)
{
    const auto target = dataRoot() / "copy" / "ten.bin";
    // The order matters: the first request puts the file in place, then the 404 aims at the same
    // target and must leave it alone.
    for (const char* path : {"/ten.bin", "/missing.bin"}) {
        auto request = WebRequest::Get(server.Url(path));
        request->SetDownloadHandler(std::make_unique<Engine::DownloadHandlerFile>(target));
        request->SendWebRequest();
        // The request is destroyed at the end of each turn, so both handlers are gone before the
        // file is read.
        ASSERT_TRUE(StepUntil([&] { return request->isDone(); }));
    }
    std::ifstream in(target, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "0123456789");
    // Neither the success nor the failure may leave the partial file behind.
    EXPECT_FALSE(std::filesystem::exists(target.string() + ".part"));
}

// ---- https ----

class WebRequestTlsThreads : public NetTest {
protected:
    // Each test brings its own server, as the certificate is what differs. A null trusted leaves
    // the request's default trust as it is.
    std::unique_ptr<WebRequest> Fetch(LoopbackServer& server, const char* trusted)
    {
        server.AddFile("/ten.bin", "0123456789");
        auto request = WebRequest::Get(server.Url("/ten.bin"));
        if (trusted != nullptr) request->SetTrustedCertificates(trusted);
        request->SetStallTimeout(5);
        request->SetDownloadHandler(std::make_unique<RecordingHandler>(log));
        request->SendWebRequest();
        EXPECT_TRUE(StepUntil([&] { return request->isDone(); }));
        return request;
    }

    // A member of the fixture, so it outlives the request that a test body holds.
    HandlerLog log;
};

TEST_F(WebRequestTlsThreads, AnUntrustedCertificateIsRefused)
{
    LoopbackServer server({Quillborne::Testing::kLoopbackCertificatePem, Quillborne::Testing::kLoopbackKeyPem});
    ASSERT_TRUE(server.Start());
    auto request = Fetch(server, nullptr);
    EXPECT_EQ(request->result(), WebRequestResult::ConnectionError);
    EXPECT_THAT(request->error(), HasSubstr("certificate"));
    // The connection fails before a response is accepted, so the handler gets no data.
    EXPECT_TRUE(log.body.empty());
}

TEST_F(WebRequestTlsThreads, ATrustedCertificateForAnotherNameIsRefused)
{
    LoopbackServer server({Quillborne::Testing::kOtherNameCertificatePem, Quillborne::Testing::kOtherNameKeyPem});
    ASSERT_TRUE(server.Start());
    // The certificate is trusted here, which leaves the name as the only reason to refuse. The
    // error has to mention the host that was asked for.
    auto request = Fetch(server, Quillborne::Testing::kOtherNameCertificatePem);
    EXPECT_EQ(request->result(), WebRequestResult::ConnectionError);
    EXPECT_THAT(request->error(), HasSubstr("127.0.0.1"));
    EXPECT_TRUE(log.body.empty());
}

TEST_F(WebRequestTlsThreads, ATrustedCertificateForTheHostIsAccepted)
{
    LoopbackServer server({Quillborne::Testing::kLoopbackCertificatePem, Quillborne::Testing::kLoopbackKeyPem});
    ASSERT_TRUE(server.Start());
    // The same server certificate that was refused above without trust; handing it over as trusted
    // is the only difference.
    auto request = Fetch(server, Quillborne::Testing::kLoopbackCertificatePem);
    EXPECT_EQ(request->result(), WebRequestResult::Success) << request->error();
    EXPECT_EQ(log.body, "0123456789");
}

}  // namespace
