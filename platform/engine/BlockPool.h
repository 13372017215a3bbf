// Storage for engine objects made and destroyed by the thousand (scene objects, components):
// blocks of one size carved from chunks and handed back to a free list, so that making an
// object after the first few allocates nothing and destroying one frees nothing. Chunks are
// never returned: objects destroyed during static destruction (a world kept by a static)
// still find their pool. Main thread only, as the objects it holds.
//
// Built with AddressSanitizer, every block comes straight from the heap and goes straight
// back, so that a use after destruction is still caught.
#pragma once

#include "platform/engine/Sanitizers.h"

#include <algorithm>
#include <cstddef>

namespace Engine {

class BlockPool {
public:
    // False when built with AddressSanitizer: blocks then come from the heap one by one.
    static constexpr bool kPooled = !kAddressSanitized;

    // Every block is `blockSize` bytes, rounded up to the alignment of any plain type.
    explicit constexpr BlockPool(std::size_t blockSize)
        : m_blockSize((std::max(blockSize, sizeof(FreeBlock)) + kAlign - 1) / kAlign * kAlign)
    {
    }
    BlockPool(const BlockPool&) = delete;
    BlockPool& operator=(const BlockPool&) = delete;

    std::size_t BlockSize() const { return m_blockSize; }
    void* Allocate();
    void Release(void* block) noexcept;

private:
    struct FreeBlock {
        FreeBlock* next;
    };
    static constexpr std::size_t kAlign = alignof(std::max_align_t);
    // Large enough that the heap maps each chunk apart from its small blocks, and pages
    // that no block has reached yet are never touched.
    static constexpr std::size_t kChunkBytes = 256 * 1024;

    void* Carve();

    std::size_t m_blockSize;
    FreeBlock* m_free = nullptr;
    // The unused end of the newest chunk, carved a block at a time.
    std::byte* m_next = nullptr;
    std::byte* m_end = nullptr;
};

}  // namespace Engine
