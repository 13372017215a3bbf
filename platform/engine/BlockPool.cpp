// Free-list blocks over chunks that are never freed.
#include "platform/engine/BlockPool.h"

#include <algorithm>
#include <new>

namespace Engine {

// Hands out equal blocks from a last-in, first-out free list, and carves the newest chunk when the
// list is empty. Release writes the list's link into the block itself, so the object in it must
// already be destroyed.
void* BlockPool::Allocate()
{
    if constexpr (!kPooled) return ::operator new(m_blockSize);
    if (FreeBlock* block = m_free) {
        m_free = block->next;
        return block;
    }
    return Carve();
}

void BlockPool::Release(void* block) noexcept
{
    if (!block) return;
    if constexpr (!kPooled) {
        ::operator delete(block);
        return;
    }
    m_free = ::new (block) FreeBlock{m_free};
}

void* BlockPool::Carve()
{
    if (static_cast<std::size_t>(m_end - m_next) < m_blockSize) {
        const std::size_t bytes = std::max(kChunkBytes, m_blockSize);
        m_next = static_cast<std::byte*>(::operator new(bytes));
        // Cut to whole blocks so that m_next lands exactly on m_end: 262144 bytes hold 5461 blocks
        // of 48, with 16 left over.
        m_end = m_next + bytes / m_blockSize * m_blockSize;
    }
    void* block = m_next;
    m_next += m_blockSize;
    return block;
}

}  // namespace Engine
