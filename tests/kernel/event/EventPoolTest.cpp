/*
 * Drives the event pool through two small pooled event classes and recording handlers, then the
 * event manager that forwards to such a pool. An event is acquired with Create and passed to Fire,
 * which queues it until Update, or to FireNow, which delivers it before returning. After delivery
 * the pool releases the arguments, which sets their Value back to 0, so a Value of 0 or a reused
 * address shows the release. Handlers are matched by event id and identity, and many tests change
 * subscriptions or fire again from inside a handler. Each test ends by shutting its pool down
 * where it has one and then emptying the shared reference pools.
 */
#include "kernel/base/QuillborneFrameworkException.h"
#include "kernel/event/EventManager.h"
#include "kernel/event/EventPool.h"
#include "kernel/event/KernelEventArgs.h"
#include "tests/support/LogRecorder.h"
#include "tests/support/ThrownMessage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <stdexcept>
#include <thread>
#include <vector>

using namespace Quillborne::Framework;

namespace {

class PingEventArgs : public AppEventArgsOf<PingEventArgs> {
public:
    // Gives an acquired object its value. The caller owes one release: either Fire or FireNow
    // takes the object over, or the test calls ReferencePool::Release itself.
    static PingEventArgs* Create(int value)
    {
        auto* e = AcquireFromPool();
        e->Value = value;
        return e;
    }
    // Runs when the object goes back to the reference pool. The tests read Value == 0 as the sign
    // of a release, so they create events with nonzero values wherever they check for it.
    void Clear() override { Value = 0; }
    int Value = 0;
};

// Has the same shape as the class above but its own EventId, so a test can show that a
// subscription under one id leaves the other alone.
class PongEventArgs : public AppEventArgsOf<PongEventArgs> {
public:
    static PongEventArgs* Create(int value)
    {
        auto* e = AcquireFromPool();
        e->Value = value;
        return e;
    }
    void Clear() override { Value = 0; }
    int Value = 0;
};

using Handler = EventHandler<AppEventArgs>;

// Reads the value from either test event. The second cast is unchecked, so the argument must be
// one of these two classes; another event class needs its own branch here.
int ValueOf(AppEventArgs& e)
{
    if (auto* ping = dynamic_cast<PingEventArgs*>(&e)) return ping->Value;
    return static_cast<PongEventArgs&>(e).Value;
}

using Quillborne::Testing::ThrownMessage;

// Gives each test a fresh pool, a list of the calls made and a log recorder. The handlers write
// into the fixture, so the expected order of calls can be compared as one vector.
class EventPoolTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        // The pool lets go of its queue and handlers before the reference pools are emptied. The
        // other way round, events still queued would be dealt with after the clearing.
        m_pool.Shutdown();
        ReferencePool::ClearAll();
    }

    // A handler that notes "<name>:<value>" when it runs.
    Handler Note(std::string name)
    {
        // The name is copied into the handler, but the call list is reached through the fixture,
        // so the handler must not outlive the test. A test that later checks or unsubscribes a
        // handler keeps it in a variable.
        return Handler([this, name](const std::any&, AppEventArgs& e) { m_calls.push_back(name + ":" + std::to_string(ValueOf(e))); });
    }

    // Both flags are needed by most tests here: events may find no handler, and one id may have
    // several. The strict pool in the misuse test shows what happens without them.
    EventPool<AppEventArgs> m_pool{EventPoolMode::AllowNoHandler | EventPoolMode::AllowMultiHandler};
    std::vector<std::string> m_calls;
    Quillborne::Testing::LogRecorder m_log;
};

}  // namespace

TEST(EventArgsTest, EachEventClassHasItsOwnFixedId)
{
    EXPECT_NE(PingEventArgs::EventId, PongEventArgs::EventId);
    EXPECT_NE(PingEventArgs::EventId, StartBootResSystemEventArgs::EventId);
    PingEventArgs* e = PingEventArgs::Create(3);
    EXPECT_EQ(e->Id(), PingEventArgs::EventId);
    // The release clears the value but keeps the object in the reference pool, so the id can still
    // be read through the old pointer until ClearAll.
    ReferencePool::Release(e);
    EXPECT_EQ(e->Id(), PingEventArgs::EventId) << "the id survives Clear";
    ReferencePool::ClearAll();
}

