// The engine clocks and the fixed-step loop of the frame driver.
#include "tests/support/EngineFixture.h"

#include "platform/engine/Component.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"

#include <gmock/gmock.h>

#include <limits>

namespace {

using Engine::Time;

// Records what each fixed step sees. Both hooks check inFixedTimeStep(), so the flag is tested
// from inside a fixed step and from the ordinary update that follows.
struct FixedCounter : Engine::Component {
    int steps = 0;
    std::vector<float> deltas;
    std::vector<float> unscaledDeltas;

protected:
    void FixedUpdate() override
    {
        ++steps;
        EXPECT_TRUE(Time::inFixedTimeStep());
        // Within a fixed step deltaTime() gives the step length, not the frame's delta; FixedSteps
        // compares these records with the configured step.
        deltas.push_back(Time::deltaTime());
        unscaledDeltas.push_back(Time::fixedUnscaledDeltaTime());
    }
    void Update() override { EXPECT_FALSE(Time::inFixedTimeStep()); }
};

class EngineTime : public EngineTest {};

TEST_F(EngineTime, ClocksAdvanceByTheScaledAndUnscaledDeltas)
{
    EXPECT_EQ(Time::frameCount(), 0);
    EXPECT_EQ(Time::time(), 0.0f);
    // At half speed a 0.25 frame adds 0.125 to the scaled clock and 0.25 to the unscaled one.
    // These are binary fractions, so exact comparison holds.
    Time::SetTimeScale(0.5f);
    Step(0.25f);
    EXPECT_EQ(Time::frameCount(), 1);
    EXPECT_EQ(Time::deltaTime(), 0.125f);
    EXPECT_EQ(Time::unscaledDeltaTime(), 0.25f);
    EXPECT_EQ(Time::time(), 0.125f);
    EXPECT_EQ(Time::unscaledTime(), 0.25f);
    EXPECT_EQ(Time::realtimeSinceStartup(), 0.25f);

    // The time scale, still 0.5, is not applied to a delta the host gives: 0.125 + 0.03125 =
    // 0.15625 scaled, and 0.25 + 0.125 = 0.375 unscaled.
    world().Step(1.0f / 32, 0.125f);  // the host may pass both deltas itself
    EXPECT_EQ(Time::frameCount(), 2);
    EXPECT_EQ(Time::deltaTime(), 1.0f / 32);
    EXPECT_EQ(Time::time(), 0.15625f);
    EXPECT_EQ(Time::unscaledTime(), 0.375f);
}

TEST_F(EngineTime, ANewWorldStartsTheClocksAgain)
{
    Time::SetTimeScale(2);
    Time::SetTargetFrameRate(30);
    StepFrames(3);
    Engine::WorldOptions options;
    options.dataRoot = dataRoot() / "second";
    options.fixedDeltaTime = 0.25f;
    // The clocks are static and shared by all worlds, so constructing a second one resets them
    // while the fixture's world still exists. Scale and target rate go back to 1 and -1, and the
    // fixed step comes from the options.
    Engine::World second(options);
    EXPECT_EQ(Time::frameCount(), 0);
    EXPECT_EQ(Time::time(), 0.0f);
    EXPECT_EQ(Time::realtimeSinceStartup(), 0.0f);
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_EQ(Time::targetFrameRate(), -1);
    EXPECT_EQ(Time::fixedDeltaTime(), 0.25f);
}

TEST_F(EngineTime, AWorldGivenStepsThatAreNotPositiveUsesTheDefaults)
{
    Engine::WorldOptions options;
    options.dataRoot = dataRoot() / "second";
    options.fixedDeltaTime = 0;
    options.maximumDeltaTime = -1;
    Engine::World second(options);
    EXPECT_EQ(CountLogged(Engine::LogType::Error), 2);
    EXPECT_EQ(Time::fixedDeltaTime(), 0.02f);
    EXPECT_EQ(second.Options().maximumDeltaTime, 1.0f / 3);
    // A quarter second is below the default cap of a third, so it comes through whole.
    second.Step(0.25f);
    EXPECT_EQ(Time::deltaTime(), 0.25f);
}

TEST_F(EngineTime, ALongFrameMovesTheGameClockByAtMostTheMaximumDelta)
{
    Step(1.0f);
    EXPECT_EQ(Time::deltaTime(), 1.0f / 3);
    EXPECT_EQ(Time::unscaledDeltaTime(), 1.0f);
}

TEST_F(EngineTime, InvalidSettingsAreRefusedAndLogged)
{
    // NaN compares false with every number, so a plain "less than zero" test would let it pass; it
    // is tried with each setter and as a frame delta.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (float scale : {-1.0f, nan}) Time::SetTimeScale(scale);
    for (float step : {0.0f, -0.5f, nan}) Time::SetFixedDeltaTime(step);
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_EQ(Time::fixedDeltaTime(), 0.02f);
    // Two scales and three steps were refused, one error each.
    EXPECT_EQ(CountLogged(Engine::LogType::Error), 5);

    world().Step(-0.125f, nan);
    EXPECT_EQ(Time::time(), 0.0f) << "negative or undefined deltas count as no time";
    EXPECT_EQ(Time::unscaledTime(), 0.0f);
}

struct FixedCase {
    const char* name;
    float fixedStep;
    float timeScale;
    float frameDelta;
    int frames;
    int expectedSteps;
};

void PrintTo(const FixedCase& c, std::ostream* out) { *out << c.name; }

class FixedSteps : public EngineTest, public ::testing::WithParamInterface<FixedCase> {};

TEST_P(FixedSteps, RunOncePerWholeFixedStepOfScaledTime)
{
    const FixedCase& c = GetParam();
    Time::SetFixedDeltaTime(c.fixedStep);
    Time::SetTimeScale(c.timeScale);
    auto* counter = world().CreateObject("counter")->AddComponent<FixedCounter>();
    // This frame only gets the component started; the reset below clears the counter but not the
    // engine's clocks.
    Step(c.frameDelta);  // Start comes after the first frame's fixed steps
    counter->steps = 0;
    counter->deltas.clear();
    counter->unscaledDeltas.clear();

    StepFrames(c.frames, c.frameDelta);
    EXPECT_EQ(counter->steps, c.expectedSteps);
    for (float delta : counter->deltas) EXPECT_EQ(delta, c.fixedStep);
    // The unscaled length of a step grows as time slows: 0.0625 / 0.5 = 0.125. With scale 0 no
    // step is recorded, so the division is never reached.
    for (float delta : counter->unscaledDeltas) EXPECT_EQ(delta, c.fixedStep / c.timeScale);
}

INSTANTIATE_TEST_SUITE_P(EngineTime, FixedSteps,
                         ::testing::Values(FixedCase{"TwoAFrame", 0.0625f, 1, 0.125f, 4, 8},
                                           FixedCase{"SlowedDown", 0.0625f, 0.5f, 0.125f, 4, 4},
                                           FixedCase{"SpedUp", 0.0625f, 2, 0.125f, 4, 16},
                                           FixedCase{"Paused", 0.0625f, 0, 0.125f, 4, 0},
                                           FixedCase{"OneEveryOtherFrame", 0.25f, 1, 0.125f, 4, 2},
                                           FixedCase{"RemaindersCarryOver", 0.0625f, 1, 0.09375f, 2, 3}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(EngineTime, SteppingFromInsideAFrameIsRefused)
{
    struct Recursive : Engine::Component {
        // The inner call must return without running a frame: the count stays at 1 and one error
        // is logged.
        void Update() override { sceneObject().GetWorld().Step(0.125f); }
    };
    world().CreateObject("recursive")->AddComponent<Recursive>();
    Step();
    EXPECT_EQ(Time::frameCount(), 1);
    EXPECT_EQ(CountLogged(Engine::LogType::Error), 1);
}

}  // namespace
