/*
 * Runs an httplib server on loopback whose single handler records each GET or POST and answers
 * with the reply scripted for its path. Handler threads and the test's thread exchange scripts,
 * records and hold state through Shared, under its mutex, and the handler keeps its own reference
 * to it. Start binds the port before it listens on a thread of its own; Stop must let held
 * handlers go before it can join that thread.
 */
#include "tests/online/net/GameServerStub.h"

#include <httplib.h>

#include <cctype>
#include <chrono>
#include <deque>

namespace Quillborne::Online::Testing {

struct GameServerStub::Shared {
    mutable std::mutex mutex;
    std::condition_variable released;
    std::map<std::string, Reply> standing;
    // Keyed by the path without kBase; a used-up queue stays in the map, empty.
    std::map<std::string, std::deque<Reply>> once;
    std::vector<Received> requests;
    int held = 0;
    std::uint64_t generation = 0;  // of Release()
    bool stopping = false;
};

namespace {

constexpr const char* kBase = "/Mossfern";

std::string Lower(std::string text)
{
    // tolower is undefined for a negative char, hence the step through unsigned char.
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

}  // namespace

GameServerStub::GameServerStub() : m_shared(std::make_shared<Shared>()), m_server(std::make_unique<httplib::Server>()) {}

GameServerStub::GameServerStub(std::string certificatePem, std::string keyPem) : m_shared(std::make_shared<Shared>()), m_tls(true)
{
    // httplib's TLS server reads files; a memory BIO pair is simpler through X509/EVP_PKEY.
    BIO* certBio = BIO_new_mem_buf(certificatePem.data(), static_cast<int>(certificatePem.size()));
    // BIO_new_mem_buf reads the string in place, so the BIOs must not outlive the two parameters.
    BIO* keyBio = BIO_new_mem_buf(keyPem.data(), static_cast<int>(keyPem.size()));
    X509* cert = PEM_read_bio_X509(certBio, nullptr, nullptr, nullptr);
    EVP_PKEY* key = PEM_read_bio_PrivateKey(keyBio, nullptr, nullptr, nullptr);
    m_server = std::make_unique<httplib::SSLServer>(cert, key);
    // The server's TLS context takes its own references, so only the local ones are dropped here.
    X509_free(cert);
    EVP_PKEY_free(key);
    BIO_free(certBio);
    BIO_free(keyBio);
}

GameServerStub::~GameServerStub() { Stop(); }

bool GameServerStub::Start()
{
    auto shared = m_shared;
    auto handler = [shared](const httplib::Request& request, httplib::Response& response) {
        Received received;
        received.method = request.method;
        received.path = request.path;
        // Taken from the undecoded target: "?x=a%20b" is kept as "x=a%20b" here, while params
        // holds "a b".
        const auto mark = request.target.find('?');
        received.rawQuery = mark == std::string::npos ? std::string() : request.target.substr(mark + 1);
        for (const auto& [name, value] : request.params) received.params.emplace(name, value);
        for (const auto& [name, value] : request.headers) received.headers[Lower(name)] = value;
        received.body = request.body;

        // "/Mossfern/api/word/check" looks up "/api/word/check"; a path without the prefix is
        // looked up whole.
        const std::string path = request.path.rfind(kBase, 0) == 0 ? request.path.substr(std::string(kBase).size()) : request.path;
        Reply reply;
        std::unique_lock lock(shared->mutex);
        shared->requests.push_back(std::move(received));
        if (auto queued = shared->once.find(path); queued != shared->once.end() && !queued->second.empty()) {
            reply = queued->second.front();
            queued->second.pop_front();
        } else if (auto standing = shared->standing.find(path); standing != shared->standing.end()) {
            reply = standing->second;
        }
        if (reply.hold) {
            ++shared->held;
            // A held reply waits for a change from the count it saw: held at 2, it goes when
            // Release makes 3, while one held afterwards waits for 4. The wait gives up the mutex,
            // so other requests and Release can proceed.
            const std::uint64_t generation = shared->generation;
            shared->released.wait(lock, [&] { return shared->generation != generation || shared->stopping; });
            --shared->held;
        }
        lock.unlock();
        response.status = reply.httpStatus;
        if (!reply.body.empty()) response.set_content(reply.body, "application/json");
    };
    // One request per connection: a kept-alive connection would hold Stop for seconds.
    m_server->set_keep_alive_max_count(1);
    m_server->Get(R"(/.*)", handler);
    m_server->Post(R"(/.*)", handler);
    m_port = m_server->bind_to_any_port("127.0.0.1");
    if (m_port <= 0) return false;
    m_thread = std::thread([this] { m_server->listen_after_bind(); });
    while (!m_server->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return true;
}

void GameServerStub::Stop()
{
    {
        std::lock_guard lock(m_shared->mutex);
        // Set under the mutex so that a handler about to wait cannot miss the wake-up. It is not
        // reset, so later holds no longer wait.
        m_shared->stopping = true;
    }
    m_shared->released.notify_all();
    if (m_server) m_server->stop();
    if (m_thread.joinable()) m_thread.join();
}

std::string GameServerStub::Host() const
{
    return std::string(m_tls ? "https" : "http") + "://127.0.0.1:" + std::to_string(m_port);
}

void GameServerStub::Script(const std::string& path, Reply reply)
{
    std::lock_guard lock(m_shared->mutex);
    m_shared->standing[path] = std::move(reply);
}

void GameServerStub::ScriptOnce(const std::string& path, Reply reply)
{
    std::lock_guard lock(m_shared->mutex);
    m_shared->once[path].push_back(std::move(reply));
}

void GameServerStub::Release()
{
    {
        std::lock_guard lock(m_shared->mutex);
        ++m_shared->generation;
    }
    m_shared->released.notify_all();
}

int GameServerStub::HeldCount() const
{
    std::lock_guard lock(m_shared->mutex);
    return m_shared->held;
}

std::vector<GameServerStub::Received> GameServerStub::Requests() const
{
    std::lock_guard lock(m_shared->mutex);
    return m_shared->requests;
}

int GameServerStub::RequestCount() const
{
    std::lock_guard lock(m_shared->mutex);
    return static_cast<int>(m_shared->requests.size());
}

}  // namespace Quillborne::Online::Testing
