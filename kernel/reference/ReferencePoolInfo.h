// Diagnostic counters of one class's queue in the reference pool.
#pragma once

#include <cstdint>
#include <string>
#include <typeindex>

namespace Quillborne::Framework {

// Carries a fixed snapshot of one pooled class's counters, handed out by value in the vector from
// ReferencePool::GetAllReferencePoolInfos. The constructor fills the fields and the accessors only
// read them, so later pool activity does not show in an existing object.
class ReferencePoolInfo {
public:
    // The counts share one type, so the compiler accepts them in any order: pass unused, using,
    // acquire, release, add, remove.
    ReferencePoolInfo(std::type_index type, std::string typeName, std::int32_t unusedReferenceCount,
                      std::int32_t usingReferenceCount, std::int32_t acquireReferenceCount,
                      std::int32_t releaseReferenceCount, std::int32_t addReferenceCount,
                      std::int32_t removeReferenceCount)
        : m_Type(type), m_TypeName(std::move(typeName)), m_UnusedReferenceCount(unusedReferenceCount),
          m_UsingReferenceCount(usingReferenceCount), m_AcquireReferenceCount(acquireReferenceCount),
          m_ReleaseReferenceCount(releaseReferenceCount), m_AddReferenceCount(addReferenceCount),
          m_RemoveReferenceCount(removeReferenceCount)
    {
    }

    std::type_index Type() const { return m_Type; }
    // Refers to the string inside this object. Copy it if it must outlive the snapshot, for
    // example when reading from a temporary vector.
    const std::string& TypeName() const { return m_TypeName; }
    std::int32_t UnusedReferenceCount() const { return m_UnusedReferenceCount; }
    std::int32_t UsingReferenceCount() const { return m_UsingReferenceCount; }
    std::int32_t AcquireReferenceCount() const { return m_AcquireReferenceCount; }
    std::int32_t ReleaseReferenceCount() const { return m_ReleaseReferenceCount; }
    std::int32_t AddReferenceCount() const { return m_AddReferenceCount; }
    std::int32_t RemoveReferenceCount() const { return m_RemoveReferenceCount; }

private:
    std::type_index m_Type;
    std::string m_TypeName;
    std::int32_t m_UnusedReferenceCount;
    std::int32_t m_UsingReferenceCount;
    std::int32_t m_AcquireReferenceCount;
    std::int32_t m_ReleaseReferenceCount;
    std::int32_t m_AddReferenceCount;
    std::int32_t m_RemoveReferenceCount;
};

}  // namespace Quillborne::Framework
