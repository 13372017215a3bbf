// An HTTP(S) request or a local file read whose body streams into a download handler. The
// transfers of a world run on one libcurl multi handle that the world owns (an extension made
// with its first request and gone with it), driven by a network thread of that extension:
// every network call is made there, and what arrives (the response head, the body in chunks,
// the outcome) waits in a bounded queue per transfer. The world's pump, once a frame on the
// main thread, hands it on: responses, chunks, completions and callbacks all arrive there,
// during the pump, so the main thread never waits on the network.
#pragma once

#include "platform/net/DownloadHandler.h"
#include "platform/net/WebHeaders.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace Engine {

enum class WebRequestResult {
    InProgress,
    Success,
    // No usable response: refused address, connection, TLS or timeout failure, cut-off body.
    ConnectionError,
    // The server answered with an error status (400 and up).
    ProtocolError,
    // The download handler refused the data.
    DataProcessingError,
};

enum class WebMethod { Get, Post, Put, Delete, Head };

// "GET", "POST", "PUT", "DELETE", "HEAD".
const char* ToString(WebMethod method);

namespace Net {
struct Transfer;
class Pump;
}  // namespace Net

// Safety rules that no caller can loosen: plain http only to loopback hosts (127.0.0.0/8,
// ::1, localhost), https always with certificate and host name checks, redirects only to
// https, and file:// for local files ("file://" + absolute path). Other schemes are refused.
class WebRequest {
public:
    explicit WebRequest(std::string url, WebMethod method = WebMethod::Get);
    ~WebRequest();
    WebRequest(const WebRequest&) = delete;
    WebRequest& operator=(const WebRequest&) = delete;

    static std::unique_ptr<WebRequest> Get(std::string url) { return std::make_unique<WebRequest>(std::move(url)); }
    // A POST with `body` of `contentType`.
    static std::unique_ptr<WebRequest> Post(std::string url, std::string body, std::string contentType);

    // "file://" + the absolute form of `path`, with the characters a URL cannot carry escaped.
    static std::string FileUrl(const std::filesystem::path& path);

    const std::string& url() const { return m_url; }
    WebMethod method() const { return m_method; }
    const std::string& requestBody() const { return m_body; }

    // Before SendWebRequest; a later call is ignored (logged). Replaces an earlier value.
    // For file:// a "Range: bytes=N-" or "bytes=N-M" header selects the part of the file read.
    void SetRequestHeader(std::string_view name, std::string value);
    const WebHeaders& requestHeaders() const { return m_requestHeaders; }
    // Before SendWebRequest, like the headers. Only POST, PUT and DELETE carry a body; a GET or
    // HEAD with one is refused when sent, and only GET reads a file:// address.
    void SetMethod(WebMethod method);
    // The bytes sent as the body, and its "Content-Type" header (none when empty).
    void SetRequestBody(std::string body, std::string contentType);
    void SetDownloadHandler(std::unique_ptr<DownloadHandler> handler);
    DownloadHandler* downloadHandler() const { return m_handler.get(); }
    // Whole-transfer limit in seconds; 0 (the default) for none.
    void SetTimeout(int seconds);
    // A transfer that receives nothing for this many seconds fails (at least 1; default 60).
    void SetStallTimeout(int seconds);
    // The receive buffer, so large transfers arrive in fewer, larger chunks.
    void SetBufferSize(long bytes);
    // About this many body bytes at most reach the handler in one pump (one frame); the rest
    // waits for the next pump, so a fast transfer never stalls a frame. What waits is
    // bounded: past a couple of MiB queued the transfer stops reading until the handler has
    // taken some, and the rest stays in the connection.
    // 0 (the default) for no limit. A change while the transfer runs counts from the next pump.
    void SetPumpBudget(std::size_t bytes);
    // Like the byte budget, in time: once the pump has spent this long in the current frame,
    // the transfer takes no more until the next pump (it always takes at least one chunk a
    // pump, so it never starves). Zero (the default) for no limit.
    void SetPumpTime(std::chrono::microseconds time);
    // While held, the handler is given no chunks: the transfer stops reading, the data waits
    // in the connection and the sender slows down, for a receiver that is behind with what it
    // already has. No stall timeout runs meanwhile.
    void SetHeld(bool held);
    bool held() const { return m_held; }
    // Trust anchors (PEM) for https used instead of the system's; host names are still checked.
    void SetTrustedCertificates(std::string pem);
    // Called once on the main thread when the transfer has ended (not after Abort), after the
    // handler's CompleteContent. The request may be destroyed inside it.
    void SetCompleted(std::function<void(WebRequest&)> completed);

    // Starts the transfer on the current world's network thread; what arrives reaches the
    // handler whenever the pump runs. A request is sent once only. Refused addresses fail at
    // the next pump, like any other failure. Without a world the request ends at once,
    // logged, with no completion; one that outlives its world reads as a ConnectionError.
    void SendWebRequest();
    // Stops the transfer at once: no handler call and no completion follow. The result
    // reads ConnectionError with the error "Request aborted".
    void Abort();

    bool isDone() const;
    WebRequestResult result() const;
    bool isNetworkError() const;
    bool isHttpError() const;
    // The status of the final response; 0 before it (and for transfers without one).
    // file:// reads answer 200, 206 for a range, 416 for a range past the end.
    long responseCode() const;
    // The status codes a reply is read on: 200 to 299, and 304.
    static bool IsSuccessCode(long code) { return (code >= 200 && code <= 299) || code == 304; }
    // Empty unless the request failed: the status line for HTTP errors, else the cause.
    const std::string& error() const;
    const WebHeaders& responseHeaders() const;
    std::optional<std::string> GetResponseHeader(std::string_view name) const;
    std::uint64_t downloadedBytes() const;
    // The body length the response announced; -1 while unknown.
    std::int64_t expectedContentLength() const;
    // 0 to 1, never negative: 0 while the length is unknown, 1 once done.
    float downloadProgress() const;

    // The User-Agent of every transfer sent from now on, in every world; empty for none.
    // Bytes that cannot stand in a header (below 0x20, and 0x7F) are dropped. Safe from any thread.
    static void SetUserAgent(std::string userAgent);
    static std::string UserAgent();

    // The current world's pump, once more between frames (the world runs it every frame).
    static void Pump();
    // For hosts with nothing else to do between frames: waits up to `timeout` for the network
    // thread to queue something for a running transfer of the current world (at once when
    // none runs or something the pump would take is already waiting).
    static void WaitForActivity(std::chrono::milliseconds timeout);
    // Transfers of the current world sent and not yet ended.
    static int RunningCount();

private:
    friend class Net::Pump;

    std::string m_url;
    WebMethod m_method = WebMethod::Get;
    std::string m_body;
    WebHeaders m_requestHeaders;
    std::shared_ptr<DownloadHandler> m_handler;
    std::function<void(WebRequest&)> m_completed;
    std::string m_trustedPem;
    int m_timeout = 0;
    int m_stallTimeout = 60;
    long m_bufferSize = 0;
    std::size_t m_pumpBudget = 0;
    std::chrono::microseconds m_pumpTime{0};
    bool m_held = false;
    std::shared_ptr<Net::Transfer> m_transfer;
};

}  // namespace Engine
