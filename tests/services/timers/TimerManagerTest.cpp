// The timer module against the engine's clocks: due times, repeats, ids, cancelling, callbacks
// that post, cancel or throw, and resets.
#include "services/timers/TimerManager.h"

#include "kernel/module/FrameworkBoot.h"
#include "kernel/pool/ObjectPool.h"
#include "platform/engine/Clock.h"
#include "platform/engine/Time.h"
#include "services/ServiceModules.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/LogRecorder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

namespace Quillborne::Framework::Timer::Testing {
namespace {

using Quillborne::Testing::LogRecorder;

// What both clocks read at the moment of a call. unscaledTime goes on while the time scale is
// zero; time stands still.
struct Firing {
    int tick;
    float realTime;
    float gameTime;
};

// Records every firing of the timers it hands callbacks to.
class Recorder {
public:
    // The lambda keeps a bare pointer to this recorder, which must therefore stay in place for as
    // long as a frame may still fire the timer.
    TimerCallback Callback()
    {
        return [this](int tick) { m_firings.push_back({tick, Engine::Time::unscaledTime(), Engine::Time::time()}); };
    }
    const std::vector<Firing>& Firings() const { return m_firings; }
    int Count() const { return static_cast<int>(m_firings.size()); }
    std::vector<int> Ticks() const
    {
        std::vector<int> ticks;
        for (const Firing& f : m_firings) ticks.push_back(f.tick);
        return ticks;
    }

private:
    std::vector<Firing> m_firings;
};

// A frame of 0.125 s has an exact binary form, so the clocks add up without rounding and tests can
// compare times with EXPECT_EQ and land exactly on a due time.
class TimerManagerTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        RegisterServiceModules();
        m_Timers = FrameworkBoot::Timer();
        ASSERT_NE(m_Timers, nullptr);
        m_Timers->Init();
    }

    void TearDown() override
    {
        FrameworkBoot::Shutdown();
        // Without this, a date test would hand its frozen wall clock to the tests after it.
        Engine::Clock::SetNowForTesting(std::nullopt);
        EngineTest::TearDown();
    }

    ITimerManager& Timers() { return *m_Timers; }
    TimerManager& Manager() { return dynamic_cast<TimerManager&>(*m_Timers); }

    // One engine frame followed by the framework's per-frame step, as the application shell runs it.
    void Frame(float dt = 0.125f)
    {
        // The clocks must move first: the modules compare due times with what the clocks read now.
        Step(dt);
        FrameworkBoot::Update(Engine::Time::deltaTime(), Engine::Time::unscaledDeltaTime());
    }
    void Frames(int n, float dt = 0.125f)
    {
        for (int i = 0; i < n; ++i) Frame(dt);
    }

    static bool Registered(TimerId id) { return TimerManager::TimeItem::GetTimeItemByID(id) != nullptr; }

private:
    // Not owned: after FrameworkBoot::Shutdown a test must fetch the module again instead of using
    // Timers().
    ITimerManager* m_Timers = nullptr;
};

// ---- Due times ----

TEST_F(TimerManagerTest, AGameTimerIsNotDueWhileItsClockReadsExactlyTheDueTime)
{
    Frames(80);  // game time 10.0
    Recorder fired;
    // Due at 10.0 + 1.0 = 11.0. A timer fires once its clock reads more than that, so frame 8 at
    // 11.0 leaves it waiting and frame 9 at 11.125 calls it.
    Timers().Post2Scale(fired.Callback(), 1.0f);

    Frames(8);  // game time 11.0: due, but not past due
    EXPECT_EQ(fired.Count(), 0);
    Frame();
    ASSERT_EQ(fired.Count(), 1);
    EXPECT_EQ(fired.Firings()[0].gameTime, 11.125f);
    EXPECT_EQ(fired.Firings()[0].tick, 1);
    Frames(20);
    EXPECT_EQ(fired.Count(), 1);
}

TEST_F(TimerManagerTest, WithTheTimeScaleAtZeroOnlyRealTimersFire)
{
    Recorder real;
    Recorder game;
    Timers().Post2Real(real.Callback(), 0.5f);
    Timers().Post2Scale(game.Callback(), 0.5f);

    Engine::Time::SetTimeScale(0.0f);
    Frames(16);
    EXPECT_EQ(real.Count(), 1);
    EXPECT_EQ(game.Count(), 0);

    Engine::Time::SetTimeScale(1.0f);
    // Game time has stayed at 0 through the 2 s of real time. The fourth frame from here reads
    // exactly 0.5 and is not past due; the fifth reads 0.625.
    Frames(5);
    EXPECT_EQ(game.Count(), 1);
    EXPECT_EQ(game.Firings()[0].gameTime, 0.625f);
}

