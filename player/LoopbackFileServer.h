// The player's stand-in for the download server: a folder served over HTTP on 127.0.0.1 at a
// free port, on a thread of its own, from Start until Stop (or destruction).
#pragma once

#include <atomic>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace httplib {
class Server;
}

namespace Quillborne::Player {

class LoopbackFileServer {
public:
    LoopbackFileServer();
    ~LoopbackFileServer();
    LoopbackFileServer(const LoopbackFileServer&) = delete;
    LoopbackFileServer& operator=(const LoopbackFileServer&) = delete;

    // Serves the files under `folder` (GET with byte ranges, HEAD); false when the folder is
    // missing or no port can be bound.
    bool Start(const std::filesystem::path& folder);
    // Stops serving and joins the thread. Idempotent.
    void Stop();

    int Port() const { return m_port; }
    // "http://127.0.0.1:<port>/".
    std::string Url() const;
    // GET requests answered so far, and how many of them found a file.
    int Requests() const { return m_requests.load(); }
    int Served() const { return m_served.load(); }
    // The paths asked for, in order, joined by ", ".
    std::string RequestedPaths() const;

private:
    std::unique_ptr<httplib::Server> m_server;
    std::thread m_thread;
    int m_port = -1;
    std::atomic<int> m_requests{0};
    std::atomic<int> m_served{0};
    mutable std::mutex m_mutex;
    std::string m_paths;
};

}  // namespace Quillborne::Player