TEST_F(EventPoolTest, AnEventNobodyHandlesGoesBackToThePoolQuietly)
{
    PingEventArgs* e = PingEventArgs::Create(5);
    m_pool.Fire(std::any(), e);
    EXPECT_EQ(m_pool.EventCount(), 1);
    m_pool.Update(0, 0);
    EXPECT_EQ(m_pool.EventCount(), 0);
    EXPECT_EQ(e->Value, 0);
    // Getting the same address back proves that Update released the event. The value check above
    // shows that it was cleared on the way.
    EXPECT_EQ(PingEventArgs::Create(1), e) << "released and reused";
    ReferencePool::Release(e);
    EXPECT_TRUE(m_log.Errors().empty());
}

TEST_F(EventPoolTest, HandlersRunInSubscriptionOrderAndTheSameOneCannotBeAddedTwice)
{
    Handler a = Note("a"), b = Note("b");
    m_pool.Subscribe(PingEventArgs::EventId, a);
    m_pool.Subscribe(PingEventArgs::EventId, b);
    // The mode allows several handlers for an id, but not the same one twice. The refused call
    // leaves the list as it was, so each handler runs once below and Count stays 2.
    EXPECT_EQ(ThrownMessage([&] { m_pool.Subscribe(PingEventArgs::EventId, a); }),
              "Event '" + std::to_string(PingEventArgs::EventId) + "' not allow duplicate handler.");
    m_pool.FireNow(std::any(), PingEventArgs::Create(7));
    EXPECT_EQ(m_calls, (std::vector<std::string>{"a:7", "b:7"}));
    EXPECT_EQ(m_pool.Count(PingEventArgs::EventId), 2);
    EXPECT_EQ(m_pool.Count(PongEventArgs::EventId), 0);
    // This counts ids that have handlers, not the handlers: two under one id give 1.
    EXPECT_EQ(m_pool.EventHandlerCount(), 1);
    EXPECT_TRUE(m_pool.Check(PingEventArgs::EventId, b));
    EXPECT_FALSE(m_pool.Check(PingEventArgs::EventId, Note("c")));
}

TEST_F(EventPoolTest, MemberFunctionHandlersAreTheSameHandlerEachTimeTheyAreMade)
{
    struct Listener {
        int calls = 0;
        void On(const std::any&, AppEventArgs&) { ++calls; }
    } listener;
    // The handler is built from an object and a member function, and a temporary built later from
    // the same two must compare equal. Otherwise the listener could not unsubscribe without
    // keeping the first Handler.
    m_pool.Subscribe(PingEventArgs::EventId, Handler(&listener, &Listener::On));
    EXPECT_TRUE(m_pool.Check(PingEventArgs::EventId, Handler(&listener, &Listener::On)));
    m_pool.FireNow(std::any(), PingEventArgs::Create(1));
    m_pool.Unsubscribe(PingEventArgs::EventId, Handler(&listener, &Listener::On));
    m_pool.FireNow(std::any(), PingEventArgs::Create(1));
    EXPECT_EQ(listener.calls, 1);
}

TEST_F(EventPoolTest, UnsubscribingTheNextHandlerDuringDeliveryPreventsItsCall)
{
    // This handler is subscribed between the other two, so it is exactly the next one when the
    // first removes it. A walk that had already chosen its next handler would still call it, and
    // one that lost its place would miss "b".
    Handler c = Note("c");
    Handler a([&](const std::any&, AppEventArgs&) {
        m_calls.push_back("a");
        m_pool.Unsubscribe(PingEventArgs::EventId, c);
    });
    Handler b([&](const std::any&, AppEventArgs&) { m_calls.push_back("b"); });
    m_pool.Subscribe(PingEventArgs::EventId, a);
    m_pool.Subscribe(PingEventArgs::EventId, c);
    m_pool.Subscribe(PingEventArgs::EventId, b);
    m_pool.FireNow(std::any(), PingEventArgs::Create(1));
    EXPECT_EQ(m_calls, (std::vector<std::string>{"a", "b"}));
}

