/*
 * Carries the slower half of one class's pooling. The inline Acquire comes here when the thread's
 * cache is missing or empty, the inline Release when it is missing or full or the shared queue
 * holds objects. Each cache is changed only by its own thread, while the shared queue is changed
 * under m_Lock, so the totals are split between both and Info adds them up. Reset cannot touch
 * other threads' caches; it raises m_Epoch instead, and a cache with a different epoch is left out
 * of the totals and emptied later.
 */
#include "kernel/reference/ReferenceCollection.h"

#include <algorithm>
#include <limits>
#include <memory>
#include <mutex>

namespace Quillborne::Framework {

namespace {
// Handed out once per collection and never reused, so an index means the same collection in every
// thread's table.
std::atomic<std::size_t> s_nextIndex{0};
}  // namespace

// Every cache of one thread, flushed into the shared queues when the thread ends.
struct ThreadCaches {
    // The fast lookups are emptied and t_finished is set before any cache goes, so an object
    // released later in this thread's exit finds no cache and takes the locked path. Those
    // thread-locals are plain data without destructors, so they can still be read then.
    ~ThreadCaches()
    {
        ReferenceCollection::t_finished = true;
        std::fill(std::begin(ReferenceCollection::t_fast.slot), std::end(ReferenceCollection::t_fast.slot), nullptr);
        ReferenceCollection::t_last = {};
        for (auto& cache : byIndex)
            if (cache) cache->owner->Retire(*cache);
    }
    std::vector<std::unique_ptr<ReferenceCollection::ThreadCache>> byIndex;
};

namespace {
thread_local ThreadCaches t_caches;
}  // namespace

ReferenceCollection::ReferenceCollection(std::type_index type, std::string typeName, Factory factory)
    : m_ReferenceType(type), m_TypeName(std::move(typeName)), m_Index(s_nextIndex.fetch_add(1))
{
    if (factory) {
        m_Factory = std::move(factory);
        m_HasFactory.store(true, std::memory_order_release);
    }
}

// Each cache keeps a raw pointer to its collection and calls Retire through it when the thread
// ends, so the collection must outlive its caches.
ReferenceCollection::~ReferenceCollection() { DropFront(FreeCount()); }

// The first factory wins. It is stored before the flag's release store, so a thread that sees
// HasFactory() true can call m_Factory without the lock.
void ReferenceCollection::SetFactoryIfMissing(Factory factory)
{
    std::lock_guard lock(m_Lock);
    if (m_HasFactory.load(std::memory_order_relaxed)) return;
    m_Factory = std::move(factory);
    m_HasFactory.store(true, std::memory_order_release);
}

// Reached when the direct-mapped slot holds nothing or another collection's cache: indexes 3 and
// 19 share slot 3 (19 % 16), and the full table keeps both caches while they take turns in it.
ReferenceCollection::ThreadCache& ReferenceCollection::FindLocalCache()
{
    auto& table = t_caches.byIndex;
    if (m_Index >= table.size()) table.resize(m_Index + 1);
    auto& slot = table[m_Index];
    if (!slot) {
        slot = std::make_unique<ThreadCache>(*this);
        // Info walks m_Caches from other threads, so joining the list needs the lock although the
        // cache itself does not.
        std::lock_guard lock(m_Lock);
        m_Caches.push_back(slot.get());
    }
    t_fast.slot[m_Index % FastSlots::kSize] = slot.get();
    return *slot;
}

// Also runs on a brand-new cache: its epoch starts at 0 and m_Epoch at 1.
void ReferenceCollection::StartEpoch(ThreadCache& cache)
{
    // The pool was cleared since this thread last used it.
    cache.DropFront(cache.Count());
    cache.ResetCounters();
    cache.epoch.store(m_Epoch.load(std::memory_order_acquire), std::memory_order_relaxed);
}

void ReferenceCollection::Retire(ThreadCache& cache)
{
    std::lock_guard lock(m_Lock);
    // The cache is freed after this call, so it must leave the list that Info walks.
    std::erase(m_Caches, &cache);
    // Objects cached before the last Reset are deleted, and their counts are not carried over.
    if (cache.epoch.load(std::memory_order_relaxed) != m_Epoch.load(std::memory_order_relaxed)) {
        cache.DropFront(cache.Count());
        return;
    }
    while (cache.Count() > 0) PushFree(cache.Pop());
    // The balance may be negative when objects cross threads: if one thread acquires 5 and another
    // releases them, the balances are 5 and -5, and their sum is right.
    m_UsingReferenceCount += cache.UsingCount();
    m_AcquireReferenceCount += cache.acquireCount.Get();
    m_ReleaseReferenceCount += cache.releaseCount.Get();
    m_AddReferenceCount += cache.addCount.Get();
}

// Needs a factory that is set and returns non-null. The home collection is stamped here, so a
// later release needs no lookup by type.
IReference* ReferenceCollection::MakeNew()
{
    IReference* reference = m_Factory();
    reference->m_Collection = this;
    return reference;
}

// A null cache means the thread is ending, so the counts go straight to the shared totals.
IReference* ReferenceCollection::AcquireSlow(ThreadCache* cache)
{
    IReference* reference = nullptr;
    if (cache == nullptr) {
        std::lock_guard lock(m_Lock);
        ++m_UsingReferenceCount;
        ++m_AcquireReferenceCount;
        reference = PopFree();
        if (reference == nullptr) ++m_AddReferenceCount;
    } else {
        // The thread's cache is empty: the shared queue, else a new object.
        cache->acquireCount.Add(1);
        // This unlocked look only saves taking the lock. If it is out of date, PopFree still
        // answers null on an empty queue, or one more object is made.
        if (m_SharedFree.load(std::memory_order_relaxed) > 0) {
            std::lock_guard lock(m_Lock);
            reference = PopFree();
        }
        if (reference == nullptr) cache->addCount.Add(1);
    }
    // The factory runs after the lock is released, so a slow constructor does not hold up other
    // threads.
    if (reference == nullptr) return MakeNew();
    reference->m_InPool.store(false, std::memory_order_relaxed);
    return reference;
}

// Once a 129th object overflows a full cache into the shared queue, later releases follow it there
// until the queue is empty. Acquire drains the cache first, so this thread still gets its objects
// back in release order.
bool ReferenceCollection::ReleaseSlow(ThreadCache* cache, IReference* reference)
{
    std::lock_guard lock(m_Lock);
    if (reference->m_InPool.load(std::memory_order_relaxed)) return false;
    reference->m_InPool.store(true, std::memory_order_relaxed);
    if (cache == nullptr) {
        ++m_ReleaseReferenceCount;
        --m_UsingReferenceCount;
    } else {
        cache->releaseCount.Add(1);
    }
    PushFree(reference);
    return true;
}

// Objects are built before the lock is taken, already flagged as free, and go to the shared queue.
// While any remain there, releases skip the thread caches.
void ReferenceCollection::Add(int count)
{
    if (count <= 0 || !HasFactory()) return;
    std::vector<IReference*> made;
    made.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        IReference* reference = MakeNew();
        reference->m_InPool.store(true, std::memory_order_relaxed);
        made.push_back(reference);
    }
    std::lock_guard lock(m_Lock);
    m_AddReferenceCount += count;
    for (IReference* reference : made) PushFree(reference);
}

