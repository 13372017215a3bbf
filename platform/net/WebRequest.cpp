// Web requests on one libcurl multi handle that a network thread runs; what arrives is taken
// in once a frame on the main thread.
#include "platform/net/WebRequest.h"

#include "platform/engine/Debug.h"
#include "platform/engine/Guarded.h"
#include "platform/engine/MainThread.h"
#include "platform/engine/World.h"

#include <curl/curl.h>

#include <algorithm>
#include <arpa/inet.h>
#include <atomic>
#include <charconv>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <netinet/in.h>
#include <system_error>
#include <thread>
#include <vector>

namespace Engine::Net {

class Pump;

// What the network thread hands to the main thread, in arrival order.
struct Arrival {
    enum class Kind { Headers, Data, End };
    Kind kind = Kind::Data;
    // Data: the bytes, in a buffer that goes back to the pump's spares once taken. The
    // first chunk of a response also carries the body length the response announced.
    std::vector<std::uint8_t> bytes;
    std::int64_t length = -1;
    // Headers: one complete response head. End: the final status and the outcome.
    long status = 0;
    std::string statusLine;
    WebHeaders headers;
    CURLcode code = CURLE_OK;
    bool refused = false;
    std::string error;
};

// A first-in first-out queue over a ring of slots that are reused, so a steady stream of
// chunks allocates nothing once the ring has grown to the stream's depth.
class ArrivalQueue {
public:
    bool empty() const { return m_count == 0; }
    Arrival& front() { return m_slots[m_head]; }
    void push(Arrival&& arrival)
    {
        if (m_count == m_slots.size()) Grow();
        m_slots[(m_head + m_count) % m_slots.size()] = std::move(arrival);
        ++m_count;
    }
    Arrival pop()
    {
        Arrival out = std::move(m_slots[m_head]);
        m_head = (m_head + 1) % m_slots.size();
        --m_count;
        return out;
    }

private:
    void Grow()
    {
        std::vector<Arrival> slots(std::max<std::size_t>(8, m_slots.size() * 2));
        for (std::size_t i = 0; i < m_count; ++i) slots[i] = std::move(m_slots[(m_head + i) % m_slots.size()]);
        m_slots = std::move(slots);
        m_head = 0;
    }

    std::vector<Arrival> m_slots;
    std::size_t m_head = 0;
    std::size_t m_count = 0;
};

// One transfer. The request owns it, and the pump shares it until the network thread has let
// go of it, so a callback that destroys its request never pulls the transfer (or its handler)
// out from under curl. Its fields fall in four groups by who touches them.
struct Transfer {
    Transfer() = default;
    Transfer(const Transfer&) = delete;
    Transfer& operator=(const Transfer&) = delete;
    ~Transfer()
    {
        if (easy != nullptr) curl_easy_cleanup(easy);
        if (headerList != nullptr) curl_slist_free_all(headerList);
    }

    // Set up on the main thread before the transfer is handed over, fixed from then on. The
    // easy handle is the network thread's once handed over; it cleans it up when done with it.
    CURL* easy = nullptr;
    curl_slist* headerList = nullptr;
    // curl reads the body from here while the transfer runs.
    std::string body;
    char errorBuffer[CURL_ERROR_SIZE] = {};
    // file:// reads answer like an HTTP server would.
    bool isFile = false;
    std::optional<std::int64_t> rangeFirst;
    std::optional<std::int64_t> rangeLast;
    std::int64_t fileSize = -1;
    // Chunks are gathered up to this size before they are queued.
    std::size_t chunkSize = CURL_MAX_WRITE_SIZE;
    // Past this many bytes queued and not taken, the network thread pauses the transfer; it
    // resumes once the main thread has brought it down to half.
    std::size_t queueBound = 0;

    // Main thread only.
    std::shared_ptr<DownloadHandler> handler;
    WebRequest* owner = nullptr;  // null once the request is gone
    Pump* pump = nullptr;         // null once its world is gone
    long status = 0;
    std::string statusLine;
    WebHeaders headers;
    std::int64_t announced = -1;  // the length the response announced, once known
    bool responseDelivered = false;
    bool handlerRefused = false;
    std::uint64_t received = 0;
    std::int64_t expected = -1;
    // Body bytes delivered in this pump, against the budget.
    std::size_t pumpBudget = 0;
    std::size_t pumpBytes = 0;
    // The same in time, from the start of the pump.
    std::chrono::microseconds pumpTime{0};
    // Its receiver is behind: the pump takes none of its chunks until it lets go.
    bool held = false;
    // A transfer refused before it began carries its outcome until the next pump.
    bool refused = false;
    bool aborted = false;
    bool done = false;
    WebRequestResult result = WebRequestResult::InProgress;
    std::string error;

    // Network thread only.
    long netStatus = 0;
    std::string netStatusLine;
    WebHeaders netHeaders;
    bool netBodyStarted = false;
    bool netPaused = false;
    std::vector<std::uint8_t> filling;