TEST_F(EventPoolTest, AHandlerThatUnsubscribesItselfDoesNotDisturbTheRest)
{
    auto token = std::make_shared<int>(41);  // a capture that must outlive the handler's own removal
    Handler self;
    self = Handler([&, token](const std::any&, AppEventArgs&) {
        // The variable is captured by reference because it is still empty when the lambda is
        // built. A copy would stay empty and could not name the subscribed handler.
        m_pool.Unsubscribe(PingEventArgs::EventId, self);
        // Reads the capture after the removal: 41 + 1 gives "self:42" only if the handler object
        // is still alive. The second event then reaches just the other handler.
        m_calls.push_back("self:" + std::to_string(*token + 1));
    });
    m_pool.Subscribe(PingEventArgs::EventId, self);
    m_pool.Subscribe(PingEventArgs::EventId, Note("after"));
    m_pool.FireNow(std::any(), PingEventArgs::Create(2));
    m_pool.FireNow(std::any(), PingEventArgs::Create(3));
    EXPECT_EQ(m_calls, (std::vector<std::string>{"self:42", "after:2", "after:3"}));
}

TEST_F(EventPoolTest, TheOnlyHandlerRemovingItselfStaysAliveUntilItReturns)
{
    auto token = std::make_shared<std::string>("still here");
    Handler self;
    self = Handler([&, token](const std::any&, AppEventArgs&) {
        m_pool.Unsubscribe(PingEventArgs::EventId, self);
        self = nullptr;  // drops the caller's copy too
        // Allocates right after the removal, so storage freed too early could be overwritten
        // before the token is read on the next line. Keep this order, or the test loses its point.
        m_pool.Subscribe(PongEventArgs::EventId, Note("reuses the freed nodes"));
        m_calls.push_back(*token);
    });
    m_pool.Subscribe(PingEventArgs::EventId, self);
    m_pool.FireNow(std::any(), PingEventArgs::Create(1));
    EXPECT_EQ(m_calls, (std::vector<std::string>{"still here"}));
    EXPECT_EQ(m_pool.Count(PingEventArgs::EventId), 0);
}

TEST_F(EventPoolTest, RemovingAHandlerFromOneIdNeverSkipsItUnderAnotherId)
{
    Handler shared = Note("shared");
    Handler first([&](const std::any&, AppEventArgs&) {
        m_calls.push_back("first");
        // The same handler is next in line under the ping id while it is removed under the pong
        // id. A pool that matched the pending handler without its id would step past it, and
        // "shared:4" would be missing.
        m_pool.Unsubscribe(PongEventArgs::EventId, shared);
    });
    m_pool.Subscribe(PingEventArgs::EventId, first);
    m_pool.Subscribe(PingEventArgs::EventId, shared);
    m_pool.Subscribe(PongEventArgs::EventId, shared);
    m_pool.FireNow(std::any(), PingEventArgs::Create(4));
    EXPECT_EQ(m_calls, (std::vector<std::string>{"first", "shared:4"}));
    EXPECT_EQ(m_pool.Count(PongEventArgs::EventId), 0);
}

TEST_F(EventPoolTest, EventsFiredDuringUpdateAreDeliveredInTheSameUpdateAfterTheQueuedOnes)
{
    m_pool.Subscribe(PongEventArgs::EventId, Note("pong"));
    m_pool.Subscribe(PingEventArgs::EventId, Handler([&](const std::any&, AppEventArgs& e) {
                         m_calls.push_back("ping:" + std::to_string(ValueOf(e)));
                         // The pong joins the queue while the second ping is already waiting, so
                         // it comes third. Update keeps going until the queue is empty instead of
                         // stopping at the two events it began with.
                         if (ValueOf(e) == 1) m_pool.Fire(std::any(), PongEventArgs::Create(10));
                     }));
    m_pool.Fire(std::any(), PingEventArgs::Create(1));
    m_pool.Fire(std::any(), PingEventArgs::Create(2));
    m_pool.Update(0, 0);
    EXPECT_EQ(m_calls, (std::vector<std::string>{"ping:1", "ping:2", "pong:10"}));
    EXPECT_EQ(m_pool.EventCount(), 0);
}

TEST_F(EventPoolTest, FireNowInsideAHandlerDeliversTheInnerEventFirst)
{
    m_pool.Subscribe(PongEventArgs::EventId, Note("inner"));
    m_pool.Subscribe(PingEventArgs::EventId, Handler([&](const std::any&, AppEventArgs&) {
                         m_calls.push_back("outer-begin");
                         // The inner delivery runs to its end inside this call. The outer one must
                         // then find its own place again and go on to its second handler, so each
                         // delivery needs its own position.
                         m_pool.FireNow(std::any(), PongEventArgs::Create(9));
                         m_calls.push_back("outer-end");
                     }));
    m_pool.Subscribe(PingEventArgs::EventId, Note("outer-second"));
    m_pool.FireNow(std::any(), PingEventArgs::Create(1));
    EXPECT_EQ(m_calls, (std::vector<std::string>{"outer-begin", "inner:9", "outer-end", "outer-second:1"}));
}

