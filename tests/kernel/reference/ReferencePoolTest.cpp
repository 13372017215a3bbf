/*
 * Checks a process-wide pool that keeps a queue of free objects for each concrete class. Acquire
 * takes the oldest free object or makes one, and Release clears the object and queues it again,
 * while per-class counters record each move. The tests read those counters through InfoOf and
 * compare raw pointers to tell reuse from creation. Since queues, counters and the strict flag
 * outlive a test, each test starts from ClearAll. The last tests use the pool from several threads
 * and check that no object is shared or lost.
 */
#include "kernel/base/QuillborneFrameworkException.h"
#include "kernel/reference/ReferencePool.h"
#include "tests/support/LogRecorder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <set>
#include <thread>
#include <vector>

using namespace Quillborne::Framework;

namespace {

struct Item : IReference {
    int value = 0;
    int clears = 0;
    void Clear() override
    {
        value = 0;
        ++clears;
    }
};

struct DerivedItem : Item {};

// Can't be instantiated, yet it still has a type handle, so the pool must refuse it at run time.
struct AbstractItem : IReference {
    virtual void Use() = 0;
};

// The result refers into the given list, so the list must outlive it. A missing class throws,
// since there would be nothing to refer to.
const ReferencePoolInfo& InfoOf(const std::vector<ReferencePoolInfo>& infos, const std::type_info& type)
{
    auto it = std::find_if(infos.begin(), infos.end(), [&](const ReferencePoolInfo& i) { return i.Type() == type; });
    if (it == infos.end()) throw std::runtime_error("no collection for the type");
    return *it;
}

// Returns a copy, because the list it searches ends with this function. The copy is a snapshot and
// doesn't follow later pool calls.
ReferencePoolInfo InfoOf(const std::type_info& type)
{
    auto infos = ReferencePool::GetAllReferencePoolInfos();
    return InfoOf(infos, type);
}

class ReferencePoolTest : public ::testing::Test {
protected:
    void SetUp() override { ReferencePool::ClearAll(); }
    void TearDown() override
    {
        // The strict flag is process-wide too, and would otherwise change how later tests see a
        // double release.
        ReferencePool::SetEnableStrictCheck(false);
        ReferencePool::ClearAll();
    }
};

}  // namespace

TEST_F(ReferencePoolTest, AcquireCreatesOnlyWhenTheQueueIsEmptyAndReusesClearedObjects)
{
    Item* first = ReferencePool::Acquire<Item>();
    first->value = 7;
    ReferencePool::Release(first);
    // The object can still be read after Release, because the pool keeps it alive in its queue.
    EXPECT_EQ(first->value, 0) << "Release clears the object";

    Item* again = ReferencePool::Acquire<Item>();
    EXPECT_EQ(again, first);
    auto info = InfoOf(typeid(Item));
    // Only the first Acquire had to create. Two acquires less one release leave one in use and
    // none free.
    EXPECT_EQ(info.AddReferenceCount(), 1);
    EXPECT_EQ(info.AcquireReferenceCount(), 2);
    EXPECT_EQ(info.ReleaseReferenceCount(), 1);
    EXPECT_EQ(info.UsingReferenceCount(), 1);
    EXPECT_EQ(info.UnusedReferenceCount(), 0);
    EXPECT_NE(info.TypeName().find("Item"), std::string::npos);
    ReferencePool::Release(again);
}

TEST_F(ReferencePoolTest, FreeObjectsAreReusedInReleaseOrder)
{
    std::vector<Item*> items;
    for (int i = 0; i < 3; ++i) items.push_back(ReferencePool::Acquire<Item>());
    // Released as 2, 0, 1, an order that differs from creation, so first in, first out can't be
    // mistaken for creation order or its reverse.
    ReferencePool::Release(items[2]);
    ReferencePool::Release(items[0]);
    ReferencePool::Release(items[1]);
    EXPECT_EQ(ReferencePool::Acquire<Item>(), items[2]);
    EXPECT_EQ(ReferencePool::Acquire<Item>(), items[0]);
    EXPECT_EQ(ReferencePool::Acquire<Item>(), items[1]);
    for (Item* item : items) ReferencePool::Release(item);
}

TEST_F(ReferencePoolTest, AddPrefillsAndRemoveDropsAtMostTheFreeObjects)
{
    ReferencePool::Add<Item>(3);
    EXPECT_EQ(InfoOf(typeid(Item)).UnusedReferenceCount(), 3);
    // Asks for 5 with only 3 free: three are removed, and the count records the three really
    // dropped, not the five asked for.
    ReferencePool::Remove<Item>(5);
    auto info = InfoOf(typeid(Item));
    EXPECT_EQ(info.UnusedReferenceCount(), 0);
    EXPECT_EQ(info.RemoveReferenceCount(), 3);
    EXPECT_EQ(info.AddReferenceCount(), 3);

    ReferencePool::Add<Item>(2);
    ReferencePool::RemoveAll<Item>();
    // The removal count adds up over calls: 3 from before and 2 now.
    EXPECT_EQ(InfoOf(typeid(Item)).RemoveReferenceCount(), 5);
}