    // Shared: the queue under the pump's lock, the rest atomic.
    ArrivalQueue queue;
    std::atomic<std::size_t> queued{0};
    std::atomic<bool> heldByReceiver{false};
    std::atomic<bool> pausedForRoom{false};
    std::atomic<bool> cancelled{false};
};

namespace {

constexpr const char* kAborted = "Request aborted";
constexpr const char* kWorldGone = "The world ended before the request finished.";
constexpr const char* kNoWorld = "A web request needs a running world to carry it.";
constexpr const char* kRefusedData = "Failure writing output to destination";
constexpr std::size_t kQueueBound = 2 * 1024 * 1024;

std::string Lowered(std::string_view text)
{
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

std::string_view Trimmed(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r' || text.back() == '\n'))
        text.remove_suffix(1);
    return text;
}

bool IsLoopbackHost(std::string host)
{
    if (host.size() >= 2 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
    if (Lowered(host) == "localhost") return true;
    in_addr v4{};
    if (inet_pton(AF_INET, host.c_str(), &v4) == 1) return (ntohl(v4.s_addr) >> 24) == 127;
    in6_addr v6{};
    if (inet_pton(AF_INET6, host.c_str(), &v6) == 1) {
        if (IN6_IS_ADDR_LOOPBACK(&v6)) return true;
        if (IN6_IS_ADDR_V4MAPPED(&v6)) return v6.s6_addr[12] == 127;
    }
    return false;
}

// "bytes=N-" or "bytes=N-M"; anything else is no range, as an HTTP server ignores it.
bool ParseRange(std::string_view value, std::int64_t& first, std::optional<std::int64_t>& last)
{
    value = Trimmed(value);
    constexpr std::string_view prefix = "bytes=";
    if (value.substr(0, prefix.size()) != prefix) return false;
    value.remove_prefix(prefix.size());
    const auto dash = value.find('-');
    if (dash == std::string_view::npos) return false;
    const std::string_view a = Trimmed(value.substr(0, dash));
    const std::string_view b = Trimmed(value.substr(dash + 1));
    if (a.empty()) return false;
    auto [end, ec] = std::from_chars(a.data(), a.data() + a.size(), first);
    if (ec != std::errc() || end != a.data() + a.size() || first < 0) return false;
    last.reset();
    if (!b.empty()) {
        std::int64_t to = 0;
        auto [e2, ec2] = std::from_chars(b.data(), b.data() + b.size(), to);
        if (ec2 != std::errc() || e2 != b.data() + b.size() || to < first) return false;
        last = to;
    }
    return true;
}

// A file read answers like a server: 200, or 206 with the part of the file it holds.
void SynthesizeFileResponse(Transfer& t)
{
    if (!t.isFile || t.status != 0) return;
    const std::int64_t size = std::max<std::int64_t>(t.fileSize, 0);
    t.headers.Clear();
    if (t.rangeFirst) {
        const std::int64_t last = std::min(t.rangeLast.value_or(size - 1), size - 1);
        t.status = 206;
        t.statusLine = "206 Partial Content";
        t.headers.Add("Content-Range", "bytes " + std::to_string(*t.rangeFirst) + "-" + std::to_string(last) + "/" +
                                           std::to_string(size));
        t.expected = last - *t.rangeFirst + 1;
    } else {
        t.status = 200;
        t.statusLine = "200 OK";
        t.expected = size;
    }
    t.headers.Add("Content-Length", std::to_string(t.expected));
}

// Main thread: the response reaches the handler once, before its first chunk (or at the end).
void DeliverResponse(Transfer& t)
{
    if (t.responseDelivered) return;
    t.responseDelivered = true;
    SynthesizeFileResponse(t);
    if (!t.isFile && t.announced >= 0) t.expected = t.announced;
    if (!t.handler || t.status == 0) return;
    const auto handler = t.handler;  // survives a callback that destroys the request
    bool accepted = false;
    if (!InvokeGuarded("Download handler", [&] { accepted = handler->ReceiveResponse(t.status, t.headers); })) accepted = false;
    if (accepted && t.expected >= 0 && !t.aborted)
        InvokeGuarded("Download handler", [&] { handler->ReceiveContentLength(static_cast<std::uint64_t>(t.expected)); });
    if (!accepted) t.handlerRefused = true;
}

std::size_t OnHeader(char* data, std::size_t size, std::size_t count, void* user);
std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* user);

}  // namespace

// The transfers of one world. The network thread runs them on one multi handle and queues
// what arrives; the world's frame takes it in on the main thread.
class Pump final : public WorldExtension {
public:
    explicit Pump(World&)
    {
        static const bool initialised = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
        if (!initialised) Debug::LogError("Web request pump: libcurl could not be initialised.");
        m_multi = curl_multi_init();
    }

    ~Pump() override
    {
        if (m_thread.joinable()) {
            {
                const std::lock_guard lock(m_mutex);
                m_stop = true;
            }
            curl_multi_wakeup(m_multi);
            m_thread.join();
        }
        // The network thread is gone: what it held is ours to let go.
        for (Transfer* t : m_netActive) Release(*t);
        // Requests may outlive their world: they read as ended, and nothing reaches this pump.
        for (const auto& t : m_handedOver) t->pump = nullptr;
        for (auto* list : {&m_active, &m_refused})
            for (const auto& t : *list) {
                t->pump = nullptr;
                if (t->done) continue;
                t->done = true;
                t->aborted = true;
                t->result = WebRequestResult::ConnectionError;
                t->error = kWorldGone;
            }
        curl_multi_cleanup(m_multi);
    }

    void OnFrame() override { Run(); }

    void Add(const std::shared_ptr<Transfer>& t)
    {
        t->pump = this;
        t->queueBound = std::max(kQueueBound, 4 * t->chunkSize);
        t->heldByReceiver = t->held;
        m_active.push_back(t);
        m_handedOver.push_back(t);
        {
            const std::lock_guard lock(m_mutex);
            m_toAttach.push_back(t.get());
        }
        if (!m_thread.joinable()) m_thread = std::thread([this] { NetworkLoop(); });
        curl_multi_wakeup(m_multi);
    }