TEST_F(EventPoolTest, TheSenderReachesTheHandlersAndTheArgumentsReadClearedAfterwards)
{
    const int sender = 77;
    PingEventArgs* e = PingEventArgs::Create(5);
    int seenSender = 0, seenValue = 0;
    m_pool.Subscribe(PingEventArgs::EventId, Handler([&](const std::any& s, AppEventArgs& args) {
                         // std::any stores the decayed type, so the const int passed below is read
                         // back as a plain int. Asking for another type would throw
                         // std::bad_any_cast.
                         seenSender = std::any_cast<int>(s);
                         seenValue = ValueOf(args);
                     }));
    m_pool.FireNow(std::any(sender), e);
    EXPECT_EQ(seenSender, 77);
    EXPECT_EQ(seenValue, 5);
    // The arguments are valid only while the handlers run. A handler that needs a value later must
    // copy it, as seenValue does.
    EXPECT_EQ(e->Value, 0);
}

TEST_F(EventPoolTest, QueuedEventsKeepTheirOwnSendersWithOrWithoutOne)
{
    std::vector<std::string> seen;
    m_pool.Subscribe(PingEventArgs::EventId, Handler([&](const std::any& s, AppEventArgs& e) {
                         std::string text = std::to_string(ValueOf(e)) + ":";
                         // The pointer form of any_cast gives null for an empty sender or another
                         // type, so an event without a sender yields just "2:". A sender left over
                         // from the event before would show up as extra text.
                         if (const int* number = std::any_cast<int>(&s)) text += std::to_string(*number);
                         if (const std::string* name = std::any_cast<std::string>(&s)) text += *name;
                         seen.push_back(text);
                         // Fired during delivery, this event lands behind the four queued ones and
                         // closes the round as "5:again".
                         if (ValueOf(e) == 2) m_pool.Fire(std::any(std::string("again")), PingEventArgs::Create(5));
                     }));
    for (int round = 0; round < 2; ++round) {  // the first round queues under the lock, the next on the delivering thread
        seen.clear();
        m_pool.Fire(std::any(7), PingEventArgs::Create(1));
        m_pool.Fire(std::any(), PingEventArgs::Create(2));
        const std::any named = std::string("named");
        // A const sender cannot be moved from, so the queue needs its own copy. The other calls
        // pass temporaries.
        m_pool.Fire(named, PingEventArgs::Create(3));
        m_pool.Fire(std::any(), PingEventArgs::Create(4));
        m_pool.Update(0, 0);
        EXPECT_EQ(seen, (std::vector<std::string>{"1:7", "2:", "3:named", "4:", "5:again"})) << "round " << round;
    }
}

TEST_F(EventPoolTest, AThrowingHandlerIsLoggedAndTheOtherHandlersAndEventsStillRun)
{
    m_pool.Subscribe(PingEventArgs::EventId, Handler([](const std::any&, AppEventArgs&) { throw std::runtime_error("bad handler"); }));
    m_pool.Subscribe(PingEventArgs::EventId, Note("next"));
    m_pool.Fire(std::any(), PingEventArgs::Create(1));
    m_pool.Fire(std::any(), PingEventArgs::Create(2));
    m_pool.Update(0, 0);
    EXPECT_EQ(m_calls, (std::vector<std::string>{"next:1", "next:2"}));
    // Each event meets the throwing handler once, so two events leave two errors, and neither
    // exception leaves Update.
    EXPECT_EQ(m_log.Errors().size(), 2u);
    EXPECT_TRUE(m_log.Contains("bad handler"));
    // The exceptions must not leave events in the queue: a further Update finds nothing to
    // deliver.
    m_pool.Update(0, 0);
    EXPECT_EQ(m_calls.size(), 2u) << "nothing is delivered twice";
}

