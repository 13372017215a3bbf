// The timer facade over the timer module, driven frame by frame as the boot object drives it:
// ids from 1 shared by both clocks and never reused, ticks counted from 1, repeat counts, -1
// until cancelled, dates already past, and the module's reset when the component is made.
#include "app/component/TimerComponent.h"

#include "app/component/ComponentBoot.h"
#include "kernel/module/FrameworkBoot.h"
#include "platform/engine/Clock.h"
#include "platform/engine/Time.h"
#include "services/timers/ITimerManager.h"
#include "tests/app/FacadeFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace Quillborne::AppComponent {
namespace {

using Framework::FrameworkBoot;
using TimerId = TimerComponent::TimerId;

class TimerComponentTest : public FacadeTest {
protected:
    void TearDown() override
    {
        Engine::Time::SetTimeScale(1.0f);
        FacadeTest::TearDown();
    }

    void Frames(int n)
    {
        for (int i = 0; i < n; ++i) {
            Step(0.125f);
            FrameworkBoot::Update(Engine::Time::deltaTime(), Engine::Time::unscaledDeltaTime());
        }
    }

    // "name tick" for every firing, in order.
    Framework::Timer::TimerCallback Note(const std::string& name)
    {
        return [this, name](int tick) { journal.push_back(name + " " + std::to_string(tick)); };
    }
    int Fired(const std::string& name) const
    {
        int count = 0;
        for (const std::string& line : journal) count += line.rfind(name + " ", 0) == 0 ? 1 : 0;
        return count;
    }

    std::vector<std::string> journal;
};

TEST_F(TimerComponentTest, IdsTicksAndRepeatsOnBothClocks)
{
    TimerComponent* timers = TimerComponent::LockSingleton();
    ASSERT_NE(timers, nullptr);

    const TimerId thrice = timers->Post2Real(Note("thrice"), 2.0f, 3);
    const TimerId endless = timers->Post2Scale(Note("endless"), 1.0f, -1);
    const TimerId once = timers->Post2Real(Note("once"), 0.5f);
    const TimerId game = timers->Post2Scale(Note("game"), 0.25f);
    const TimerId past = timers->Post2Real(Note("past"), Engine::LocalDateTime{2001, 1, 1, 0, 0, 0, 0});
    EXPECT_EQ((std::vector<TimerId>{thrice, endless, once, game, past}), (std::vector<TimerId>{1, 2, 3, 4, 5}));

    // A date already past runs in the next update.
    Frames(1);
    EXPECT_EQ(journal, std::vector<std::string>{"past 1"});

    Frames(55);  // 7 s
    EXPECT_EQ(Fired("thrice"), 3);
    EXPECT_EQ(Fired("once"), 1);
    EXPECT_EQ(Fired("game"), 1);
    EXPECT_EQ(Fired("endless"), 6);
    // Every timer counts its own ticks from 1.
    std::vector<std::string> ticks;
    for (const std::string& line : journal)
        if (line.rfind("thrice", 0) == 0) ticks.push_back(line);
    EXPECT_EQ(ticks, (std::vector<std::string>{"thrice 1", "thrice 2", "thrice 3"}));
    EXPECT_NE(std::find(journal.begin(), journal.end(), "endless 6"), journal.end());

    // Finished timers are gone: cancelling them answers false.
    EXPECT_FALSE(timers->Cancel(thrice));
    EXPECT_FALSE(timers->Cancel(once));

    // A repeat of -1 waits while the game clock stands still, and runs until cancelled.
    Engine::Time::SetTimeScale(0.0f);
    Frames(24);
    EXPECT_EQ(Fired("endless"), 6);
    Engine::Time::SetTimeScale(1.0f);
    Frames(8);
    EXPECT_EQ(Fired("endless"), 7);
    EXPECT_TRUE(timers->Cancel(endless));
    Frames(24);
    EXPECT_EQ(Fired("endless"), 7);
    EXPECT_FALSE(timers->Cancel(endless));

    // Ids are never handed out again.
    EXPECT_EQ(timers->Post2Scale(Note("later"), 1.0f), 6);
}

TEST_F(TimerComponentTest, MakingTheComponentDropsEarlierTimersButItsCreationHookRunAgainDoesNot)
{
    Framework::Timer::ITimerManager& module = *FrameworkBoot::GetModule<Framework::Timer::ITimerManager>();
    (void)module.Post2Real(Note("before"), 0.25f);
    TimerComponent* timers = TimerComponent::LockSingleton();
    ASSERT_NE(timers, nullptr);
    (void)timers->Post2Real(Note("after"), 0.25f);

    // The hook registers nothing twice and leaves the module and its timers alone.
    timers->OnSingletonInit();
    EXPECT_EQ(ComponentBoot::Components().size(), 1u);
    EXPECT_TRUE(timers->HasModule());
    Frames(8);
    EXPECT_EQ(journal, std::vector<std::string>{"after 1"});
}

}  // namespace
}  // namespace Quillborne::AppComponent
