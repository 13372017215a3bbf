// The game-server client over https against the in-process simulator serving the loopback test
// certificate: trusted through the build's "GameServerCaFile", the login goes through; without
// that trust the request fails at once and never reaches the server's handler.
#include "online/net/HTTPNetMgr.h"
#include "platform/engine/Time.h"
#include "sim/GameServerSim.h"
#include "tests/online/OnlineFixture.h"
#include "tests/support/LogRecorder.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/TestCertificates.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <ostream>
#include <string>

namespace {

using Quillborne::AppComponent::HTTPNetMgr;
using Quillborne::Online::Testing::OnlineTest;
using Quillborne::Testing::LogRecorder;
using Quillborne::Testing::TemporaryFolder;
namespace Sim = Quillborne::Sim;

constexpr float kTimeOut = 5.0f;
// Short frames while the reply is awaited: a slow handshake must not meet the time-out first.
constexpr float kShortFrame = 1.0f / 64;

class GameServerTls : public OnlineTest {
protected:
    void SetUp() override
    {
        OnlineTest::SetUp();
        Sim::SimOptions options;
        options.appKey = kAppKey;
        options.appSecret = kAppSecret;
        options.certificatePem = Quillborne::Testing::kLoopbackCertificatePem;
        options.keyPem = Quillborne::Testing::kLoopbackKeyPem;
        sim = std::make_unique<Sim::GameServerSim>(options);
        sim->Start();
        ASSERT_TRUE(sim->BaseUrl().starts_with("https://127.0.0.1:")) << sim->BaseUrl();
    }
    void TearDown() override
    {
        if (sim) sim->Stop();
        OnlineTest::TearDown();
    }

    std::filesystem::path WriteFile(const std::string& name, const std::string& text)
    {
        const std::filesystem::path path = folder / name;
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }

    struct Outcome {
        int successes = 0;
        int failures = 0;
        float answeredAfter = -1;  // game seconds from the send to the first action
    };

    // One visitor login, stepped until its caller has an answer and then well past the time-out.
    Outcome LogIn()
    {
        Outcome outcome;
        const float sentAt = Engine::Time::time();
        const auto note = [&outcome, sentAt](int& count) {
            ++count;
            if (outcome.answeredAfter < 0) outcome.answeredAfter = Engine::Time::time() - sentAt;
        };
        HTTPNetMgr::Instance()->SendLoginVisitorRequest([&] { note(outcome.successes); }, [&] { note(outcome.failures); });
        EXPECT_TRUE(StepUntil([&] { return outcome.successes + outcome.failures > 0; },
                              static_cast<int>(2 * kTimeOut / kShortFrame), kShortFrame));
        StepGameSeconds(kTimeOut + 1);
        return outcome;
    }

    TemporaryFolder folder{"quill-online-tls"};
    std::unique_ptr<Sim::GameServerSim> sim;
};

TEST_F(GameServerTls, LoginSucceedsWhenTheClientTrustsTheServersCertificate)
{
    const std::filesystem::path ca = WriteFile("game-server-ca.pem", Quillborne::Testing::kLoopbackCertificatePem);
    UseServer(sim->BaseUrl(), {{"GameServerCaFile", ca.string()}});
    const Outcome outcome = LogIn();
    EXPECT_EQ(outcome.successes, 1);
    EXPECT_EQ(outcome.failures, 0);
    EXPECT_FALSE(HTTPNetMgr::Instance()->GetOpenUid().empty());
    const std::vector<Sim::JournalEntry> journal = sim->Journal();
    ASSERT_FALSE(journal.empty());
    EXPECT_EQ(journal.front().family, "LoginVisitor");
    EXPECT_EQ(journal.front().status, 1000);
    EXPECT_TRUE(sim->Clean()) << journal.front().verdict;
}

// An untrusted certificate: the system's trust store (no CA file), or a CA file that holds no
// certificate at all. The transfer fails in its handshake: the caller's fail action runs once,
// at once (not by the time-out), as a failed response, and the server's handler sees nothing.
struct UntrustedCase {
    const char* name;
    const char* caFileText;  // null: no CA file setting
};

void PrintTo(const UntrustedCase& c, std::ostream* out) { *out << c.name; }

class GameServerTlsUntrusted : public GameServerTls, public ::testing::WithParamInterface<UntrustedCase> {};

TEST_P(GameServerTlsUntrusted, TheLoginFailsAtOnceAndReachesNoHandler)
{
    std::map<std::string, std::string> extra;
    if (GetParam().caFileText != nullptr)
        extra["GameServerCaFile"] = WriteFile("game-server-ca.pem", GetParam().caFileText).string();
    UseServer(sim->BaseUrl(), extra);
    LogRecorder log;
    const Outcome outcome = LogIn();
    EXPECT_EQ(outcome.failures, 1);
    EXPECT_EQ(outcome.successes, 0);
    EXPECT_GE(outcome.answeredAfter, 0);
    EXPECT_LT(outcome.answeredAfter, kTimeOut);
    EXPECT_TRUE(HTTPNetMgr::Instance()->GetOpenUid().empty());
    EXPECT_TRUE(sim->Journal().empty());
    EXPECT_TRUE(log.Contains("http LoginVisitor /api/login/visitor: ResponseFail")) << "no failed-response line";
}

const UntrustedCase kUntrusted[] = {
    {"SystemTrustStore", nullptr},
    {"CaFileWithoutCertificate", "not a certificate\n"},
};

INSTANTIATE_TEST_SUITE_P(Certificates, GameServerTlsUntrusted, ::testing::ValuesIn(kUntrusted),
                         [](const ::testing::TestParamInfo<UntrustedCase>& info) { return std::string(info.param.name); });

}  // namespace
