// The free objects and counters of one concrete class in the reference pool.
//
// Each thread keeps a small first-in first-out cache of free objects in front of the
// shared queue, so that taking and giving back on one thread needs no lock: an object
// goes to the cache only while the shared queue is empty, and is taken from the cache
// first, which keeps one thread's reuse in release order. A collection is never
// destroyed once made (objects point at their home collection); ClearAll empties it
// and starts a new epoch, after which every thread drops its cache on its next use.
#pragma once

#include "kernel/reference/IReference.h"
#include "kernel/reference/ReferencePoolInfo.h"
#include "kernel/reference/SpinLock.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <typeindex>
#include <vector>

namespace Quillborne::Framework {

class ReferenceCollection {
public:
    using Factory = std::function<IReference*()>;

    // Written only by the owning thread; other threads read it for diagnostics.
    class OwnerCounter {
    public:
        void Add(std::int32_t delta) { Set(Get() + delta); }
        void Set(std::int32_t value) { m_value.store(value, std::memory_order_relaxed); }
        std::int32_t Get() const { return m_value.load(std::memory_order_relaxed); }
        void Reset() { m_value.store(0, std::memory_order_relaxed); }

    private:
        std::atomic<std::int32_t> m_value{0};
    };

    // One thread's free objects of this class, oldest first. The objects in use are the
    // acquires less the releases, so only the counts that change on every use are kept.
    struct ThreadCache {
        static constexpr std::uint32_t kCapacity = 128;  // a power of two; a busy frame's events fit

        explicit ThreadCache(ReferenceCollection& collection) : owner(&collection) {}
        std::uint32_t Count() const { return static_cast<std::uint32_t>(size.Get()); }
        bool Full() const { return Count() == kCapacity; }
        // Each end has its own index, so a push does not wait on the last pop's head.
        void Push(IReference* reference)
        {
            const std::int32_t n = size.Get();
            items[tail] = reference;
            tail = (tail + 1) & (kCapacity - 1);
            size.Set(n + 1);
        }
        IReference* Pop()
        {
            const std::int32_t n = size.Get();
            IReference* reference = items[head];
            head = (head + 1) & (kCapacity - 1);
            size.Set(n - 1);
            return reference;
        }
        void DropFront(std::uint32_t n)
        {
            for (std::uint32_t i = 0; i < n; ++i) delete Pop();
        }
        std::int32_t UsingCount() const { return acquireCount.Get() - releaseCount.Get(); }
        void ResetCounters() { acquireCount.Reset(), releaseCount.Reset(), addCount.Reset(); }

        ReferenceCollection* owner;
        std::atomic<std::uint32_t> epoch{0};
        IReference* items[kCapacity] = {};
        std::uint32_t head = 0;  // the oldest
        std::uint32_t tail = 0;  // where the next one goes
        OwnerCounter size, acquireCount, releaseCount, addCount;
    };

    ReferenceCollection(std::type_index type, std::string typeName, Factory factory);
    ~ReferenceCollection();
    ReferenceCollection(const ReferenceCollection&) = delete;
    ReferenceCollection& operator=(const ReferenceCollection&) = delete;

    std::type_index ReferenceType() const { return m_ReferenceType; }
    bool HasFactory() const { return m_HasFactory.load(std::memory_order_acquire); }
    void SetFactoryIfMissing(Factory factory);

    IReference* Acquire()
    {
        ThreadCache* cache = LocalCache();
        if (cache == nullptr || cache->Count() == 0) return AcquireSlow(cache);
        cache->acquireCount.Add(1);
        IReference* reference = cache->Pop();
        reference->m_InPool.store(false, std::memory_order_relaxed);
        return reference;
    }

    // Queues a cleared object; false when it is already free (nothing changes then).
    bool Release(IReference* reference)
    {
        ThreadCache* cache = LocalCache();
        if (cache == nullptr || cache->Full() || m_SharedFree.load(std::memory_order_relaxed) != 0)
            return ReleaseSlow(cache, reference);
        if (reference->m_InPool.load(std::memory_order_relaxed)) return false;
        reference->m_InPool.store(true, std::memory_order_relaxed);
        cache->releaseCount.Add(1);
        cache->Push(reference);
        return true;
    }

    void Add(int count);
    void Remove(int count);
    void RemoveAll();
    // Drops every free object and zeroes the counters (the next use starts from zero).
    void Reset();
    ReferencePoolInfo Info();

    std::atomic<bool> registered{false};

private:
    friend struct ThreadCaches;

    struct FastSlots {
        static constexpr std::size_t kSize = 16;
        ThreadCache* slot[kSize];
    };
    // A plain direct-mapped index of the thread's caches: no thread-local constructor
    // runs on the hot path.
    static inline thread_local FastSlots t_fast{};
    // The collection this thread used last and its cache: a run of one class's objects finds
    // its cache without reading the collection first.
    struct LastUsed {
        const ReferenceCollection* collection;
        ThreadCache* cache;
    };
    static inline thread_local LastUsed t_last{};
    static inline thread_local bool t_finished = false;  // the thread's caches are gone

    // This thread's cache, or null once the thread's caches are gone (thread exit).
    ThreadCache* LocalCache()
    {
        ThreadCache* cache = t_last.cache;
        if (t_last.collection != this) {
            cache = t_fast.slot[m_Index % FastSlots::kSize];
            if (cache == nullptr || cache->owner != this) {
                if (t_finished) return nullptr;
                cache = &FindLocalCache();
            }
            t_last = {this, cache};
        }
        if (cache->epoch.load(std::memory_order_relaxed) != m_Epoch.load(std::memory_order_acquire)) StartEpoch(*cache);
        return cache;
    }

    ThreadCache& FindLocalCache();
    void StartEpoch(ThreadCache& cache);
    IReference* AcquireSlow(ThreadCache* cache);
    bool ReleaseSlow(ThreadCache* cache, IReference* reference);
    void Retire(ThreadCache& cache);  // a thread ends: its cache joins the shared queue
    IReference* MakeNew();

    // Shared queue, under m_Lock.
    IReference* PopFree();
    void PushFree(IReference* reference);
    std::int32_t FreeCount() const { return static_cast<std::int32_t>(m_References.size() - m_Head); }
    void DropFront(int count);

    const std::type_index m_ReferenceType;
    const std::string m_TypeName;
    const std::size_t m_Index;  // this collection's slot in every thread's cache table
    Factory m_Factory;          // immutable once m_HasFactory is set
    std::atomic<bool> m_HasFactory{false};
    std::atomic<std::uint32_t> m_Epoch{1};

    SpinLock m_Lock;
    std::vector<IReference*> m_References;  // first-in first-out: items before m_Head are taken
    std::size_t m_Head = 0;
    std::atomic<std::int32_t> m_SharedFree{0};  // FreeCount(), readable without the lock
    std::vector<ThreadCache*> m_Caches;
    // Counts of work done outside any thread cache, or inherited from finished threads.
    std::int32_t m_UsingReferenceCount = 0;
    std::int32_t m_AcquireReferenceCount = 0;
    std::int32_t m_ReleaseReferenceCount = 0;
    std::int32_t m_AddReferenceCount = 0;
    std::int32_t m_RemoveReferenceCount = 0;
};

}  // namespace Quillborne::Framework
