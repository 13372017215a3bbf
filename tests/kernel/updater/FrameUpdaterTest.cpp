/*
 * Drives the frame updater by hand, calling its frame and application methods in place of an
 * engine loop. Handlers subscribe to events with += and run at each raise, while actions queued
 * through ExecuteUpdateAction run once, after the subscribers of the next Update. The last test
 * queues actions from worker threads while the main thread keeps updating.
 */
#include "kernel/updater/FrameUpdater.h"
#include "tests/support/LogRecorder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

using namespace Quillborne::Framework;

namespace {

class FrameUpdaterTest : public ::testing::Test {
protected:
    // Handlers capture a test's locals by reference and nothing unsubscribes them at its end, so
    // each test has to start from a reset updater.
    FrameUpdater& updater = FrameUpdater::ResetInstance();
    std::vector<std::string> calls;
    Quillborne::Testing::LogRecorder log;
};

}  // namespace

TEST_F(FrameUpdaterTest, QueuedActionsRunAfterTheUpdateSubscribersInQueueOrder)
{
    updater.OnFrameUpdate += [&](const std::any&, UpdateEventArgs& e) { calls.push_back("update " + std::to_string(e.DeltaTime)); };
    updater.ExecuteUpdateAction([&] { calls.push_back("first"); });
    updater.ExecuteUpdateAction([&] { calls.push_back("second"); });
    // A null action is accepted and leaves no trace in the calls checked below.
    updater.ExecuteUpdateAction(nullptr);
    EXPECT_FALSE(updater.NoUpdate());
    updater.Update(0.25f, 0.5f);
    // std::to_string writes six decimals, so a DeltaTime of 0.25 reads 0.250000.
    EXPECT_EQ(calls, (std::vector<std::string>{"update 0.250000", "first", "second"}));
    EXPECT_TRUE(updater.NoUpdate());
}

TEST_F(FrameUpdaterTest, AnActionQueuedByAnActionRunsOneFrameLater)
{
    updater.ExecuteUpdateAction([&] {
        calls.push_back("outer");
        // Queued while the queue is being run, so it waits for the next Update. An action that
        // keeps queuing itself therefore cannot hold up a frame for ever.
        updater.ExecuteUpdateAction([&] { calls.push_back("inner"); });
    });
    updater.Update(0, 0);
    EXPECT_EQ(calls, (std::vector<std::string>{"outer"}));
    updater.Update(0, 0);
    EXPECT_EQ(calls, (std::vector<std::string>{"outer", "inner"}));
}

TEST_F(FrameUpdaterTest, AThrowingActionIsLoggedAndNeitherRerunsNorStopsTheOthers)
{
    updater.ExecuteUpdateAction([&] { calls.push_back("before"); });
    updater.ExecuteUpdateAction([] { throw std::runtime_error("action broke"); });
    updater.ExecuteUpdateAction([&] { calls.push_back("after"); });
    updater.Update(0, 0);
    // A second frame would repeat entries in calls if the exception had left any actions queued.
    updater.Update(0, 0);
    EXPECT_EQ(calls, (std::vector<std::string>{"before", "after"}));
    EXPECT_TRUE(log.Contains("action broke"));
}

TEST_F(FrameUpdaterTest, SubscribersShareOneArgumentObjectWithTheSameTimes)
{
    const UpdateEventArgs* seen[2] = {nullptr, nullptr};
    float times[2][2] = {};
    updater.OnFrameLateUpdate += [&](const std::any&, UpdateEventArgs& e) {
        seen[0] = &e;
        times[0][0] = e.DeltaTime;
        times[0][1] = e.UnscaledDeltaTime;
    };
    updater.OnFrameLateUpdate += [&](const std::any&, UpdateEventArgs& e) {
        seen[1] = &e;
        times[1][0] = e.DeltaTime;
        times[1][1] = e.UnscaledDeltaTime;
    };
    updater.LateUpdate(0.125f, 0.25f);
    EXPECT_EQ(seen[0], seen[1]);
    EXPECT_EQ(times[0][0], 0.125f);
    EXPECT_EQ(times[1][1], 0.25f);
}

