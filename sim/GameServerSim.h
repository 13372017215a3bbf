// The loopback game server: checks every request of the client on its own (signature, the
// contract of each family, the state of users, invites and log-offs), answers well-formed
// default replies and misbehaves on demand, by family and n-th request.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Quillborne::Sim {

struct SimOptions {
    std::string appKey, appSecret;
    int port = 0;                        // 0: a free port
    std::string certificatePem, keyPem;  // TLS when both are set
    std::filesystem::path staticRoot;    // served under "/" when set
    // The remote configuration service's secret: its requests are signed with the MD5 of the
    // application key followed by it. Empty: every one of them fails the sign check.
    std::string remoteConfigSign;
    // The 8-character key of the encrypted fields (identity numbers, touch records), shared with
    // the client's "DesFieldKey". Empty: those fields are taken as they come, unchecked.
    std::string desFieldKey;
};

enum class FaultKind {
    None,
    Slow,            // answer normally after delayMs
    Hold,            // answer normally once ReleaseHeld (or Stop) runs
    Http500,         // HTTP 500, empty body
    Http404,         // HTTP 404, empty body
    Http304Empty,    // HTTP 304, empty body
    Garbage,         // HTTP 200, a body that is not JSON
    TruncatedJson,   // HTTP 200, the reply cut in the middle
    WrongKindJson,   // HTTP 200, a member of the wrong kind (money_balance as a number, ...)
    WrongSignature,  // status 1001 as if the signature did not match
    DropConnection,  // the connection closes without a response
    CutBody,         // a Content-Length is announced, part of the body is sent, then the close
    Status           // status `status` (not 1000) with a well-formed reply
};

struct Fault {
    FaultKind kind = FaultKind::None;
    int delayMs = 0;
    int status = 1004;
};

struct JournalEntry {
    std::string family, method, path;
    int httpStatus = 0;  // 0: no response was sent
    int status = 0;      // the reply's status; 0 when the reply carries none
    bool violation = false;
    std::string verdict;                        // "ok" or the broken rule
    std::map<std::string, std::string> params;  // the decoded query, secrets as "***"
};

class GameServerSim {
public:
    explicit GameServerSim(SimOptions options);
    ~GameServerSim();
    GameServerSim(const GameServerSim&) = delete;
    GameServerSim& operator=(const GameServerSim&) = delete;

    // Binds 127.0.0.1 and serves on a thread of its own; returns the port. Throws
    // std::runtime_error when the port cannot be bound.
    int Start();
    // Releases held requests and stops serving; safe to call twice.
    void Stop();
    std::string BaseUrl() const;  // "http(s)://127.0.0.1:port"
    int Port() const;

    // Families are the game server's (Families()) and the remote configuration items
    // ("APPSTORE_URL_CODE", "IsOpenFullModule"). The fault hits the family's requests from the
    // nth one counted from this call (0 or 1: the next one) on, `times` of them (-1: all). Family "*" names every family. A family of its own
    // replaces an earlier fault of that family. Throws std::invalid_argument for an unknown family.
    void SetFault(std::string_view family, Fault fault, int nth = 0, int times = -1);
    void ClearFaults();
    // Lets every held request answer.
    void ReleaseHeld();
    int HeldCount() const;

    // Replaces the `data` of the family's successful replies with this JSON text (validated:
    // throws std::invalid_argument when it does not parse). An empty text restores the default.
    void SetReplyData(std::string_view family, std::string_view dataJson);

    std::vector<JournalEntry> Journal() const;
    // The paths of the files served from the static folder, in the order served (not journaled).
    std::vector<std::string> StaticFilesServed() const;
    bool Clean() const;  // no violation so far
    // Forgets the journal, the faults, the users and the held requests' faults.
    void Reset();

    // The family names the simulator knows, in the client's table order.
    static const std::vector<std::string>& Families();

private:
    struct Impl;
    std::unique_ptr<Impl> m_Impl;
};

// "FaultKind" <-> its name ("Http500", ...); false/None for an unknown name.
std::string_view FaultKindName(FaultKind kind);
bool ParseFaultKind(std::string_view name, FaultKind& kind);

}  // namespace Quillborne::Sim
