// Behaviour of the list pool: lists come back empty with their buffers, newest first.
#include "kernel/pool/ListPool.h"

#include <gtest/gtest.h>

#include <string>

namespace Quillborne::Framework::ObjectPool {
namespace {

// Each test pools its own element type, so the process-wide stacks never meet.
struct Tag1 {};
struct Tag2 {};

TEST(ListPool, ARecycledListComesBackEmptyWithItsBuffer)
{
    using Pool = ListPool<std::string>;
    auto list = Pool::Spawn();
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->empty());
    list->assign(20, "x");
    auto* raw = list.get();
    const auto capacity = list->capacity();
    Pool::Recycle(std::move(list));
    EXPECT_EQ(Pool::GetCount(), 1);

    auto again = Pool::Spawn();
    EXPECT_EQ(again.get(), raw);
    EXPECT_TRUE(again->empty());
    EXPECT_EQ(again->capacity(), capacity);
    EXPECT_EQ(Pool::GetCount(), 0);
}

TEST(ListPool, HandsOutTheMostRecentlyRecycledListFirst)
{
    using Pool = ListPool<Tag1>;
    auto first = Pool::Spawn();
    auto second = Pool::Spawn();
    auto* firstRaw = first.get();
    auto* secondRaw = second.get();
    Pool::Recycle(std::move(first));
    Pool::Recycle(std::move(second));
    EXPECT_EQ(Pool::Spawn().get(), secondRaw);
    EXPECT_EQ(Pool::Spawn().get(), firstRaw);
}

TEST(ListPool, ANullOrAlreadyGivenBackListIsIgnored)
{
    using Pool = ListPool<Tag2>;
    Pool::Recycle(nullptr);
    EXPECT_EQ(Pool::GetCount(), 0);
    auto list = Pool::Spawn();
    auto* raw = list.get();
    Pool::Recycle(std::move(list));
    Pool::Recycle(std::move(list));  // NOLINT(bugprone-use-after-move): the handle is empty now
    EXPECT_EQ(Pool::GetCount(), 1);
    auto first = Pool::Spawn();
    auto second = Pool::Spawn();
    EXPECT_EQ(first.get(), raw);
    EXPECT_NE(second.get(), raw);
}

}  // namespace
}  // namespace Quillborne::Framework::ObjectPool
