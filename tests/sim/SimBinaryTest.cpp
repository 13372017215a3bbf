// The quillborne-sim binary: its options, the port file, a scenario applied at start, the
// build settings it signs with, and the summary it prints when SIGTERM stops it.
#include "SimTestClient.h"

#include "sim/SimSignature.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

// Spawns the simulator binary with its output sent to files in a temporary folder, then judges it
// from outside by exit code, printed text and HTTP replies. The serving tests write settings
// first, wait for the port file to learn where to connect, and stop the process with a signal
// before they read its summary. The tests of bad options and of the help text just wait for the
// process to end by itself. Each test declares the folder before the process, so the child is gone
// before the folder object is destroyed.
extern char** environ;

namespace Quillborne::Sim::Testing {
namespace {

// A file that cannot be opened reads as an empty text, which the wait for the port file takes as
// not ready yet.
std::string ReadAll(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// Runs the binary with its standard output and error in files of the folder.
class SimProcess {
public:
    SimProcess(const TemporaryFolder& folder, std::vector<std::string> args) : m_Folder(folder.Path())
    {
        // The program name must go in before the pointers below are taken, because an insertion
        // moves the strings.
        args.insert(args.begin(), QUILL_SIM_BINARY);
        std::vector<char*> argv;
        // These pointers lead into the strings of args, which must stay unchanged until the spawn
        // has returned.
        for (auto& arg : args) argv.push_back(arg.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // Truncation matters where one folder serves several processes in turn: each starts with
        // empty files, so a reason printed by an earlier one cannot satisfy a later check.
        posix_spawn_file_actions_addopen(&actions, 1, (m_Folder / "out.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0600);
        posix_spawn_file_actions_addopen(&actions, 2, (m_Folder / "err.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0600);
        // The stop signals as a terminal would deliver them: a test run started in the background
        // inherits SIGINT ignored, and an ignored signal never reaches the simulator's wait.
        posix_spawnattr_t attributes;
        posix_spawnattr_init(&attributes);
        sigset_t stopSignals;
        sigemptyset(&stopSignals);
        sigaddset(&stopSignals, SIGINT);
        sigaddset(&stopSignals, SIGTERM);
        posix_spawnattr_setsigdefault(&attributes, &stopSignals);
        sigset_t none;
        sigemptyset(&none);
        // A blocked signal is inherited just as an ignored one is, so the child also starts with
        // an empty mask.
        posix_spawnattr_setsigmask(&attributes, &none);
        // Without these flags the spawn would ignore both signal sets.
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
        // A failed spawn leaves the pid unspecified, so it is set back to -1, the value Started()
        // and the destructor test for.
        if (posix_spawn(&m_Pid, QUILL_SIM_BINARY, &actions, &attributes, argv.data(), environ) != 0) m_Pid = -1;
        posix_spawnattr_destroy(&attributes);
        posix_spawn_file_actions_destroy(&actions);
    }
    // Covers a test that leaves early through a failed ASSERT: the child is killed and reaped, so
    // it does not outlive the test. After Wait() this is skipped, since the system may have given
    // the pid to another process.
    ~SimProcess()
    {
        if (m_Pid > 0 && !m_Exited) {
            kill(m_Pid, SIGKILL);
            waitpid(m_Pid, nullptr, 0);
        }
    }
    // The exit code after the signal (or its own exit), -1 when it did not end normally.
    int Terminate(int signal)
    {
        // Needs a started process: with a pid of -1, kill would address every process the user may
        // signal.
        kill(m_Pid, signal);
        return Wait();
    }
    // Blocks without a time limit until the child ends. Call it once at most, because the first
    // call reaps the child.
    int Wait()
    {
        int status = 0;
        waitpid(m_Pid, &status, 0);
        m_Exited = true;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::string Out() const { return ReadAll(m_Folder / "out.txt"); }
    std::string Err() const { return ReadAll(m_Folder / "err.txt"); }
    bool Started() const { return m_Pid > 0; }

private:
    std::filesystem::path m_Folder;
    pid_t m_Pid = -1;
    bool m_Exited = false;
};

// Polls up to 2000 times, 5 ms apart, so about ten seconds at least before it gives up with 0,
// which callers reject with ASSERT_GT.
int WaitForPortFile(const std::filesystem::path& file)
{
    for (int i = 0; i < 2000; ++i) {
        if (std::filesystem::exists(file)) {
            const std::string text = ReadAll(file);
            // The final newline marks a complete file: a read that caught only "543" of "54321"
            // would otherwise pass for a port.
            if (!text.empty() && text.back() == '\n') return std::stoi(text);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return 0;
}

TEST(SimBinary, ServesWithTheSettingsAndScenarioAndSummarisesOnSigterm)
{
    TemporaryFolder folder;
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the process can read it.
    std::ofstream(folder.Path() / "settings.json")
        << R"({"AppKey":")" << kAppKey << R"(","AppSecret":")" << kAppSecret << R"(","DesFieldKey":"k7Qm2xWp"})";
    std::ofstream(folder.Path() / "scenario.json")
        << R"({"faults":[{"family":"UserInfo","kind":"Http500","nth":1,"times":1}]})";
    SimProcess process(
        folder, {"--port", "0", "--port-file", (folder.Path() / "port").string(), "--scenario",
                 (folder.Path() / "scenario.json").string(), "--settings", (folder.Path() / "settings.json").string()});
    ASSERT_TRUE(process.Started());
    const int port = WaitForPortFile(folder.Path() / "port");
    ASSERT_GT(port, 0) << process.Err();
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / "port.tmp"));

    httplib::Client client("127.0.0.1", port);
    // With nth 1 and times 1 the fault hits the first UserInfo request alone, and the same request
    // then succeeds.
    EXPECT_EQ(Send(client, ValidRequest("UserInfo"))->status, 500);              // the scenario's fault
    EXPECT_EQ(ReplyOf(Send(client, ValidRequest("UserInfo")))["status"], 1000);  // signed with the file's secret
    SimRequest broken = ValidRequest("VersionCheck");
    broken.params.erase("channel");
    EXPECT_EQ(ReplyOf(Send(client, broken))["status"], 1003);

    EXPECT_EQ(process.Terminate(SIGTERM), 0);
    // Read after the exit, when the summary has been written.
    const std::string out = process.Out();
    EXPECT_NE(out.find("quillborne-sim listening on 127.0.0.1:" + std::to_string(port) + "\n"), std::string::npos)
        << out;
    // Two UserInfo requests and one VersionCheck make three. The missing channel is the one
    // violation; the injected 500 is not held against the client.
    EXPECT_NE(out.find("quillborne-sim: 3 requests, 1 violations\n"), std::string::npos) << out;
    EXPECT_EQ(out.find(kAppSecret), std::string::npos);
    EXPECT_EQ(process.Err().find(kAppSecret), std::string::npos);
}

TEST(SimBinary, SignsTheRemoteConfigurationWithTheSettingsSecretAndFaultsItsItems)
{
    TemporaryFolder folder;
    std::ofstream(folder.Path() / "settings.json") << R"({"AppKey":")" << kAppKey << R"(","AppSecret":")" << kAppSecret
                                                   << R"(","RemoteConfigSign":")" << kRemoteConfigSign << R"("})";
    // Here the scenario is a bare array of faults, where the test above wraps it in an object
    // under "faults"; the binary takes both.
    std::ofstream(folder.Path() / "scenario.json") << R"([{"family":"IsOpenFullModule","kind":"Http500","nth":1,"times":1}])";
    SimProcess process(
        folder, {"--port-file", (folder.Path() / "port").string(), "--scenario", (folder.Path() / "scenario.json").string(),
                 "--settings", (folder.Path() / "settings.json").string()});
    ASSERT_TRUE(process.Started());
    const int port = WaitForPortFile(folder.Path() / "port");
    ASSERT_GT(port, 0) << process.Err();
    httplib::Client client("127.0.0.1", port);
    // The sign is the MD5 of the app key followed by the RemoteConfigSign text, so the 1000 below
    // shows that the binary read that setting. The fault is matched by the item_key.
    const std::string target = "/pellam/api/app/config/v2/" + std::string(kAppKey) +
                               "/base/prod/?item_key=IsOpenFullModule&sign=" +
                               Md5UpperHex(std::string(kAppKey) + kRemoteConfigSign) + "&version_code=1&channel=test";
    EXPECT_EQ(client.Get(target)->status, 500);
    EXPECT_EQ(ReplyOf(client.Get(target))["status"], 1000);
    EXPECT_EQ(process.Terminate(SIGTERM), 0);
    EXPECT_NE(process.Out().find("quillborne-sim: 2 requests, 0 violations\n"), std::string::npos) << process.Out();
    EXPECT_EQ(process.Out().find(kRemoteConfigSign), std::string::npos);
}

TEST(SimBinary, SigintStopsItAsCleanlyAsSigterm)
{
    TemporaryFolder folder;
    std::ofstream(folder.Path() / "settings.json") << R"({"AppKey":"12345678","AppSecret":"x"})";
    SimProcess process(folder, {"--port-file", (folder.Path() / "port").string(), "--settings",
                                (folder.Path() / "settings.json").string()});
    ASSERT_TRUE(process.Started());
    // Waiting for the port file first makes the signal meet a serving simulator, not one still
    // starting.
    ASSERT_GT(WaitForPortFile(folder.Path() / "port"), 0) << process.Err();
    EXPECT_EQ(process.Terminate(SIGINT), 0);
    EXPECT_NE(process.Out().find("quillborne-sim: 0 requests, 0 violations\n"), std::string::npos) << process.Out();
}

TEST(SimBinary, BadOptionsAndFilesEndWithAReason)
{
    TemporaryFolder folder;
    std::ofstream(folder.Path() / "settings.json") << R"({"AppKey":"12345678","AppSecret":"x"})";
    std::ofstream(folder.Path() / "bad-scenario.json") << R"([{"family":"UserInfo","kind":"Explode"}])";
    std::ofstream(folder.Path() / "bad-sign.json") << R"({"AppKey":"12345678","AppSecret":"x","RemoteConfigSign":7})";
    const std::string settings = (folder.Path() / "settings.json").string();
    struct Case {
        std::vector<std::string> args;
        const char* reason;
    };
    // Where the scenario or static folder is at fault, valid settings come along, so that missing
    // settings cannot be the reason for the exit.
    const Case cases[] = {
        {{"--port", "http"}, "--port"},
        {{"--bogus"}, "unknown option --bogus"},
        {{"--settings", (folder.Path() / "absent.json").string()}, "cannot read build settings"},
        {{"--settings", settings, "--scenario", (folder.Path() / "bad-scenario.json").string()}, "unknown fault kind"},
        {{"--settings", settings, "--static", (folder.Path() / "absent").string()}, "static folder"},
        {{"--settings", (folder.Path() / "bad-sign.json").string()}, "RemoteConfigSign is not a text"},
    };
    for (const auto& c : cases) {
        SimProcess process(folder, c.args);
        ASSERT_TRUE(process.Started());
        // No signal is sent: the binary has to give up by itself, and one that went on serving
        // would block the test here.
        EXPECT_EQ(process.Wait(), 2) << c.reason;
        EXPECT_NE(process.Err().find(c.reason), std::string::npos) << c.reason << ": " << process.Err();
    }
}

TEST(SimBinary, HelpDocumentsTheScenarioForm)
{
    TemporaryFolder folder;
    SimProcess process(folder, {"--help"});
    ASSERT_TRUE(process.Started());
    EXPECT_EQ(process.Wait(), 0);
    const std::string help = process.Out();
    for (const char* word :
         {"--port-file", "--scenario", "\"faults\"", "\"family\"", "DropConnection", "--static", "--settings"}) {
        EXPECT_NE(help.find(word), std::string::npos) << word;
    }
}

}  // namespace
}  // namespace Quillborne::Sim::Testing
