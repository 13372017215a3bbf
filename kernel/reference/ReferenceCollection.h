// The free queue and counters of one concrete class in the reference pool. A collection
// is never destroyed once made: objects keep a pointer to their home queue, and
// ClearAll only empties it and takes it out of the registry.
#pragma once

#include "kernel/reference/IReference.h"
#include "kernel/reference/ReferencePoolInfo.h"
#include "kernel/reference/SpinLock.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <typeindex>
#include <vector>

namespace Quillborne::Framework {

class ReferenceCollection {
public:
    using Factory = std::function<IReference*()>;

    ReferenceCollection(std::type_index type, std::string typeName, Factory factory)
        : m_ReferenceType(type), m_TypeName(std::move(typeName)), m_Factory(std::move(factory)) {}
    ~ReferenceCollection() { DropAll(); }
    ReferenceCollection(const ReferenceCollection&) = delete;
    ReferenceCollection& operator=(const ReferenceCollection&) = delete;

    std::type_index ReferenceType() const { return m_ReferenceType; }
    bool HasFactory() const { return static_cast<bool>(m_Factory); }
    void SetFactoryIfMissing(Factory factory);

    IReference* Acquire();
    // Queues a cleared object; false when it is already free (nothing changes then).
    bool Release(IReference* reference);
    void Add(int count);
    void Remove(int count);
    void RemoveAll();
    // Empties the queue and zeroes the counters (the next use starts from zero).
    void Reset();
    ReferencePoolInfo Info();

    std::atomic<bool> registered{false};

private:
    IReference* PopFree();
    void PushFree(IReference* reference);
    std::int32_t FreeCount() const { return static_cast<std::int32_t>(m_References.size() - m_Head); }
    void DropFront(int count);
    void DropAll();

    const std::type_index m_ReferenceType;
    const std::string m_TypeName;
    Factory m_Factory;

    SpinLock m_Lock;
    // First-in first-out: items before m_Head have been taken.
    std::vector<IReference*> m_References;
    std::size_t m_Head = 0;
    std::int32_t m_UsingReferenceCount = 0;
    std::int32_t m_AcquireReferenceCount = 0;
    std::int32_t m_ReleaseReferenceCount = 0;
    std::int32_t m_AddReferenceCount = 0;
    std::int32_t m_RemoveReferenceCount = 0;
};

}  // namespace Quillborne::Framework