TEST_F(TimerManagerTest, AnEndlessRealTimerFiresEveryPeriodCountedFromItsLastFiringUntilCancelled)
{
    Recorder fired;
    const TimerId id = Timers().Post2Real(fired.Callback(), 60.0f, -1);

    Frames(1450);  // 181.25 s
    ASSERT_EQ(fired.Count(), 3);
    EXPECT_EQ(fired.Ticks(), (std::vector<int>{1, 2, 3}));
    // Each period starts at the frame that fired: lateness adds up and is never made up.
    EXPECT_EQ(fired.Firings()[0].realTime, 60.125f);
    // The firing at 60.125 puts the next due time at 120.125, passed at 120.25; that leads to
    // 180.25, passed at 180.375. A fixed 60 s grid would give 120.125 and 180.125.
    EXPECT_EQ(fired.Firings()[1].realTime, 120.25f);
    EXPECT_EQ(fired.Firings()[2].realTime, 180.375f);

    EXPECT_TRUE(Timers().Cancel(id));
    Frames(1000);
    EXPECT_EQ(fired.Count(), 3);
    EXPECT_FALSE(Timers().Cancel(id));
}

TEST_F(TimerManagerTest, ARepeatCountGivesThatManyFiringsAndZeroGivesOne)
{
    struct Case {
        int repeat;
        int firings;
    };
    for (const Case& c : {Case{0, 1}, Case{1, 1}, Case{3, 3}, Case{5, 5}}) {
        SCOPED_TRACE(c.repeat);
        Recorder fired;
        const TimerId id = Timers().Post2Scale(fired.Callback(), 2.0f, c.repeat);
        // Steps of 0.25 s pass the 2.0 s delay in the ninth frame, so five firings take 45 frames
        // and the other 55 show that no sixth follows.
        Frames(100, 0.25f);
        EXPECT_EQ(fired.Count(), c.firings);
        // After its last firing the timer is back in the pool: its id names nothing.
        EXPECT_FALSE(Registered(id));
        EXPECT_FALSE(Timers().Cancel(id));
    }
}

TEST_F(TimerManagerTest, AZeroDelayTimerWaitsForTheClockToMoveAndARepeatingOneFiresOncePerFrame)
{
    Recorder fired;
    Timers().Post2Real(fired.Callback(), 0.0f, -1);
    // Update without Step is a pass at an unchanged clock. The due time equals the reading and is
    // not past, neither after the post nor after a firing, so a zero delay cannot loop within a
    // pass.
    Manager().Update(0, 0);  // the clock has not moved since the post
    EXPECT_EQ(fired.Count(), 0);

    Frame();
    Manager().Update(0, 0);  // a second look within the same frame
    EXPECT_EQ(fired.Count(), 1);
    Frames(3);
    EXPECT_EQ(fired.Count(), 4);
}

TEST_F(TimerManagerTest, ANegativeDelayCountsAsZeroInsteadOfFiringAgainWithinThePass)
{
    Recorder fired;
    // Taken as it stands, -5 would leave the timer overdue again right after each firing, and the
    // pass would not end. As zero, each of the two timers fires once per frame: 2, then 4.
    Timers().Post2Real(fired.Callback(), -5.0f, -1);
    Timers().Post2Scale(fired.Callback(), -std::numeric_limits<float>::infinity(), -1);
    Frame();
    EXPECT_EQ(fired.Count(), 2);
    Frame();
    EXPECT_EQ(fired.Count(), 4);
}

TEST_F(TimerManagerTest, ADelayThatIsNotANumberIsRefusedAndHoldsBackNoOtherTimer)
{
    LogRecorder log;
    Recorder refused;
    Recorder fired;
    // Ordered comparisons with NaN are false, so such a due time has no place in an order by due
    // time. The post returns 0, which names no timer.
    const TimerId id = Timers().Post2Real(refused.Callback(), std::numeric_limits<float>::quiet_NaN());
    Timers().Post2Real(fired.Callback(), 0.25f);

    EXPECT_EQ(id, 0);
    EXPECT_FALSE(Timers().Cancel(id));
    EXPECT_TRUE(log.Contains("A timer's delay is not a number."));
    Frames(3);
    EXPECT_EQ(fired.Count(), 1);
    EXPECT_EQ(refused.Count(), 0);
}

