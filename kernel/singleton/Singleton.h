// A lazily created single plain object. Other threads see the instance only once its
// init hook has finished; the creating thread may read it from inside the hook.
#pragma once

#include "kernel/singleton/ISingleton.h"

#include <atomic>
#include <memory>
#include <mutex>

namespace Quillborne::Framework {

template <typename T>
class Singleton : public ISingleton {
public:
    static T& Instance()
    {
        if (T* published = s_published.load(std::memory_order_acquire)) return *published;
        std::lock_guard lock(s_lock);
        if (T* published = s_published.load(std::memory_order_relaxed)) return *published;
        // Only the thread holding the lock gets here: a hook reading Instance meets its own object.
        if (s_creating) return *s_creating;
        return Create();
    }

    // Replaces the instance with a new one; references to the old one must not be kept.
    static T& ResetInstance()
    {
        std::lock_guard lock(s_lock);
        return Create();
    }

    void OnSingletonInit() override {}

protected:
    Singleton() = default;

private:
    static T& Create()
    {
        auto instance = std::unique_ptr<T>(new T());  // T's constructor may be protected
        T* raw = instance.get();
        s_creating = raw;
        struct Publish {
            std::unique_ptr<T>& instance;
            ~Publish()
            {
                // Published even when the hook throws: the object stays the instance.
                s_creating = nullptr;
                s_published.store(instance.get(), std::memory_order_release);
                s_owned = std::move(instance);
            }
        } publish{instance};
        raw->OnSingletonInit();
        return *raw;
    }

    static inline std::recursive_mutex s_lock;
    static inline std::atomic<T*> s_published{nullptr};
    static inline T* s_creating = nullptr;
    static inline std::unique_ptr<T> s_owned;
};

}  // namespace Quillborne::Framework
