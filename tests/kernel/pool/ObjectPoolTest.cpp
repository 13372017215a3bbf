// Behaviour of the object pool: reuse order, the creation and cache limits, resets, and that an
// object given back can reach only one later user.
#include "kernel/pool/ObjectPool.h"

#include "tests/support/LogRecorder.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace Quillborne::Framework::ObjectPool {
namespace {

using Journal = std::vector<std::string>;

// Writes what happens to it into a journal that outlives it.
class Cached : public ICacheAble {
public:
    ~Cached() override
    {
        // Objects the pool makes itself, in Spawn or Init, have no journal, hence the null check.
        if (journal) journal->push_back(name + " destroyed");
    }
    void OnCacheReset() override
    {
        value = 0;
        if (journal) journal->push_back(name + " reset");
    }
    // The pool sets this mark when it caches an object and removes it on Spawn; Recycle refuses an
    // object that already carries it.
    bool CacheFlag() const override { return m_flag; }
    void CacheFlag(bool cached) override { m_flag = cached; }

    std::shared_ptr<Journal> journal;
    std::string name;
    int value = 0;

private:
    bool m_flag = false;
};

using Pool = ObjectPool<Cached>;

class ObjectPoolTest : public ::testing::Test {
protected:
    // The pool is one per process, so each test swaps in a fresh one, with zero counts and no
    // limits carried over.
    void SetUp() override { pool = &Pool::ResetInstance(); }
    void TearDown() override { Pool::ResetInstance(); }

    // Builds an object outside the pool, so it doesn't add to CreateCount.
    std::unique_ptr<Cached> Named(const std::string& name)
    {
        auto object = std::make_unique<Cached>();
        object->journal = journal;
        object->name = name;
        return object;
    }