TEST_F(TimerManagerTest, AnEndlessDelayNeverFiresAndHoldsBackNoOtherTimer)
{
    Recorder never;
    Recorder fired;
    Timers().Post2Real(never.Callback(), std::numeric_limits<float>::infinity());
    Timers().Post2Real(fired.Callback(), 0.25f);
    Frames(10);
    EXPECT_EQ(never.Count(), 0);
    EXPECT_EQ(fired.Count(), 1);
}

// ---- Timers due at a date ----

TEST_F(TimerManagerTest, ADateTimerWaitsTheWholeSecondsUntilItsDate)
{
    struct Case {
        const char* name;
        Engine::LocalDateTime now;
        Engine::LocalDateTime toTime;
        float delay;
    };
    // The delay is in whole seconds, with the rest dropped and a past date counted as zero:
    // 12:00:00.000 to 12:01:30.700 gives 90. The later rows cross the end of a leap day, the point
    // where a signed 32-bit count of seconds since 1970 overflows, and a new year.
    const Case cases[] = {
        {"90.7 s ahead", {2024, 5, 1, 12, 0, 0, 0}, {2024, 5, 1, 12, 1, 30, 700}, 90.0f},
        {"past", {2024, 5, 1, 12, 0, 0, 0}, {2024, 5, 1, 11, 59, 0, 0}, 0.0f},
        {"0.9 s behind", {2024, 5, 1, 12, 0, 0, 900}, {2024, 5, 1, 12, 0, 0, 0}, 0.0f},
        {"over a month end", {2024, 2, 29, 23, 59, 59, 0}, {2024, 3, 1, 0, 0, 1, 0}, 2.0f},
        {"across 2^31 s", {2038, 1, 19, 3, 13, 0, 0}, {2038, 1, 19, 3, 15, 7, 0}, 127.0f},
        {"into 2040", {2039, 12, 31, 23, 59, 0, 0}, {2040, 1, 1, 0, 0, 30, 999}, 90.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::Clock::SetNowForTesting(c.now);
        const TimerId id = Timers().Post2Real([](int) {}, c.toTime);
        const TimerManager::TimeItem* item = TimerManager::TimeItem::GetTimeItemByID(id);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->DelayTime(), c.delay);
        EXPECT_EQ(item->RepeatCount(), 1);
    }
}

TEST_F(TimerManagerTest, ADateTimerNinetySecondsAheadFiresInTheFirstFrameAfterThem)
{
    Engine::Clock::SetNowForTesting(Engine::LocalDateTime{2024, 5, 1, 12, 0, 0, 0});
    Recorder fired;
    Timers().Post2Real(fired.Callback(), Engine::LocalDateTime{2024, 5, 1, 12, 1, 30, 700});
    // The fixed date does not move with the frames; the timer goes by the 90 s worked out at
    // posting. Frame 720 reads exactly 90.0, and frame 721 at 90.125 fires.
    Frames(720);  // 90.0 s
    EXPECT_EQ(fired.Count(), 0);
    Frame();
    ASSERT_EQ(fired.Count(), 1);
    EXPECT_EQ(fired.Firings()[0].realTime, 90.125f);
}

TEST_F(TimerManagerTest, ADateThatDoesNotExistIsRefused)
{
    Engine::Clock::SetNowForTesting(Engine::LocalDateTime{2023, 6, 1, 0, 0, 0, 0});
    // 2023 is no leap year, and hours end at 23, minutes at 59, milliseconds at 999. Month 257
    // would pass for January if cut to eight bits: 257 - 256 = 1.
    const Engine::LocalDateTime bad[] = {
        {2023, 13, 1, 0, 0, 0, 0}, {2023, 2, 29, 0, 0, 0, 0}, {2023, 4, 31, 0, 0, 0, 0}, {2023, 1, 1, 24, 0, 0, 0},
        {2023, 1, 1, 0, 60, 0, 0}, {2023, 1, 1, 0, 0, 0, 1000}, {2023, 257, 1, 0, 0, 0, 0}, {2023, 0, 0, 0, 0, 0, 0},
    };
    for (const Engine::LocalDateTime& when : bad) {
        SCOPED_TRACE(testing::Message() << when.year << '-' << when.month << '-' << when.day << ' ' << when.hour << ':'
                                        << when.minute << ':' << when.second << '.' << when.millisecond);
        LogRecorder log;
        EXPECT_EQ(Timers().Post2Real([](int) {}, when), 0);
        EXPECT_TRUE(log.Contains("A timer's date and time does not exist."));
    }
    EXPECT_EQ(Manager().RealTimerCount(), 0);
}

