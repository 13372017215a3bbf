/*
 * Checks that a singleton which is not a component is made once, is handed to other threads only
 * after its init hook has finished, and can be replaced through ResetInstance.
 */
#include "kernel/singleton/Singleton.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

using namespace Quillborne::Framework;

namespace {

class Counter : public Singleton<Counter> {
public:
    void OnSingletonInit() override
    {
        ++inits;
        self = &Instance();  // the hook may read its own instance
        // Holds the hook open before ready is set, so that a thread let through too early would
        // very likely read false.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        ready = true;
    }
    static inline std::atomic<int> made{0};
    static inline std::atomic<int> inits{0};
    Counter* self = nullptr;
    std::atomic<bool> ready{false};

protected:
    // The constructor is protected, so the base class needs friendship to make the object.
    friend class Singleton<Counter>;
    Counter() { ++made; }
};

class Plain : public Singleton<Plain> {
public:
    int value = 0;
};

}  // namespace

TEST(SingletonTest, ResetInstanceMakesAFreshObject)
{
    Plain& first = Plain::Instance();
    first.value = 5;
    EXPECT_EQ(&Plain::Instance(), &first);
    Plain& second = Plain::ResetInstance();
    EXPECT_EQ(second.value, 0);
    EXPECT_EQ(&Plain::Instance(), &second);
}

TEST(SingletonThreads, ConcurrentFirstReadsMakeOneObjectAndSeeItOnlyWhenInitialised)
{
    constexpr int kThreads = 8;
    std::vector<Counter*> seen(kThreads, nullptr);
    std::atomic<int> unready{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            Counter& c = Counter::Instance();
            if (!c.ready) ++unready;
            // Each thread writes its own element, so the vector needs no lock; unready is shared
            // and therefore atomic.
            seen[t] = &c;
        });
    }
    for (auto& thread : threads) thread.join();
    for (Counter* c : seen) EXPECT_EQ(c, seen[0]);
    EXPECT_EQ(Counter::made.load(), 1);
    EXPECT_EQ(Counter::inits.load(), 1);
    EXPECT_EQ(unready.load(), 0);
    EXPECT_EQ(seen[0]->self, seen[0]) << "the hook read the instance being initialised";
}
