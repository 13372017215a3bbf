// The loopback game server: per request it decodes the query strictly, tells the family apart,
// checks the contract and the signature, keeps the users' state, answers, and applies the fault
// set for the family's n-th request. Everything runs on cpp-httplib's worker threads under one
// lock; waiting (slow, held) happens outside it.
#include "sim/GameServerSim.h"

#include "sim/SimFamilies.h"
#include "sim/SimPages.h"
#include "sim/SimPellam.h"
#include "sim/SimPlay.h"
#include "sim/SimReplies.h"
#include "sim/SimScenario.h"
#include "sim/SimSignature.h"
#include "sim/SimWallet.h"

#include <httplib.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <sys/socket.h>
#include <arpa/inet.h>
#include <netinet/in.h>

#include <algorithm>
#include <charconv>
#include <csignal>
#include <chrono>
#include <limits>
#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <thread>

namespace Quillborne::Sim {
namespace {

using Json = nlohmann::ordered_json;
using Params = std::map<std::string, std::string>;

// 50,700 seconds, used by Check on both sides of the server's clock. The text of the verdict there
// repeats the figure as words, so the two change together.
constexpr std::int64_t kClockSkewSeconds = 14 * 3600 + 5 * 60;
// A request that waits in Handle keeps its worker thread. With 48 of them waiting, even a POST to
// /__sim/release would have to queue, while ReleaseHeld, called in process, needs no worker.
constexpr int kWorkerThreads = 48;

// Searched for as substrings of text that has gone through Lower, so a Latin entry must be in
// lower case here or it would never match. "Scammer" becomes "scammer" and is refused because of
// "scam".
const std::vector<std::string_view> kBlockedWords = {"badword", "scam", "傻瓜"};

struct FaultKindNameRow {
    FaultKind kind;
    std::string_view name;
};
// Both directions of the name lookup scan this table: a kind without a row would be named "None"
// and could not be parsed from text.
constexpr FaultKindNameRow kFaultNames[] = {
    {FaultKind::None, "None"},
    {FaultKind::Slow, "Slow"},
    {FaultKind::Hold, "Hold"},
    {FaultKind::Http500, "Http500"},
    {FaultKind::Http404, "Http404"},
    {FaultKind::Http304Empty, "Http304Empty"},
    {FaultKind::Garbage, "Garbage"},
    {FaultKind::TruncatedJson, "TruncatedJson"},
    {FaultKind::WrongKindJson, "WrongKindJson"},
    {FaultKind::WrongSignature, "WrongSignature"},
    {FaultKind::DropConnection, "DropConnection"},
    {FaultKind::CutBody, "CutBody"},
    {FaultKind::Status, "Status"},
};

// Changes only the bytes A to Z, whatever the locale. The bytes of multi-byte UTF-8 characters are
// outside that range and pass through, so Chinese text keeps its meaning.
std::string Lower(std::string_view text)
{
    std::string out(text);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return out;
}

// Compares the address as text. The third form is how an IPv4 loopback peer appears on a socket
// that serves IPv6 as well.
bool IsLoopbackPeer(const std::string& address)
{
    return address == "127.0.0.1" || address == "::1" || address == "::ffff:127.0.0.1";
}

// Faults that keep the reply from reaching the client as a success leave the state alone, so
// that the client's retry meets the server as it was.
bool DeliversReply(FaultKind kind)
{
    // The answer becomes Respond's `commit`. A logout under Http500, for example, leaves the user
    // in place, so the repeated logout finds the same user. Status is counted out as well: its
    // reply arrives, but with the simulated code.
    return kind == FaultKind::None || kind == FaultKind::Slow || kind == FaultKind::Hold;
}

// The port is stored in network byte order, hence ntohs. The -1 for other address families, such
// as Unix sockets, equals no real port, so those descriptors are passed over.
int PortOf(const sockaddr_storage& address)
{
    if (address.ss_family == AF_INET) return ntohs(reinterpret_cast<const sockaddr_in&>(address).sin_port);
    if (address.ss_family == AF_INET6) return ntohs(reinterpret_cast<const sockaddr_in6&>(address).sin6_port);
    return -1;
}

// cpp-httplib hands a handler no socket; the connection of this request is the one whose ends
// are our port and the peer's port. Shutting it down makes the response that follows fail to
// write, so the client sees the connection close without a byte of reply.
void ShutDownConnection(int localPort, int remotePort)
{
    // With the error_code form, a /proc/self/fd that cannot be opened gives an empty loop instead
    // of an exception, and the connection is then left as it is.
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd", ignored)) {
        int fd = -1;
        try {
            fd = std::stoi(entry.path().filename().string());
        } catch (const std::exception&) {
            continue;
        }
        sockaddr_storage local{}, peer{};
        socklen_t localSize = sizeof local, peerSize = sizeof peer;
        // Files and pipes fail here, and a listening socket fails the getpeername below, so what
        // remains is connected sockets.
        if (getsockname(fd, reinterpret_cast<sockaddr*>(&local), &localSize) != 0) continue;
        if (getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &peerSize) != 0) continue;
        // The order of the ports matters when the client lives in the same process. With the
        // server on 8080 and the client on 51000, the server's end reads 8080/51000 and the
        // client's own end 51000/8080, so only the first matches. The descriptor is shut down and
        // not closed, because the HTTP library still owns it and closes it later.
        if (PortOf(local) == localPort && PortOf(peer) == remotePort) {
            ::shutdown(fd, SHUT_RDWR);
            return;
        }
    }
}

