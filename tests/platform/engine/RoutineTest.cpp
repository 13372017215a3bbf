// Frame-stepped routines: each wait, nesting, errors, and routines ending with their host.
#include "tests/platform/engine/Recorder.h"
#include "tests/support/EngineFixture.h"

#include "platform/engine/Routine.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"

#include <gmock/gmock.h>

#include <stdexcept>

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

using Engine::Routine;

// Sets a flag when the coroutine frame holding it is freed.
struct FrameGuard {
    // Written from the destructor, so the flag must outlive the coroutine frame that holds the
    // guard.
    bool* freed;
    ~FrameGuard() { *freed = true; }
};

// Gives each test one host object with a Recorder and a shared journal. Since hooks and routine
// steps land in the same list, a single ElementsAre can check how they interleave within a frame.
class Routines : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        Engine::Time::SetFixedDeltaTime(4);  // keeps fixed steps out of the journals
        object = world().CreateObject("host");
        host = object->AddComponent<Recorder>(journal, "host");
        // Drops what the Recorder noted while it was being added. Its Start is still to come and
        // runs in the first Step, which is why several tests call Step and Take before they begin.
        journal.clear();
    }

    // Each routine writes its steps into the same journal as the host's hooks.
    Routine Ticks(std::string name, int count)
    {
        // Writes one line per pass and then waits, so a count of 2 gives "0" at the start, "1"
        // after one wait and "done" after the second. The name is taken by value because the
        // coroutine frame must own it across the waits.
        for (int i = 0; i < count; ++i) {
            journal.push_back(name + " " + std::to_string(i));
            co_await Engine::NextFrame{};
        }
        journal.push_back(name + " done");
    }

    // The guard lives in the outer frame and the inner routine is awaited from there, so the flag
    // turns true only when the outer frame is freed, whether by finishing or by being stopped.
    Routine Guarded(bool* freed, Routine inner)
    {
        FrameGuard guard{freed};
        co_await std::move(inner);
        journal.push_back("guarded done");
    }

    // Has no end of its own: the flag can turn true only when someone else destroys the suspended
    // frame.
    Routine Forever(bool* freed)
    {
        FrameGuard guard{freed};
        for (;;) co_await Engine::NextFrame{};
    }

    // Returns the lines so far and leaves the journal empty, so each check sees only what happened
    // since the last one.
    std::vector<std::string> Take() { return std::exchange(journal, {}); }

    std::vector<std::string> journal;
    Engine::SceneObject* object = nullptr;
    Recorder* host = nullptr;
};

TEST_F(Routines, ARoutineRunsAtOnceToItsFirstWaitThenOnceAFrameAfterUpdate)
{
    Step();
    Take();
    auto handle = host->StartRoutine(Ticks("tick", 2));
    // Nothing has stepped since StartRoutine, so this line was written inside that call.
    EXPECT_THAT(Take(), ElementsAre("tick 0"));
    EXPECT_TRUE(host->IsRoutineRunning(handle));
    Step();
    EXPECT_THAT(Take(), ElementsAre("host.Update", "tick 1", "host.LateUpdate", "host.OnGUI"));
    Step();
    EXPECT_THAT(Take(), ElementsAre("host.Update", "tick done", "host.LateUpdate", "host.OnGUI"));
    EXPECT_FALSE(host->IsRoutineRunning(handle));
    // The finished routine must also leave the world's list, not merely report itself as ended.
    EXPECT_EQ(world().Routines().RunningCount(), 0u);
}

TEST_F(Routines, ARoutineStartedInUpdateWaitsForTheNextFrame)
{
    bool started = false;
    Recorder* starter = world().CreateObject("starter")->AddComponent<Recorder>(
        journal, "starter", Recorder::Actions{{"Update", [&](Recorder& self) {
                                                   // Update runs every frame, so the flag keeps the
                                                   // second frame from starting another routine.
                                                   if (!started) self.StartRoutine(Ticks("tick", 1));
                                                   started = true;
                                               }}});
    ASSERT_NE(starter, nullptr);
    Take();
    Step();
    // "tick 0" appears inside the Update pass because starting runs the body at once. The routine
    // pass of the same frame then leaves the newcomer alone; otherwise "tick done" would already
    // follow here.
    EXPECT_THAT(Take(), ElementsAre("host.Start", "starter.Start", "host.Update", "starter.Update", "tick 0",
                                    "host.LateUpdate", "starter.LateUpdate", "host.OnGUI", "starter.OnGUI"));
    Step();
    EXPECT_THAT(Take(), ElementsAre("host.Update", "starter.Update", "tick done", "host.LateUpdate",
                                    "starter.LateUpdate", "host.OnGUI", "starter.OnGUI"));
}