    void Refuse(const std::shared_ptr<Transfer>& t)
    {
        t->pump = this;
        m_refused.push_back(t);
    }

    // Main thread: no handler call or completion follows; the network thread drops it.
    void Abort(Transfer& t)
    {
        t.aborted = true;
        auto same = [&t](const std::shared_ptr<Transfer>& other) { return other.get() == &t; };
        std::erase_if(m_active, same);
        std::erase_if(m_refused, same);
        if (std::any_of(m_handedOver.begin(), m_handedOver.end(), same)) Cancel(t);
    }

    void HeldChanged(Transfer& t)
    {
        t.heldByReceiver = t.held;
        curl_multi_wakeup(m_multi);
    }

    void Run()
    {
        if (m_running) return;
        m_running = true;
        const struct Done {
            bool& running;
            ~Done() { running = false; }
        } done{m_running};
        m_runStarted = std::chrono::steady_clock::now();
        m_wake = false;

        LetGo();
        std::vector<std::shared_ptr<Transfer>> ended = std::exchange(m_refused, {});
        for (const auto& t : ended) Conclude(*t, Arrival{});
        for (const auto& t : std::vector(m_active)) Take(t, ended);
        for (const auto& t : ended) Deliver(*t);
        // A transfer paused for room goes on once enough of its queue has been taken.
        for (const auto& t : m_active)
            if (t->pausedForRoom && !t->held && t->queued <= t->queueBound / 2) m_wake = true;
        if (m_wake) curl_multi_wakeup(m_multi);
    }

    // Returns at once when something waits to be taken, else when the network thread queues
    // something or the timeout passes.
    void Wait(std::chrono::milliseconds timeout)
    {
        if (m_active.empty() || !m_refused.empty()) return;
        std::unique_lock lock(m_mutex);
        if (Waiting()) return;
        const std::uint64_t seen = m_arrivals;
        m_arrived.wait_for(lock, std::max(timeout, std::chrono::milliseconds{0}),
                           [&] { return m_arrivals != seen; });
    }

    int Running() const { return static_cast<int>(m_active.size() + m_refused.size()); }

    // Network thread, from curl's callbacks.
    void Queue(Transfer& t, Arrival&& arrival)
    {
        {
            const std::lock_guard lock(m_mutex);
            if (arrival.kind == Arrival::Kind::Data) t.queued += arrival.bytes.size();
            t.queue.push(std::move(arrival));
            ++m_arrivals;
        }
        m_arrived.notify_all();
    }

    // Network thread: the bytes gathered so far go to the main thread.
    void Flush(Transfer& t, std::int64_t length = -1)
    {
        if (t.filling.empty()) return;
        Arrival arrival;
        arrival.bytes = std::move(t.filling);
        arrival.length = length;
        t.filling.clear();
        Queue(t, std::move(arrival));
    }

    // Network thread: a buffer to gather into, a spare one when there is one.
    void Refill(Transfer& t)
    {
        {
            const std::lock_guard lock(m_mutex);
            if (!m_spares.empty()) {
                t.filling = std::move(m_spares.back());
                m_spares.pop_back();
            }
        }
        t.filling.clear();
        t.filling.reserve(t.chunkSize);
    }

    // Network thread: should curl stop reading this transfer?
    static bool WantsPause(const Transfer& t)
    {
        return t.heldByReceiver || t.queued + t.filling.size() > t.queueBound;
    }

private:
    // Main thread: takes what arrived for one transfer, within its budgets.
    void Take(const std::shared_ptr<Transfer>& shared, std::vector<std::shared_ptr<Transfer>>& ended)
    {
        Transfer& t = *shared;
        t.pumpBytes = 0;
        while (!t.aborted && !t.done) {
            Arrival arrival;
            {
                const std::lock_guard lock(m_mutex);
                if (t.queue.empty()) break;
                if (t.queue.front().kind == Arrival::Kind::Data && !MayTake(t)) break;
                arrival = t.queue.pop();
            }
            switch (arrival.kind) {
            case Arrival::Kind::Headers:
                // Each response of a redirect chain starts over; the last one counts.
                t.status = arrival.status;
                t.statusLine = std::move(arrival.statusLine);
                t.headers = std::move(arrival.headers);
                t.responseDelivered = false;
                break;
            case Arrival::Kind::Data:
                if (arrival.length >= 0) t.announced = arrival.length;
                Hand(t, arrival.bytes);
                Recycle(t, std::move(arrival.bytes));
                if (t.handlerRefused && !t.aborted && !t.done) {
                    // The handler wants no more: the transfer ends here.
                    Arrival refusal;
                    refusal.code = CURLE_WRITE_ERROR;
                    refusal.error = kRefusedData;
                    Finish(shared, refusal, ended);
                    Cancel(t);
                }
                break;
            case Arrival::Kind::End: Finish(shared, arrival, ended); break;
            }
        }
    }

    bool MayTake(const Transfer& t) const
    {
        if (t.held) return false;
        // At least one chunk a pump, so a transfer never starves.
        if (t.pumpBytes == 0) return true;
        if (t.pumpBudget > 0 && t.pumpBytes >= t.pumpBudget) return false;
        return t.pumpTime.count() <= 0 || std::chrono::steady_clock::now() - m_runStarted < t.pumpTime;
    }