// Gives a plain HTTP server unless both the certificate and the key are set; one of them alone
// also means plain HTTP. BaseUrl makes the same choice for its scheme, so the two conditions have
// to stay alike.
std::unique_ptr<httplib::Server> MakeServer(const SimOptions& options)
{
    if (options.certificatePem.empty() || options.keyPem.empty()) return std::make_unique<httplib::Server>();
    // The BIO reads the option's text in place, without a copy, so the strings must stay unchanged
    // until the PEM readers below are done.
    BIO* certBio = BIO_new_mem_buf(options.certificatePem.data(), static_cast<int>(options.certificatePem.size()));
    BIO* keyBio = BIO_new_mem_buf(options.keyPem.data(), static_cast<int>(options.keyPem.size()));
    X509* cert = certBio ? PEM_read_bio_X509(certBio, nullptr, nullptr, nullptr) : nullptr;
    EVP_PKEY* key = keyBio ? PEM_read_bio_PrivateKey(keyBio, nullptr, nullptr, nullptr) : nullptr;
    // The OpenSSL free functions used here accept null, so a failed step needs no cleanup path of
    // its own and runs on to the check at the end.
    BIO_free(certBio);
    BIO_free(keyBio);
    std::unique_ptr<httplib::Server> server;
    if (cert != nullptr && key != nullptr) server = std::make_unique<httplib::SSLServer>(cert, key);
    // The server's context holds its own references.
    X509_free(cert);
    EVP_PKEY_free(key);
    // The pointer is null when the PEM text did not parse; is_valid() is false when the TLS
    // context refused the pair, as with a key that belongs to another certificate. The exception
    // leaves Impl::server null, so Start can be called again.
    if (!server || !server->is_valid())
        throw std::runtime_error("quillborne-sim: the certificate or key does not load");
    return server;
}

}  // namespace

std::string_view FaultKindName(FaultKind kind)
{
    for (const auto& row : kFaultNames) {
        if (row.kind == kind) return row.name;
    }
    return "None";
}

// An unknown name sets `kind` to None and returns false, while the name "None" gives the same kind
// and returns true: only the return value tells them apart. Upper and lower case count.
bool ParseFaultKind(std::string_view name, FaultKind& kind)
{
    for (const auto& row : kFaultNames) {
        if (row.name == name) {
            kind = row.kind;
            return true;
        }
    }
    kind = FaultKind::None;
    return false;
}

// `mutex` guards the fault rules, reply data, users, retired ids, journal, served files and the
// waiting state. Evaluate holds it while it calls EvaluatePellam, TakeFault, Check, Respond and
// ContextOf; the mutex is not recursive, so none of these may lock it. StoreFault and Release lock
// it themselves and must be called without it.
struct GameServerSim::Impl {
    // One rule and its progress. `nth` counts from 1, a negative `times` means no limit, `seen`
    // counts the requests that met the rule and `applied` those it was used on. Storing a rule
    // again starts both counters at 0.
    struct FaultState {
        Fault fault;
        int nth = 0;
        int times = -1;
        int seen = 0;
        int applied = 0;
    };
    // Created by a LoginVisitor whose reply is delivered, and erased by UserLogout, which leaves
    // only the open_uid behind in `retired`.
    struct User {
        int uid = 0;
        std::string openUid, nickName, inviteCode;
        bool confirmed = false;  // the client has sent the issued open_uid back
        bool boundInvite = false;
        WalletState wallet;  // identity, messenger account, balance and orders (SimWallet)
        PlayState play;      // ranks, task ids and finish counts (SimPlay)
    };
    // What one request will be answered with, decided under the lock.
    struct Plan {
        FaultKind fault = FaultKind::None;
        int delayMs = 0;
        int httpStatus = 200;
        std::string body;
        std::string contentType = "application/json";
    };
    using Reply = SimReply;

    SimOptions options;
    mutable std::mutex mutex;
    std::condition_variable wake;
    // Set by Stop and cleared by the next Start; it ends both the slow and the held waits.
    bool stopping = false;
    // A held request remembers this number and waits until it differs. Since it is a counter and
    // not a flag, nobody has to set it back: requests held at 3 leave when it becomes 4, and one
    // held afterwards remembers 4 and waits for the next release.
    std::uint64_t releaseGeneration = 0;
    // Each waiting handler adds itself and takes itself off again, which is why ResetState must
    // not zero it.
    int held = 0;
    // Non-null from a successful Start until Stop; both methods use it as the test for "already
    // running".
    std::unique_ptr<httplib::Server> server;
    std::thread thread;
    int port = 0;

    // Keyed by family name, or "*" for the families without a rule of their own. The transparent
    // comparison lets a string_view be looked up without making a string.
    std::map<std::string, FaultState, std::less<>> faults;
    // Data set by SetReplyData, which takes the place of a family's usual data in successful
    // replies.
    std::map<std::string, Json, std::less<>> replyData;
    std::map<std::string, User> users;           // by device_id
    std::map<std::string, std::string> retired;  // open_uid of a logged-off user -> device_id
    int nextUid = 100001;
    // In the order in which Evaluate handled the requests. A slow or held request is entered
    // before its wait, so it shows up here while the client still has no answer.
    std::vector<JournalEntry> journal;
    std::vector<std::string> staticServed;