// Other threads' caches are not reached. With 4 objects cached here and 3 shared, Remove(10)
// deletes 4, then min(6, 3) = 3, and counts 7.
void ReferenceCollection::Remove(int count)
{
    // This thread's cache holds the oldest free objects it can see; then the shared queue.
    ThreadCache* cache = LocalCache();
    count = std::max(count, 0);
    const int fromCache = cache != nullptr ? std::min(count, static_cast<int>(cache->Count())) : 0;
    if (cache != nullptr) cache->DropFront(static_cast<std::uint32_t>(fromCache));
    std::lock_guard lock(m_Lock);
    const int fromShared = std::min(count - fromCache, FreeCount());
    DropFront(fromShared);
    m_RemoveReferenceCount += fromCache + fromShared;
}

void ReferenceCollection::RemoveAll() { Remove(std::numeric_limits<int>::max()); }

// The inner scope frees m_Lock before LocalCache, which may take it again in FindLocalCache.
void ReferenceCollection::Reset()
{
    {
        std::lock_guard lock(m_Lock);
        DropFront(FreeCount());
        m_UsingReferenceCount = m_AcquireReferenceCount = m_ReleaseReferenceCount = 0;
        m_AddReferenceCount = m_RemoveReferenceCount = 0;
        m_Epoch.fetch_add(1, std::memory_order_acq_rel);
    }
    LocalCache();  // this thread drops its cache now; the others on their next use
}

// Owners keep working while their counters are read, so with busy threads the sums are only
// approximate.
ReferencePoolInfo ReferenceCollection::Info()
{
    std::lock_guard lock(m_Lock);
    std::int32_t unused = FreeCount(), usingCount = m_UsingReferenceCount, acquire = m_AcquireReferenceCount,
                 release = m_ReleaseReferenceCount, add = m_AddReferenceCount;
    const std::uint32_t epoch = m_Epoch.load(std::memory_order_relaxed);
    for (ThreadCache* cache : m_Caches) {
        if (cache->epoch.load(std::memory_order_relaxed) != epoch) continue;
        unused += cache->size.Get();
        usingCount += cache->UsingCount();
        acquire += cache->acquireCount.Get();
        release += cache->releaseCount.Get();
        add += cache->addCount.Get();
    }
    return ReferencePoolInfo(m_ReferenceType, m_TypeName, unused, usingCount, acquire, release, add,
                             m_RemoveReferenceCount);
}

// Taking moves m_Head instead of shifting the vector; the last take rewinds both.
IReference* ReferenceCollection::PopFree()
{
    if (m_Head == m_References.size()) return nullptr;
    IReference* reference = m_References[m_Head++];
    if (m_Head == m_References.size()) {
        m_References.clear();
        m_Head = 0;
    }
    m_SharedFree.store(FreeCount(), std::memory_order_relaxed);
    return reference;
}

void ReferenceCollection::PushFree(IReference* reference)
{
    // Compact once the taken prefix outgrows the live part, so the vector never creeps.
    if (m_Head > 32 && m_Head * 2 > m_References.size()) {
        // With 40 taken of 70 entries, 80 > 70, so the 30 live ones move to the front; with 40 of
        // 100 nothing moves.
        m_References.erase(m_References.begin(), m_References.begin() + static_cast<std::ptrdiff_t>(m_Head));
        m_Head = 0;
    }
    m_References.push_back(reference);
    m_SharedFree.store(FreeCount(), std::memory_order_relaxed);
}

// A count beyond the queue's length is harmless: PopFree gives null, and deleting null does
// nothing.
void ReferenceCollection::DropFront(int count)
{
    for (int i = 0; i < count; ++i) delete PopFree();
}

}  // namespace Quillborne::Framework
