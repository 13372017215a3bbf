// The main thread and what a failed check does.
#include "platform/engine/MainThread.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <utility>

namespace Engine {

namespace {

// The default id belongs to no running thread and so stands for "not set yet".
std::atomic<std::thread::id> g_main{};

struct Violations {
    std::mutex mutex;
    MainThread::ViolationHandler handler;
};

Violations& GetViolations()
{
    static Violations violations;
    return violations;
}

}  // namespace

void MainThread::Set(std::thread::id id) { g_main.store(id, std::memory_order_release); }

bool MainThread::IsCurrent()
{
    const std::thread::id self = std::this_thread::get_id();
    std::thread::id main = g_main.load(std::memory_order_acquire);
    if (main == std::thread::id()) {
        // Nobody set it yet: the first thread to ask is taken, and a racing one loses.
        if (g_main.compare_exchange_strong(main, self, std::memory_order_acq_rel)) return true;
    }
    // If another thread won the exchange, the failed attempt has loaded that thread's id into
    // `main`, so this compares against the winner.
    return main == self;
}

MainThread::ViolationHandler MainThread::SetViolationHandler(ViolationHandler handler)
{
    Violations& v = GetViolations();
    std::lock_guard lock(v.mutex);
    // Handing back the old handler lets a caller restore it afterwards.
    return std::exchange(v.handler, std::move(handler));
}

void MainThread::Violated(std::string_view entry)
{
    const std::string message = std::string(entry) +
                                " is main-thread only: it was called from a thread that does not step the frames.";
    // Copied under the lock and run outside it, so a handler may throw or call SetViolationHandler
    // without deadlock.
    ViolationHandler handler;
    {
        Violations& v = GetViolations();
        std::lock_guard lock(v.mutex);
        handler = v.handler;
    }
    if (handler) {
        handler(message);
        // A handler that returns normally lets the checked operation go ahead.
        return;
    }
    std::fprintf(stderr, "%s\n", message.c_str());
    // abort need not flush open streams, so the report is pushed out first.
    std::fflush(stderr);
    std::abort();
}

}  // namespace Engine