    void Routes();
    void Handle(const httplib::Request& req, httplib::Response& res);
    Plan Evaluate(const httplib::Request& req);
    std::string Check(const FamilySpec& family, const httplib::Request& req, const Params& params, const Json* body,
                      bool bodyParsed, int& rejectStatus) const;
    Reply Respond(const FamilySpec& family, const Params& params, const Json* body, bool commit);
    ReplyContext ContextOf(const User* user) const;
    // The remote configuration route: checked and answered by SimPellam, faulted as a family.
    // `problem` (the query's, if any) comes back with the broken rule of the route.
    Plan EvaluatePellam(const httplib::Request& req, const Params& params, std::string& problem, JournalEntry& entry);
    // Turns the plan of a reply (`envelope`, status `status`) into the fault's misbehaviour. The
    // other bodies are made only for the faults that send them.
    template <class WrongKind, class WrongSignature, class WithStatus>
    static void ApplyFault(const Fault& fault, std::string envelope, WrongKind wrongKind, WrongSignature wrongSignature,
                           WithStatus withStatus, Plan& plan, JournalEntry& entry);
    Fault TakeFault(std::string_view family);
    void StoreFault(const std::string& family, const Fault& fault, int nth, int times);
    // Lets every held request go, after forgetting all state when `reset` is set.
    void Release(bool reset);
    void ResetState();
};

// A fault of kind None removes the family's own rule. It does not exempt the family: a "*" rule
// applies to it again from then on.
void GameServerSim::Impl::StoreFault(const std::string& family, const Fault& fault, int nth, int times)
{
    std::lock_guard lock(mutex);
    if (fault.kind == FaultKind::None) {
        faults.erase(family);
    } else {
        faults[family] = FaultState{fault, nth, times};
    }
}

// The counter changes under the lock, so a handler that has just tested its condition cannot miss
// the change before it sleeps. A held request was evaluated before its wait, so even after a reset
// it sends the reply decided from the old state.
void GameServerSim::Impl::Release(bool reset)
{
    {
        std::lock_guard lock(mutex);
        if (reset) ResetState();
        ++releaseGeneration;
    }
    wake.notify_all();
}

// The caller holds the lock. The waiting counters and `stopping` are left alone because they
// belong to requests still inside Handle. Numbering restarts, so the same logins in the same order
// get the same uids again.
void GameServerSim::Impl::ResetState()
{
    faults.clear();
    replyData.clear();
    users.clear();
    retired.clear();
    nextUid = 100001;
    journal.clear();
}

// Decides whether this request is faulted, and counts it. With nth 3 and times 2, requests 1 and 2
// pass, 3 and 4 are faulted, and from 5 on `applied` has reached 2 and the rest pass.
Fault GameServerSim::Impl::TakeFault(std::string_view family)
{
    auto it = faults.find(family);
    // The "*" rule is consulted only when the family has none of its own; a family rule that is
    // not due yet or is used up still hides it. Families that fall back to "*" share its counters.
    if (it == faults.end()) it = faults.find(std::string_view("*"));
    if (it == faults.end()) return {};
    FaultState& state = it->second;
    ++state.seen;
    // Zero and negative values of `nth` act like 1: the rule starts with the first request.
    if (state.seen < std::max(state.nth, 1)) return {};
    if (state.times >= 0 && state.applied >= state.times) return {};
    ++state.applied;
    return state.fault;
}

// Without a user only the time is filled in, which is what the made-up bodies of the faults and
// the replies to devices without a login are built from.
ReplyContext GameServerSim::Impl::ContextOf(const User* user) const
{
    ReplyContext context;
    context.now = NowSeconds();
    if (user == nullptr) return context;
    context.uid = user->uid;
    context.openUid = user->openUid;
    context.nickName = user->nickName;
    context.inviteCode = user->inviteCode;
    context.inviteLink = "https://game.quillborne.example/invite?code=" + user->inviteCode;
    context.boundInvite = user->boundInvite;
    FillContext(user->wallet, context);
    return context;
}