TEST_F(EventPoolTest, TheDefaultHandlerTakesEventsWithoutHandlers)
{
    m_pool.SetDefaultHandler(Note("default"));
    m_pool.Subscribe(PongEventArgs::EventId, Note("pong"));
    m_pool.FireNow(std::any(), PingEventArgs::Create(1));
    // The pong has a handler of its own, so the default one is not asked as well.
    m_pool.FireNow(std::any(), PongEventArgs::Create(2));
    // Null takes the default handler away. The ping with value 3 then leaves no trace, which this
    // mode allows.
    m_pool.SetDefaultHandler(nullptr);
    m_pool.FireNow(std::any(), PingEventArgs::Create(3));
    EXPECT_EQ(m_calls, (std::vector<std::string>{"default:1", "pong:2"}));
}

TEST_F(EventPoolTest, MisuseThrowsTheFixedMessages)
{
    // The default mode permits neither a second handler for an id nor an event without one, so
    // both refusals can be reached.
    EventPool<AppEventArgs> strict(EventPoolMode::Default);
    const std::string id = std::to_string(PingEventArgs::EventId);
    Handler a = Note("a");
    strict.Subscribe(PingEventArgs::EventId, a);

    EXPECT_EQ(ThrownMessage([&] { strict.Subscribe(PingEventArgs::EventId, Note("b")); }), "Event '" + id + "' not allow multi handler.");
    // The empty handler is refused whatever the id; nothing is subscribed under 1.
    EXPECT_EQ(ThrownMessage([&] { strict.Subscribe(1, Handler()); }), "Event handler is invalid.");
    EXPECT_EQ(ThrownMessage([&] { strict.Check(1, Handler()); }), "Event handler is invalid.");
    EXPECT_EQ(ThrownMessage([&] { strict.Unsubscribe(PingEventArgs::EventId, Note("x")); }),
              "Event '" + id + "' not exists specified handler (Delegate).");
    EXPECT_EQ(ThrownMessage([&] { strict.Fire(std::any(), nullptr); }), "Event is invalid.");

    PongEventArgs* orphan = PongEventArgs::Create(8);
    EXPECT_EQ(ThrownMessage([&] { strict.FireNow(std::any(), orphan); }),
              "Event '" + std::to_string(PongEventArgs::EventId) + "' not allow no handler.");
    // The pool takes the arguments over even when FireNow throws, so the caller must not release
    // them again.
    EXPECT_EQ(orphan->Value, 0) << "released before the failure is thrown";
}

TEST_F(EventPoolTest, ShutdownFromAHandlerEndsTheDeliveryCleanly)
{
    m_pool.Subscribe(PingEventArgs::EventId, Handler([&](const std::any&, AppEventArgs&) {
                         m_calls.push_back("stop");
                         // Empties the pool while its own handler is still running. The second
                         // handler and the second queued event must both be dropped, and the
                         // handler must stay alive until it returns.
                         m_pool.Shutdown();
                     }));
    m_pool.Subscribe(PingEventArgs::EventId, Note("never"));
    m_pool.Fire(std::any(), PingEventArgs::Create(1));
    m_pool.Fire(std::any(), PingEventArgs::Create(2));
    m_pool.Update(0, 0);
    EXPECT_EQ(m_calls, (std::vector<std::string>{"stop"}));
    EXPECT_EQ(m_pool.EventHandlerCount(), 0);
    EXPECT_EQ(m_pool.EventCount(), 0);
}

TEST(EventManagerTest, TheModuleForwardsToItsPool)
{
    Event::EventManager manager;
    EXPECT_EQ(manager.Priority(), 100);
    EXPECT_TRUE(manager.NeedUpdate());
    int calls = 0;
    Handler handler([&](const std::any&, AppEventArgs&) { ++calls; });
    manager.Subscribe(PingEventArgs::EventId, handler);
    // A second handler under the same id shows that the manager's pool allows several. One ping
    // therefore raises the count to 2.
    manager.Subscribe(PingEventArgs::EventId, Handler([&](const std::any&, AppEventArgs&) { ++calls; }));
    manager.Fire(std::any(), PingEventArgs::Create(1));
    manager.Fire(std::any(), PongEventArgs::Create(1));  // nobody listens: fine in this mode
    manager.Update(0, 0);
    EXPECT_EQ(calls, 2);
    manager.Shutdown();
    EXPECT_EQ(manager.EventHandlerCount(), 0);
    ReferencePool::ClearAll();
}

