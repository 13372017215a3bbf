// One process-wide pool per object type, with a cache limit and a creation limit. Objects travel
// as std::unique_ptr: whoever holds the pointer owns the object, so an object given back cannot
// stay in its former user's hands, and one handed out cannot reach two users. Not thread-safe.
#pragma once

#include "kernel/log/Log.h"
#include "kernel/pool/ICacheAble.h"
#include "kernel/pool/ICountObserverAble.h"
#include "kernel/singleton/Singleton.h"

#include <climits>
#include <concepts>
#include <memory>
#include <vector>

namespace Quillborne::Framework::ObjectPool {

template <typename T>
concept PoolObject = std::derived_from<T, ICacheAble> && std::default_initializable<T>;

template <PoolObject T>
class ObjectPool : public Singleton<ObjectPool<T>>, public ICountObserverAble {
public:
    // The cache limit becomes maxCount (0 or less: none) and the cache is filled up to initCount,
    // at most maxCount. Objects made here do not count as created.
    void Init(int maxCount, int initCount)
    {
        if (maxCount > 0 && initCount > maxCount) initCount = maxCount;
        m_maxCount = maxCount;
        for (int cached = CurrentCount(); cached < initCount; ++cached) Recycle(std::make_unique<T>());
    }

    // The most recently cached object, else a new one; nullptr when creating is forbidden or the
    // creation limit is reached.
    std::unique_ptr<T> Spawn()
    {
        if (!m_cacheStack.empty()) {
            std::unique_ptr<T> cached = std::move(m_cacheStack.back());
            m_cacheStack.pop_back();
            cached->CacheFlag(false);
            return cached;
        }
        if (m_maxCreateCount < 0 || (m_maxCreateCount > 0 && m_createCount >= m_maxCreateCount)) return nullptr;
        std::unique_ptr<T> made = std::make_unique<T>();
        // Saturates instead of overflowing: without a limit the count only feeds observers.
        if (m_createCount < INT_MAX) ++m_createCount;
        made->CacheFlag(false);
        return made;
    }

    // The pool always takes the object; true when it keeps it for reuse. Every object that is
    // not refused is reset, kept or not; a null or an object already flagged as cached is refused
    // untouched, and a refused or unkept object is destroyed here.
    bool Recycle(std::unique_ptr<T> t)
    {
        if (t == nullptr) return false;
        if (t->CacheFlag()) {
            Log::Error("ObjectPool Recycle refused an object already marked as cached");
            return false;
        }
        if (m_maxCount > 0 && CurrentCount() >= m_maxCount) {
            t->OnCacheReset();
            return false;
        }
        t->CacheFlag(true);
        t->OnCacheReset();
        m_cacheStack.push_back(std::move(t));
        return true;
    }

    int CurrentCount() const override { return static_cast<int>(m_cacheStack.size()); }

    // 0: no limit; negative: creating is forbidden.
    int MaxCreateCount() const { return m_maxCreateCount; }
    void MaxCreateCount(int value) { m_maxCreateCount = value; }

    // Lowering the limit drops the most recently cached objects above it (not reset again).
    int MaxCacheCount() const { return m_maxCount; }
    void MaxCacheCount(int value)
    {
        m_maxCount = value;
        if (value <= 0) return;
        while (CurrentCount() > value) m_cacheStack.pop_back();
    }

    int CreateCount() const { return m_createCount; }

protected:
    friend class Singleton<ObjectPool<T>>;
    ObjectPool() = default;

private:
    int m_maxCount = 0;
    std::vector<std::unique_ptr<T>> m_cacheStack;
    int m_createCount = 0;
    int m_maxCreateCount = 0;
};

}  // namespace Quillborne::Framework::ObjectPool
