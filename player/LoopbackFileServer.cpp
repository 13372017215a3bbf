/*
 * Serves a folder over HTTP on a background thread and records what was asked for. Start binds the
 * port, launches the thread and waits until the server runs; Stop ends it and joins. The logger
 * writes the counters and paths while other threads may read them, hence the atomics and the
 * mutex.
 */
#include "player/LoopbackFileServer.h"

#include <httplib.h>

#include <chrono>
#include <system_error>

namespace Quillborne::Player {

LoopbackFileServer::LoopbackFileServer() = default;

LoopbackFileServer::~LoopbackFileServer() { Stop(); }

bool LoopbackFileServer::Start(const std::filesystem::path& folder)
{
    if (m_server) return true;
    std::error_code fault;
    if (!std::filesystem::is_directory(folder, fault)) return false;
    auto server = std::make_unique<httplib::Server>();
    // The mount point serves only what lies under the folder (it refuses ".." paths).
    if (!server->set_mount_point("/", folder.string())) return false;
    server->set_logger([this](const httplib::Request& request, const httplib::Response& response) {
        if (request.method != "GET") return;
        ++m_requests;
        {
            std::lock_guard lock(m_mutex);
            // Two requests read as "/a.txt 200, /b.txt 404".
            m_paths += (m_paths.empty() ? "" : ", ") + request.path + " " + std::to_string(response.status);
        }
        // 206 answers a byte-range request, so a resumed download counts as served too.
        if (response.status == 200 || response.status == 206) ++m_served;
    });
    // Bound here and not on the serving thread, so the port is known before Start returns.
    const int port = server->bind_to_any_port("127.0.0.1");
    if (port <= 0) return false;
    m_port = port;
    m_server = std::move(server);
    httplib::Server* serving = m_server.get();
    m_thread = std::thread([serving] { serving->listen_after_bind(); });
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!m_server->is_running() && std::chrono::steady_clock::now() < limit)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    if (!m_server->is_running()) {
        Stop();
        return false;
    }
    return true;
}

void LoopbackFileServer::Stop()
{
    if (!m_server) return;
    m_server->stop();
    if (m_thread.joinable()) m_thread.join();
    // The thread works on a raw pointer to the server, so the server may go only after the join.
    // Counters and paths stay readable after Stop().
    m_server.reset();
    m_port = -1;
}

std::string LoopbackFileServer::RequestedPaths() const
{
    std::lock_guard lock(m_mutex);
    return m_paths;
}

std::string LoopbackFileServer::Url() const { return "http://127.0.0.1:" + std::to_string(m_port) + "/"; }

}  // namespace Quillborne::Player
