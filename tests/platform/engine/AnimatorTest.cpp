// The animation state machine stand-in: states per layer, cross-fades and their checks.
#include "tests/support/EngineFixture.h"

#include "platform/engine/Animator.h"
#include "platform/engine/SceneObject.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

using Engine::Animator;

class AnimatorTest : public EngineTest {
protected:
    void SetUp() override
    {
        // The base comes first because the next line already needs its world.
        EngineTest::SetUp();
        anim = world().CreateObject("hero")->AddComponent<Animator>(2);
        ASSERT_NE(anim, nullptr);
    }

    // Made anew for each test with two layers, so 0 and 1 are the valid indices; the tests never
    // delete it.
    Animator* anim = nullptr;
};

TEST_F(AnimatorTest, ALayerStartsWithoutStateOrCrossFade)
{
    EXPECT_EQ(anim->layerCount(), 2);
    EXPECT_EQ(anim->CurrentState(0).nameHash, 0);
    EXPECT_EQ(anim->NextState(1).nameHash, 0);
    EXPECT_FALSE(anim->IsInTransition(0));
}

TEST_F(AnimatorTest, NameHashesAreStableDistinctAndNeverZero)
{
    EXPECT_EQ(Animator::NameHash("Idle"), Animator::NameHash("Idle"));
    EXPECT_NE(Animator::NameHash("Idle"), Animator::NameHash("Run"));
    // Zero stands for "no state" in CurrentState and NextState, so even the empty name must hash
    // to something else.
    EXPECT_NE(Animator::NameHash(""), 0);
    EXPECT_NE(Animator::NameHash("Idle"), 0);
}

TEST_F(AnimatorTest, PlayStartsAStateAtOnceAndDropsACrossFade)
{
    // Leaves a fade pending on layer 1, so that the Play below has something to drop.
    anim->CrossFade("Run", 0.25f, 1);
    anim->Play("Idle", 1, 0.5f);
    const auto state = anim->CurrentState(1);
    EXPECT_EQ(state.name, "Idle");
    EXPECT_EQ(state.nameHash, Animator::NameHash("Idle"));
    EXPECT_EQ(state.normalizedTime, 0.5f);
    EXPECT_TRUE(state.IsName("Idle"));
    EXPECT_FALSE(state.IsName("Run"));
    EXPECT_FALSE(anim->IsInTransition(1));
    EXPECT_EQ(anim->CurrentState(0).nameHash, 0);  // layers are separate
}

TEST_F(AnimatorTest, CrossFadeSetsTheNextStateUntilTheTransitionFinishes)
{
    // Without a layer argument Play acts on layer 0, as the checks below read it.
    anim->Play("Idle");
    anim->CrossFade("Run", 0.25f, 0);
    EXPECT_EQ(anim->CurrentState(0).name, "Idle");
    EXPECT_EQ(anim->NextState(0).name, "Run");
    EXPECT_EQ(anim->NextState(0).nameHash, Animator::NameHash("Run"));
    EXPECT_EQ(anim->TransitionDuration(0), 0.25f);
    EXPECT_EQ(anim->CrossFadeCount(), 1);

    // Finishing makes the next state current at time 0 and clears both the next state and the
    // duration.
    anim->FinishTransition(0);
    EXPECT_EQ(anim->CurrentState(0).name, "Run");
    EXPECT_EQ(anim->CurrentState(0).normalizedTime, 0.0f);
    EXPECT_EQ(anim->NextState(0).nameHash, 0);
    EXPECT_EQ(anim->TransitionDuration(0), 0.0f);
}

TEST_F(AnimatorTest, ANewCrossFadeReplacesTheOneUnderWay)
{
    anim->CrossFade("Run", 0.25f, 0);
    anim->CrossFade("Jump", 0.5f, 0);
    EXPECT_EQ(anim->NextState(0).name, "Jump");
    EXPECT_EQ(anim->TransitionDuration(0), 0.5f);
    // The count is of fades begun, so the replaced one still counts.
    EXPECT_EQ(anim->CrossFadeCount(), 2);
}

TEST_F(AnimatorTest, SetNormalizedTimeMovesTheCurrentStateAndRefusesNonFiniteTimes)
{
    anim->Play("Idle");
    // A time above 1 is kept whole, neither clamped to 1 nor wrapped to 0.75.
    anim->SetNormalizedTime(0, 2.75f);
    EXPECT_EQ(anim->CurrentState(0).normalizedTime, 2.75f);
    // The NaN is refused with one logged error, and the 2.75 set before stays.
    anim->SetNormalizedTime(0, std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(anim->CurrentState(0).normalizedTime, 2.75f);
    EXPECT_EQ(CountLogged(Engine::LogType::Error), 1);
}

TEST_F(AnimatorTest, BadCallsAreLoggedAndChangeNothing)
{
    struct Case {
        const char* what;
        // A plain function pointer is enough, since the lambdas below capture nothing and get the
        // animator as their argument.
        void (*call)(Animator&);
    };
    // With two layers, 2 is the first index past the end. The other arguments of each case are
    // valid, so a single fault accounts for the error.
    const Case cases[] = {
        {"layer past the end", [](Animator& a) { a.CrossFade("Run", 0.25f, 2); }},
        {"negative layer", [](Animator& a) { a.Play("Run", -1); }},
        {"empty name", [](Animator& a) { a.CrossFade("", 0.25f, 0); }},
        {"negative duration", [](Animator& a) { a.CrossFade("Run", -0.1f, 0); }},
        {"infinite duration", [](Animator& a) { a.CrossFade("Run", std::numeric_limits<float>::infinity(), 0); }},
    };
    int errors = 0;
    for (const Case& c : cases) {
        c.call(*anim);
        // The log is not emptied between cases, so the expected total grows by one each time; a
        // call that logged twice or not at all would fail here.
        EXPECT_EQ(CountLogged(Engine::LogType::Error), ++errors) << c.what;
        EXPECT_EQ(anim->NextState(0).nameHash, 0) << c.what;
        EXPECT_EQ(anim->CurrentState(0).nameHash, 0) << c.what;
    }
    // Refused fades are not counted either.
    EXPECT_EQ(anim->CrossFadeCount(), 0);
    EXPECT_EQ(anim->CurrentState(5).nameHash, 0);  // reading a missing layer is quiet
    EXPECT_EQ(CountLogged(Engine::LogType::Error), errors);
}

TEST_F(AnimatorTest, FinishingWithoutACrossFadeKeepsTheCurrentState)
{
    anim->Play("Idle", 0, 0.5f);
    // With no fade under way nothing is promoted: the time stays 0.5, where a finished fade would
    // have reset it to 0 and an empty next state would have wiped "Idle".
    anim->FinishTransition(0);
    EXPECT_EQ(anim->CurrentState(0).name, "Idle");
    EXPECT_EQ(anim->CurrentState(0).normalizedTime, 0.5f);
}

}  // namespace
