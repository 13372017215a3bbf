// Pooled storage: blocks that never overlap, aligned for any plain type, handed out again once
// given back, across as many chunks as it takes.
#include "platform/engine/BlockPool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <set>
#include <vector>

namespace {

using Engine::BlockPool;

TEST(BlockPool, RoundsBlocksUpToTheAlignmentOfAnyPlainType)
{
    struct Case {
        std::size_t asked;
        std::size_t block;
    };
    constexpr std::size_t align = alignof(std::max_align_t);
    // With an alignment of 16, asking for 1 or 16 gives 16, and 17 gives 32. 184 is 11.5 times 16,
    // so it becomes 12 times 16 = 192.
    for (const Case& c : {Case{1, align}, Case{align, align}, Case{align + 1, 2 * align}, Case{184, 192}}) {
        const BlockPool pool(c.asked);
        EXPECT_EQ(pool.BlockSize(), c.block) << "asked for " << c.asked;
    }
}

TEST(BlockPool, BlocksOverManyChunksNeverOverlapAndKeepWhatIsWrittenInThem)
{
    BlockPool pool(200);
    // Well past one chunk, so that blocks come from several.
    constexpr int kBlocks = 4000;
    std::vector<unsigned char*> blocks;
    for (int i = 0; i < kBlocks; ++i) {
        auto* block = static_cast<unsigned char*>(pool.Allocate());
        ASSERT_EQ(reinterpret_cast<std::uintptr_t>(block) % alignof(std::max_align_t), 0u);
        // Each block is filled with the low byte of its index over the full size asked for. The
        // contents are compared only after the last block is written, so a later write into an
        // earlier block is noticed.
        std::memset(block, i & 0xff, 200);
        blocks.push_back(block);
    }
    std::vector<unsigned char*> sorted = blocks;
    // Once sorted, blocks that overlap are neighbours, so one pass over adjacent pairs is enough.
    // It also finds an overlap between blocks 0 and 256, whose fill bytes are equal.
    std::sort(sorted.begin(), sorted.end());
    for (std::size_t i = 1; i < sorted.size(); ++i)
        ASSERT_GE(sorted[i] - sorted[i - 1], 200) << "two blocks overlap";
    for (int i = 0; i < kBlocks; ++i)
        ASSERT_TRUE(std::all_of(blocks[i], blocks[i] + 200, [i](unsigned char b) { return b == (i & 0xff); }))
            << "block " << i << " was written over";
    for (unsigned char* block : blocks) pool.Release(block);
}

TEST(BlockPool, AGivenBackBlockIsHandedOutAgainBeforeANewOne)
{
    // Without pooling the heap picks the addresses, so reuse cannot be expected.
    if (!BlockPool::kPooled) GTEST_SKIP() << "built with AddressSanitizer: every block comes from the heap";
    BlockPool pool(64);
    void* first = pool.Allocate();
    void* second = pool.Allocate();
    pool.Release(first);
    pool.Release(second);
    // A set, because the order of reuse is left open; the same block handed out twice would leave
    // one element and fail.
    const std::set<void*> again{pool.Allocate(), pool.Allocate()};
    EXPECT_EQ(again, (std::set<void*>{first, second}));
    for (void* block : again) pool.Release(block);
}

TEST(BlockPool, GivingBackNothingIsHarmless)
{
    BlockPool pool(32);
    // Were the null kept as a free block, the next Allocate would return it.
    pool.Release(nullptr);
    void* block = pool.Allocate();
    EXPECT_NE(block, nullptr);
    pool.Release(block);
}

}  // namespace
