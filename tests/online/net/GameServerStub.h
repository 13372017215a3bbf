// A scripted stand-in of the game server for the request core's tests: 127.0.0.1 on a free
// port, every path under "/Mossfern/" answered with the reply scripted for it (by default a
// well-formed status 1000 reply), replies held until released on request, and every request
// recorded as it arrived (method, path, raw query, decoded parameters, headers, body).
#pragma once

#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace httplib {
class Server;
}

namespace Quillborne::Online::Testing {

class GameServerStub {
public:
    struct Reply {
        int httpStatus = 200;
        std::string body = R"({"data":{},"status":1000,"desc":"ok"})";
        bool hold = false;  // answered only after Release()
    };
    struct Received {
        std::string method, path, rawQuery, body;
        std::multimap<std::string, std::string> params;
        std::map<std::string, std::string> headers;  // names in lower case
    };

    GameServerStub();
    // An https server with that certificate and key.
    GameServerStub(std::string certificatePem, std::string keyPem);
    ~GameServerStub();
    GameServerStub(const GameServerStub&) = delete;
    GameServerStub& operator=(const GameServerStub&) = delete;

    bool Start();
    void Stop();
    // "http://127.0.0.1:PORT" (https for a TLS server): the game server host setting.
    std::string Host() const;

    // The reply of every later request to the path after "/Mossfern" ("/api/word/check").
    void Script(const std::string& path, Reply reply);
    // Scripted replies used once each, in order, before the path's standing reply.
    void ScriptOnce(const std::string& path, Reply reply);
    // Lets every held reply go.
    void Release();
    int HeldCount() const;

    std::vector<Received> Requests() const;
    int RequestCount() const;

private:
    struct Shared;
    std::shared_ptr<Shared> m_shared;
    std::unique_ptr<httplib::Server> m_server;
    std::thread m_thread;
    int m_port = -1;
    bool m_tls = false;
};

}  // namespace Quillborne::Online::Testing