TEST_F(ReferencePoolTest, ReleasingTwiceNeverHandsOutTheSameObject)
{
    for (bool strict : {false, true}) {
        SCOPED_TRACE(strict ? "strict" : "lenient");
        ReferencePool::ClearAll();
        ReferencePool::SetEnableStrictCheck(strict);
        Quillborne::Testing::LogRecorder log;

        Item* item = ReferencePool::Acquire<Item>();
        ReferencePool::Release(item);
        item->value = 5;  // a stale writer, to show the second release still clears
        // Strict mode throws on the second release; lenient mode only logs the same message.
        if (strict) {
            EXPECT_THROW(
                {
                    try {
                        ReferencePool::Release(item);
                    } catch (const QuillborneFrameworkException& e) {
                        // The inner catch checks the text and then throws again, so that the outer
                        // expectation still sees the exception.
                        EXPECT_STREQ(e.what(), "The reference has been released.");
                        throw;
                    }
                },
                QuillborneFrameworkException);
        } else {
            ReferencePool::Release(item);
            EXPECT_TRUE(log.Contains("The reference has been released."));
        }
        // The object is cleared before the double release is noticed, so this holds in both modes.
        EXPECT_EQ(item->value, 0);
        auto info = InfoOf(typeid(Item));
        // The rejected release is neither counted nor queued: one release, one free object.
        EXPECT_EQ(info.ReleaseReferenceCount(), 1);
        EXPECT_EQ(info.UnusedReferenceCount(), 1);

        // Had the object been queued twice, both of these would return it. Instead the first
        // reuses it and the second is made anew.
        Item* a = ReferencePool::Acquire<Item>();
        Item* b = ReferencePool::Acquire<Item>();
        EXPECT_NE(a, b);
        ReferencePool::Release(a);
        ReferencePool::Release(b);
    }
}

TEST_F(ReferencePoolTest, ObjectsGoToTheQueueOfTheirConcreteClass)
{
    Item* derived = ReferencePool::Acquire<DerivedItem>();
    // Released through a base pointer, so the queue has to be chosen by the object's real class,
    // not by the pointer's type.
    ReferencePool::Release(derived);
    auto infos = ReferencePool::GetAllReferencePoolInfos();
    EXPECT_EQ(InfoOf(infos, typeid(DerivedItem)).UnusedReferenceCount(), 1);
    EXPECT_EQ(ReferencePool::Acquire<DerivedItem>(), derived);
    Item* base = ReferencePool::Acquire<Item>();
    EXPECT_NE(base, derived);
    ReferencePool::Release(base);
    ReferencePool::Release(derived);
}

TEST_F(ReferencePoolTest, ClearAllForgetsCollectionsWhileObjectsInUseStayValid)
{
    Item* inUse = ReferencePool::Acquire<Item>();
    ReferencePool::Add<Item>(2);
    ReferencePool::ClearAll();
    EXPECT_EQ(ReferencePool::Count(), 0);
    EXPECT_TRUE(ReferencePool::GetAllReferencePoolInfos().empty());

    inUse->value = 3;
    ReferencePool::Release(inUse);
    auto info = InfoOf(typeid(Item));
    // ClearAll dropped the old counters along with the acquire. The new collection has seen no
    // acquire and one release, so 0 - 1 gives -1.
    EXPECT_EQ(info.UsingReferenceCount(), -1);
    EXPECT_EQ(info.UnusedReferenceCount(), 1);
    EXPECT_EQ(ReferencePool::Count(), 1);
}

TEST_F(ReferencePoolTest, ObjectsMadeOutsideThePoolJoinTheirClassQueue)
{
    auto owned = std::make_unique<Item>();
    Item* raw = owned.release();  // the pool takes ownership on release
    ReferencePool::Release(raw);
    EXPECT_EQ(ReferencePool::Acquire<Item>(), raw);
    ReferencePool::Release(raw);
}