    // Main thread: one chunk to the handler.
    static void Hand(Transfer& t, const std::vector<std::uint8_t>& bytes)
    {
        DeliverResponse(t);
        if (t.handlerRefused || t.aborted) return;
        t.pumpBytes += bytes.size();
        t.received += bytes.size();
        if (!t.handler) return;
        const auto handler = t.handler;
        bool accepted = false;
        if (!InvokeGuarded("Download handler", [&] { accepted = handler->ReceiveData(bytes.data(), bytes.size()); }))
            accepted = false;
        if (!accepted) t.handlerRefused = true;
    }

    // Main thread: the buffer goes back to the network thread, for this transfer or the next
    // (so that a finished request frees no buffers on the frame that lets go of it).
    void Recycle(Transfer& t, std::vector<std::uint8_t>&& bytes)
    {
        const std::size_t size = bytes.size();
        {
            const std::lock_guard lock(m_mutex);
            t.queued -= size;
            if (m_spares.size() < kMostSpares) m_spares.push_back(std::move(bytes));
        }
    }

    void Finish(const std::shared_ptr<Transfer>& t, const Arrival& end, std::vector<std::shared_ptr<Transfer>>& ended)
    {
        Conclude(*t, end);
        std::erase_if(m_active, [&](const auto& other) { return other == t; });
        ended.push_back(t);
    }

    // Main thread: the network thread is to drop the transfer.
    void Cancel(Transfer& t)
    {
        if (t.cancelled.exchange(true)) return;
        {
            const std::lock_guard lock(m_mutex);
            while (!t.queue.empty()) t.queue.pop();
            m_toCancel.push_back(&t);
        }
        curl_multi_wakeup(m_multi);
    }

    // Main thread: the transfers the network thread let go of are no longer shared with it.
    void LetGo()
    {
        std::vector<Transfer*> released;
        {
            const std::lock_guard lock(m_mutex);
            released.swap(m_released);
        }
        for (Transfer* t : released)
            std::erase_if(m_handedOver, [t](const auto& other) { return other.get() == t; });
    }

    // Under the lock: has a running transfer something the main thread would take now?
    bool Waiting()
    {
        for (const auto& t : m_active) {
            if (t->queue.empty()) continue;
            if (t->queue.front().kind != Arrival::Kind::Data || !t->held) return true;
        }
        return false;
    }

    static void Conclude(Transfer& t, const Arrival& end)
    {
        t.done = true;
        if (t.refused || end.refused) {
            // The outcome was settled before the transfer ran.
            if (end.refused) t.error = end.error;
            if (t.status >= 400) t.result = WebRequestResult::ProtocolError;
            else t.result = WebRequestResult::ConnectionError;
            return;
        }
        if (t.isFile && end.code == CURLE_OK) SynthesizeFileResponse(t);
        if (!t.isFile) {
            if (end.status > 0) t.status = end.status;
            if (t.announced < 0 && end.length >= 0) t.announced = end.length;
            if (t.expected < 0 && t.announced >= 0) t.expected = t.announced;
        }
        if (t.status >= 400) {
            t.result = WebRequestResult::ProtocolError;
            t.error = t.statusLine.empty() ? std::to_string(t.status) : t.statusLine;
        } else if (end.code != CURLE_OK) {
            t.result = t.handlerRefused ? WebRequestResult::DataProcessingError : WebRequestResult::ConnectionError;
            t.error = end.error;
        } else {
            t.result = WebRequestResult::Success;
        }
    }

    static void Deliver(Transfer& t)
    {
        if (t.aborted || t.owner == nullptr) return;
        if (t.result == WebRequestResult::Success || t.status > 0) DeliverResponse(t);
        if (t.aborted || t.owner == nullptr) return;
        if (const auto handler = t.handler) {
            WebRequest& owner = *t.owner;
            InvokeGuarded("Download handler", [&] { handler->CompleteContent(owner); });
        }
        // The handler may have destroyed or aborted the request.
        if (t.aborted || t.owner == nullptr || !t.owner->m_completed) return;
        const auto completed = t.owner->m_completed;
        WebRequest& owner = *t.owner;
        InvokeGuarded("Web request completed", [&] { completed(owner); });
    }

    // The network thread: every curl call on the multi handle and its transfers is made here.
    void NetworkLoop()
    {
        std::vector<Transfer*> attach;
        std::vector<Transfer*> cancel;
        while (true) {
            {
                const std::lock_guard lock(m_mutex);
                if (m_stop) return;
                attach.swap(m_toAttach);
                cancel.swap(m_toCancel);
            }
            for (Transfer* t : cancel) Drop(*t);
            cancel.clear();
            for (Transfer* t : attach) Attach(*t);
            attach.clear();
            // Nothing running: the spare buffers are freed here rather than kept for good.
            if (m_netActive.empty()) {
                std::vector<std::vector<std::uint8_t>> unused;
                {
                    const std::lock_guard lock(m_mutex);
                    unused.swap(m_spares);
                }
            }
            Repause();
            if (!m_netActive.empty()) {
                int still = 0;
                if (const CURLMcode code = curl_multi_perform(m_multi, &still); code != CURLM_OK)
                    Debug::LogError(std::string("Web request pump: ") + curl_multi_strerror(code));
                for (Transfer* t : m_netActive) Flush(*t);
                int left = 0;
                while (CURLMsg* message = curl_multi_info_read(m_multi, &left)) {
                    if (message->msg != CURLMSG_DONE) continue;
                    void* user = nullptr;
                    curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &user);
                    Ended(*static_cast<Transfer*>(user), message->data.result);
                }
            }
            curl_multi_poll(m_multi, nullptr, 0, 1000, nullptr);
        }
    }