TEST(EventManagerThreads, EventsFiredFromManyThreadsAreEachDeliveredOnceOnTheMainThread)
{
    Event::EventManager manager;
    const auto mainThread = std::this_thread::get_id();
    std::vector<int> seen;
    // This flag and the list of values are not synchronised, because the handler is expected to
    // run on the main thread alone. The flag checks that assumption.
    bool offMain = false;
    manager.Subscribe(PingEventArgs::EventId, Handler([&](const std::any&, AppEventArgs& e) {
                          offMain |= std::this_thread::get_id() != mainThread;
                          seen.push_back(ValueOf(e));
                      }));
    constexpr int kThreads = 6, kEach = 500;
    std::atomic<bool> done{false};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&manager, t] {
            // Each thread writes its own range of values: thread 2 at i = 3 fires 2 * 500 + 3 =
            // 1003. Over six threads that gives 0 to 2999 without repeats.
            for (int i = 0; i < kEach; ++i) manager.Fire(std::any(), PingEventArgs::Create(t * kEach + i));
        });
    }
    while (!done) {
        // Updating while the threads are still firing makes queueing and delivery overlap, which
        // is the case under test. The loop ends when all 3000 events have been seen.
        manager.Update(0, 0);
        if (static_cast<int>(seen.size()) == kThreads * kEach) done = true;
        std::this_thread::yield();
    }
    for (auto& thread : threads) thread.join();
    // With the threads joined, one more Update would bring out an event queued twice, and the size
    // check below would notice it.
    manager.Update(0, 0);
    EXPECT_FALSE(offMain);
    // The order between threads is not fixed, so the values are sorted first. Then seen[i] == i
    // proves that each value arrived exactly once.
    std::sort(seen.begin(), seen.end());
    ASSERT_EQ(static_cast<int>(seen.size()), kThreads * kEach);
    for (int i = 0; i < kThreads * kEach; ++i) ASSERT_EQ(seen[i], i);
    manager.Shutdown();
    ReferencePool::ClearAll();
}

TEST(EventPoolThreads, EventsOfTheMainThreadAndOfOtherThreadsComeOutInFiringOrder)
{
    EventPool<AppEventArgs> pool(EventPoolMode::AllowNoHandler | EventPoolMode::AllowMultiHandler);
    std::vector<int> seen;
    pool.Subscribe(PingEventArgs::EventId, Handler([&](const std::any&, AppEventArgs& e) { seen.push_back(ValueOf(e)); }));
    pool.Update(0, 0);  // this thread delivers from now on
    // Joining at once makes the other thread's Fire finish before the next call starts. Without it
    // the firing order, and so the expected list, would be undefined.
    auto fireElsewhere = [&](int value) { std::thread([&pool, value] { pool.Fire(std::any(), PingEventArgs::Create(value)); }).join(); };
    // Each Fire happens before the next one, across the threads.
    pool.Fire(std::any(), PingEventArgs::Create(1));
    fireElsewhere(2);
    fireElsewhere(3);
    pool.Fire(std::any(), PingEventArgs::Create(4));
    pool.Fire(std::any(), PingEventArgs::Create(5));
    fireElsewhere(6);
    EXPECT_EQ(pool.EventCount(), 6);
    pool.Update(0, 0);
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(pool.EventCount(), 0);

    // Another thread takes the delivery over: what the first one queued for itself comes first.
    seen.clear();
    pool.Fire(std::any(), PingEventArgs::Create(7));
    fireElsewhere(8);
    pool.Fire(std::any(), PingEventArgs::Create(9));
    std::thread([&] {
        pool.Fire(std::any(), PingEventArgs::Create(10));
        // This Update delivers 7 to 10 on the second thread. The join makes its writes to the list
        // visible to the first thread afterwards.
        pool.Update(0, 0);
        // Queued after the Update of a thread that then ends, so it has to wait for another thread
        // to deliver it. The first thread's Update below brings it out ahead of 12 and 13.
        pool.Fire(std::any(), PingEventArgs::Create(11));
    }).join();
    fireElsewhere(12);
    pool.Fire(std::any(), PingEventArgs::Create(13));
    pool.Update(0, 0);
    EXPECT_EQ(seen, (std::vector<int>{7, 8, 9, 10, 11, 12, 13}));
    pool.Shutdown();
    ReferencePool::ClearAll();
}
