// A real HTTP (or HTTPS) server on 127.0.0.1 for tests: an ephemeral port, its own thread,
// files from memory or a folder with Range support, misbehaviour switched on per path, and an
// echo of the request.
#pragma once

#include <cstddef>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace httplib {
class Server;
}

namespace Quillborne::Testing {

class LoopbackServer {
public:
    // Answers GET, HEAD, POST, PUT and DELETE with a JSON object of what arrived: "method",
    // "headers" (name to value) and "body" (a text), and the response headers "X-Echo-Method"
    // and "X-Echo-Body-Length" (which a HEAD request still gets).
    static constexpr std::string_view EchoPath = "/echo";

    enum class Fault {
        None,
        IgnoreRange,  // 200 with the whole file whatever Range asked for
        WrongRange,   // 206 whose Content-Range starts at 0 whatever Range asked for, with the whole file
        NotFound,     // 404
        ServerError,  // 500
        CutShort,     // announces the full length, sends `cutAfter` body bytes, closes
        Stall,        // holds the connection without sending anything until the server stops
    };

    struct Misbehaviour {
        Fault fault = Fault::None;
        std::size_t cutAfter = 0;
        // How many requests misbehave before the path serves normally again; -1 for all.
        int times = -1;
    };

    struct Request {
        std::string path;
        std::string range;  // the Range header as sent; empty when none
    };

    struct Tls {
        std::string certificatePem;
        std::string keyPem;
    };

    LoopbackServer();
    // An https server with that certificate and key.
    explicit LoopbackServer(Tls tls);
    ~LoopbackServer();
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    // Binds 127.0.0.1 on a free port and serves on a thread of its own; false when it cannot.
    bool Start();
    // Releases stalled connections, stops serving and joins the thread. Idempotent.
    void Stop();

    int Port() const { return m_port; }
    // "http://127.0.0.1:<port>" + path (https for a TLS server); path starts with "/".
    std::string Url(std::string_view path) const;

    // Serves `content` at `path` (replacing what was there).
    void AddFile(std::string path, std::string content);
    void RemoveFile(const std::string& path);
    // Paths not added are looked up under `folder` (safe relative paths only).
    void ServeFolder(std::filesystem::path folder);

    void SetFault(std::string path, Misbehaviour misbehaviour);
    void SetFault(std::string path, Fault fault) { SetFault(std::move(path), Misbehaviour{fault}); }
    void ClearFaults();

    std::vector<Request> Requests() const;
    std::vector<Request> RequestsFor(std::string_view path) const;
    void ClearRequests();

private:
    struct Shared;

    std::shared_ptr<Shared> m_shared;
    std::unique_ptr<httplib::Server> m_server;
    std::optional<Tls> m_tls;
    std::thread m_thread;
    int m_port = -1;
    bool m_running = false;
};

}  // namespace Quillborne::Testing