    // Network thread.
    void Attach(Transfer& t)
    {
        if (t.cancelled) {
            const std::lock_guard lock(m_mutex);
            m_released.push_back(&t);
            return;
        }
        if (const CURLMcode code = curl_multi_add_handle(m_multi, t.easy); code != CURLM_OK) {
            Arrival end;
            end.kind = Arrival::Kind::End;
            end.refused = true;
            end.error = curl_multi_strerror(code);
            Queue(t, std::move(end));
            const std::lock_guard lock(m_mutex);
            m_released.push_back(&t);
            return;
        }
        m_netActive.push_back(&t);
    }

    // Network thread: pauses and resumes by the receiver's hold and the room in the queue.
    void Repause()
    {
        for (Transfer* t : m_netActive) {
            if (t->cancelled) continue;
            bool pause = true;
            if (!t->heldByReceiver) pause = t->netPaused ? t->queued > t->queueBound / 2 : t->queued > t->queueBound;
            t->pausedForRoom = pause && !t->heldByReceiver;
            if (pause == t->netPaused) continue;
            t->netPaused = pause;
            // Resuming may hand over data curl kept while paused.
            curl_easy_pause(t->easy, pause ? CURLPAUSE_RECV : CURLPAUSE_CONT);
        }
    }

    void Ended(Transfer& t, CURLcode code)
    {
        Arrival end;
        end.kind = Arrival::Kind::End;
        end.code = code;
        if (code != CURLE_OK)
            end.error = t.errorBuffer[0] != '\0' ? std::string(t.errorBuffer) : std::string(curl_easy_strerror(code));
        curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &end.status);
        curl_off_t length = -1;
        if (curl_easy_getinfo(t.easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length) == CURLE_OK && length >= 0)
            end.length = length;
        Flush(t);
        if (!t.cancelled) Queue(t, std::move(end));
        Drop(t);
    }

    // Network thread: out of the multi handle, and no longer the network thread's.
    void Drop(Transfer& t)
    {
        const auto at = std::find(m_netActive.begin(), m_netActive.end(), &t);
        if (at == m_netActive.end()) return;
        m_netActive.erase(at);
        Release(t);
        const std::lock_guard lock(m_mutex);
        m_released.push_back(&t);
    }

    void Release(Transfer& t)
    {
        curl_multi_remove_handle(m_multi, t.easy);
        curl_easy_cleanup(t.easy);
        t.easy = nullptr;
    }

    CURLM* m_multi = nullptr;
    // Main thread: running transfers, refused ones waiting for the next pump, and every
    // transfer the network thread may still touch (kept alive for it).
    std::vector<std::shared_ptr<Transfer>> m_active;
    std::vector<std::shared_ptr<Transfer>> m_refused;
    std::vector<std::shared_ptr<Transfer>> m_handedOver;
    bool m_running = false;
    bool m_wake = false;
    std::chrono::steady_clock::time_point m_runStarted;

    // Network thread: the transfers on the multi handle.
    std::vector<Transfer*> m_netActive;

    // Buffers that carried chunks, for the next ones of any transfer; under the lock.
    static constexpr std::size_t kMostSpares = 32;
    std::vector<std::vector<std::uint8_t>> m_spares;

    // Between the two, under the lock.
    std::mutex m_mutex;
    std::condition_variable m_arrived;
    std::uint64_t m_arrivals = 0;
    std::vector<Transfer*> m_toAttach;
    std::vector<Transfer*> m_toCancel;
    std::vector<Transfer*> m_released;
    bool m_stop = false;
    std::thread m_thread;
};

namespace {

// Network thread.
std::size_t OnHeader(char* data, std::size_t size, std::size_t count, void* user)
{
    auto& t = *static_cast<Transfer*>(user);
    const std::size_t bytes = size * count;
    if (t.cancelled) return 0;
    if (t.isFile) return bytes;
    const std::string_view line = Trimmed(std::string_view(data, bytes));
    if (line.substr(0, 5) == "HTTP/") {
        t.netHeaders.Clear();
        t.netStatusLine = std::string(line);
        t.netBodyStarted = false;
        const auto space = line.find(' ');
        long status = 0;
        if (space != std::string_view::npos) {
            const std::string_view code = line.substr(space + 1, 3);
            std::from_chars(code.data(), code.data() + code.size(), status);
        }
        t.netStatus = status;
    } else if (line.empty()) {
        // The end of a response head.
        Arrival head;
        head.kind = Arrival::Kind::Headers;
        head.status = t.netStatus;
        head.statusLine = t.netStatusLine;
        head.headers = t.netHeaders;
        t.pump->Queue(t, std::move(head));
    } else if (const auto colon = line.find(':'); colon != std::string_view::npos) {
        t.netHeaders.Add(std::string(Trimmed(line.substr(0, colon))), std::string(Trimmed(line.substr(colon + 1))));
    }
    return bytes;
}

// Network thread: gathers the bytes into chunks for the main thread, and stops reading once
// the queue is full or the receiver holds the transfer.
std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* user)
{
    auto& t = *static_cast<Transfer*>(user);
    const std::size_t bytes = size * count;
    if (t.cancelled || bytes == 0) return 0;
    Pump& pump = *t.pump;
    std::int64_t length = -1;
    if (!t.netBodyStarted) {
        // The first chunk of a response says how long its body is to be.
        t.netBodyStarted = true;
        pump.Flush(t);
        curl_off_t announced = -1;
        if (!t.isFile && curl_easy_getinfo(t.easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &announced) == CURLE_OK &&
            announced >= 0)
            length = announced;
    }
    std::size_t at = 0;
    while (at < bytes) {
        if (t.filling.capacity() < t.chunkSize) pump.Refill(t);
        const std::size_t part = std::min(bytes - at, t.chunkSize - t.filling.size());
        t.filling.insert(t.filling.end(), data + at, data + at + part);
        at += part;
        if (t.filling.size() >= t.chunkSize) {
            pump.Flush(t, length);
            length = -1;
        }
    }
    if (length >= 0) pump.Flush(t, length);
    if (!t.netPaused && Pump::WantsPause(t)) {
        // Pausing here, with the chunk taken, spares curl a copy of a chunk handed back.
        pump.Flush(t);
        t.netPaused = true;
        t.pausedForRoom = !t.heldByReceiver;
        curl_easy_pause(t.easy, CURLPAUSE_RECV);
    }
    return bytes;
}

}  // namespace

