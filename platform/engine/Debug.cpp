/*
 * Passes each log message to stderr, if echo is on, and to registered listeners. Write calls the
 * threaded listeners on the logging thread, then either calls the main-thread ones at once or
 * queues the message until DispatchQueued delivers it. Listeners and queue live in one shared
 * state under a single mutex, which is released before any listener runs.
 */
#include "platform/engine/Debug.h"

#include "platform/engine/MainThread.h"

#include <atomic>
#include <cstdio>
#include <mutex>
#include <vector>

namespace Engine {

namespace {

struct Entry {
    int id;
    bool threaded;
    Debug::Listener listener;
};

struct Pending {
    LogType type;
    std::string text;
};

struct State {
    std::mutex mutex;
    std::vector<Entry> listeners;
    std::vector<Pending> pending;
    int nextId = 1;
    std::atomic<bool> echo{true};
    std::atomic<bool> debugDetail{false};
};

State& GetState()
{
    // Built on first use, so code that logs during static initialisation finds it ready.
    static State state;
    return state;
}

// Copies the matching listeners under the lock for the caller to run after it. A listener removed
// in the meantime can therefore still be called from a copy already taken.
std::vector<Entry> Snapshot(State& s, bool threaded)
{
    std::lock_guard lock(s.mutex);
    std::vector<Entry> out;
    for (auto& e : s.listeners)
        if (e.threaded == threaded) out.push_back(e);
    return out;
}

}  // namespace

const char* ToString(LogType type)
{
    switch (type) {
    case LogType::Error: return "Error";
    case LogType::Assert: return "Assert";
    case LogType::Warning: return "Warning";
    case LogType::Log: return "Log";
    case LogType::Exception: return "Exception";
    }
    return "Log";
}

void Debug::Write(LogType type, std::string_view text)
{
    State& s = GetState();
    // An owned copy gives the terminated string that "%s" needs and the std::string the listeners
    // take, and it can be moved into the queue.
    std::string message(text);
    if (s.echo.load(std::memory_order_relaxed)) {
        std::fprintf(stderr, "[%s] %s\n", ToString(type), message.c_str());
    }
    static const std::string noStack;
    // Listeners run outside the lock so that they may log themselves.
    for (auto& e : Snapshot(s, true)) e.listener(message, noStack, type);
    if (IsMainThread()) {
        for (auto& e : Snapshot(s, false)) e.listener(message, noStack, type);
    } else {
        std::lock_guard lock(s.mutex);
        s.pending.push_back({type, std::move(message)});
    }
}

int Debug::AddThreadedListener(Listener listener)
{
    State& s = GetState();
    std::lock_guard lock(s.mutex);
    s.listeners.push_back({s.nextId, true, std::move(listener)});
    return s.nextId++;
}

// Both kinds of listener draw ids from the same counter, so RemoveListener needs no more than the
// id. Ids start at 1.
int Debug::AddListener(Listener listener)
{
    State& s = GetState();
    std::lock_guard lock(s.mutex);
    s.listeners.push_back({s.nextId, false, std::move(listener)});
    return s.nextId++;
}

void Debug::RemoveListener(int id)
{
    State& s = GetState();
    std::lock_guard lock(s.mutex);
    std::erase_if(s.listeners, [id](const Entry& e) { return e.id == id; });
}

void Debug::RemoveAllListeners()
{
    State& s = GetState();
    std::lock_guard lock(s.mutex);
    s.listeners.clear();
    // Messages still queued are dropped too, so a listener added later doesn't receive them.
    s.pending.clear();
}

void Debug::SetConsoleEcho(bool enabled) { GetState().echo = enabled; }
bool Debug::ConsoleEcho() { return GetState().echo; }

void Debug::SetDebugDetail(bool enabled) { GetState().debugDetail.store(enabled, std::memory_order_relaxed); }

bool Debug::DebugDetail() { return GetState().debugDetail.load(std::memory_order_relaxed); }

void Debug::SetMainThread(std::thread::id id) { MainThread::Set(id); }

bool Debug::IsMainThread() { return MainThread::IsCurrent(); }

void Debug::DispatchQueued()
{
    State& s = GetState();
    std::vector<Pending> batch;
    {
        std::lock_guard lock(s.mutex);
        // Swapping the queue out keeps the lock short. Messages other threads log during delivery
        // wait for the next call.
        batch.swap(s.pending);
    }
    if (batch.empty()) return;
    static const std::string noStack;
    // Taken once for the whole batch: a listener added during delivery gets none of these
    // messages.
    auto listeners = Snapshot(s, false);
    for (auto& p : batch)
        for (auto& e : listeners) e.listener(p.text, noStack, p.type);
}

}  // namespace Engine
