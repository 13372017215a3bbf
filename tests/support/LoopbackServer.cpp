// The loopback test server on cpp-httplib.
// The library is built with these switches; its classes have their layout only with them.
#ifndef CPPHTTPLIB_OPENSSL_SUPPORT
#define CPPHTTPLIB_OPENSSL_SUPPORT
#endif
#ifndef CPPHTTPLIB_ZLIB_SUPPORT
#define CPPHTTPLIB_ZLIB_SUPPORT
#endif
#ifndef CPPHTTPLIB_BROTLI_SUPPORT
#define CPPHTTPLIB_BROTLI_SUPPORT
#endif
#include "tests/support/LoopbackServer.h"

#include "platform/engine/PathCheck.h"
#include "tests/support/TemporaryFolder.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <fstream>
#include <iterator>
#include <sstream>


namespace Quillborne::Testing {

namespace {

using Content = std::shared_ptr<const std::string>;

std::shared_ptr<const std::string> ReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) return nullptr;
    return std::make_shared<const std::string>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Writes the next piece of `content` from `offset` on. With a limit, the connection ends
// (false) once `limit` body bytes have gone out.
bool SendPiece(const Content& content, std::size_t offset, std::size_t length, std::size_t& sent,
               std::optional<std::size_t> limit, httplib::DataSink& sink)
{
    constexpr std::size_t kPiece = 64 * 1024;
    std::size_t piece = std::min(length, kPiece);
    if (limit) piece = std::min(piece, *limit - std::min(*limit, sent));
    if (piece > 0 && !sink.write(content->data() + offset, piece)) return false;
    sent += piece;
    return !limit || sent < *limit;
}

}  // namespace

// ThreadSanitizer sees only the memory calls of the prebuilt httplib library, not the
// synchronisation between its worker threads, and reports its internals as races. Calls made
// from inside that library are left out; our handlers and everything they touch are still
// checked, since that code is instrumented.
extern "C" const char* __tsan_default_suppressions()
{
    return "called_from_lib:libcpp-httplib.so\n";
}

// What the handlers (on the server's threads) and the test (on its own) share.
struct LoopbackServer::Shared {
    mutable std::mutex mutex;
    std::map<std::string, Content, std::less<>> files;
    std::optional<std::filesystem::path> folder;
    std::map<std::string, Misbehaviour, std::less<>> faults;
    std::vector<Request> requests;
    std::atomic<bool> stopping{false};

    Content Find(const std::string& path) const
    {
        std::lock_guard lock(mutex);
        if (auto at = files.find(path); at != files.end()) return at->second;
        if (!folder) return nullptr;
        const std::string relative = path.size() > 1 && path[0] == '/' ? path.substr(1) : path;
        if (!Engine::PathCheck::IsSafeRelative(relative)) return nullptr;
        return ReadFile(*folder / relative);
    }

    // The misbehaviour for this request, used up by one when it is counted.
    Fault TakeFault(const std::string& path, std::size_t& cutAfter)
    {
        std::lock_guard lock(mutex);
        auto at = faults.find(path);
        if (at == faults.end() || at->second.fault == Fault::None || at->second.times == 0) return Fault::None;
        if (at->second.times > 0) --at->second.times;
        cutAfter = at->second.cutAfter;
        return at->second.fault;
    }

    void Record(const httplib::Request& req)
    {
        std::lock_guard lock(mutex);
        requests.push_back({req.path, req.has_header("Range") ? req.get_header_value("Range") : std::string()});
    }

    void Echo(const httplib::Request& req, httplib::Response& res)
    {
        Record(req);
        nlohmann::json headers = nlohmann::json::object();
        for (const auto& [name, value] : req.headers) headers[name] = value;
        const nlohmann::json reply{{"method", req.method}, {"headers", headers}, {"body", req.body}};
        res.set_header("X-Echo-Method", req.method);
        res.set_header("X-Echo-Body-Length", std::to_string(req.body.size()));
        res.set_content(reply.dump(), "application/json");
    }