// The current world's pump, made with the first request; null without a world.
Pump* CurrentPump()
{
    World* world = World::Current();
    return world == nullptr ? nullptr : &world->Extension<Pump>();
}

}  // namespace Engine::Net

namespace Engine {

namespace {

using Net::IsLoopbackHost;
using Net::Lowered;
using Net::ParseRange;
using Net::Transfer;

struct UrlParts {
    std::string normalized;
    std::string scheme;
    std::string host;
    std::string path;  // decoded, for file://
};

// Parses with libcurl's own parser, so the address checked is the address fetched.
std::optional<UrlParts> ParseUrl(const std::string& url, std::string& problem)
{
    std::unique_ptr<CURLU, decltype(&curl_url_cleanup)> handle(curl_url(), &curl_url_cleanup);
    if (!handle) {
        problem = "Out of memory";
        return std::nullopt;
    }
    if (const CURLUcode code = curl_url_set(handle.get(), CURLUPART_URL, url.c_str(), CURLU_ALLOW_SPACE); code != CURLUE_OK) {
        problem = code == CURLUE_UNSUPPORTED_SCHEME ? curl_easy_strerror(CURLE_UNSUPPORTED_PROTOCOL) : curl_url_strerror(code);
        return std::nullopt;
    }
    auto part = [&](CURLUPart which, unsigned flags) {
        char* text = nullptr;
        std::string out;
        if (curl_url_get(handle.get(), which, &text, flags) == CURLUE_OK && text != nullptr) out = text;
        curl_free(text);
        return out;
    };
    UrlParts parts;
    parts.normalized = part(CURLUPART_URL, 0);
    parts.scheme = Lowered(part(CURLUPART_SCHEME, 0));
    parts.host = part(CURLUPART_HOST, 0);
    if (parts.scheme == "file") parts.path = part(CURLUPART_PATH, CURLU_URLDECODE);
    return parts;
}

bool IsUnreserved(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
           c == '_' || c == '~' || c == '/';
}

}  // namespace

const char* ToString(WebMethod method)
{
    switch (method) {
    case WebMethod::Get: return "GET";
    case WebMethod::Post: return "POST";
    case WebMethod::Put: return "PUT";
    case WebMethod::Delete: return "DELETE";
    case WebMethod::Head: return "HEAD";
    }
    return "GET";
}

WebRequest::WebRequest(std::string url, WebMethod method) : m_url(std::move(url)), m_method(method) {}

std::unique_ptr<WebRequest> WebRequest::Post(std::string url, std::string body, std::string contentType)
{
    auto request = std::make_unique<WebRequest>(std::move(url), WebMethod::Post);
    request->SetRequestBody(std::move(body), std::move(contentType));
    return request;
}

WebRequest::~WebRequest()
{
    if (!m_transfer) return;
    m_transfer->owner = nullptr;
    if (!m_transfer->done && m_transfer->pump != nullptr) m_transfer->pump->Abort(*m_transfer);
}

std::string WebRequest::FileUrl(const std::filesystem::path& path)
{
    std::error_code error;
    std::filesystem::path absolute = std::filesystem::absolute(path, error);
    if (error) absolute = path;
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string url = "file://";
    for (const unsigned char c : absolute.generic_string()) {
        if (IsUnreserved(c)) {
            url += static_cast<char>(c);
        } else {
            url += '%';
            url += hex[c >> 4];
            url += hex[c & 15];
        }
    }
    return url;
}

void WebRequest::SetRequestHeader(std::string_view name, std::string value)
{
    if (m_transfer) {
        Debug::LogError("SetRequestHeader: the request was already sent.");
        return;
    }
    // A line break would smuggle further header lines (or a second request) onto the wire.
    const auto bad = [](std::string_view text) { return text.find_first_of("\r\n") != std::string_view::npos || text.find('\0') != std::string_view::npos; };
    if (name.empty() || bad(name) || name.find(':') != std::string_view::npos || bad(value)) {
        Debug::LogError("SetRequestHeader: a header name or value with line breaks or a colon in the name is refused.");
        return;
    }
    m_requestHeaders.Set(name, std::move(value));
}

void WebRequest::SetMethod(WebMethod method)
{
    if (m_transfer) {
        Debug::LogError("SetMethod: the request was already sent.");
        return;
    }
    m_method = method;
}

void WebRequest::SetRequestBody(std::string body, std::string contentType)
{
    if (m_transfer) {
        Debug::LogError("SetRequestBody: the request was already sent.");
        return;
    }
    m_body = std::move(body);
    if (contentType.empty()) m_requestHeaders.Remove("Content-Type");
    else SetRequestHeader("Content-Type", std::move(contentType));
}

void WebRequest::SetDownloadHandler(std::unique_ptr<DownloadHandler> handler)
{
    if (m_transfer) {
        Debug::LogError("SetDownloadHandler: the request was already sent.");
        return;
    }
    m_handler = std::move(handler);
}

void WebRequest::SetTimeout(int seconds) { m_timeout = std::max(0, seconds); }
void WebRequest::SetStallTimeout(int seconds) { m_stallTimeout = std::max(1, seconds); }
void WebRequest::SetBufferSize(long bytes) { m_bufferSize = std::max(0L, bytes); }
void WebRequest::SetPumpBudget(std::size_t bytes)
{
    m_pumpBudget = bytes;
    if (m_transfer) m_transfer->pumpBudget = bytes;
}

void WebRequest::SetPumpTime(std::chrono::microseconds time)
{
    m_pumpTime = std::max(time, std::chrono::microseconds{0});
    if (m_transfer) m_transfer->pumpTime = m_pumpTime;
}

void WebRequest::SetHeld(bool held)
{
    m_held = held;
    if (!m_transfer || m_transfer->held == held) return;
    m_transfer->held = held;
    if (m_transfer->pump != nullptr && !m_transfer->done) m_transfer->pump->HeldChanged(*m_transfer);
}

void WebRequest::SetTrustedCertificates(std::string pem) { m_trustedPem = std::move(pem); }
void WebRequest::SetCompleted(std::function<void(WebRequest&)> completed) { m_completed = std::move(completed); }

void WebRequest::SendWebRequest()
{
    MainThread::Check("WebRequest::SendWebRequest");
    if (m_transfer) {
        Debug::LogError("SendWebRequest: a request is sent once only.");
        return;
    }
    auto t = std::make_shared<Transfer>();
    t->owner = this;
    t->handler = m_handler;
    t->pumpBudget = m_pumpBudget;
    t->pumpTime = m_pumpTime;
    t->held = m_held;
    m_transfer = t;
    Net::Pump* const pump = Net::CurrentPump();
    if (pump == nullptr) {
        // Nothing would ever pump it: it ends at once, without a completion.
        Debug::LogError(Net::kNoWorld);
        t->done = true;
        t->result = WebRequestResult::ConnectionError;
        t->error = Net::kNoWorld;
        return;
    }

    auto refuse = [&](std::string error, long status = 0, std::string statusLine = {}) {
        t->refused = true;
        t->status = status;
        t->statusLine = std::move(statusLine);
        t->error = std::move(error);
        pump->Refuse(t);
    };

    std::string problem;
    const std::optional<UrlParts> parts = ParseUrl(m_url, problem);
    if (!parts) return refuse(problem);
    const bool loopbackHttp = parts->scheme == "http" && IsLoopbackHost(parts->host);
    if (parts->scheme == "http" && !loopbackHttp)
        return refuse("Insecure connection refused: plain http is allowed only to loopback hosts; use https for " +
                      parts->host);
    if (parts->scheme != "http" && parts->scheme != "https" && parts->scheme != "file")
        return refuse(curl_easy_strerror(CURLE_UNSUPPORTED_PROTOCOL));

    const bool carriesBody = m_method == WebMethod::Post || m_method == WebMethod::Put || m_method == WebMethod::Delete;
    if (!m_body.empty() && !carriesBody)
        return refuse(std::string("A ") + ToString(m_method) + " request carries no body.");
    if (parts->scheme == "file" && m_method != WebMethod::Get)
        return refuse(std::string("A file:// address is read with GET, not ") + ToString(m_method) + ".");

    const std::optional<std::string> range = m_requestHeaders.Find("Range");
    if (parts->scheme == "file") {
        t->isFile = true;
        std::error_code error;
        const auto status = std::filesystem::status(parts->path, error);
        // curl reads a folder as an empty file; it is no file.
        if (std::filesystem::is_directory(status)) return refuse("Couldn't open file " + parts->path + ": it is a folder");
        if (std::filesystem::is_regular_file(status)) {
            t->fileSize = static_cast<std::int64_t>(std::filesystem::file_size(parts->path, error));
            if (error) t->fileSize = -1;
        }
        std::int64_t first = 0;
        std::optional<std::int64_t> last;
        if (range && t->fileSize >= 0 && ParseRange(*range, first, last)) {
            if (first >= t->fileSize) return refuse("416 Range Not Satisfiable", 416, "416 Range Not Satisfiable");
            t->rangeFirst = first;
            t->rangeLast = last;
        }
    }

    CURL* easy = curl_easy_init();
    if (easy == nullptr) return refuse("Out of memory");
    t->easy = easy;
    curl_easy_setopt(easy, CURLOPT_URL, parts->normalized.c_str());
    curl_easy_setopt(easy, CURLOPT_PRIVATE, t.get());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, parts->scheme.c_str());
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 10L);
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "https");
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, t->errorBuffer);
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &Net::OnHeader);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, t.get());
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Net::OnBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, t.get());
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT, 30L);
    curl_easy_setopt(easy, CURLOPT_TIMEOUT, static_cast<long>(m_timeout));
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, static_cast<long>(m_stallTimeout));
    if (m_bufferSize > 0) {
        curl_easy_setopt(easy, CURLOPT_BUFFERSIZE, m_bufferSize);
        t->chunkSize = static_cast<std::size_t>(std::clamp<long>(m_bufferSize, 1024, CURL_MAX_READ_SIZE));
    }
    // Loopback never goes through a proxy from the environment.
    if (loopbackHttp) curl_easy_setopt(easy, CURLOPT_PROXY, "");
    if (const std::string agent = UserAgent(); !agent.empty()) curl_easy_setopt(easy, CURLOPT_USERAGENT, agent.c_str());
    if (!m_trustedPem.empty()) {
        curl_blob blob{m_trustedPem.data(), m_trustedPem.size(), CURL_BLOB_COPY};
        curl_easy_setopt(easy, CURLOPT_CAINFO_BLOB, &blob);
    }
    if (t->isFile) {
        if (t->rangeFirst) {
            std::string text = std::to_string(*t->rangeFirst) + "-";
            if (t->rangeLast) text += std::to_string(*t->rangeLast);
            curl_easy_setopt(easy, CURLOPT_RANGE, text.c_str());  // copied by curl
        }
    } else {
        std::vector<std::string> lines;
        for (const auto& [name, value] : m_requestHeaders.Entries()) lines.push_back(name + ": " + value);
        if (carriesBody) {
            t->body = m_body;
            curl_easy_setopt(easy, CURLOPT_POSTFIELDS, t->body.data());
            curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(t->body.size()));
            if (m_method != WebMethod::Post) curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, ToString(m_method));
            // curl would add a form type of its own, and wait a second for "100 Continue" before
            // a large body: a bare name leaves a header out.
            if (!m_requestHeaders.Find("Content-Type")) lines.emplace_back("Content-Type:");
            if (!m_requestHeaders.Find("Expect")) lines.emplace_back("Expect:");
        } else if (m_method == WebMethod::Head) {
            curl_easy_setopt(easy, CURLOPT_NOBODY, 1L);
        }
        for (const std::string& line : lines) {
            curl_slist* next = curl_slist_append(t->headerList, line.c_str());
            if (next == nullptr) return refuse("Out of memory");
            t->headerList = next;
        }
        curl_easy_setopt(easy, CURLOPT_HTTPHEADER, t->headerList);
    }
    pump->Add(t);
}