// Returns the first broken rule as text, or an empty string. The order is part of the behaviour:
// method, key set, values, body, signature, then open_uid. A request with both a malformed value
// and a bad signature is therefore answered 1003, and 1001 is kept for requests whose only trouble
// up to that point is the signature.
std::string GameServerSim::Impl::Check(const FamilySpec& family, const httplib::Request& req, const Params& params,
                                       const Json* body, bool bodyParsed, int& rejectStatus) const
{
    rejectStatus = 1003;
    if (req.method != family.method) return "method " + req.method + ", expected " + std::string(family.method);
    std::vector<std::string_view> expected = CommonKeys();
    expected.push_back("app_sign");
    expected.insert(expected.end(), family.keys.begin(), family.keys.end());
    // The at() calls below rely on this loop. A key they read has to be among the common keys, be
    // app_sign, or have a contains() test of its own as product_id has; otherwise a query without
    // it would throw instead of being refused.
    for (const auto key : expected) {
        if (!params.contains(std::string(key))) return "missing query key " + std::string(key);
    }
    // Together with the loop above this demands exactly the expected keys, so an extra parameter
    // is refused as firmly as a missing one.
    for (const auto& [key, value] : params) {
        if (std::find(expected.begin(), expected.end(), key) == expected.end()) return "unexpected query key " + key;
    }
    if (params.at("app_key") != options.appKey) return "app_key is not the configured key";
    for (const char* flag : {"root", "dev_mode", "simulator"}) {
        const std::string& value = params.at(flag);
        if (value != "0" && value != "1") return std::string("flag ") + flag + " is not 0 or 1";
    }
    if (!IsDecimal(params.at("sim_count"), true)) return "sim_count is not a decimal";
    const std::string& ts = params.at("app_ts");
    if (!IsDecimal(ts, true)) return "app_ts is not a decimal";
    const std::int64_t now = NowSeconds();
    const std::int64_t stamp = DecimalValue(ts);
    // Both ends are allowed: with the clock at 1,000,000 the stamps 949,300 to 1,050,700 pass.
    if (stamp < now - kClockSkewSeconds || stamp > now + kClockSkewSeconds)
        return "app_ts is more than 14 h 5 min from now";
    if (params.contains("product_id") && !IsDecimal(params.at("product_id"), true))
        return "product_id is not a decimal";
    if (family.HasBody()) {
        if (req.body.empty()) return "body is missing";
        // An exact comparison: "application/json; charset=utf-8" is refused.
        if (req.get_header_value("Content-Type") != "application/json") return "Content-Type is not application/json";
        if (!bodyParsed || body == nullptr) return "body is not JSON";
        std::string why;
        if (!CheckBody(family, *body, why)) return why;
    } else if (!req.body.empty()) {
        return "unexpected body";
    }
    if (SignatureOf(params, options.appSecret) != params.at("app_sign")) {
        rejectStatus = 1001;
        return "signature mismatch";
    }
    // open_uid: empty before this device's login; the issued id once the client has used it.
    // Until then an empty one is still accepted: the login's reply may not have reached it.
    const std::string& openUid = params.at("open_uid");
    const auto user = users.find(params.at("device_id"));
    if (openUid.empty()) {
        // `confirmed` is set by Respond when the device first sends its id back. LoginVisitor is
        // exempt, because a device that logs in again without an id is given its existing user.
        if (user != users.end() && user->second.confirmed && family.name != "LoginVisitor")
            return "open_uid is empty after this device's login";
    } else if (retired.contains(openUid) && retired.at(openUid) == params.at("device_id")) {
        return {};  // a logged-off user: answered 1004 by Respond, not a fault of the client
    } else if (user == users.end() || user->second.openUid != openUid) {
        return "open_uid was not issued to this device";
    }
    return {};
}

// Answers a request that Check has passed. The wallet is asked first, then the play module, then
// the families handled here, and the rest get their default data. With `commit` false the same
// reply is worked out, but the users, retired ids and numbering stay as they are.
GameServerSim::Impl::Reply GameServerSim::Impl::Respond(const FamilySpec& family, const Params& params,
                                                        const Json* body, bool commit)
{
    const std::string& device = params.at("device_id");
    const std::string& openUid = params.at("open_uid");
    if (!openUid.empty() && retired.contains(openUid)) return {1004, FailureData(family), "the user has logged off"};
    auto found = users.find(device);
    User* user = found == users.end() ? nullptr : &found->second;
    // Not tied to `commit`: that the client holds the id is shown by the request itself, whatever
    // becomes of this reply.
    if (user != nullptr && openUid == user->openUid) user->confirmed = true;
    const std::string_view name = family.name;

    const SimRequest request{family, params, body, options.desFieldKey, commit};
    if (auto reply = RespondWallet(request, user != nullptr ? &user->wallet : nullptr)) return *reply;
    if (auto reply = RespondPlay(request, user != nullptr ? &user->play : nullptr)) return *reply;

    if (name == "LoginVisitor") {
        // Stands in for the new user when nothing is committed. The reply then shows the uid the
        // device would get, and since nextUid does not move, a retry with no other login in
        // between is given the same one.
        User fresh;
        if (user == nullptr) {
            fresh.uid = nextUid;
            // The uid inside keeps the ids of different users apart even when the device hashes
            // agree. The hash part is reduced to 0 .. 99999, and its value depends on the standard
            // library, so tests should read the id from the reply and not spell it out.
            fresh.openUid =
                "ou" + std::to_string(fresh.uid) + "q" + std::to_string(std::hash<std::string>{}(device) % 100000);
            fresh.nickName = "游客" + std::to_string(fresh.uid);
            fresh.inviteCode = "QB" + std::to_string(fresh.uid);
            if (commit) {
                ++nextUid;
                user = &users.emplace(device, fresh).first->second;
            }
        }
        return {1000, DefaultData(family, ContextOf(user != nullptr ? user : &fresh)), ""};
    }
    if (name == "UserInvite") {
        if (user == nullptr) return {1004, false, "not logged in"};
        const std::string& code = params.at("invite_code");
        if (user->boundInvite) return {1004, false, "an invite code is already bound"};
        // Must come before the search below, which runs over all users, this one included, and
        // would accept the user's own code as known.
        if (code == user->inviteCode) return {1004, false, "your own invite code cannot be bound"};
        const bool known =
            std::any_of(users.begin(), users.end(), [&](const auto& other) { return other.second.inviteCode == code; });
        if (!known) return {1004, false, "invite code not found"};
        if (commit) user->boundInvite = true;
        return {1000, true, ""};
    }
    if (name == "UserLogout") {
        if (user != nullptr && commit) {
            // The id is saved before the erase, since `user` points into the map entry that the
            // erase destroys. A logout without a user changes nothing and still succeeds.
            retired[user->openUid] = device;
            users.erase(found);
        }
        return {1000, true, ""};
    }
    if (name == "WordCheck") {
        const std::string content = Lower(params.at("content"));
        for (const auto word : kBlockedWords) {
            if (content.find(word) != std::string::npos) return {1004, false, "the content has a blocked word"};
        }
        return {1000, true, ""};
    }
    ReplyContext context = ContextOf(user);
    if (name == "GameRankUser") AddRankContext(user != nullptr ? &user->play : nullptr, context);
    return {1000, DefaultData(family, context), ""};
}

