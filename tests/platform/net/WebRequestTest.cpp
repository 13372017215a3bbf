// Web requests without a server: local file reads, the address rules, aborts and callbacks
// that change the requests under the pump.
#include "platform/net/WebRequest.h"
#include "tests/platform/net/RecordingHandler.h"
#include "tests/support/NetFixture.h"

#include <gmock/gmock.h>

#include <fstream>
#include <memory>
#include <stdexcept>

using Engine::WebRequest;
using Engine::WebRequestResult;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;

namespace {

// Exercises requests that need no listening server: files read through file addresses, and
// addresses that are refused or cannot connect. Send attaches a recording handler and a completion
// counter and sends at once, but nothing is delivered until a frame is stepped, which leaves room
// to change or abort the request in between. The HandlerLog belongs to the test, so it still tells
// what arrived after a request is destroyed. Several tests act from inside the pump's callbacks by
// destroying a request, throwing or starting another. The second fixture's Fetch waits for the end
// and hands back the request for its result and error.
class WebRequestFileThreads : public NetTest {
protected:
    std::filesystem::path Write(const std::string& name, const std::string& content)
    {
        auto path = dataRoot() / name;
        // The temporary stream closes at the end of the statement, so the content is on disk
        // before a request opens the file. Binary mode keeps the byte count equal to the content's
        // length.
        std::ofstream(path, std::ios::binary) << content;
        return path;
    }

    // The log must outlive the returned request, whose handler writes to it. An empty range sends
    // no Range header, so the whole file is read.
    std::unique_ptr<WebRequest> Send(const std::string& url, HandlerLog& log, const std::string& range = {})
    {
        auto request = WebRequest::Get(url);
        if (!range.empty()) request->SetRequestHeader("Range", range);
        request->SetDownloadHandler(std::make_unique<RecordingHandler>(log));
        request->SetCompleted([this](WebRequest&) { ++completions; });
        request->SendWebRequest();
        return request;
    }