TEST_F(Routines, WaitForEndOfFrameResumesAfterTheGuiPassOfTheSameFrame)
{
    Step();
    Take();
    // The journal is passed as a parameter and not captured. The lambda object is a temporary that
    // dies at the end of this statement, while parameters are kept in the coroutine frame, so a
    // capture would dangle after the first wait. The other lambda routines here follow the same
    // rule.
    host->StartRoutine([](std::vector<std::string>& out) -> Routine {
        co_await Engine::WaitForEndOfFrame{};
        out.push_back("end of frame 1");
        co_await Engine::WaitForEndOfFrame{};
        out.push_back("end of frame 2");
    }(journal));
    Step();
    EXPECT_THAT(Take(), ElementsAre("host.Update", "host.LateUpdate", "host.OnGUI", "end of frame 1"));
    Step();
    // The second wait begins during the end-of-frame pass of frame 1 and must not be satisfied by
    // that same pass.
    EXPECT_THAT(Take(), ElementsAre("host.Update", "host.LateUpdate", "host.OnGUI", "end of frame 2"));
}

struct ClockCase {
    const char* clock;
    float timeScale;
    // A value of -1 means that the wait does not end within the frames the test runs.
    int expectedFrame;  // frames of 0.125 s after which the wait of 0.25 s ends
};

// Found by GoogleTest through argument lookup, so a failing case prints readable text in place of
// raw bytes.
void PrintTo(const ClockCase& c, std::ostream* out) { *out << c.clock << " clock at scale " << c.timeScale; }

class RoutineClocks : public Routines, public ::testing::WithParamInterface<ClockCase> {};

// Both clocks wait 0.25 s in frames of 0.125 s. Real time needs 2 frames at any scale. Game time
// advances by 0.125 times the scale: 0.0625 s at scale 0.5 gives 4 frames, 0.25 s at scale 2 gives
// 1, and at scale 0 it never moves.
TEST_P(RoutineClocks, SecondsAreCountedOnTheirOwnClock)
{
    const ClockCase& c = GetParam();
    Engine::Time::SetTimeScale(c.timeScale);
    int resumedAt = -1;
    const bool realtime = std::string(c.clock) == "realtime";
    host->StartRoutine([](bool real, int& at) -> Routine {
        if (real) co_await Engine::WaitForSecondsRealtime{0.25f};
        else co_await Engine::WaitForSeconds{0.25f};
        at = Engine::Time::frameCount();
    }(realtime, resumedAt));
    // Eight frames are twice the longest finite wait, which leaves room to tell a late resume from
    // none.
    StepFrames(8);
    EXPECT_EQ(resumedAt, c.expectedFrame);
}

INSTANTIATE_TEST_SUITE_P(Routines, RoutineClocks,
                         ::testing::Values(ClockCase{"game", 1, 2}, ClockCase{"game", 0.5f, 4},
                                           ClockCase{"game", 2, 1}, ClockCase{"game", 0, -1},
                                           ClockCase{"realtime", 0, 2}, ClockCase{"realtime", 2, 2}),
                         [](const auto& info) {
                             // Test names may hold only letters, digits and underscores, so the
                             // scale is written in hundredths: 0.5 becomes "gameAtScale50".
                             return std::string(info.param.clock) + "AtScale" +
                                    std::to_string(static_cast<int>(info.param.timeScale * 100));
                         });

TEST_F(Routines, WaitUntilResumesInThePassAfterTheConditionHolds)
{
    bool ready = false;
    int checks = 0;
    int resumedAt = -1;
    host->StartRoutine([](bool& flag, int& count, int& at) -> Routine {
        // The condition captures the coroutine's parameters by reference. They live in the
        // coroutine frame, which stays in place while the routine is suspended on this wait.
        co_await Engine::WaitUntil{[&] {
            ++count;
            return flag;
        }};
        at = Engine::Time::frameCount();
    }(ready, checks, resumedAt));
    EXPECT_EQ(checks, 0) << "first checked in the next frame";
    StepFrames(2);
    ready = true;
    Step();
    EXPECT_EQ(resumedAt, 3);
    // The condition is asked once a frame: false in frames 1 and 2, true in frame 3, where the
    // routine also resumes.
    EXPECT_EQ(checks, 3);
}

