// Web requests whose transfers run while the frames take in what arrived: a receiver that
// holds its transfer or takes little a frame, and transfers stopped midway by an abort, by the
// request going, or by the world ending.
#include "platform/engine/World.h"
#include "platform/net/WebRequest.h"
#include "tests/platform/net/RecordingHandler.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/NetFixture.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <memory>
#include <thread>
#include <vector>

using Engine::WebRequest;
using Engine::WebRequestResult;
using Quillborne::Testing::LoopbackServer;

namespace {

// Streams large bodies from the loopback server into a RecordingHandler, whose HandlerLog stays
// with the test and can be read after the request is gone. The network thread fetches and queues
// while each step of the world hands queued chunks to the handler, so a test slows the receiving
// side with a hold, a byte budget or a time budget. For transfers stopped midway, the test notes
// the chunk count after the stop, steps more frames and expects the same count. Log and counter
// must outlive the request that reports to them.
class WebRequestStreamThreads : public LoopbackTest {
protected:
    // Sends before it returns, so the request joins the world that is current at the call; a test
    // that wants another world must create it first.
    std::unique_ptr<WebRequest> Start(const std::string& path, HandlerLog& log, std::size_t budget, int* completions)
    {
        auto request = WebRequest::Get(server.Url(path));
        request->SetBufferSize(64 * 1024);
        request->SetPumpBudget(budget);
        request->SetStallTimeout(1);
        request->SetDownloadHandler(std::make_unique<RecordingHandler>(log));
        // The pointer is copied into the callback, so the counter it points to must live as long
        // as the request. Null leaves the request without a completion.
        if (completions != nullptr) request->SetCompleted([completions](WebRequest&) { ++*completions; });
        request->SendWebRequest();
        return request;
    }

};

TEST_F(WebRequestStreamThreads, AHeldTransferTakesNothingOutlastsItsStallTimeoutAndThenArrivesWhole)
{
    // 24 MiB, so that the queue and the connection fill up and the server has to wait.
    const std::string body = Pattern(24 << 20);
    server.AddFile("/big.bin", body);
    HandlerLog log;
    int completions = 0;
    auto request = WebRequest::Get(server.Url("/big.bin"));
    request->SetStallTimeout(1);
    // Held before the send, so not even the response reaches the handler until the hold is lifted.
    request->SetHeld(true);
    request->SetDownloadHandler(std::make_unique<RecordingHandler>(log));
    request->SetCompleted([&](WebRequest&) { ++completions; });
    request->SendWebRequest();
    // Well past the stall timeout, with the sender blocked on a full connection.
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(2500);
    while (std::chrono::steady_clock::now() < until) StepNetFrames(1, std::chrono::milliseconds(20));
    // The hold has lasted 2.5 seconds against a stall timeout of 1. If held time counted as a
    // stall, the request would be done with an error by now.
    EXPECT_FALSE(request->isDone()) << request->error();
    EXPECT_TRUE(log.body.empty());
    EXPECT_TRUE(log.responses.empty());

    request->SetHeld(false);
    ASSERT_TRUE(StepUntil([&] { return request->isDone(); }));
    EXPECT_EQ(request->result(), WebRequestResult::Success) << request->error();
    // Compared inside EXPECT_TRUE so that a failure does not print two bodies of 24 MiB.
    EXPECT_TRUE(log.body == body);
    EXPECT_EQ(log.responses, std::vector<long>{200});
    EXPECT_EQ(log.completes, 1);
    EXPECT_EQ(completions, 1);
}

TEST_F(WebRequestStreamThreads, ASlowReceiverGetsTheWholeStreamInOrderInChunksNoLargerThanTheBuffer)
{
    // Far more than the transfer queues ahead, taken a little a frame: the transfer waits for
    // room again and again and loses or reorders nothing.
    const std::string body = Pattern(16 << 20);
    server.AddFile("/big.bin", body);
    HandlerLog log;
    int completions = 0;
    // With chunks of up to 64 KiB, a budget of 96 KiB can be overrun by the chunk that crosses it:
    // 64 is still under 96, so a second chunk may bring a frame to 128.
    auto request = Start("/big.bin", log, 96 * 1024, &completions);
    int frames = 0;
    ASSERT_TRUE(StepUntil([&] {
        ++frames;
        return request->isDone();
    }));
    EXPECT_EQ(request->result(), WebRequestResult::Success) << request->error();
    EXPECT_TRUE(log.body == body);
    EXPECT_LE(*std::max_element(log.chunks.begin(), log.chunks.end()), std::size_t{64 * 1024});
    // 160 KiB is the budget plus one full chunk, a generous ceiling for one frame. 16 MiB divided
    // by it is 102.4, so at least 102 frames must have passed; fewer would mean the budget was not
    // kept.
    EXPECT_GE(frames, static_cast<int>(body.size() / (160 * 1024)));
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(WebRequest::RunningCount(), 0);
}

TEST_F(WebRequestStreamThreads, ASpentTimeBudgetLeavesTheRestForTheNextPumpYetEveryPumpTakesAChunk)
{
    // A handler slower than the budget: each pump takes exactly one chunk, and the transfer
    // still arrives whole.
    const std::string body = Pattern(2 << 20);
    server.AddFile("/big.bin", body);
    HandlerLog log;
    auto handler = std::make_unique<RecordingHandler>(log);
    // Sleeping at least 1000 microseconds against a pump time of 200 means the first chunk already
    // overspends. A pump that checked the time before its first chunk and gave up could stop the
    // transfer from ever moving on.
    handler->onChunk = [] {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return true;
    };
    auto request = WebRequest::Get(server.Url("/big.bin"));
    request->SetBufferSize(64 * 1024);
    request->SetPumpTime(std::chrono::microseconds(200));
    request->SetDownloadHandler(std::move(handler));
    request->SendWebRequest();
    std::size_t before = 0, most = 0;
    ASSERT_TRUE(StepUntil([&] {
        // The largest growth in the chunk count between two checks. A final value of 1 means no
        // step delivered two chunks.
        most = std::max(most, log.chunks.size() - before);
        before = log.chunks.size();
        return request->isDone();
    }));
    EXPECT_EQ(request->result(), WebRequestResult::Success) << request->error();
    EXPECT_TRUE(log.body == body);
    EXPECT_EQ(most, 1u);
}

TEST_F(WebRequestStreamThreads, AbortOrDestroyingTheRequestMidStreamStopsEveryCallAndThePumpGoesOn)
{
    const std::string body = Pattern(32 << 20);
    server.AddFile("/big.bin", body);
    for (const bool destroy : {false, true}) {
        SCOPED_TRACE(destroy ? "destroyed" : "aborted");
        HandlerLog log;
        int completions = 0;
        // Declared after the log and the counter, so it is destroyed before them.
        auto request = Start("/big.bin", log, 64 * 1024, &completions);
        // Stops after 1 MiB of 32, when most of the stream is still to come.
        ASSERT_TRUE(StepUntil([&] { return log.body.size() >= (1u << 20); }));
        // The handler is called only from a step, so this count holds still until the next frames
        // run.
        const std::size_t chunks = log.chunks.size();
        if (destroy) {
            request.reset();
        } else {
            request->Abort();
            EXPECT_EQ(request->error(), "Request aborted");
        }
        // The request must leave the count at once, not at the next step.
        EXPECT_EQ(WebRequest::RunningCount(), 0);
        StepNetFrames(20);
        EXPECT_EQ(log.chunks.size(), chunks);
        EXPECT_EQ(log.completes, 0);
        EXPECT_EQ(completions, 0);
        // Runs over the length of what was received, so it checks that this is an exact beginning
        // of the full body.
        EXPECT_TRUE(std::equal(log.body.begin(), log.body.end(), body.begin()));
    }
    // The same pump carries the next transfer to its end.
    server.AddFile("/ten.bin", "0123456789");
    HandlerLog log;
    // A budget of 0 does not hold the transfer back: all ten bytes must still arrive.
    auto next = Start("/ten.bin", log, 0, nullptr);
    ASSERT_TRUE(StepUntil([&] { return next->isDone(); }));
    EXPECT_EQ(next->result(), WebRequestResult::Success);
    EXPECT_EQ(log.body, "0123456789");
}

TEST_F(WebRequestStreamThreads, AWorldThatEndsWhileItsTransfersStreamEndsThemAndNothingFollows)
{
    const std::string body = Pattern(16 << 20);
    server.AddFile("/big.bin", body);
    // Sized once and never grown, since each handler keeps a reference to its element and a
    // reallocation would leave it dangling.
    std::vector<HandlerLog> logs(3);
    std::vector<std::unique_ptr<WebRequest>> requests;
    int completions = 0;
    {
        Engine::WorldOptions options;
        options.dataRoot = dataRoot() / "other";
        Engine::World other(options);
        for (auto& log : logs) requests.push_back(Start("/big.bin", log, 64 * 1024, &completions));
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        // Written out by hand because StepUntil steps the fixture's world, not this one. If the
        // deadline passes, the loop simply ends and the checks for empty bodies below report it.
        while (std::chrono::steady_clock::now() < deadline &&
               !std::all_of(logs.begin(), logs.end(), [](const HandlerLog& log) { return !log.body.empty(); })) {
            other.Step(0.125f);
            WebRequest::WaitForActivity(std::chrono::milliseconds(5));
        }
        // The network thread goes on filling the queues meanwhile.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        EXPECT_EQ(WebRequest::RunningCount(), 3);
    }
    // Noted once the world is gone, to compare with the counts after the fixture's own world has
    // run more frames.
    std::vector<std::size_t> chunks;
    for (const auto& log : logs) chunks.push_back(log.chunks.size());
    for (const auto& request : requests) {
        EXPECT_TRUE(request->isDone());
        EXPECT_EQ(request->result(), WebRequestResult::ConnectionError);
        EXPECT_EQ(request->error(), "The world ended before the request finished.");
    }
    StepNetFrames(5);
    for (std::size_t i = 0; i < logs.size(); ++i) {
        EXPECT_FALSE(logs[i].body.empty()) << i;
        EXPECT_EQ(logs[i].chunks.size(), chunks[i]) << i;
        EXPECT_EQ(logs[i].completes, 0) << i;
    }
    EXPECT_EQ(completions, 0);
    // Destroys the requests explicitly, after the world that carried them has ended.
    requests.clear();
}

}  // namespace