// The caller has already put the reply's own status into `entry`; the cases overwrite it with what
// the client can read: the simulated code, or 0 when no intact reply envelope arrives.
template <class WrongKind, class WrongSignature, class WithStatus>
void GameServerSim::Impl::ApplyFault(const Fault& fault, std::string envelope, WrongKind wrongKind,
                                     WrongSignature wrongSignature, WithStatus withStatus, Plan& plan, JournalEntry& entry)
{
    plan.fault = fault.kind;
    plan.delayMs = fault.delayMs;
    switch (fault.kind) {
        case FaultKind::None:
        case FaultKind::Slow:
        case FaultKind::Hold:
            // The waiting for Slow and Hold is done in Handle, once the lock is free; the body is
            // the ordinary one.
            plan.body = std::move(envelope);
            break;
        case FaultKind::Http500:
        case FaultKind::Http404:
        case FaultKind::Http304Empty:
            plan.httpStatus = fault.kind == FaultKind::Http500 ? 500 : fault.kind == FaultKind::Http404 ? 404 : 304;
            plan.contentType.clear();
            entry.status = 0;
            break;
        case FaultKind::Garbage:
            // The HTTP status stays 200 in spite of the text, so the client has to notice from the
            // content that this is not a reply.
            plan.body = "<html><body>502 Bad Gateway</body></html>";
            plan.contentType = "text/html";
            entry.status = 0;
            break;
        case FaultKind::TruncatedJson:
            // A reply of 101 bytes becomes 50. The announced length fits the shortened text, so
            // the transfer itself succeeds and only the JSON parser fails. CutBody is the opposite
            // case, where the transfer breaks off.
            plan.body = envelope.substr(0, envelope.size() / 2);
            entry.status = 0;
            break;
        case FaultKind::WrongKindJson:
            plan.body = wrongKind();
            entry.status = 0;
            break;
        case FaultKind::WrongSignature:
            plan.body = wrongSignature();
            entry.status = 1001;
            break;
        case FaultKind::DropConnection:
            entry.status = 0;
            break;
        case FaultKind::CutBody:
            // The plan carries the whole text; Handle announces its full length and sends half.
            plan.body = std::move(envelope);
            entry.status = 0;
            break;
        case FaultKind::Status:
            plan.body = withStatus(fault.status);
            entry.status = fault.status;
            break;
    }
}

GameServerSim::Impl::Plan GameServerSim::Impl::EvaluatePellam(const httplib::Request& req, const Params& params,
                                                              std::string& problem, JournalEntry& entry)
{
    const auto custom = replyData.find(params.contains("item_key") ? params.at("item_key") : std::string());
    const PellamAnswer answer = AnswerPellam(req.method, req.path, !req.body.empty(), params, options.appKey,
                                             options.remoteConfigSign, custom != replyData.end() ? &custom->second : nullptr);
    entry.family = answer.family;
    // A query that did not decode, or repeated a key, is reported ahead of anything the route
    // found.
    if (problem.empty()) problem = answer.verdict;
    // Three cases: no problem gives the route's status, a problem of the query alone gives 1003,
    // and a rule broken on the route gives the status the route chose for it, even if the query
    // had a problem too.
    const int status = problem.empty() ? answer.status : (answer.verdict.empty() ? 1003 : answer.status);
    // Requests that are not for an item never meet a fault and do not advance a counter, the one
    // of "*" included.
    const Fault fault = IsPellamItem(answer.family) ? TakeFault(answer.family) : Fault{};
    Plan plan;
    entry.status = status;
    ApplyFault(
        fault, PellamEnvelope(status, problem.empty() ? answer.data : Json(nullptr)),
        [&] { return PellamWrongKindReply(answer.family); }, [&] { return PellamEnvelope(1001, nullptr); },
        [&](int simulated) { return PellamEnvelope(simulated, nullptr); }, plan, entry);
    return plan;
}

