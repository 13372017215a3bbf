// The player's game server: the quillborne-sim binary run as a child process on a free
// loopback port, from Start until Stop (or destruction). The child ends with the player even
// when the player dies first.
#pragma once

#include <filesystem>
#include <string>

#include <sys/types.h>

namespace Quillborne::Player {

class GameServerSimProcess {
public:
    GameServerSimProcess() = default;
    ~GameServerSimProcess();
    GameServerSimProcess(const GameServerSimProcess&) = delete;
    GameServerSimProcess& operator=(const GameServerSimProcess&) = delete;

    // Starts `binary` with --port 0, its port file and `settings` (the build-settings file
    // whose AppKey and AppSecret it checks against) inside `folder`, serving the files of
    // `staticFolder` under "/" when one is given, and waits until it has written its port.
    // False, with the reason in `error`, when it cannot be started, ends early or names no
    // port within the wait; nothing is left running then.
    bool Start(const std::filesystem::path& binary, const std::filesystem::path& folder,
               const std::filesystem::path& settings, std::string& error,
               const std::filesystem::path& staticFolder = {});
    // SIGTERM, then the child is reaped (SIGKILL when it has not ended after a few seconds).
    // The exit status of the child, -1 when it ended by a signal or none ran. Idempotent.
    int Stop();

    int Port() const { return m_port; }
    // "http://127.0.0.1:<port>".
    std::string BaseUrl() const;

private:
    pid_t m_pid = -1;
    int m_port = -1;
};

}  // namespace Quillborne::Player
