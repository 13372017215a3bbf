// A tiny lock for very short critical sections (a queue push or pop and a few counters).
#pragma once

#include <atomic>
#include <thread>

namespace Quillborne::Framework {

class SpinLock {
public:
    void lock() noexcept
    {
        while (m_flag.exchange(true, std::memory_order_acquire)) {
            while (m_flag.load(std::memory_order_relaxed)) std::this_thread::yield();
        }
    }
    void unlock() noexcept { m_flag.store(false, std::memory_order_release); }

private:
    std::atomic<bool> m_flag{false};
};

}  // namespace Quillborne::Framework
