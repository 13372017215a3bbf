// Fixture of the request core's tests: the online fixture with the scripted game server on
// loopback as the build's game server, the client made, and the log recorded.
#pragma once

#include "online/net/HTTPNetMgr.h"
#include "tests/online/OnlineFixture.h"
#include "tests/online/net/GameServerStub.h"
#include "tests/support/LogRecorder.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Quillborne::AppComponent {

// The client's inner working, for the cases a real transfer cannot stage.
struct HTTPNetMgrTestPeer {
    static void SetTransferLimit(int seconds) { HTTPNetMgr::s_transferLimitSeconds = seconds; }
    static std::uint64_t LastRequestId(const HTTPNetMgr& client) { return client.m_nextRequestId - 1; }
    // The transfer's completion once more, as a second reply would come.
    static void CompleteAgain(HTTPNetMgr& client, std::size_t row, std::uint64_t id) { client.OnTransferCompleted(row, id); }
};

}  // namespace Quillborne::AppComponent

namespace Quillborne::Online::Testing {

class RequestTest : public OnlineTest {
protected:
    using HTTPNetMgr = AppComponent::HTTPNetMgr;

    // What reached one caller.
    struct Calls {
        int success = 0;
        int fail = 0;
        int total() const { return success + fail; }
    };

    void SetUp() override;
    void TearDown() override;

    static HTTPNetMgr::Action Counter(int& count)
    {
        return [&count] { ++count; };
    }
    // Steps until the caller has heard something (at most 3 s of game time: before any time-out).
    bool UntilHeard(const Calls& calls, int frames = 24);
    // The outcome lines the client logged ("http F path: outcome").
    std::vector<std::string> Outcomes() const;
    bool HasLogLine(const std::string& part) const;
    // Every line of both logs (the framework's and the engine's).
    std::vector<std::string> AllLogLines() const;

    GameServerStub server;
    HTTPNetMgr* client = nullptr;
    std::unique_ptr<Quillborne::Testing::LogRecorder> log;
};

}  // namespace Quillborne::Online::Testing