void WebRequest::Abort()
{
    MainThread::Check("WebRequest::Abort");
    if (!m_transfer || m_transfer->done) return;
    if (m_transfer->pump != nullptr) m_transfer->pump->Abort(*m_transfer);
    m_transfer->done = true;
    m_transfer->result = WebRequestResult::ConnectionError;
    m_transfer->error = Net::kAborted;
}

bool WebRequest::isDone() const { return m_transfer && m_transfer->done; }
WebRequestResult WebRequest::result() const { return m_transfer && m_transfer->done ? m_transfer->result : WebRequestResult::InProgress; }
bool WebRequest::isNetworkError() const
{
    const WebRequestResult r = result();
    return r == WebRequestResult::ConnectionError || r == WebRequestResult::DataProcessingError;
}
bool WebRequest::isHttpError() const { return result() == WebRequestResult::ProtocolError; }
long WebRequest::responseCode() const { return m_transfer ? m_transfer->status : 0; }

const std::string& WebRequest::error() const
{
    static const std::string none;
    return m_transfer && m_transfer->done ? m_transfer->error : none;
}

const WebHeaders& WebRequest::responseHeaders() const
{
    static const WebHeaders none;
    return m_transfer ? m_transfer->headers : none;
}

std::optional<std::string> WebRequest::GetResponseHeader(std::string_view name) const { return responseHeaders().Find(name); }
std::uint64_t WebRequest::downloadedBytes() const { return m_transfer ? m_transfer->received : 0; }
std::int64_t WebRequest::expectedContentLength() const { return m_transfer ? m_transfer->expected : -1; }