TEST_F(Routines, AnAwaitedRoutineRunsInsideItsCallerAndHandsBackItsEnd)
{
    Step();
    Take();
    bool freed = false;
    host->StartRoutine(Guarded(&freed, Ticks("inner", 2)));
    // Starting the outer routine runs straight through into the awaited one, up to the first wait
    // of the inner.
    EXPECT_THAT(Take(), ElementsAre("inner 0"));
    Step();
    EXPECT_THAT(Take(), ElementsAre("host.Update", "inner 1", "host.LateUpdate", "host.OnGUI"));
    EXPECT_FALSE(freed);
    Step();
    // The end of the inner routine continues the caller in the same pass, so nesting costs no
    // extra frame.
    EXPECT_THAT(Take(), ElementsAre("host.Update", "inner done", "guarded done", "host.LateUpdate", "host.OnGUI"));
    EXPECT_TRUE(freed);
}

TEST_F(Routines, AnExceptionOfAnAwaitedRoutineReachesItsCaller)
{
    std::string caught;
    host->StartRoutine([](std::string& out) -> Routine {
        try {
            // The inner routine throws only after a wait, so the exception has to travel from a
            // later resume back into the suspended caller's try block.
            co_await []() -> Routine {
                co_await Engine::NextFrame{};
                throw std::runtime_error("inner failed");
            }();
        } catch (const std::exception& e) {
            out = e.what();
        }
    }(caught));
    Step();
    EXPECT_EQ(caught, "inner failed");
    // An exception caught by the caller counts as handled and must not be logged as well.
    EXPECT_EQ(CountLogged(Engine::LogType::Exception), 0);
}

TEST_F(Routines, AnEscapingExceptionIsLoggedAndEndsOnlyItsRoutine)
{
    auto failing = host->StartRoutine([]() -> Routine {
        co_await Engine::NextFrame{};
        throw std::runtime_error("routine failed");
    }());
    auto other = host->StartRoutine(Ticks("other", 3));
    auto throwsAtOnce = host->StartRoutine([]() -> Routine {
        throw std::runtime_error("failed at start");
        // Never reached, but needed: a co_ keyword in the body is what makes the lambda a
        // coroutine. Without it, this would be a plain function that throws before StartRoutine is
        // even called.
        co_return;
    }());
    EXPECT_FALSE(host->IsRoutineRunning(throwsAtOnce));
    StepFrames(2);
    EXPECT_FALSE(host->IsRoutineRunning(failing));
    EXPECT_TRUE(host->IsRoutineRunning(other));
    ASSERT_EQ(CountLogged(Engine::LogType::Exception), 2);
    // The routine started last is logged first, because it fails inside StartRoutine while the
    // other one fails in the next frame.
    EXPECT_NE(Logged()[0].text.find("failed at start"), std::string::npos);
    EXPECT_NE(Logged()[1].text.find("routine failed"), std::string::npos);
}

TEST_F(Routines, AThrowingConditionEndsItsRoutine)
{
    bool freed = false;
    auto handle = host->StartRoutine([](bool* flag) -> Routine {
        FrameGuard guard{flag};
        // The condition is called by the scheduler's pass and not by the routine's own body, yet
        // its exception must end this routine and free its frame.
        co_await Engine::WaitUntil{[]() -> bool { throw std::runtime_error("bad condition"); }};
    }(&freed));
    Step();
    EXPECT_TRUE(freed);
    EXPECT_FALSE(host->IsRoutineRunning(handle));
    EXPECT_EQ(CountLogged(Engine::LogType::Exception), 1);
}

TEST_F(Routines, StoppingARoutineFreesItsWholeChainOfFrames)
{
    bool outerFreed = false;
    bool innerFreed = false;
    // The handle stands for the outer routine only. Stopping it has to free the inner frame too,
    // which is suspended and would otherwise leak.
    auto handle = host->StartRoutine(Guarded(&outerFreed, Forever(&innerFreed)));
    auto other = host->StartRoutine(Ticks("other", 5));
    Step();
    host->StopRoutine(handle);
    EXPECT_TRUE(outerFreed);
    EXPECT_TRUE(innerFreed);
    EXPECT_FALSE(host->IsRoutineRunning(handle));
    EXPECT_TRUE(host->IsRoutineRunning(other));
    host->StopAllRoutines();
    EXPECT_FALSE(host->IsRoutineRunning(other));
    Take();
    Step();
    // The unfinished ticks of "other" would show up here if stopping had only marked it as ended.
    EXPECT_THAT(Take(), ElementsAre("host.Update", "host.LateUpdate", "host.OnGUI"));
}

TEST_F(Routines, AnotherComponentCannotStopARoutineItDidNotStart)
{
    Recorder* stranger = world().CreateObject("stranger")->AddComponent<Recorder>(journal, "stranger");
    auto handle = host->StartRoutine(Ticks("tick", 3));
    // The handle is valid, but it belongs to the host, so a call through another component has no
    // effect.
    stranger->StopRoutine(handle);
    EXPECT_TRUE(host->IsRoutineRunning(handle));
}

