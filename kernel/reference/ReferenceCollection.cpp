#include "kernel/reference/ReferenceCollection.h"

#include <algorithm>

namespace Quillborne::Framework {

void ReferenceCollection::SetFactoryIfMissing(Factory factory)
{
    std::lock_guard lock(m_Lock);
    if (!m_Factory) m_Factory = std::move(factory);
}

IReference* ReferenceCollection::Acquire()
{
    IReference* reference;
    {
        std::lock_guard lock(m_Lock);
        ++m_UsingReferenceCount;
        ++m_AcquireReferenceCount;
        reference = PopFree();
        if (reference == nullptr) ++m_AddReferenceCount;
    }
    if (reference == nullptr) {
        reference = m_Factory();
        reference->m_Collection = this;
    }
    return reference;
}

bool ReferenceCollection::Release(IReference* reference)
{
    std::lock_guard lock(m_Lock);
    if (reference->m_InPool) return false;
    PushFree(reference);
    ++m_ReleaseReferenceCount;
    --m_UsingReferenceCount;
    return true;
}

void ReferenceCollection::Add(int count)
{
    if (count <= 0 || !m_Factory) return;
    std::vector<IReference*> made;
    made.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        IReference* reference = m_Factory();
        reference->m_Collection = this;
        made.push_back(reference);
    }
    std::lock_guard lock(m_Lock);
    m_AddReferenceCount += count;
    for (IReference* reference : made) PushFree(reference);
}

void ReferenceCollection::Remove(int count)
{
    std::lock_guard lock(m_Lock);
    count = std::clamp(count, 0, FreeCount());
    m_RemoveReferenceCount += count;
    DropFront(count);
}

void ReferenceCollection::RemoveAll()
{
    std::lock_guard lock(m_Lock);
    int count = FreeCount();
    m_RemoveReferenceCount += count;
    DropFront(count);
}

void ReferenceCollection::Reset()
{
    std::lock_guard lock(m_Lock);
    DropAll();
    m_UsingReferenceCount = m_AcquireReferenceCount = m_ReleaseReferenceCount = 0;
    m_AddReferenceCount = m_RemoveReferenceCount = 0;
}

ReferencePoolInfo ReferenceCollection::Info()
{
    std::lock_guard lock(m_Lock);
    return ReferencePoolInfo(m_ReferenceType, m_TypeName, FreeCount(), m_UsingReferenceCount,
                             m_AcquireReferenceCount, m_ReleaseReferenceCount, m_AddReferenceCount,
                             m_RemoveReferenceCount);
}

IReference* ReferenceCollection::PopFree()
{
    if (m_Head == m_References.size()) return nullptr;
    IReference* reference = m_References[m_Head++];
    if (m_Head == m_References.size()) {
        m_References.clear();
        m_Head = 0;
    }
    reference->m_InPool = false;
    return reference;
}

void ReferenceCollection::PushFree(IReference* reference)
{
    // Compact once the taken prefix outgrows the live part, so the vector never creeps.
    if (m_Head > 32 && m_Head * 2 > m_References.size()) {
        m_References.erase(m_References.begin(), m_References.begin() + static_cast<std::ptrdiff_t>(m_Head));
        m_Head = 0;
    }
    reference->m_InPool = true;
    m_References.push_back(reference);
}

void ReferenceCollection::DropFront(int count)
{
    for (int i = 0; i < count; ++i) delete PopFree();
}

void ReferenceCollection::DropAll() { DropFront(FreeCount()); }

}  // namespace Quillborne::Framework
