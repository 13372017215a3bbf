// The kernel's main-thread entry points stop at their check when called from another thread
// (debug builds): the module registry and event subscription.
#include "kernel/event/EventManager.h"
#include "kernel/event/IEventManager.h"
#include "kernel/module/FrameworkBoot.h"
#include "platform/engine/MainThread.h"
#include "tests/support/OffMainThread.h"

#include <gtest/gtest.h>

#include <any>
#include <functional>
#include <string>

using namespace Quillborne::Framework;
using Quillborne::Testing::ViolationOffMainThread;

namespace {

// Every test here is skipped when the main-thread check is compiled out, because nothing would
// then report a violation.
class KernelMainThreadThreads : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Skipping in SetUp keeps the test body from running, but TearDown still runs.
        if constexpr (!Engine::MainThread::Checked) GTEST_SKIP() << "the check is compiled out of release builds";
    }
    // The registry is process-wide, so modules made by one test are dropped before the next.
    void TearDown() override { FrameworkBoot::Shutdown(); }
};

void OnAnything(const std::any&, AppEventArgs&) {}

TEST_F(KernelMainThreadThreads, TheModuleRegistryIsMainThreadOnly)
{
    // Each entry is run separately on another thread, so one entry point that lost its check can't
    // hide behind the others.
    const std::function<void()> calls[] = {
        [] { (void)FrameworkBoot::GetModule<Event::IEventManager>(); },
        [] { FrameworkBoot::Update(0.125f, 0.125f); },
        [] { FrameworkBoot::Shutdown(); },
        [] { FrameworkBoot::RegisterModuleType<Event::EventManager>(); },
    };
    const std::size_t modules = FrameworkBoot::Modules().size();
    // find must return 0, so the message has to begin with this text. With no violation the empty
    // fallback gives npos and the expectation fails.
    for (const auto& call : calls)
        EXPECT_EQ(ViolationOffMainThread(call).value_or("").find("The module registry is main-thread only"), 0u);
    // The registry was not touched from there.
    EXPECT_EQ(FrameworkBoot::Modules().size(), modules);
}

TEST_F(KernelMainThreadThreads, SubscribingAndUnsubscribingAreMainThreadOnly)
{
    Event::IEventManager* events = FrameworkBoot::GetModule<Event::IEventManager>();
    ASSERT_NE(events, nullptr);
    const EventHandler<AppEventArgs> handler(&OnAnything);
    EXPECT_EQ(ViolationOffMainThread([&] { events->Subscribe(7, handler); }).value_or("").find("Event subscription"), 0u);
    // The count shows that the refused call stopped before it changed the subscriptions.
    EXPECT_EQ(events->Count(7), 0);
    // A real subscription is needed first, so that a refused Unsubscribe has something to leave in
    // place.
    events->Subscribe(7, handler);
    EXPECT_EQ(ViolationOffMainThread([&] { events->Unsubscribe(7, handler); }).value_or("").find("Event subscription"), 0u);
    EXPECT_EQ(events->Count(7), 1);
    events->Unsubscribe(7, handler);
}

}  // namespace