// The values index the name table in HostEndName, so both lists must keep the same order.
enum class HostEnd { DestroyComponent, DestroyObject, DestroyParent, DeactivateObject, DeactivateParent, Quit };

std::string HostEndName(const ::testing::TestParamInfo<HostEnd>& info)
{
    const char* names[] = {"DestroyComponent", "DestroyObject",    "DestroyParent",
                           "DeactivateObject", "DeactivateParent", "Quit"};
    return names[static_cast<int>(info.param)];
}

// HostEndName reads only the parameter, so the index 0 is a mere filler.
void PrintTo(HostEnd end, std::ostream* out) { *out << HostEndName({end, 0}); }

class RoutineHosts : public Routines, public ::testing::WithParamInterface<HostEnd> {};

TEST_P(RoutineHosts, RoutinesStopWhenTheirHostGoesAway)
{
    Engine::SceneObject* parent = world().CreateObject("parent");
    // Puts the host below a parent, so that the two parent cases reach it only through the tree.
    object->SetParent(parent);
    bool outerFreed = false;
    bool innerFreed = false;
    host->StartRoutine(Guarded(&outerFreed, Forever(&innerFreed)));
    // Carries the routine past its start, so it is suspended in a wait when its host goes away.
    Step();
    switch (GetParam()) {
    case HostEnd::DestroyComponent: world().Destroy(host); break;
    case HostEnd::DestroyObject: world().Destroy(object); break;
    case HostEnd::DestroyParent: world().DestroyImmediate(parent); break;
    case HostEnd::DeactivateObject: object->SetActive(false); break;
    case HostEnd::DeactivateParent: parent->SetActive(false); break;
    case HostEnd::Quit: world().Quit(); break;
    }
    // The checks come after one more frame, so an ending that takes effect during a frame is
    // covered too.
    Step();
    EXPECT_TRUE(outerFreed);
    EXPECT_TRUE(innerFreed);
    EXPECT_EQ(world().Routines().RunningCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Routines, RoutineHosts,
                         ::testing::Values(HostEnd::DestroyComponent, HostEnd::DestroyObject, HostEnd::DestroyParent,
                                           HostEnd::DeactivateObject, HostEnd::DeactivateParent, HostEnd::Quit),
                         HostEndName);

// Deactivation ends a routine for good and does not pause it; reactivating the object brings back
// its hooks but not its ticks.
TEST_F(Routines, AStoppedRoutineIsNotResumedWhenItsObjectComesBack)
{
    host->StartRoutine(Ticks("tick", 5));
    object->SetActive(false);
    object->SetActive(true);
    Take();
    StepFrames(2);
    // Searching backwards from position 0 can match only at the start, so this rejects lines that
    // begin with "tick" and accepts the host's hooks.
    for (const auto& line : Take()) EXPECT_EQ(line.rfind("tick", 0), std::string::npos) << line;
}

TEST_F(Routines, ARoutineMayStopItselfOrDeactivateItsObject)
{
    bool stopFreed = false;
    bool deactivateFreed = false;
    host->StartRoutine([](Recorder* self, bool* flag) -> Routine {
        FrameGuard guard{flag};
        co_await Engine::NextFrame{};
        // The routine is executing when it stops itself, and a running coroutine frame must not be
        // destroyed. The body therefore goes on to its next wait, from which it must not return.
        self->StopAllRoutines();
        co_await Engine::NextFrame{};
        ADD_FAILURE() << "resumed after stopping itself";
    }(host, &stopFreed));
    Engine::SceneObject* other = world().CreateObject("other");
    Recorder* otherHost = other->AddComponent<Recorder>(journal, "other");
    otherHost->StartRoutine([](Recorder* self, bool* flag) -> Routine {
        FrameGuard guard{flag};
        // Resumes in the end-of-frame pass, so ending a routine from within is tried there as well
        // as in the pass after Update.
        co_await Engine::WaitForEndOfFrame{};
        self->sceneObject().SetActive(false);
        co_await Engine::NextFrame{};
        ADD_FAILURE() << "resumed after deactivating its object";
    }(otherHost, &deactivateFreed));
    StepFrames(3);
    EXPECT_TRUE(stopFreed);
    EXPECT_TRUE(deactivateFreed);
}

TEST_F(Routines, ARoutineCannotStartOnAnInactiveObject)
{
    object->SetActive(false);
    Take();
    auto handle = host->StartRoutine(Ticks("tick", 1));
    EXPECT_FALSE(handle);
    // Not even "tick 0" was written: calling Ticks only creates the routine, and its body does not
    // begin until a host accepts it.
    EXPECT_THAT(Take(), IsEmpty());
    EXPECT_EQ(CountLogged(Engine::LogType::Error), 1);
}

}  // namespace
