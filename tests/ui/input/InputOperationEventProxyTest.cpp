/*
 * Checks how creators polled once a frame become dispatched input events. Each creator appends to
 * one shared call list when the frame updater runs, and the swipe creator also dispatches an event
 * whose listener appends a second entry, so the list shows polling order and delivery together.
 * Creators are loaded and unloaded by type through static calls, so the fixture unloads them after
 * a test and resets the updater on both sides of it.
 */
#include "kernel/updater/FrameUpdater.h"
#include "tests/support/ThrownMessage.h"
#include "tests/ui/input/InputFixture.h"
#include "ui/input/InputOperationEventProxy.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

using namespace Quillborne::Framework;
using namespace Quillborne::Framework::UI;

namespace {

class SwipeEvent : public IInputOperationEventBase {
public:
    int fingers = 0;
};

std::vector<std::string> g_calls;

// Makes a swipe every frame it is polled.
class SwipeCreater : public IInputOperationEventCreater {
public:
    void EventTriggerLogic() override
    {
        g_calls.push_back("swipe");
        SwipeEvent swipe;
        swipe.fingers = 2;
        InputOperationEventProxy::DispatchInputOperationEvent(swipe, "SwipeEvent");
    }
};
class BrokenCreater : public IInputOperationEventCreater {
public:
    void EventTriggerLogic() override
    {
        g_calls.push_back("broken");
        throw std::runtime_error("sensor gone");
    }
};
// Unloads itself and loads another creator while it is being polled.
class OneShotCreater : public IInputOperationEventCreater {
public:
    void EventTriggerLogic() override
    {
        g_calls.push_back("one shot");
        InputOperationEventProxy::UnLoadEventCreater<OneShotCreater>();
        (void)InputOperationEventProxy::LoadEventCreater<BrokenCreater>();
    }
};

class OperationEvents : public Quillborne::Testing::InputTest {
protected:
    void SetUp() override
    {
        InputTest::SetUp();
        // The base teardown removes a fixed list of dispatchers that does not include this one, so
        // it has to be named here.
        extraDispatchers = {"SwipeEvent"};
        g_calls.clear();
        FrameUpdater::ResetInstance();
        InputManager::RegisterEventClass<SwipeEvent>();
        InputManager::AddListener<SwipeEvent>(
            InputEventHandle<SwipeEvent>([](const SwipeEvent& e) { g_calls.push_back("got " + std::to_string(e.fingers)); }));
    }
    void TearDown() override
    {
        // All three are unloaded whatever the test left loaded; OneShotCreater, for instance, has
        // already unloaded itself by then.
        InputOperationEventProxy::UnLoadEventCreater<SwipeCreater>();
        InputOperationEventProxy::UnLoadEventCreater<BrokenCreater>();
        InputOperationEventProxy::UnLoadEventCreater<OneShotCreater>();
        FrameUpdater::ResetInstance();
        InputTest::TearDown();
    }
};

}  // namespace

TEST_F(OperationEvents, CreatersArePolledEveryFrameInLoadOrderEachGuardedAndNotWhileInactive)
{
    InputManager::Init();
    InputManager::Init();  // subscribed once
    (void)InputOperationEventProxy::LoadEventCreater<OneShotCreater>();
    (void)InputOperationEventProxy::LoadEventCreater<SwipeCreater>();
    // A second load of the same type throws and leaves the first in place, so the frames below
    // still show one swipe each.
    EXPECT_EQ(Quillborne::Testing::ThrownMessage([] { (void)InputOperationEventProxy::LoadEventCreater<SwipeCreater>(); }),
              "SwipeCreater Creater has Exits!");

    FrameUpdater::Instance().Update(0.125f, 0.125f);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"one shot", "swipe", "got 2"})) << "a creator loaded during the poll waits for the next frame";
    g_calls.clear();
    FrameUpdater::Instance().Update(0.125f, 0.125f);
    // BrokenCreater was loaded during the first poll, after SwipeCreater, so it comes last. Its
    // exception ends up in the log under its class name and does not leave Update.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"swipe", "got 2", "broken"}));
    EXPECT_TRUE(log.Contains("InputOperationEventProxy Update Exception: BrokenCreater sensor gone"));

    g_calls.clear();
    IInputProxyBase::IsActive(false);
    FrameUpdater::Instance().Update(0.125f, 0.125f);
    SwipeEvent swipe;
    // Dispatching directly as well shows that the switch stops events that do not come from the
    // poll.
    InputOperationEventProxy::DispatchInputOperationEvent(swipe, "SwipeEvent");
    EXPECT_TRUE(g_calls.empty());
}