    // Shared by all requests made with Send in one test. Each test gets a fresh fixture, so it
    // starts at zero.
    int completions = 0;
};

TEST_F(WebRequestFileThreads, ALocalFileArrivesWholeWithStatus200)
{
    HandlerLog log;
    auto request = Send(WebRequest::FileUrl(Write("ten.bin", "0123456789")), log);
    ASSERT_TRUE(StepUntil([&] { return request->isDone(); }));
    EXPECT_EQ(request->result(), WebRequestResult::Success);
    EXPECT_EQ(request->responseCode(), 200);
    EXPECT_EQ(log.body, "0123456789");
    // Exactly one entry here and in the lengths: the response is reported once, before or apart
    // from the chunks.
    EXPECT_THAT(log.responses, ElementsAre(200));
    EXPECT_THAT(log.lengths, ElementsAre(10u));
    EXPECT_EQ(log.completes, 1);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(request->downloadedBytes(), 10u);
    EXPECT_EQ(request->downloadProgress(), 1.0f);
    EXPECT_THAT(request->error(), IsEmpty());
}

TEST_F(WebRequestFileThreads, ARangeHeaderReadsTheRestOfTheFileAs206)
{
    HandlerLog log;
    auto request = Send(WebRequest::FileUrl(Write("ten.bin", "0123456789")), log, "bytes=4-");
    ASSERT_TRUE(StepUntil([&] { return request->isDone(); }));
    EXPECT_EQ(request->result(), WebRequestResult::Success);
    EXPECT_EQ(request->responseCode(), 206);
    // The last position is inclusive: ten bytes read from offset 4 run from 4 to 9, with the full
    // size after the slash.
    EXPECT_EQ(request->GetResponseHeader("content-range"), "bytes 4-9/10");
    // The length of this answer, 10 - 4 = 6, and not the size of the file.
    EXPECT_EQ(request->expectedContentLength(), 6);
    EXPECT_EQ(log.body, "456789");
}

TEST_F(WebRequestFileThreads, ARangeFromTheEndOnIsNotSatisfiable)
{
    const std::string url = WebRequest::FileUrl(Write("ten.bin", "0123456789"));
    // Offsets 0 to 9 exist in a ten-byte file, so 10 is the first one that fails and 12 lies
    // clearly past the end.
    for (const char* range : {"bytes=10-", "bytes=12-"}) {
        HandlerLog log;
        auto request = Send(url, log, range);
        ASSERT_TRUE(StepUntil([&] { return request->isDone(); })) << range;
        // A bad range counts as a protocol error with a status, as it would from a server, while a
        // file that cannot be opened is a connection error.
        EXPECT_EQ(request->result(), WebRequestResult::ProtocolError) << range;
        EXPECT_EQ(request->responseCode(), 416) << range;
        EXPECT_TRUE(log.body.empty()) << range;
    }
}

TEST_F(WebRequestFileThreads, AMissingFileOrAFolderIsAnErrorNotAnEmptySuccess)
{
    // On Linux a folder can be opened for reading and fails only when read, so a successful open
    // does not prove that there is a file.
    std::filesystem::create_directories(dataRoot() / "folder");
    for (const auto& path : {dataRoot() / "missing.bin", dataRoot() / "folder"}) {
        HandlerLog log;
        auto request = Send(WebRequest::FileUrl(path), log);
        ASSERT_TRUE(StepUntil([&] { return request->isDone(); })) << path;
        EXPECT_EQ(request->result(), WebRequestResult::ConnectionError) << path;
        EXPECT_TRUE(request->isNetworkError()) << path;
        EXPECT_THAT(request->error(), HasSubstr("Couldn't open file " + path.string())) << path;
        EXPECT_TRUE(log.body.empty()) << path;
        // The handler hears of the end even when the transfer failed; after an abort it does not.
        EXPECT_EQ(log.completes, 1) << path;
    }
}

TEST_F(WebRequestFileThreads, FileUrlsHaveThreeSlashesAndEscapeWhatAUrlCannotCarry)
{
    // Left as it is, "#" would start a fragment and cut the path short, and "%" would be read as
    // the start of an escape.
    EXPECT_EQ(WebRequest::FileUrl("/data/a b#1%.bin"), "file:///data/a%20b%231%25.bin");
    HandlerLog log;
    // The round trip: the escaped name must be decoded again to find the file on disk.
    auto request = Send(WebRequest::FileUrl(Write("with space #1.txt", "spaced")), log);
    ASSERT_TRUE(StepUntil([&] { return request->isDone(); }));
    EXPECT_EQ(request->result(), WebRequestResult::Success) << request->error();
    EXPECT_EQ(log.body, "spaced");
}

TEST_F(WebRequestFileThreads, NothingArrivesBeforeTheFramePumpRuns)
{
    HandlerLog log;
    auto request = Send(WebRequest::FileUrl(Write("ten.bin", "0123456789")), log);
    // Even a local file goes through the pump, so sending alone delivers nothing.
    EXPECT_FALSE(request->isDone());
    EXPECT_TRUE(log.body.empty());
    EXPECT_EQ(request->downloadProgress(), 0.0f);
    ASSERT_TRUE(StepUntil([&] { return request->isDone(); }));
    EXPECT_EQ(log.body, "0123456789");
}

TEST_F(WebRequestFileThreads, AbortStopsEveryFurtherCall)
{
    HandlerLog log;
    auto request = Send(WebRequest::FileUrl(Write("ten.bin", "0123456789")), log);
    request->Abort();
    // These frames would have delivered the ten bytes, had the abort not taken the request out.
    StepNetFrames(3);
    EXPECT_TRUE(request->isDone());
    EXPECT_EQ(request->result(), WebRequestResult::ConnectionError);
    EXPECT_EQ(request->error(), "Request aborted");
    EXPECT_TRUE(log.body.empty());
    EXPECT_EQ(log.completes, 0);
    EXPECT_EQ(completions, 0);
}

TEST_F(WebRequestFileThreads, ARequestDestroyedByItsOwnHandlerGetsNoFurtherCalls)
{
    HandlerLog log;
    // 4 MiB is more than one chunk, so there would be further calls to make if the request lived
    // on.
    auto request = WebRequest::Get(WebRequest::FileUrl(Write("big.bin", std::string(4 << 20, 'x'))));
    auto handler = std::make_unique<RecordingHandler>(log);
    handler->onChunk = [&] {
        // The request owns the handler that is calling this, so both may be gone when the call
        // returns. The lambda uses nothing it captured after the reset, and the pump must not
        // touch either of them again.
        request.reset();
        return true;
    };
    request->SetDownloadHandler(std::move(handler));
    request->SendWebRequest();
    // Steps a fixed number of frames, because there is no request left to ask whether it is done.
    StepNetFrames(5);
    EXPECT_EQ(request, nullptr);
    EXPECT_EQ(log.chunks.size(), 1u);
    EXPECT_EQ(log.completes, 0);
    EXPECT_EQ(WebRequest::RunningCount(), 0);
}

TEST_F(WebRequestFileThreads, AHandlerThatThrowsIsLoggedAndEndsOnlyItsTransfer)
{
    HandlerLog bad, good;
    auto failing = WebRequest::Get(WebRequest::FileUrl(Write("a.bin", "aaaa")));
    auto handler = std::make_unique<RecordingHandler>(bad);
    // The return type is spelled out because a body that only throws would make the lambda return
    // void.
    handler->onChunk = []() -> bool { throw std::runtime_error("handler broke"); };
    failing->SetDownloadHandler(std::move(handler));
    failing->SendWebRequest();
    auto fine = Send(WebRequest::FileUrl(Write("b.bin", "bbbb")), good);
    ASSERT_TRUE(StepUntil([&] { return failing->isDone() && fine->isDone(); }));
    // A result of its own tells a failing handler from a failing connection. The second request is
    // in flight at the same time and must finish as if nothing had happened.
    EXPECT_EQ(failing->result(), WebRequestResult::DataProcessingError);
    EXPECT_EQ(fine->result(), WebRequestResult::Success);
    EXPECT_EQ(good.body, "bbbb");
    EXPECT_GE(CountLogged(Engine::LogType::Exception), 1);
}

TEST_F(WebRequestFileThreads, ACompletionMayStartTheNextRequest)
{
    const std::string url = WebRequest::FileUrl(Write("ten.bin", "0123456789"));
    HandlerLog first, second;
    std::unique_ptr<WebRequest> next;
    auto request = WebRequest::Get(url);
    request->SetDownloadHandler(std::make_unique<RecordingHandler>(first));
    // Runs inside the pump, so the send below adds a request while the pump is still at work on
    // this one.
    request->SetCompleted([&](WebRequest&) {
        next = WebRequest::Get(url);
        // Offset 8 of ten bytes leaves "89", a body that cannot be mistaken for the first
        // request's.
        next->SetRequestHeader("Range", "bytes=8-");
        next->SetDownloadHandler(std::make_unique<RecordingHandler>(second));
        next->SendWebRequest();
    });
    request->SendWebRequest();
    // next stays null until the first completion has run, so it is tested before it is used.
    ASSERT_TRUE(StepUntil([&] { return next && next->isDone(); }));
    EXPECT_EQ(first.body, "0123456789");
    EXPECT_EQ(second.body, "89");
}

TEST_F(WebRequestFileThreads, ARequestIsSentOnceAndIsFixedOnceSent)
{
    HandlerLog log;
    auto request = Send(WebRequest::FileUrl(Write("ten.bin", "0123456789")), log, "bytes=2-");
    // Had this taken effect, all ten bytes would arrive instead of the eight from offset 2. It
    // logs one error and the second send logs the other; a single completion shows that nothing
    // was started twice.
    request->SetRequestHeader("Range", "bytes=0-");
    request->SendWebRequest();
    ASSERT_TRUE(StepUntil([&] { return request->isDone(); }));
    EXPECT_EQ(log.body, "23456789");
    EXPECT_EQ(log.completes, 1);
    EXPECT_EQ(CountLogged(Engine::LogType::Error), 2);
}

// ---- Address rules ----

class WebRequestSafetyThreads : public NetTest {
protected:
    std::unique_ptr<WebRequest> Fetch(const std::string& url)
    {
        auto request = WebRequest::Get(url);
        // Shorter than the ten-second wait below, so a connection that hangs ends by itself before
        // the wait gives up.
        request->SetStallTimeout(2);
        request->SendWebRequest();
        // EXPECT and not ASSERT, which can only be used in a function that returns void.
        EXPECT_TRUE(StepUntil([&] { return request->isDone(); }, std::chrono::seconds(10))) << url;
        return request;
    }
};

TEST_F(WebRequestSafetyThreads, PlainHttpToANonLoopbackHostIsRefusedBeforeAnyConnection)
{
    // Private, unspecified and IPv4-mapped addresses are no loopback either, and a scheme in
    // capitals is held to the same rule.
    for (const char* url : {"http://192.0.2.1/a.bin", "http://example.com/a.bin", "http://10.0.0.1:80/x",
                            "http://0.0.0.0:1/x", "http://[::ffff:10.0.0.1]/x", "HTTP://Example.COM/x"}) {
        auto request = Fetch(url);
        EXPECT_EQ(request->result(), WebRequestResult::ConnectionError) << url;
        // A failed connection gives the same result value, so only the text shows that the address
        // was refused.
        EXPECT_THAT(request->error(), HasSubstr("Insecure connection refused")) << url;
    }
}

TEST_F(WebRequestSafetyThreads, PlainHttpToLoopbackIsTried)
{
    // Port 1 is closed: the attempt fails, but as a connection, not as a refusal.
    for (const char* url : {"http://127.0.0.1:1/x", "http://localhost:1/x", "http://127.8.9.10:1/x", "http://[::1]:1/x"}) {
        auto request = Fetch(url);
        EXPECT_EQ(request->result(), WebRequestResult::ConnectionError) << url;
        EXPECT_THAT(request->error(), Not(HasSubstr("Insecure"))) << url;
    }
}

TEST_F(WebRequestSafetyThreads, OtherSchemesAndMalformedAddressesAreRefused)
{
    // The first three point at loopback, which does not excuse their scheme; "nonsense" has no
    // scheme at all.
    for (const char* url : {"ftp://127.0.0.1/x", "gopher://127.0.0.1/x", "scp://127.0.0.1/x", "nonsense", ""}) {
        auto request = Fetch(url);
        EXPECT_EQ(request->result(), WebRequestResult::ConnectionError) << url;
        EXPECT_THAT(request->error(), Not(IsEmpty())) << url;
    }
}

TEST_F(WebRequestSafetyThreads, HeaderValuesWithLineBreaksAreRefused)
{
    WebRequest request("http://127.0.0.1:1/x");
    // The line break would end the Range header and turn the rest of the value into a header of
    // its own.
    request.SetRequestHeader("Range", "bytes=0-\r\nX-Evil: 1");
    // The first colon ends a header's name, so this would go out as a header "Bad" with the value
    // "Name: 1".
    request.SetRequestHeader("Bad:Name", "1");
    // The request is never sent, so both errors come from the setter itself.
    EXPECT_EQ(CountLogged(Engine::LogType::Error), 2);
}

}  // namespace