TEST_F(ReferencePoolTest, MisuseThrowsTheFixedMessages)
{
    struct Case {
        const char* name;
        bool strict;
        std::function<void()> call;
        const char* message;
    };
    const ReferencePool::ReferenceType* abstractType = ReferencePool::TypeOf<AbstractItem>();
    // A null type is worded differently in strict mode, where the type is checked up front. An
    // abstract type gives the same message in both modes.
    const std::vector<Case> cases = {
        {"null release", false, [] { ReferencePool::Release(nullptr); }, "Reference is invalid."},
        {"null type", false, [] { ReferencePool::Acquire(nullptr); }, "ReferenceType is invalid."},
        {"null type strict", true, [] { ReferencePool::Add(nullptr, 1); }, "Reference type is invalid."},
        {"abstract strict", true, [=] { ReferencePool::Acquire(abstractType); },
         "Reference type is not a non-abstract class type."},
        {"abstract lenient", false, [=] { ReferencePool::Acquire(abstractType); },
         "Reference type is not a non-abstract class type."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ReferencePool::SetEnableStrictCheck(c.strict);
        try {
            c.call();
            ADD_FAILURE() << "no exception";
        } catch (const QuillborneFrameworkException& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
    }
}

TEST_F(ReferencePoolTest, TypeFormsServeTheSameQueueAsTheGenericForms)
{
    const ReferencePool::ReferenceType* type = ReferencePool::TypeOf<Item>();
    IReference* made = ReferencePool::Acquire(type);
    ASSERT_NE(dynamic_cast<Item*>(made), nullptr);
    ReferencePool::Release(made);
    EXPECT_EQ(ReferencePool::Acquire<Item>(), made);
    ReferencePool::Release(made);
    ReferencePool::Add(type, 2);
    ReferencePool::Remove(type, 1);
    // One object was released, two were added and one removed, which leaves 2 only if both forms
    // share a queue.
    EXPECT_EQ(InfoOf(typeid(Item)).UnusedReferenceCount(), 2);
    ReferencePool::RemoveAll(type);
    EXPECT_EQ(InfoOf(typeid(Item)).UnusedReferenceCount(), 0);
}

TEST(ReferencePoolThreads, ConcurrentUseNeverSharesAnObjectAndKeepsExactCounts)
{
    ReferencePool::ClearAll();
    constexpr int kThreads = 8;
    constexpr int kRounds = 2000;
    std::atomic<int> clashes{0};
    std::vector<std::thread> threads;
    for (int t = 1; t <= kThreads; ++t) {
        threads.emplace_back([t, &clashes] {
            for (int i = 0; i < kRounds; ++i) {
                Item* a = ReferencePool::Acquire<Item>();
                Item* b = ReferencePool::Acquire<Item>();
                // Each thread writes its own number to one object and the negative to the other,
                // so a shared object would show a foreign value.
                a->value = t;
                b->value = -t;
                // Gives other threads a chance to run between the writes and the check, which
                // makes a clash likelier to show.
                std::this_thread::yield();
                if (a->value != t || b->value != -t) ++clashes;
                ReferencePool::Release(b);
                ReferencePool::Release(a);
            }
        });
    }
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(clashes.load(), 0);
    auto info = InfoOf(typeid(Item));
    EXPECT_EQ(info.UsingReferenceCount(), 0);
    // 8 threads times 2000 rounds times 2 objects is 32000 acquires and as many releases; a lost
    // update would leave less.
    EXPECT_EQ(info.AcquireReferenceCount(), kThreads * kRounds * 2);
    EXPECT_EQ(info.ReleaseReferenceCount(), kThreads * kRounds * 2);
    // Everything has been given back, so each object ever made must now be free.
    EXPECT_EQ(info.UnusedReferenceCount(), info.AddReferenceCount());
    ReferencePool::ClearAll();
}

TEST(ReferencePoolThreads, ObjectsFreedOnAThreadThatEndsAreReusedByOthers)
{
    ReferencePool::ClearAll();
    std::set<Item*> freed;
    std::thread worker([&] {
        std::vector<Item*> items;
        // All five are held at once, so none can be reused and five different objects are made.
        for (int i = 0; i < 5; ++i) items.push_back(ReferencePool::Acquire<Item>());
        for (Item* item : items) {
            freed.insert(item);
            ReferencePool::Release(item);
        }
    });
    worker.join();
    auto info = InfoOf(typeid(Item));
    // The worker has ended, so objects or counts kept only for that thread would be missing here.
    EXPECT_EQ(info.UnusedReferenceCount(), 5);
    EXPECT_EQ(info.UsingReferenceCount(), 0);
    EXPECT_EQ(info.AcquireReferenceCount(), 5);
    // The objects are kept until after the loop, so the five takes must empty the queue instead of
    // getting one object five times.
    for (int i = 0; i < 5; ++i) {
        Item* item = ReferencePool::Acquire<Item>();
        EXPECT_TRUE(freed.count(item)) << "reused, not made anew";
    }
    EXPECT_EQ(InfoOf(typeid(Item)).AddReferenceCount(), 5);
    for (Item* item : freed) ReferencePool::Release(item);
    ReferencePool::ClearAll();
}

TEST(ReferencePoolThreads, ArgumentsMadeOnWorkersAndFreedOnTheMainThreadAreNotLost)
{
    ReferencePool::ClearAll();
    std::vector<Item*> made(200);
    std::thread worker([&] {
        for (auto& item : made) item = ReferencePool::Acquire<Item>();
    });
    // After the join the main thread can read the pointers the worker wrote.
    worker.join();
    for (Item* item : made) ReferencePool::Release(item);
    auto info = InfoOf(typeid(Item));
    EXPECT_EQ(info.UnusedReferenceCount(), 200);
    // 200 acquires on one thread and 200 releases on another must cancel out in the same totals.
    EXPECT_EQ(info.UsingReferenceCount(), 0);
    ReferencePool::ClearAll();
}