TEST_F(FrameUpdaterTest, PauseAndFocusCarryTheirFlagAndLeaveItAloneWithoutSubscribers)
{
    // The flag is true beforehand, so passing false would show up if the updater wrote its
    // arguments with nobody subscribed.
    updater.AppPause(false);
    EXPECT_TRUE(updater.BoolArgs().IsTrue) << "no subscriber: nothing written";

    std::vector<bool> flags;
    // Kept in a variable because -= needs the handler value that += was given.
    FrameUpdater::Event<BoolEventArgs>::Handler onPause([&](const std::any&, BoolEventArgs& e) { flags.push_back(e.IsTrue); });
    updater.OnAppPause += onPause;
    // Stores the opposite of the flag, so a false focus adds true and can be told apart from the
    // false that the pause handler adds.
    updater.OnAppFocus += [&](const std::any&, BoolEventArgs& e) { flags.push_back(!e.IsTrue); };
    updater.AppPause(false);
    updater.AppFocus(false);
    updater.OnAppPause -= onPause;
    updater.AppPause(true);
    EXPECT_EQ(flags, (std::vector<bool>{false, true}));
}

TEST_F(FrameUpdaterTest, PlainEventsAllowTwiceAddedHandlersAndRemoveTheLatestOccurrence)
{
    int count = 0;
    FrameUpdater::Event<EventArgs>::Handler onQuit([&](const std::any&, EventArgs&) { ++count; });
    updater.OnAppQuit += onQuit;
    updater.OnAppQuit += onQuit;
    updater.AppQuit();
    EXPECT_EQ(count, 2);
    // Takes away one of the two additions, so the next AppQuit moves count from 2 to 3.
    updater.OnAppQuit -= onQuit;
    updater.AppQuit();
    EXPECT_EQ(count, 3);
    updater.OnGuiPass += onQuit;
    updater.GuiPass();
    // Nothing subscribes to the gizmos pass here, so the step from 3 to 4 comes from GuiPass
    // alone.
    updater.GizmosPass();
    EXPECT_EQ(count, 4);
}

TEST_F(FrameUpdaterTest, AHandlerMayUnsubscribeItselfDuringTheRaise)
{
    // Declared before it gets its value because the lambda captures it by reference and later
    // removes it by that value.
    FrameUpdater::Event<UpdateEventArgs>::Handler once;
    once = FrameUpdater::Event<UpdateEventArgs>::Handler([&](const std::any&, UpdateEventArgs&) {
        calls.push_back("once");
        // The list changes during the raise, yet the handler after this one must still be called
        // in the same frame.
        updater.OnFrameFixedUpdate -= once;
    });
    updater.OnFrameFixedUpdate += once;
    updater.OnFrameFixedUpdate += [&](const std::any&, UpdateEventArgs&) { calls.push_back("always"); };
    updater.FixedUpdate(0, 0);
    updater.FixedUpdate(0, 0);
    EXPECT_EQ(calls, (std::vector<std::string>{"once", "always", "always"}));
}

TEST(FrameUpdaterThreads, ActionsFromWorkerThreadsRunOnTheMainThreadsNextUpdate)
{
    FrameUpdater& updater = FrameUpdater::ResetInstance();
    const auto mainThread = std::this_thread::get_id();
    std::atomic<int> queued{0};
    // Plain variables suffice here and for offMain, as the actions that write them are meant to
    // run inside Update on the main thread.
    int ran = 0;
    bool offMain = false;
    constexpr int kThreads = 4, kEach = 250;
    std::vector<std::thread> workers;
    for (int t = 0; t < kThreads; ++t) {
        workers.emplace_back([&] {
            for (int i = 0; i < kEach; ++i) {
                updater.ExecuteUpdateAction([&] {
                    offMain |= std::this_thread::get_id() != mainThread;
                    ++ran;
                });
                ++queued;
            }
        });
    }
    while (ran < kThreads * kEach) updater.Update(0, 0);
    // Joining comes after the update loop so that queuing and updating overlap; joined first, the
    // workers would be done before any Update.
    for (auto& worker : workers) worker.join();
    // One more frame would push ran past 4 * 250 = 1000 if an action were still queued a second
    // time.
    updater.Update(0, 0);
    EXPECT_EQ(ran, kThreads * kEach);
    EXPECT_FALSE(offMain);
}