// ---- Ids ----

TEST(TimerIds, TheFirstTimerOfAProcessGetsIdOne)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");  // a fresh process: no timer posted yet
    // The child process reports by exit code: 0 if the real timer got id 1 and the game timer id
    // 2, so both clocks draw from one count.
    EXPECT_EXIT(
        {
            RegisterServiceModules();
            ITimerManager* timers = FrameworkBoot::Timer();
            const bool first = timers != nullptr && timers->Post2Real([](int) {}, 1.0f) == 1 &&
                               timers->Post2Scale([](int) {}, 1.0f) == 2;
            FrameworkBoot::Shutdown();
            std::exit(first ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(TimerManagerTest, ConsecutivePostsGetConsecutiveIdsAndARepostedTimerKeepsItsOwn)
{
    Recorder fired;
    const TimerId first = Timers().Post2Real(fired.Callback(), 0.125f, -1);
    const TimerId second = Timers().Post2Scale([](int) {}, 5.0f);
    const TimerId third = Timers().Post2Real([](int) {}, 5.0f, 2);
    EXPECT_GE(first, 1);
    EXPECT_EQ(second, first + 1);
    EXPECT_EQ(third, first + 2);

    // The first timer fires at 0.25, is posted again for 0.375 and fires at 0.5: two firings in
    // four frames under one id.
    Frames(4);
    EXPECT_EQ(fired.Count(), 2);
    const TimerManager::TimeItem* item = TimerManager::TimeItem::GetTimeItemByID(first);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->Id(), first);
    EXPECT_EQ(item->CallbackTick(), 2);
}

TEST_F(TimerManagerTest, AnIdThatLeftTheHeapNeverNamesALaterTimer)
{
    Recorder cancelled;
    const TimerId old = Timers().Post2Real(cancelled.Callback(), 1.0f);
    ASSERT_TRUE(Timers().Cancel(old));
    Frame();  // the cancelled timer surfaces and goes back to the pool

    // The pool hands the very same item out again; it must come with a new id.
    Recorder fired;
    const TimerId next = Timers().Post2Real(fired.Callback(), 0.25f);
    EXPECT_GT(next, old);
    EXPECT_FALSE(Timers().Cancel(old));
    Frames(3);
    EXPECT_EQ(fired.Count(), 1);
    EXPECT_EQ(cancelled.Count(), 0);

    for (TimerId never : {TimerId{0}, TimerId{-1}, next + 1000, std::numeric_limits<TimerId>::max()})
        EXPECT_FALSE(Timers().Cancel(never)) << never;
}

// ---- Cancelling ----

TEST_F(TimerManagerTest, CancellingAnswersTrueUntilTheCancelledTimerSurfacesEvenBeforeItsDueTime)
{
    Recorder fired;
    const TimerId id = Timers().Post2Scale(fired.Callback(), 5.0f);
    // Cancel marks the timer but leaves it pending, so a second Cancel still finds it and the
    // count stays 1. The next pass takes it out, long before its due time of 5.0.
    EXPECT_TRUE(Timers().Cancel(id));
    EXPECT_TRUE(Timers().Cancel(id));
    EXPECT_EQ(Manager().GameTimerCount(), 1);

    Frame();
    EXPECT_EQ(Manager().GameTimerCount(), 0);
    EXPECT_FALSE(Timers().Cancel(id));
    Frames(80);
    EXPECT_EQ(fired.Count(), 0);
}

TEST_F(TimerManagerTest, ACallbackMayCancelItsOwnTimer)
{
    int firings = 0;
    bool answered = false;
    TimerId id = 0;
    // id is captured by reference because its value exists only once the post returns, which is
    // before any firing.
    id = Timers().Post2Real(
        [&](int tick) {
            ++firings;
            // A running timer can still be found by its id, so this answers true, and the mark
            // stops the endless timer from being posted again.
            if (tick == 2) answered = Timers().Cancel(id);
        },
        0.125f, -1);

    Frames(10);
    EXPECT_EQ(firings, 2);
    EXPECT_TRUE(answered);
    EXPECT_FALSE(Timers().Cancel(id));
    EXPECT_EQ(Manager().RealTimerCount(), 0);
}

TEST_F(TimerManagerTest, ACallbackMayCancelAnotherTimerDueInTheSamePass)
{
    Recorder later;
    Recorder waiting;
    TimerId laterId = 0;
    TimerId waitingId = 0;
    Timers().Post2Real(
        [&](int) {
            Timers().Cancel(laterId);
            Timers().Cancel(waitingId);
        },
        0.25f);
    laterId = Timers().Post2Real(later.Callback(), 0.375f);
    waitingId = Timers().Post2Real(waiting.Callback(), 10.0f);

    // At 0.5 the timers due at 0.25 and 0.375 are both past due; the earlier is called first and
    // must still be able to stop the later.
    Frame(0.5f);  // all but the waiting timer are due in this one pass
    Frames(100, 0.25f);
    EXPECT_EQ(later.Count(), 0);
    EXPECT_EQ(waiting.Count(), 0);
    EXPECT_FALSE(Timers().Cancel(laterId));
    EXPECT_FALSE(Timers().Cancel(waitingId));
}

TEST_F(TimerManagerTest, CancellingKeepsTheRunningCallbackAliveUntilItReturns)
{
    // The callback owns the only reference to this text: were the callback destroyed while it
    // runs, the read after Cancel would touch freed memory (the sanitiser build reports it).
    auto text = std::make_shared<std::string>("still here");
    std::string seen;
    TimerId id = 0;
    id = Timers().Post2Real(
        [&, owned = std::move(text)](int) {
            Timers().Cancel(id);
            seen = *owned;
        },
        0.0f, -1);
    Frame();
    EXPECT_EQ(seen, "still here");
}

// ---- Posting from callbacks ----

TEST_F(TimerManagerTest, TimersPostedFromACallbackFirstFireInALaterFrame)
{
    Recorder real;
    Recorder game;
    Timers().Post2Real(
        [&](int) {
            // Both children are due at the current reading, which is not past it, so the pass does
            // not pick up what its own callbacks post.
            Timers().Post2Real(real.Callback(), 0.0f);
            Timers().Post2Scale(game.Callback(), 0.0f);
        },
        0.0f);

    Frame();  // the outer timer fires; the two it posts are not due in this pass
    EXPECT_EQ(real.Count(), 0);
    EXPECT_EQ(game.Count(), 0);
    Frame();
    EXPECT_EQ(real.Count(), 1);
    EXPECT_EQ(game.Count(), 1);
}

TEST_F(TimerManagerTest, ARepeatingCallbackThatPostsEveryFrameGrowsByOneTimerPerFrame)
{
    int posted = 0;
    int children = 0;
    Timers().Post2Real(
        [&](int) {
            ++posted;
            Timers().Post2Real([&](int) { ++children; }, 0.0f);
        },
        0.0f, -1);

    Frames(5);
    EXPECT_EQ(posted, 5);
    EXPECT_EQ(children, 4);  // each fires in the frame after the one that posted it
}

TEST_F(TimerManagerTest, ManyTimersFireInDueOrderWhateverTheOrderOfPosting)
{
    std::vector<int> order;
    const int delays[] = {7, 3, 9, 1, 5, 2, 8, 4, 6, 10};
    // Delay k fires in frame k + 1, so 10 is called in frame 11. The lambda copies delay because
    // the loop variable is gone by then.
    for (int delay : delays) Timers().Post2Scale([&order, delay](int) { order.push_back(delay); }, delay * 0.125f);

    Frames(12);
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
}

// ---- Failures ----

TEST_F(TimerManagerTest, AThrowingCallbackIsLoggedAndTheOtherTimersAndItsRepeatsGoOn)
{
    LogRecorder log;
    int throwing = 0;
    // Tick 1 throws a std::exception, whose text must reach the log; later ticks throw an int,
    // which carries no text.
    const TimerId id = Timers().Post2Real(
        [&](int tick) {
            ++throwing;
            if (tick == 1) throw std::runtime_error("boom");
            throw 42;
        },
        0.125f, -1);
    Recorder before;
    Recorder after;
    Timers().Post2Real(before.Callback(), 0.0f);
    Timers().Post2Real(after.Callback(), 0.125f);

    Frame(0.25f);
    EXPECT_EQ(throwing, 1);
    EXPECT_EQ(before.Count(), 1);
    EXPECT_EQ(after.Count(), 1);
    EXPECT_EQ(log.Errors(), (std::vector<std::string>{"Timer " + std::to_string(id) + " callback failed: boom"}));

    // The failed firing still set a next due time, 0.25 + 0.125 = 0.375, which 0.5 has passed.
    Frame(0.25f);
    EXPECT_EQ(throwing, 2);
    EXPECT_TRUE(log.Contains("callback failed: unknown exception"));
    EXPECT_TRUE(Timers().Cancel(id));
}

// ---- Resets ----

TEST_F(TimerManagerTest, InitDropsEveryPendingTimerWithoutCallingIt)
{
    Recorder fired;
    const TimerId real = Timers().Post2Real(fired.Callback(), 0.25f, -1);
    const TimerId game = Timers().Post2Scale(fired.Callback(), 0.25f);
    const TimerId cancelled = Timers().Post2Scale(fired.Callback(), 0.25f);
    // Cancelled but not yet taken out by a pass: Init has to drop this kind too.
    Timers().Cancel(cancelled);

    Timers().Init();
    EXPECT_EQ(Manager().RealTimerCount(), 0);
    EXPECT_EQ(Manager().GameTimerCount(), 0);
    // The dropped timers went back to the pool: their ids name nothing any more.
    for (TimerId id : {real, game, cancelled}) EXPECT_FALSE(Timers().Cancel(id)) << id;
    Frames(10);
    EXPECT_EQ(fired.Count(), 0);

    Timers().Post2Real(fired.Callback(), 0.25f);
    Frames(3);
    EXPECT_EQ(fired.Count(), 1);
}

TEST_F(TimerManagerTest, ATimerThatResetsTheModuleFromItsCallbackIsNotPostedAgain)
{
    Recorder other;
    int firings = 0;
    // Init runs inside the pass that is calling this timer. The endless timer was not cancelled,
    // yet it must not go back among the pending ones once its callback returns.
    const TimerId id = Timers().Post2Real(
        [&](int) {
            ++firings;
            Timers().Init();
        },
        0.125f, -1);
    Timers().Post2Real(other.Callback(), 0.25f);

    Frames(10);
    EXPECT_EQ(firings, 1);
    EXPECT_EQ(other.Count(), 0);
    EXPECT_FALSE(Timers().Cancel(id));
}

TEST_F(TimerManagerTest, AfterShutdownTheNextModuleStartsWithNoTimers)
{
    Recorder fired;
    const TimerId id = Timers().Post2Real(fired.Callback(), 0.25f);
    FrameworkBoot::Shutdown();

    // The old module is gone, so the test goes on with this one; Frames steps it too, through
    // FrameworkBoot::Update.
    ITimerManager* next = FrameworkBoot::Timer();
    ASSERT_NE(next, nullptr);
    next->Init();
    EXPECT_FALSE(next->Cancel(id));
    EXPECT_EQ(dynamic_cast<TimerManager&>(*next).RealTimerCount(), 0);
    Frames(10);
    EXPECT_EQ(fired.Count(), 0);
}

// ---- Pooling and the module ----

TEST_F(TimerManagerTest, SteadyUseTakesEveryTimerFromThePool)
{
    // Earlier tests in this process may have filled the shared pool, so the counts are judged
    // against a reading taken after a first round, or as at least 51.
    auto& pool = ObjectPool::ObjectPool<TimerManager::TimeItem>::Instance();
    int fired = 0;
    auto round = [&] {
        // The longest delay, 0.375, fires in frame 4, so after five frames all 50 items and the
        // cancelled one are back before the next round needs them.
        for (int i = 0; i < 50; ++i) Timers().Post2Scale([&](int) { ++fired; }, 0.125f * (i % 4));
        const TimerId cancelled = Timers().Post2Real([&](int) { ++fired; }, 1.0f);
        Timers().Cancel(cancelled);
        Frames(5);
    };
    round();
    const int created = pool.CreateCount();
    for (int i = 0; i < 10; ++i) round();
    EXPECT_EQ(pool.CreateCount(), created);
    EXPECT_EQ(fired, 11 * 50);
    EXPECT_GE(pool.CurrentCount(), 51);
}

TEST_F(TimerManagerTest, TheModuleIsSteppedEveryFrameAtPriorityThirtyAndTheCachedGetterFindsIt)
{
    EXPECT_EQ(FrameworkBoot::Timer(), FrameworkBoot::GetModule<ITimerManager>());
    EXPECT_EQ(Manager().Priority(), 30);
    EXPECT_TRUE(Manager().NeedUpdate());
    // The list must hold this very instance, so addresses are compared.
    const auto stepped = FrameworkBoot::UpdateModules();
    EXPECT_NE(std::find(stepped.begin(), stepped.end(), &Manager()), stepped.end());
}

}  // namespace
}  // namespace Quillborne::Framework::Timer::Testing