float WebRequest::downloadProgress() const
{
    if (!m_transfer) return 0.0f;
    if (m_transfer->done) return 1.0f;
    if (m_transfer->expected <= 0) return 0.0f;
    const double part = static_cast<double>(m_transfer->received) / static_cast<double>(m_transfer->expected);
    return static_cast<float>(std::clamp(part, 0.0, 1.0));
}

namespace {
std::mutex s_userAgentLock;
std::string s_userAgent;
}  // namespace

void WebRequest::SetUserAgent(std::string userAgent)
{
    std::erase_if(userAgent, [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; });
    std::lock_guard lock(s_userAgentLock);
    s_userAgent = std::move(userAgent);
}

std::string WebRequest::UserAgent()
{
    std::lock_guard lock(s_userAgentLock);
    return s_userAgent;
}

void WebRequest::Pump()
{
    MainThread::Check("WebRequest::Pump");
    if (Net::Pump* pump = Net::CurrentPump()) pump->Run();
}

void WebRequest::WaitForActivity(std::chrono::milliseconds timeout)
{
    if (Net::Pump* pump = Net::CurrentPump()) pump->Wait(timeout);
}

int WebRequest::RunningCount()
{
    const Net::Pump* pump = Net::CurrentPump();
    return pump == nullptr ? 0 : pump->Running();
}

}  // namespace Engine