    Pool* pool = nullptr;
    // Shared with each named object, so a destructor can still write to it whoever lets go last.
    std::shared_ptr<Journal> journal = std::make_shared<Journal>();
};

TEST_F(ObjectPoolTest, IsOneProcessWidePoolPerType)
{
    EXPECT_EQ(&Pool::Instance(), pool);
    const ICountObserverAble& observer = Pool::Instance();
    pool->Recycle(Named("a"));
    EXPECT_EQ(observer.CurrentCount(), 1);
}

TEST_F(ObjectPoolTest, SpawnHandsOutTheMostRecentlyCachedObjectFirst)
{
    EXPECT_EQ(pool->CurrentCount(), 0);
    EXPECT_TRUE(pool->Recycle(Named("a")));
    EXPECT_TRUE(pool->Recycle(Named("b")));
    EXPECT_EQ(pool->CurrentCount(), 2);

    std::unique_ptr<Cached> first = pool->Spawn();
    EXPECT_EQ(first->name, "b");
    // Spawn takes the mark off; otherwise the object could not be given back later.
    EXPECT_FALSE(first->CacheFlag());
    EXPECT_EQ(pool->Spawn()->name, "a");
    // Both objects came from the cache, and only objects made by Spawn count as created.
    EXPECT_EQ(pool->CreateCount(), 0);
    EXPECT_NE(pool->Spawn(), nullptr);
    EXPECT_EQ(pool->CreateCount(), 1);
}

TEST_F(ObjectPoolTest, RecycleResetsAndFlagsTheObject)
{
    auto object = Named("a");
    object->value = 7;
    Cached* raw = object.get();
    EXPECT_TRUE(pool->Recycle(std::move(object)));
    // The raw pointer is still valid because the cache now owns the object.
    EXPECT_TRUE(raw->CacheFlag());
    EXPECT_EQ(raw->value, 0);
    EXPECT_EQ(*journal, (Journal{"a reset"}));
}

TEST_F(ObjectPoolTest, TheCreationLimitStopsNewObjectsButNotReuse)
{
    pool->MaxCreateCount(2);
    EXPECT_EQ(pool->MaxCreateCount(), 2);
    std::unique_ptr<Cached> one = pool->Spawn();
    std::unique_ptr<Cached> two = pool->Spawn();
    ASSERT_NE(one, nullptr);
    ASSERT_NE(two, nullptr);
    // Two were created against a limit of 2 and the cache is empty, so there is nothing to hand
    // out.
    EXPECT_EQ(pool->Spawn(), nullptr);

    Cached* raw = one.get();
    pool->Recycle(std::move(one));
    // The limit is reached, yet a cached object can still be handed out, and CreateCount stays at
    // 2.
    EXPECT_EQ(pool->Spawn().get(), raw);
    EXPECT_EQ(pool->CreateCount(), 2);
}

TEST_F(ObjectPoolTest, ANegativeCreationLimitForbidsCreatingAndZeroLiftsTheLimit)
{
    pool->MaxCreateCount(-1);
    EXPECT_EQ(pool->Spawn(), nullptr);
    EXPECT_EQ(pool->CreateCount(), 0);
    pool->MaxCreateCount(0);
    // Each object is dropped at once instead of being recycled, so all five spawns have to create.
    for (int i = 0; i < 5; ++i) EXPECT_NE(pool->Spawn(), nullptr);
    EXPECT_EQ(pool->CreateCount(), 5);
}

TEST_F(ObjectPoolTest, AFullCacheStillResetsTheObjectItDoesNotKeep)
{
    pool->MaxCacheCount(1);
    EXPECT_TRUE(pool->Recycle(Named("kept")));
    EXPECT_FALSE(pool->Recycle(Named("extra")));
    EXPECT_EQ(pool->CurrentCount(), 1);
    // The refused object is reset before it is destroyed, so its cleanup runs whether or not the
    // cache has room.
    EXPECT_EQ(*journal, (Journal{"kept reset", "extra reset", "extra destroyed"}));
}

TEST_F(ObjectPoolTest, LoweringTheCacheLimitDropsTheMostRecentlyCachedWithoutAnotherReset)
{
    for (const char* name : {"1", "2", "3", "4", "5"}) pool->Recycle(Named(name));
    // Drops the five reset entries, so that a further reset during trimming would show.
    journal->clear();
    pool->MaxCacheCount(2);
    EXPECT_EQ(pool->MaxCacheCount(), 2);
    EXPECT_EQ(pool->CurrentCount(), 2);
    // With five cached and a limit of 2, three go, from the newest down; 2 and 1 remain.
    EXPECT_EQ(*journal, (Journal{"5 destroyed", "4 destroyed", "3 destroyed"}));
    EXPECT_EQ(pool->Spawn()->name, "2");
    EXPECT_EQ(pool->Spawn()->name, "1");
}

TEST_F(ObjectPoolTest, GivingBackTheSameObjectTwiceLeavesItWithOneUser)
{
    auto object = Named("a");
    Cached* raw = object.get();
    EXPECT_TRUE(pool->Recycle(std::move(object)));
    // The first give-back took the handle: the second one is empty and refused.
    EXPECT_FALSE(pool->Recycle(std::move(object)));  // NOLINT(bugprone-use-after-move)
    EXPECT_EQ(pool->CurrentCount(), 1);
    EXPECT_EQ(*journal, (Journal{"a reset"}));

    std::unique_ptr<Cached> first = pool->Spawn();
    std::unique_ptr<Cached> second = pool->Spawn();
    EXPECT_EQ(first.get(), raw);
    // The cache held the object once, so the second Spawn had to make a new one.
    EXPECT_NE(second.get(), raw);
}

TEST_F(ObjectPoolTest, AnObjectAlreadyMarkedCachedIsRefusedUntouchedAndLogged)
{
    Testing::LogRecorder log;
    auto object = Named("marked");
    object->CacheFlag(true);
    object->value = 3;
    EXPECT_FALSE(pool->Recycle(std::move(object)));
    EXPECT_FALSE(pool->Recycle(nullptr));
    EXPECT_EQ(pool->CurrentCount(), 0);
    // The handle was moved into the call, so the refused object dies there. No reset is written,
    // unlike for an object turned away by a full cache.
    EXPECT_EQ(*journal, (Journal{"marked destroyed"}));
    EXPECT_EQ(log.Errors(), (std::vector<std::string>{"ObjectPool Recycle refused an object already marked as cached"}));
}

// The first two fields are the arguments of Init; the last two are the cached count and cache
// limit expected afterwards.
struct InitCase {
    int maxCount;
    int initCount;
    int cached;
    int limit;
};

TEST_F(ObjectPoolTest, InitFillsTheCacheUpToTheLimitWithoutCountingCreations)
{
    // 10 wanted with a limit of 3 gives 3. Limits of 0 and -1 don't restrict, so 4 and 2 are made
    // in full. A limit of 5 with 0 wanted makes none.
    const std::vector<InitCase> cases = {{3, 10, 3, 3}, {0, 4, 4, 0}, {-1, 2, 2, -1}, {5, 0, 0, 5}};
    for (const InitCase& test : cases) {
        Pool& fresh = Pool::ResetInstance();
        fresh.Init(test.maxCount, test.initCount);
        EXPECT_EQ(fresh.CurrentCount(), test.cached) << test.maxCount << "," << test.initCount;
        EXPECT_EQ(fresh.MaxCacheCount(), test.limit);
        EXPECT_EQ(fresh.CreateCount(), 0);
    }
}

TEST_F(ObjectPoolTest, InitMakesNothingWhenTheCacheAlreadyHoldsEnough)
{
    for (const char* name : {"a", "b", "c"}) pool->Recycle(Named(name));
    // The second argument is a total to reach, not a number to add: 3 are held and 2 are wanted,
    // so nothing is made. The next call wants 5 and makes two.
    pool->Init(0, 2);
    EXPECT_EQ(pool->CurrentCount(), 3);
    pool->Init(0, 5);
    EXPECT_EQ(pool->CurrentCount(), 5);
    EXPECT_EQ(pool->Spawn()->name, "");  // the newest came from Init
}

}  // namespace
}  // namespace Quillborne::Framework::ObjectPool
