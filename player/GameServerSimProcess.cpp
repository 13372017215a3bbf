/*
 * Runs the simulator binary as a child process and learns its port through a file. Start removes
 * the old port file, forks, then polls until the file holds a valid port, the child ends or the
 * time runs out. Stop asks the child to end, forces it if needed and reaps it; the destructor
 * calls it too. An m_pid above zero means a child is held, and both methods test it first.
 */
#include "player/GameServerSimProcess.h"

#include <charconv>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <system_error>
#include <thread>
#include <vector>

#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace Quillborne::Player {

namespace {

using Clock = std::chrono::steady_clock;

constexpr auto kStartWait = std::chrono::seconds(10);
constexpr auto kStopWait = std::chrono::seconds(5);

// The port the simulator wrote (it writes the file whole, through a rename), or -1.
int ReadPort(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    if (!in) return -1;
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    int port = -1;
    const char* end = text.data() + text.size();
    // Accepts one number followed only by line ends or blanks: "8080\n" gives 8080, while "80a",
    // an empty file, "70000" or a number too large for int give -1.
    const auto [next, fault] = std::from_chars(text.data(), end, port);
    if (fault != std::errc() || next == text.data()) return -1;
    for (const char* rest = next; rest != end; ++rest)
        if (*rest != '\n' && *rest != '\r' && *rest != ' ') return -1;
    return port > 0 && port < 65536 ? port : -1;
}

// Waits up to `limit` for the child to end; its wait status, or nothing while it still runs.
bool Reap(pid_t pid, Clock::duration limit, int& status)
{
    const auto until = Clock::now() + limit;
    for (;;) {
        const pid_t ended = ::waitpid(pid, &status, WNOHANG);
        if (ended == pid) return true;
        if (ended < 0) {
            status = -1;
            return true;  // not our child any more: nothing to wait for
        }
        if (Clock::now() >= until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

}  // namespace

GameServerSimProcess::~GameServerSimProcess() { Stop(); }

bool GameServerSimProcess::Start(const std::filesystem::path& binary, const std::filesystem::path& folder,
                                 const std::filesystem::path& settings, std::string& error,
                                 const std::filesystem::path& staticFolder)
{
    if (m_pid > 0) return true;
    std::error_code fault;
    if (!std::filesystem::is_regular_file(binary, fault)) {
        error = "no simulator binary at " + binary.string();
        return false;
    }
    const std::filesystem::path portFile = folder / "quillborne-sim.port";
    // A file left by an earlier run would be read as this child's port before the child has
    // written its own.
    std::filesystem::remove(portFile, fault);

    // Everything the child needs is made before the fork: after it, only exec-safe calls.
    std::vector<std::string> args = {binary.string(), "--port", "0", "--port-file", portFile.string(),
                                     "--settings", settings.string()};
    if (!staticFolder.empty()) {
        args.push_back("--static");
        args.push_back(staticFolder.string());
    }
    // argv points into the strings of args, so args must not change from here to execv; the
    // closing null marks the end of the list.
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    // Puts the player's buffered output ahead of anything the child writes to the same streams.
    std::fflush(stdout);
    std::fflush(stderr);
    const pid_t parent = ::getpid();
    const pid_t pid = ::fork();
    if (pid < 0) {
        error = "the simulator could not be started";
        return false;
    }
    if (pid == 0) {
        // A player that dies without stopping it takes the simulator with it.
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);
        // The death signal covers only a parent that dies after the prctl call; a changed parent
        // id shows that it died before, so the child leaves by itself.
        if (::getppid() != parent) ::_exit(127);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    m_pid = pid;

    const auto until = Clock::now() + kStartWait;
    while (Clock::now() < until) {
        m_port = ReadPort(portFile);
        if (m_port > 0) return true;
        int status = 0;
        if (::waitpid(m_pid, &status, WNOHANG) == m_pid) {
            // waitpid has already reaped the child, so the system may reuse its id; clearing it
            // keeps a later Stop() from signalling another process.
            m_pid = -1;
            error = WIFEXITED(status) ? "the simulator ended at start with status " + std::to_string(WEXITSTATUS(status))
                                      : "the simulator ended at start by signal " + std::to_string(WTERMSIG(status));
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    error = "the simulator named no port within " + std::to_string(kStartWait.count()) + " s";
    Stop();
    return false;
}

int GameServerSimProcess::Stop()
{
    if (m_pid <= 0) return -1;
    const pid_t pid = m_pid;
    m_pid = -1;
    m_port = -1;
    int status = 0;
    ::kill(pid, SIGTERM);
    if (!Reap(pid, kStopWait, status)) {
        ::kill(pid, SIGKILL);
        Reap(pid, kStopWait, status);
        return -1;
    }
    // Reap() sets -1 when waitpid fails, which comes out as -1 here too; a child that exits with 3
    // gives 3.
    return status >= 0 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string GameServerSimProcess::BaseUrl() const { return "http://127.0.0.1:" + std::to_string(m_port); }

}  // namespace Quillborne::Player
