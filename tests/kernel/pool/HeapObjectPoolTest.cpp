// Behaviour of the heap object pool: the hooks it calls on make, take and give back, reuse order,
// and the pooled text-to-object dictionaries.
#include "kernel/pool/HeapObjectPool.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace Quillborne::Framework {
namespace {

using Journal = std::vector<std::string>;

// Each test pools its own type (the pools are process-wide), told apart by the tag.
template <int Tag>
class Hooked : public IHeapObjectInterface {
public:
    void OnInit() override { calls.push_back("init"); }
    void OnPop() override { calls.push_back("pop"); }
    void OnPush() override { calls.push_back("push"); }
    Journal calls;
};

// Has no hooks, so the pool must also accept types that don't implement the hook interface.
struct Plain {
    int value = 0;
};

TEST(HeapObjectPool, ANewObjectIsInitialisedThenTakenAndAReusedOneOnlyTaken)
{
    using Pool = HeapObjectPool<Hooked<1>>;
    // The pool for this type is still empty, so the object is made: init runs once, then pop for
    // the take.
    auto object = Pool::GetObject();
    EXPECT_EQ(object->calls, (Journal{"init", "pop"}));
    // The raw pointer stays readable after the handle is moved away, because the pool then keeps
    // the object alive.
    auto* raw = object.get();
    Pool::PutObject(std::move(object));
    EXPECT_EQ(Pool::GetCount(), 1);
    EXPECT_EQ(raw->calls, (Journal{"init", "pop", "push"}));

    auto again = Pool::GetObject();
    EXPECT_EQ(again.get(), raw);
    // Only a second pop is added. A second init here would mean that reuse runs the first-time
    // setup again.
    EXPECT_EQ(again->calls, (Journal{"init", "pop", "push", "pop"}));
    EXPECT_EQ(Pool::GetCount(), 0);
}

TEST(HeapObjectPool, HandsOutTheMostRecentlyPutObjectFirst)
{
    using Pool = HeapObjectPool<Plain>;
    auto first = Pool::GetObject();
    // Taken while the first is still out, so the two handles hold different objects.
    auto second = Pool::GetObject();
    auto* firstRaw = first.get();
    auto* secondRaw = second.get();
    second->value = 4;
    Pool::PutObject(std::move(first));
    Pool::PutObject(std::move(second));
    auto reused = Pool::GetObject();
    EXPECT_EQ(reused.get(), secondRaw);
    EXPECT_EQ(reused->value, 4);  // objects without hooks come back as they were put
    // The second object is still held by its handle, so this take reaches the one put back before
    // it.
    EXPECT_EQ(Pool::GetObject().get(), firstRaw);
}

TEST(HeapObjectPool, ANullOrAlreadyPutObjectIsIgnored)
{
    using Pool = HeapObjectPool<Hooked<2>>;
    Pool::PutObject(nullptr);
    EXPECT_EQ(Pool::GetCount(), 0);
    auto object = Pool::GetObject();
    auto* raw = object.get();
    Pool::PutObject(std::move(object));
    Pool::PutObject(std::move(object));  // NOLINT(bugprone-use-after-move): the handle is empty now
    EXPECT_EQ(Pool::GetCount(), 1);
    // A single push shows that the second put, with an empty handle, ran no hook.
    EXPECT_EQ(raw->calls, (Journal{"init", "pop", "push"}));
    auto first = Pool::GetObject();
    auto second = Pool::GetObject();
    EXPECT_EQ(first.get(), raw);
    // Had the object been stored twice, both takes would return the same pointer.
    EXPECT_NE(second.get(), raw);
}

TEST(HeapObjectPool, APutBackDictionaryIsEmptiedAndReused)
{
    auto dict = HeapObjectPool<>::GetSODict();
    ASSERT_NE(dict, nullptr);
    (*dict)["name"] = std::string("value");
    (*dict)["count"] = 3;
    auto* raw = dict.get();
    // Other code in the process may use this dictionary pool too, so counts are compared with a
    // starting value, not with zero. It is read after the take, so the put must raise it by
    // exactly one.
    const int before = HeapObjectPool<SODictionary>::GetCount();
    HeapObjectPool<>::PutSODict(std::move(dict));
    EXPECT_EQ(HeapObjectPool<SODictionary>::GetCount(), before + 1);
    // The entries are dropped when the dictionary is put back, not at the next take, so their
    // values aren't kept alive while it lies in the pool.
    EXPECT_TRUE(raw->empty());
    HeapObjectPool<>::PutSODict(nullptr);
    EXPECT_EQ(HeapObjectPool<SODictionary>::GetCount(), before + 1);

    auto again = HeapObjectPool<>::GetSODict();
    EXPECT_EQ(again.get(), raw);
    EXPECT_TRUE(again->empty());
}

}  // namespace
}  // namespace Quillborne::Framework