// Decides the whole answer under the lock and writes one journal entry on each way out. The path
// is settled first, then the query is decoded, the family chosen, the fault taken, the request
// checked and answered, and the fault applied to the result last.
GameServerSim::Impl::Plan GameServerSim::Impl::Evaluate(const httplib::Request& req)
{
    std::lock_guard lock(mutex);
    JournalEntry entry;
    entry.method = req.method;
    entry.path = req.path;
    Plan plan;

    // Has to be the last step of a path: it reads `plan` as it then stands and moves `entry` into
    // the journal.
    const auto finish = [&](std::string verdict) {
        entry.violation = !verdict.empty();
        entry.verdict = verdict.empty() ? "ok" : std::move(verdict);
        // 0 stands for a request that got no HTTP response at all.
        entry.httpStatus = plan.fault == FaultKind::DropConnection ? 0 : plan.httpStatus;
        journal.push_back(std::move(entry));
        return plan;
    };

    std::string problem;
    const auto decode = [&] {
        // Works on the raw target, because the library's own parameters are already decoded and
        // would hide malformed escapes and repeated keys from the strict decoder.
        const auto mark = req.target.find('?');
        const std::string_view rawQuery =
            mark == std::string::npos ? std::string_view{} : std::string_view(req.target).substr(mark + 1);
        QueryPairs pairs;
        if (!DecodeQuery(rawQuery, pairs, problem)) problem = "query: " + problem;
        std::string repeated;
        Params decoded = ParamsOf(std::move(pairs), repeated);
        if (!repeated.empty() && problem.empty()) problem = "duplicate query key " + repeated;
        // The journal keeps every value but the secrets.
        for (const auto& [key, value] : decoded) {
            // The masked keys stay in the journal with "***", so it still shows that they were
            // sent. `decoded` keeps the real values, which the checks need.
            const bool secret = key == "access_token" || key == "id_no" || key == "real_name" || key == "sign";
            entry.params.emplace(key, secret ? std::string("***") : value);
        }
        return decoded;
    };

    if (IsPellamPath(req.path)) {
        const Params params = decode();
        plan = EvaluatePellam(req, params, problem, entry);
        return finish(problem);
    }

    const auto candidates = FamiliesAt(req.path);
    // Left before the query is decoded, so the entry has no family and no parameters; it still
    // counts as a violation.
    if (candidates.empty()) {
        plan.httpStatus = 404;
        return finish("unknown path");
    }

    const Params params = decode();

    Json parsed;
    bool bodyParsed = false;
    // The first candidate speaks for all, so families that share a path must agree on whether they
    // have a body.
    if (candidates.front()->HasBody() && !req.body.empty()) {
        // Parsing with exceptions off gives a discarded value for bad JSON; Check turns that into
        // its verdict.
        parsed = Json::parse(req.body, nullptr, false);
        bodyParsed = !parsed.is_discarded();
    }
    const Json* body = bodyParsed ? &parsed : nullptr;
    std::string why;
    // Classify has to name a family even when `why` reports a mismatch, since the fault, the
    // failure data and the journal entry depend on it.
    const FamilySpec& family = *Classify(candidates, params, body, why);
    entry.family = std::string(family.name);
    if (problem.empty()) problem = why;

    // Taken before the check, so a refused request counts towards `nth` too, and a fault can
    // replace a refusal as well as a success.
    const Fault fault = TakeFault(family.name);

    int rejectStatus = 1003;
    if (problem.empty()) problem = Check(family, req, params, body, bodyParsed, rejectStatus);
    Reply reply;
    if (!problem.empty()) {
        reply = {rejectStatus, FailureData(family), problem};
    } else {
        reply = Respond(family, params, body, DeliversReply(fault.kind));
        // A rule the wallet or play module found broken ends up as the journal's verdict, just
        // like one from Check.
        problem = reply.violation;
        // The decrypted texts the journal keeps beside the query.
        for (const auto& [key, value] : reply.journalParams) entry.params[key] = value;
        // Data set through SetReplyData replaces successful data only; a refusal keeps its own.
        if (reply.status == 1000) {
            const auto custom = replyData.find(family.name);
            if (custom != replyData.end()) reply.data = custom->second;
        }
    }
    // Flag families answer with a boolean, so a refusal without data sends false and not null.
    if (reply.status != 1000 && reply.data.is_null() && family.data == DataKind::Flag) reply.data = false;

    entry.status = reply.status;
    ApplyFault(
        fault, Envelope(reply.data, reply.status, reply.desc), [&] { return WrongKindReply(family, ContextOf(nullptr)); },
        [&] { return Envelope(FailureData(family), 1001, "signature mismatch"); },
        [&](int status) {
            const Json data = family.data == DataKind::Flag ? Json(false) : DefaultData(family, ContextOf(nullptr));
            return Envelope(data, status, "simulated status " + std::to_string(status));
        },
        plan, entry);
    return finish(problem);
}

// Evaluate has released the lock by the time it returns. The waits below take it again, but a
// condition variable gives it up while sleeping, so other requests go on being answered.
void GameServerSim::Impl::Handle(const httplib::Request& req, httplib::Response& res)
{
    Plan plan = Evaluate(req);
    if (plan.fault == FaultKind::Slow || plan.fault == FaultKind::Hold) {
        std::unique_lock lock(mutex);
        if (plan.fault == FaultKind::Slow) {
            // Only `stopping` ends this early: a release does not shorten a slow reply. A negative
            // delay counts as 0.
            wake.wait_for(lock, std::chrono::milliseconds(std::max(plan.delayMs, 0)), [&] { return stopping; });
        } else {
            // A release counts for this request only if it comes after this line. A test should
            // therefore wait until HeldCount shows the request before it calls ReleaseHeld.
            const std::uint64_t generation = releaseGeneration;
            ++held;
            wake.wait(lock, [&] { return stopping || releaseGeneration != generation; });
            --held;
        }
    }
    res.status = plan.httpStatus;
    switch (plan.fault) {
        case FaultKind::DropConnection:
            ShutDownConnection(req.local_port, req.remote_port);
            res.set_header("Connection", "close");
            return;
        case FaultKind::CutBody: {
            // The library calls the provider after Handle has returned and `plan` is gone, so the
            // text needs an owner of its own. It is shared because the provider is stored as a
            // std::function, which must be copyable.
            auto text = std::make_shared<std::string>(std::move(plan.body));
            res.set_content_provider(text->size(), plan.contentType,
                                     [text](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                                         // With a 100-byte body the header announces 100 bytes, 50
                                         // are written, and returning false makes the library drop
                                         // the connection.
                                         if (offset == 0) sink.write(text->data(), text->size() / 2);
                                         return false;  // announce everything, send half, close
                                     });
            return;
        }
        default:
            if (!plan.body.empty()) res.set_content(plan.body, plan.contentType);
            return;
    }
}