    void Handle(const httplib::Request& req, httplib::Response& res)
    {
        Record(req);
        std::size_t cutAfter = 0;
        const Fault fault = TakeFault(req.path, cutAfter);
        if (fault == Fault::Stall) {
            while (!stopping.load()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
            res.status = 503;
            return;
        }
        // httplib applies the request's ranges after the handler on its own, to error pages
        // too; forgetting them is how this server answers as it means to. The request object
        // is not const at heart.
        auto forgetRanges = [&req] { const_cast<httplib::Request&>(req).ranges.clear(); };
        if (fault == Fault::NotFound || fault == Fault::ServerError) {
            forgetRanges();
            res.status = fault == Fault::NotFound ? 404 : 500;
            res.set_content(fault == Fault::NotFound ? "not found" : "server error", "text/plain");
            return;
        }
        const Content content = Find(req.path);
        if (!content) {
            forgetRanges();
            res.status = 404;
            res.set_content("not found", "text/plain");
            return;
        }
        if (fault == Fault::IgnoreRange || fault == Fault::WrongRange) {
            forgetRanges();
            res.status = fault == Fault::IgnoreRange ? 200 : 206;
            if (fault == Fault::WrongRange)
                res.set_header("Content-Range", "bytes 0-" + std::to_string(content->size() - 1) + "/" +
                                                    std::to_string(content->size()));
        }
        if (content->empty()) {
            res.set_content("", "application/octet-stream");
            return;
        }
        std::optional<std::size_t> limit;
        if (fault == Fault::CutShort) limit = cutAfter;
        auto sent = std::make_shared<std::size_t>(0);
        res.set_content_provider(content->size(), "application/octet-stream",
                                 [content, sent, limit](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
                                     return SendPiece(content, offset, length, *sent, limit, sink);
                                 });
    }
};

LoopbackServer::LoopbackServer() : m_shared(std::make_shared<Shared>()) {}

LoopbackServer::LoopbackServer(Tls tls) : m_shared(std::make_shared<Shared>()), m_tls(std::move(tls)) {}

LoopbackServer::~LoopbackServer() { Stop(); }

bool LoopbackServer::Start()
{
    if (m_running) return true;
    if (m_tls) {
        // The library reads the certificate and key from files.
        const TemporaryFolder folder("quill-tls");
        const auto cert = folder / "cert.pem";
        const auto key = folder / "key.pem";
        std::ofstream(cert) << m_tls->certificatePem;
        std::ofstream(key) << m_tls->keyPem;
        m_server = std::make_unique<httplib::SSLServer>(cert.c_str(), key.c_str());
        if (!m_server->is_valid()) return false;
    } else {
        m_server = std::make_unique<httplib::Server>();
    }
    // One request per connection: a kept-alive connection would hold Stop for seconds.
    m_server->set_keep_alive_max_count(1);
    std::weak_ptr<Shared> shared = m_shared;
    auto echo = [shared](const httplib::Request& req, httplib::Response& res) {
        if (auto alive = shared.lock()) alive->Echo(req, res);
    };
    // A HEAD request is answered by the GET handler, without the body.
    m_server->Get(std::string(EchoPath), echo);
    m_server->Post(std::string(EchoPath), echo);
    m_server->Put(std::string(EchoPath), echo);
    m_server->Delete(std::string(EchoPath), echo);
    m_server->Get(".*", [shared](const httplib::Request& req, httplib::Response& res) {
        if (auto alive = shared.lock()) alive->Handle(req, res);
    });
    m_port = m_server->bind_to_any_port("127.0.0.1");
    if (m_port <= 0) return false;
    m_shared->stopping = false;
    httplib::Server* server = m_server.get();
    m_thread = std::thread([server] { server->listen_after_bind(); });
    // A stop before the loop runs would be lost; wait for it.
    while (!m_server->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    m_running = true;
    return true;
}

void LoopbackServer::Stop()
{
    if (!m_running) return;
    m_shared->stopping = true;
    m_server->stop();
    if (m_thread.joinable()) m_thread.join();
    m_running = false;
}

std::string LoopbackServer::Url(std::string_view path) const
{
    return std::string(m_tls ? "https" : "http") + "://127.0.0.1:" + std::to_string(m_port) + std::string(path);
}

void LoopbackServer::AddFile(std::string path, std::string content)
{
    std::lock_guard lock(m_shared->mutex);
    m_shared->files.insert_or_assign(std::move(path), std::make_shared<const std::string>(std::move(content)));
}

void LoopbackServer::RemoveFile(const std::string& path)
{
    std::lock_guard lock(m_shared->mutex);
    m_shared->files.erase(path);
}

void LoopbackServer::ServeFolder(std::filesystem::path folder)
{
    std::lock_guard lock(m_shared->mutex);
    m_shared->folder = std::move(folder);
}

void LoopbackServer::SetFault(std::string path, Misbehaviour misbehaviour)
{
    std::lock_guard lock(m_shared->mutex);
    m_shared->faults.insert_or_assign(std::move(path), misbehaviour);
}

void LoopbackServer::ClearFaults()
{
    std::lock_guard lock(m_shared->mutex);
    m_shared->faults.clear();
}

std::vector<LoopbackServer::Request> LoopbackServer::Requests() const
{
    std::lock_guard lock(m_shared->mutex);
    return m_shared->requests;
}

std::vector<LoopbackServer::Request> LoopbackServer::RequestsFor(std::string_view path) const
{
    std::vector<Request> out;
    for (Request& request : Requests())
        if (request.path == path) out.push_back(std::move(request));
    return out;
}

void LoopbackServer::ClearRequests()
{
    std::lock_guard lock(m_shared->mutex);
    m_shared->requests.clear();
}

}  // namespace Quillborne::Testing
