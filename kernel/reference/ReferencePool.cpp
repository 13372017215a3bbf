/*
 * Finds the one collection that belongs to a class and passes acquires, releases and bulk changes
 * on to it. The registry keeps each collection permanently, because objects point at their home,
 * and lists separately the registered ones, which Count, the infos and ClearAll work on. Calls
 * that take a type description go through CheckType and FindCollection, while a released object
 * normally carries its collection already.
 */
#include "kernel/reference/ReferencePool.h"

#include "kernel/base/QuillborneFrameworkException.h"
#include "kernel/log/Log.h"

#include <map>
#include <memory>
#include <mutex>

namespace Quillborne::Framework {

namespace {

// The lock guards both containers. The raw pointers in registered stay valid because entries of
// all are never erased.
struct Registry {
    std::mutex lock;
    // Every collection ever made; the registered ones are those in use since the last ClearAll.
    std::map<std::type_index, std::unique_ptr<ReferenceCollection>> all;
    std::vector<ReferenceCollection*> registered;
};

Registry& GetRegistry()
{
    static Registry* registry = new Registry();  // outlives every static that might release at exit
    return *registry;
}

std::atomic<bool> s_EnableStrictCheck{false};

// Null is refused in both modes, with different messages. A type without create is refused here
// only in strict mode; otherwise it passes, so that Remove still works on it, and Acquire makes
// its own check.
void CheckType(const ReferencePool::ReferenceType* referenceType)
{
    if (s_EnableStrictCheck) {
        if (referenceType == nullptr) throw QuillborneFrameworkException("Reference type is invalid.");
        if (!referenceType->create)
            throw QuillborneFrameworkException("Reference type is not a non-abstract class type.");
    } else if (referenceType == nullptr) {
        throw QuillborneFrameworkException("ReferenceType is invalid.");
    }
}

}  // namespace

bool ReferencePool::EnableStrictCheck() { return s_EnableStrictCheck; }
void ReferencePool::SetEnableStrictCheck(bool value) { s_EnableStrictCheck = value; }

int ReferencePool::Count()
{
    Registry& r = GetRegistry();
    std::lock_guard lock(r.lock);
    return static_cast<int>(r.registered.size());
}

// The registry lock is held while Info takes each collection's m_Lock. ClearAll nests them in the
// same order; taking them the other way round could deadlock.
std::vector<ReferencePoolInfo> ReferencePool::GetAllReferencePoolInfos()
{
    Registry& r = GetRegistry();
    std::lock_guard lock(r.lock);
    std::vector<ReferencePoolInfo> infos;
    infos.reserve(r.registered.size());
    for (ReferenceCollection* collection : r.registered) infos.push_back(collection->Info());
    return infos;
}

void ReferencePool::ClearAll()
{
    Registry& r = GetRegistry();
    std::lock_guard lock(r.lock);
    for (ReferenceCollection* collection : r.registered) {
        collection->Reset();
        // With the flag down, Register can list the collection again; it stays in all, since
        // objects still in use point at it.
        collection->registered.store(false, std::memory_order_release);
    }
    r.registered.clear();
}

// The returned reference outlives the lock because the map owns collections through pointers and
// keeps them. A collection first made by a release has no factory, and a later call that brings
// one supplies it.
ReferenceCollection& ReferencePool::FindCollection(std::type_index type, const std::string& typeName,
                                                   ReferenceCollection::Factory factory)
{
    Registry& r = GetRegistry();
    std::lock_guard lock(r.lock);
    auto& slot = r.all[type];
    if (!slot) {
        slot = std::make_unique<ReferenceCollection>(type, typeName, std::move(factory));
    } else if (factory) {
        slot->SetFactoryIfMissing(std::move(factory));
    }
    return *slot;
}

ReferenceCollection& ReferencePool::CollectionOf(const ReferenceType* referenceType)
{
    CheckType(referenceType);
    ReferenceCollection::Factory factory;
    // The lambda holds its own copy of create, so the factory does not depend on how long
    // referenceType lives. Without create the factory stays empty.
    if (referenceType->create) factory = [create = referenceType->create] { return create().release(); };
    return Live(FindCollection(referenceType->type, referenceType->fullName, std::move(factory)));
}

void ReferencePool::Register(ReferenceCollection& collection)
{
    Registry& r = GetRegistry();
    std::lock_guard lock(r.lock);
    // Checked again under the lock: two threads may both arrive for an unlisted collection, and a
    // second entry would count it twice.
    if (!collection.registered.load(std::memory_order_relaxed)) {
        r.registered.push_back(&collection);
        collection.registered.store(true, std::memory_order_release);
    }
}

IReference* ReferencePool::Acquire(const ReferenceType* referenceType)
{
    ReferenceCollection& collection = CollectionOf(referenceType);
    // Needed in both modes, as the collection calls its factory without checking it.
    if (!collection.HasFactory()) throw QuillborneFrameworkException("Reference type is not a non-abstract class type.");
    return collection.Acquire();
}

void ReferencePool::ReleaseSlow(IReference* reference)
{
    if (reference == nullptr) throw QuillborneFrameworkException("Reference is invalid.");
    // An object made outside the pool has no home yet. typeid on the dereferenced object gives its
    // concrete class, so it joins that class's collection, and the pool owns it from then on.
    if (reference->m_Collection == nullptr) {
        const std::type_info& type = typeid(*reference);
        reference->m_Collection = &FindCollection(type, Engine::Reflect::FullNameOf(type), nullptr);
    }
    ReferenceCollection& collection = Live(*reference->m_Collection);

    // Clearing comes before queuing, because once queued the object may be acquired by another
    // thread.
    reference->Clear();
    if (!collection.Release(reference)) RefuseSecondRelease();
}

// Either way the queue and counters stay as they were; strict mode throws, otherwise the call logs
// and returns.
void ReferencePool::RefuseSecondRelease()
{
    // Queuing it again would hand one object to two owners: refuse in every mode.
    if (s_EnableStrictCheck) throw QuillborneFrameworkException("The reference has been released.");
    Log::Error("The reference has been released.");
}

// Does nothing for a class whose collection has no factory.
void ReferencePool::Add(const ReferenceType* referenceType, int count) { CollectionOf(referenceType).Add(count); }

void ReferencePool::Remove(const ReferenceType* referenceType, int count) { CollectionOf(referenceType).Remove(count); }

void ReferencePool::RemoveAll(const ReferenceType* referenceType) { CollectionOf(referenceType).RemoveAll(); }

}  // namespace Quillborne::Framework
