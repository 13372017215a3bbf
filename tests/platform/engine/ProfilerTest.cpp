// The profiler's stand-in figures: its fixed state, heap figures that follow real allocations,
// and a scene object's size estimate.
#include "platform/engine/Profiler.h"

#include "tests/support/EngineFixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace {

using Engine::Profiler;

// Adds no data of its own, so the size checks below can use sizeof(Engine::Component) as the least
// a component costs.
class Payload final : public Engine::Component {};

class ProfilerTest : public EngineTest {
protected:
    // The profiler's settings are static and outlive a test. Putting them back lets the test of
    // the initial state pass in whatever order the tests run.
    void TearDown() override
    {
        Profiler::SetEnabled(false);
        Profiler::SetLogFile({});
        EngineTest::TearDown();
    }
};

TEST_F(ProfilerTest, IsSupportedButOffAndWritesNoLogUntilTold)
{
    EXPECT_TRUE(Profiler::supported());
    EXPECT_FALSE(Profiler::enabled());
    EXPECT_TRUE(Profiler::logFile().empty());
    EXPECT_EQ(Profiler::ScriptingRuntimeName(), "Native");
    EXPECT_EQ(Profiler::TempAllocatorSize(), 0u);

    Profiler::SetEnabled(true);
    Profiler::SetLogFile("/tmp/frames.raw");
    EXPECT_TRUE(Profiler::enabled());
    EXPECT_EQ(Profiler::logFile(), "/tmp/frames.raw");
}

TEST_F(ProfilerTest, HeapFiguresFollowAllocations)
{
    if (!Profiler::kHeapFiguresFollowAllocations) GTEST_SKIP() << "AddressSanitizer's allocator replaces the C library's heap";
    const std::int64_t usedBefore = Profiler::UsedHeapSize();
    const std::int64_t heapBefore = Profiler::ScriptingHeapSize();
    // 64 x 1,048,576 = 67,108,864 bytes, large enough to stand out from the small allocations
    // around it.
    constexpr std::size_t kLarge = 64u << 20;
    {
        auto large = std::make_unique<char[]>(kLarge);
        // Writing to the last byte puts the block to real use.
        large[kLarge - 1] = 1;
        EXPECT_GE(Profiler::UsedHeapSize() - usedBefore, static_cast<std::int64_t>(kLarge));
        EXPECT_GE(Profiler::ScriptingHeapSize() - heapBefore, static_cast<std::int64_t>(kLarge));
    }
    // Growth below the block's size is enough to show that it was given back. Exact equality would
    // fail if anything else had allocated in the meantime.
    EXPECT_LT(Profiler::UsedHeapSize() - usedBefore, static_cast<std::int64_t>(kLarge));

    // Small blocks come from the arena, which the used-size figure counts.
    const std::int64_t arenaBefore = Profiler::ScriptingHeapUsedSize();
    // The vector keeps the blocks alive until the figure is read. They add up to 1000 x 1000 =
    // 1,000,000 bytes, and the vector's own buffer can only add to that, hence the lower bound.
    std::vector<std::unique_ptr<char[]>> small;
    for (int i = 0; i < 1000; ++i) small.push_back(std::make_unique<char[]>(1000));
    EXPECT_GE(Profiler::ScriptingHeapUsedSize() - arenaBefore, 1000 * 1000);
}

TEST_F(ProfilerTest, ProcessFiguresAreConsistent)
{
    const std::int64_t allocated = Profiler::TotalAllocatedMemory();
    const std::int64_t reserved = Profiler::TotalReservedMemory();
    EXPECT_GT(allocated, 0);
    // Reserved memory includes the allocated part, so it can never be the smaller figure, and the
    // unused share must lie between zero and the whole.
    EXPECT_GE(reserved, allocated);
    EXPECT_GE(Profiler::TotalUnusedReservedMemory(), 0);
    EXPECT_LE(Profiler::TotalUnusedReservedMemory(), reserved);
}

TEST_F(ProfilerTest, ObjectSizeCountsTheObjectItsLongNameAndItsComponents)
{
    Engine::SceneObject* plain = world().CreateObject("Cube");
    // The name differs but has the same length, so the estimate must match exactly.
    Engine::SceneObject* same = world().CreateObject("Cone");
    // 200 characters do not fit inside the string object itself, so the text takes heap memory
    // that the estimate has to count.
    Engine::SceneObject* named = world().CreateObject(std::string(200, 'n'));
    Engine::SceneObject* one = world().CreateObject("Cube");
    one->AddComponent<Payload>();
    Engine::SceneObject* two = world().CreateObject("Cube");
    two->AddComponent<Payload>();
    two->AddComponent<Payload>();

    const std::int64_t base = Profiler::RuntimeMemorySize(*plain);
    EXPECT_GE(base, static_cast<std::int64_t>(sizeof(Engine::SceneObject)));
    EXPECT_EQ(Profiler::RuntimeMemorySize(*same), base);
    EXPECT_GE(Profiler::RuntimeMemorySize(*named), base + 200);
    EXPECT_GE(Profiler::RuntimeMemorySize(*one), base + static_cast<std::int64_t>(sizeof(Engine::Component)));
    // For whole numbers, more than x + size - 1 means at least x + size. The second component must
    // therefore add no less than sizeof(Engine::Component), even though it is of the same type as
    // the first.
    EXPECT_GT(Profiler::RuntimeMemorySize(*two),
              Profiler::RuntimeMemorySize(*one) + static_cast<std::int64_t>(sizeof(Engine::Component)) - 1);
}

}  // namespace
