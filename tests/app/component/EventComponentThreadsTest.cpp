// Fire through the event facade from several threads at once: every event is delivered, on
// the thread that runs the event manager's update, none before it.
#include "app/component/EventComponent.h"

#include "kernel/module/FrameworkBoot.h"
#include "tests/app/FacadeFixture.h"

#include <gtest/gtest.h>

#include <any>
#include <thread>
#include <vector>

namespace Quillborne::AppComponent {
namespace {

using Framework::AppEventArgs;
using Framework::FrameworkBoot;

class CountEventArgs final : public Framework::AppEventArgsOf<CountEventArgs> {
public:
    static CountEventArgs* Create(int value)
    {
        CountEventArgs* e = AcquireFromPool();
        // The object may have been used before, so the value is written after it leaves the pool;
        // Clear puts it back to 0.
        e->value = value;
        return e;
    }
    void Clear() override { value = 0; }
    int value = 0;
};

class EventComponentThreads : public FacadeTest {};

TEST_F(EventComponentThreads, EventsFiredFromManyThreadsAreAllDeliveredOnTheUpdatingThread)
{
    EventComponent* events = EventComponent::LockSingleton();
    ASSERT_NE(events, nullptr);
    const std::thread::id main = std::this_thread::get_id();
    // Plain counters without atomics: the handler is expected to run on the main thread alone, and
    // offMain counts each delivery that did not.
    long sum = 0;
    int delivered = 0;
    int offMain = 0;
    events->Subscribe(CountEventArgs::EventId, EventComponent::Handler([&](const std::any&, AppEventArgs& e) {
                          sum += static_cast<CountEventArgs&>(e).value;
                          ++delivered;
                          offMain += std::this_thread::get_id() != main ? 1 : 0;
                      }));
    FrameworkBoot::Update(0.125f, 0.125f);  // the main thread takes the delivery

    constexpr int kThreads = 4;
    constexpr int kEach = 250;
    std::vector<std::thread> workers;
    for (int t = 0; t < kThreads; ++t)
        workers.emplace_back([events] {
            for (int i = 1; i <= kEach; ++i) events->Fire(std::any(), CountEventArgs::Create(i));
        });
    // All workers are joined before the check, so a count of 0 means that 1000 finished Fire calls
    // delivered nothing by themselves.
    for (std::thread& worker : workers) worker.join();
    EXPECT_EQ(delivered, 0);

    FrameworkBoot::Update(0.125f, 0.125f);
    EXPECT_EQ(delivered, kThreads * kEach);
    // Each thread fires 1 to 250, which adds up to 250 * 251 / 2 = 31375, so four threads give
    // 125500. The count alone would miss an event delivered with another one's value.
    EXPECT_EQ(sum, static_cast<long>(kThreads) * kEach * (kEach + 1) / 2);
    EXPECT_EQ(offMain, 0);
}

}  // namespace
}  // namespace Quillborne::AppComponent