// The library tries patterns in the order of registration, so the control and page routes must
// stay ahead of the ".*" ones, which would otherwise swallow them and journal them as unknown
// paths.
void GameServerSim::Impl::Routes()
{
    // Wraps a control handler so that other peers get a 403 and the handler does not run. The
    // handler is copied into the wrapper, which outlives this function as the registered route.
    const auto guarded = [this](auto handler) {
        return [this, handler](const httplib::Request& req, httplib::Response& res) {
            if (!IsLoopbackPeer(req.remote_addr)) {
                res.status = 403;
                res.set_content(R"({"error":"control routes answer loopback peers only"})", "application/json");
                return;
            }
            handler(req, res);
        };
    };
    const auto ok = [](httplib::Response& res) { res.set_content(R"({"ok":true})", "application/json"); };
    server->Get("/__sim/journal", guarded([this](const httplib::Request&, httplib::Response& res) {
                    nlohmann::json list = nlohmann::json::array();
                    std::lock_guard lock(mutex);
                    for (const auto& entry : journal) {
                        list.push_back({{"family", entry.family},
                                        {"method", entry.method},
                                        {"path", entry.path},
                                        {"httpStatus", entry.httpStatus},
                                        {"status", entry.status},
                                        {"violation", entry.violation},
                                        {"verdict", entry.verdict},
                                        {"params", entry.params}});
                    }
                    // The journal may hold bytes from a query that are not valid UTF-8. By default
                    // dump() throws on them; here they become the replacement character.
                    res.set_content(list.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace),
                                    "application/json");
                }));
    server->Post("/__sim/fault", guarded([this, ok](const httplib::Request& req, httplib::Response& res) {
                     FaultRule rule;
                     std::string error;
                     const auto value = nlohmann::json::parse(req.body, nullptr, false);
                     // The test for discarded JSON comes first, so ParseFaultRule sees parsed
                     // values only. An empty `error` then means that the body itself did not
                     // parse.
                     if (value.is_discarded() || !ParseFaultRule(value, rule, error)) {
                         res.status = 400;
                         res.set_content(nlohmann::json{{"error", error.empty() ? "body is not JSON" : error}}.dump(),
                                         "application/json");
                         return;
                     }
                     StoreFault(rule.family, rule.fault, rule.nth, rule.times);
                     ok(res);
                 }));
    server->Post("/__sim/release", guarded([this, ok](const httplib::Request&, httplib::Response& res) {
                     Release(false);
                     ok(res);
                 }));
    server->Post("/__sim/reset", guarded([this, ok](const httplib::Request&, httplib::Response& res) {
                     Release(true);
                     ok(res);
                 }));
    server->Get("/Tovu/.*", ServePage);
    const auto api = [this](const httplib::Request& req, httplib::Response& res) { Handle(req, res); };
    server->Get(".*", api);
    server->Post(".*", api);
    server->Put(".*", api);
    server->Delete(".*", api);
    server->Patch(".*", api);
}

GameServerSim::GameServerSim(SimOptions options) : m_Impl(std::make_unique<Impl>())
{
    m_Impl->options = std::move(options);
}

// Needed even if the caller forgets to stop: destroying a std::thread that is still joinable ends
// the process.
GameServerSim::~GameServerSim()
{
    Stop();
}

// Binds the port before it starts the thread, so a port in use is reported here as an exception.
// Each failure resets `server` or leaves it null, which allows another try; a call while the
// server runs just returns the port.
int GameServerSim::Start()
{
    Impl& impl = *m_Impl;
    if (impl.server) return impl.port;
    // A client that goes away mid-reply (or a dropped connection's late write) must not end the
    // process; left alone only when somebody installed a handler of their own.
    struct sigaction current {};
    if (sigaction(SIGPIPE, nullptr, &current) == 0 && current.sa_handler == SIG_DFL) std::signal(SIGPIPE, SIG_IGN);
    {
        std::lock_guard lock(impl.mutex);
        // A restart after Stop would otherwise find the flag still set, and slow and held requests
        // would be answered without any wait.
        impl.stopping = false;
    }
    impl.server = MakeServer(impl.options);
    // Held requests each keep a worker; the default pool of a small machine would run dry.
    impl.server->new_task_queue = [] { return new httplib::ThreadPool(kWorkerThreads); };
    impl.server->set_keep_alive_max_count(1000);
    // An idle kept-alive connection occupies a worker; after 2 seconds it is closed and the worker
    // is free for another.
    impl.server->set_keep_alive_timeout(2);
    // Replies are small and written in pieces: without this a kept-alive connection waits for the
    // peer's delayed acknowledgement before every reply after the first.
    impl.server->set_tcp_nodelay(true);
    if (!impl.options.staticRoot.empty() && !impl.server->set_mount_point("/", impl.options.staticRoot.string())) {
        impl.server.reset();
        throw std::runtime_error("quillborne-sim: the static folder does not exist: " +
                                 impl.options.staticRoot.string());
    }
    // Called on worker threads, hence the lock. Mounted files are served before the routes are
    // tried, so they reach this list and not the journal.
    impl.server->set_file_request_handler([&impl](const httplib::Request& req, httplib::Response&) {
        std::lock_guard lock(impl.mutex);
        impl.staticServed.push_back(req.path);
    });
    impl.Routes();
    // Port 0 lets the system pick a free one. Either way a failure comes out as -1, which the test
    // below catches.
    const int port = impl.options.port == 0
                         ? impl.server->bind_to_any_port("127.0.0.1")
                         : (impl.server->bind_to_port("127.0.0.1", impl.options.port) ? impl.options.port : -1);
    if (port <= 0) {
        impl.server.reset();
        throw std::runtime_error("quillborne-sim: cannot bind 127.0.0.1:" + std::to_string(impl.options.port));
    }
    impl.port = port;
    // The thread uses the plain pointer, which holds because Stop joins it before the server is
    // destroyed.
    impl.thread = std::thread([server = impl.server.get()] { server->listen_after_bind(); });
    // A stop that comes before the accept loop runs is lost (the loop would then serve for
    // ever and Stop would wait on it): Start returns once the loop runs.
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // The limit of 10 seconds keeps Start from hanging if the loop never comes up.
    while (!impl.server->is_running() && std::chrono::steady_clock::now() < limit)
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    return port;
}

