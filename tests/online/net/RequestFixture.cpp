/*
 * Starts the scripted server before each test, points the client at it, and stops it again
 * afterwards. The other methods step the game until a caller is answered, or search the recorded
 * log. Those that search need log, which exists only between SetUp and TearDown.
 */
#include "tests/online/net/RequestFixture.h"

#include "kernel/log/Log.h"

namespace Quillborne::Online::Testing {

void RequestTest::SetUp()
{
    OnlineTest::SetUp();
    ASSERT_TRUE(server.Start());
    UseServer(server.Host());
    log = std::make_unique<Quillborne::Testing::LogRecorder>();
    client = HTTPNetMgr::Instance();
    ASSERT_NE(client, nullptr);
}

void RequestTest::TearDown()
{
    server.Release();
    server.Stop();
    // The limit is static, so a value set by one test would carry into the next.
    AppComponent::HTTPNetMgrTestPeer::SetTransferLimit(HTTPNetMgr::kTransferLimitSeconds);
    log.reset();
    OnlineTest::TearDown();
}

bool RequestTest::UntilHeard(const Calls& calls, int frames)
{
    return StepUntil([&] { return calls.total() > 0; }, frames);
}

std::vector<std::string> RequestTest::Outcomes() const
{
    std::vector<std::string> outcomes;
    // rfind at position 0 is a prefix test.
    for (const std::string& line : log->Texts(Framework::LogLevel::Info))
        if (line.rfind("http ", 0) == 0) outcomes.push_back(line);
    return outcomes;
}

bool RequestTest::HasLogLine(const std::string& part) const
{
    for (const auto& line : log->Lines())
        if (line.text.find(part) != std::string::npos) return true;
    return false;
}

std::vector<std::string> RequestTest::AllLogLines() const
{
    std::vector<std::string> lines;
    for (const auto& line : log->Lines()) lines.push_back(line.text);
    for (const LogLine& line : EngineTest::Logged()) lines.push_back(line.text);
    return lines;
}

}  // namespace Quillborne::Online::Testing