// The order matters. Waiting handlers are woken first, because the server's loop finishes only
// when its workers do, and a request still held would keep join() waiting for ever. The server is
// destroyed after the join. A second call finds no server and returns.
void GameServerSim::Stop()
{
    Impl& impl = *m_Impl;
    if (!impl.server) return;
    {
        std::lock_guard lock(impl.mutex);
        impl.stopping = true;
    }
    impl.wake.notify_all();
    impl.server->stop();
    if (impl.thread.joinable()) impl.thread.join();
    impl.server.reset();
}

// Useful after Start only: until then the port in it is 0.
std::string GameServerSim::BaseUrl() const
{
    const bool tls = !m_Impl->options.certificatePem.empty() && !m_Impl->options.keyPem.empty();
    return std::string(tls ? "https" : "http") + "://127.0.0.1:" + std::to_string(m_Impl->port);
}

int GameServerSim::Port() const
{
    return m_Impl->port;
}

// Refuses an unknown family at once, since a misspelt name would otherwise store a rule that no
// request meets. How `nth` and `times` are counted is settled in TakeFault.
void GameServerSim::SetFault(std::string_view family, Fault fault, int nth, int times)
{
    if (family != "*" && !IsKnownFamily(family)) {
        throw std::invalid_argument("quillborne-sim: unknown family " + std::string(family));
    }
    m_Impl->StoreFault(std::string(family), fault, nth, times);
}

// Affects later requests only. Those already held have their plan and go on waiting for a release.
void GameServerSim::ClearFaults()
{
    std::lock_guard lock(m_Impl->mutex);
    m_Impl->faults.clear();
}

void GameServerSim::ReleaseHeld()
{
    m_Impl->Release(false);
}

// Counts requests under Hold; those delayed by Slow are not included.
int GameServerSim::HeldCount() const
{
    std::lock_guard lock(m_Impl->mutex);
    return m_Impl->held;
}

// An empty text removes the replacement, while the text "null" is valid JSON and is stored as one.
// Parsing comes before storing, so text that is not JSON throws and leaves the earlier replacement
// in place.
void GameServerSim::SetReplyData(std::string_view family, std::string_view dataJson)
{
    if (!IsKnownFamily(family))
        throw std::invalid_argument("quillborne-sim: unknown family " + std::string(family));
    std::lock_guard lock(m_Impl->mutex);
    if (dataJson.empty()) {
        m_Impl->replyData.erase(std::string(family));
        return;
    }
    auto data = Json::parse(dataJson, nullptr, false);
    if (data.is_discarded()) throw std::invalid_argument("quillborne-sim: reply data is not JSON");
    m_Impl->replyData[std::string(family)] = std::move(data);
}

// Returns a copy, because the lock ends with the call while workers may go on adding entries.
std::vector<JournalEntry> GameServerSim::Journal() const
{
    std::lock_guard lock(m_Impl->mutex);
    return m_Impl->journal;
}

std::vector<std::string> GameServerSim::StaticFilesServed() const
{
    std::lock_guard lock(m_Impl->mutex);
    return m_Impl->staticServed;
}

// Looks at broken rules, not at refusals: an invite code that is not found is answered 1004 and
// does not count, a request to an unknown path does. An empty journal gives true.
bool GameServerSim::Clean() const
{
    std::lock_guard lock(m_Impl->mutex);
    return std::none_of(m_Impl->journal.begin(), m_Impl->journal.end(), [](const auto& e) { return e.violation; });
}

// Also lets held requests go, so none of them stays waiting across a reset.
void GameServerSim::Reset()
{
    m_Impl->Release(true);
}

// Built on the first call and kept until the program ends, so the reference stays good without a
// server object.
const std::vector<std::string>& GameServerSim::Families()
{
    static const std::vector<std::string> names = [] {
        std::vector<std::string> out;
        for (const auto& family : FamilyTable()) out.emplace_back(family.name);
        return out;
    }();
    return names;
}

}  // namespace Quillborne::Sim
