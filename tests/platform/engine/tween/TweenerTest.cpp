// Tweens stepped by the world: values at exact binary steps for each ease, delays, the two
// clocks, the callbacks' order, kills with and without completing, handles that read as gone,
// and targets destroyed under a running tween.
#include "platform/engine/tween/Tweener.h"

#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/ui/Widgets.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/TemporaryFolder.h"

#include <gmock/gmock.h>

#include <limits>
#include <string>
#include <vector>

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

namespace {

using Engine::Ease;
using Engine::TweenHandle;
using Engine::Tweener;
using Engine::TweenOptions;

// The tests start tweens on the current world's tweener, step the world by chosen frame lengths
// and compare the values written and the callbacks run. The fixture fetches the tweener after the
// base SetUp has run, because it belongs to the world. Steps are binary fractions such as 0.25, so
// the floats can be compared exactly. The journal records callbacks in order, and a handle tells
// whether its tween still runs.
class TweenerTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        Engine::Time::SetFixedDeltaTime(4);
        tweener = Tweener::Current();
        ASSERT_NE(tweener, nullptr);
    }

    Tweener* tweener = nullptr;
    std::vector<std::string> journal;
};

TEST_F(TweenerTest, EachEaseGivesItsValuesAtQuarterSteps)
{
    struct Case {
        Ease ease;
        std::vector<float> values;  // after each of four steps of 0.25 s over 1 s, from 0 to 16
    };
    // With t as the elapsed part, after the first step (t = 0.25) InQuad gives 16 * 0.0625 = 1,
    // OutQuad 16 * (1 - 0.5625) = 7 and InOutQuad 16 * 2 * 0.0625 = 2. Past the middle InOutQuad
    // mirrors itself: at 0.75 it gives 16 * (1 - 0.125) = 14.
    const Case cases[] = {
        {Ease::Linear, {4, 8, 12, 16}},
        {Ease::InQuad, {1, 4, 9, 16}},
        {Ease::OutQuad, {7, 12, 15, 16}},
        {Ease::InOutQuad, {2, 8, 14, 16}},
    };
    for (const Case& c : cases) {
        std::vector<float> seen;
        TweenOptions options;
        options.ease = c.ease;
        (void)tweener->Value(0, 16, 1, [&](float v) { seen.push_back(v); }, options);
        // One step more than there are values, so a setter call after the end would show as a
        // fifth entry.
        StepFrames(5, 0.25f);
        EXPECT_THAT(seen, ElementsAreArray(c.values)) << static_cast<int>(c.ease);
    }
}

TEST_F(TweenerTest, ADelayedTweenStartsFromTheValueItFindsWhenTheDelayEnds)
{
    float value = 1;
    TweenOptions options;
    options.delay = 0.5f;
    options.onUpdate = [&] { journal.push_back("step " + std::to_string(value)); };
    options.onComplete = [&] { journal.push_back("complete " + std::to_string(value)); };
    const TweenHandle handle = tweener->To([&] { return value; }, [&](float v) { value = v; }, 9, 1, options);
    Step(0.25f);
    EXPECT_TRUE(journal.empty());
    value = 5;  // changed during the delay: the tween starts from here, when the delay ends
    // The delay of 0.5 ends exactly with this step, which reads the start value 5 and writes it
    // with no progress yet: the first "step 5" in the journal.
    Step(0.25f);
    EXPECT_TRUE(handle.IsActive());
    StepFrames(4, 0.25f);
    // From 5 to 9 over four quarter steps is 1 a step. Each entry shows the value just written, so
    // onUpdate runs after the setter, and onComplete comes after the last onUpdate.
    EXPECT_THAT(journal, ElementsAre("step 5.000000", "step 6.000000", "step 7.000000", "step 8.000000", "step 9.000000",
                                     "complete 9.000000"));
    EXPECT_FALSE(handle.IsActive());
    // Further frames must add nothing once the tween has completed.
    StepFrames(2, 0.25f);
    EXPECT_EQ(journal.size(), 6u);
}

TEST_F(TweenerTest, ScaledTweensFollowTheTimeScaleAndUnscaledOnesDoNot)
{
    float scaled = 0;
    float unscaled = 0;
    (void)tweener->Value(0, 8, 1, [&](float v) { scaled = v; });
    TweenOptions real;
    real.unscaledTime = true;
    (void)tweener->Value(0, 8, 1, [&](float v) { unscaled = v; }, real);
    // The first argument is the scaled frame time, the second the real one: 8 * 0.125 = 1 and 8 *
    // 0.25 = 2.
    world().Step(0.125f, 0.25f);
    EXPECT_EQ(scaled, 1);
    EXPECT_EQ(unscaled, 2);
    // The real clock adds 8 * 0.5 = 4 to reach 6, while a scaled time of zero leaves the other
    // tween where it was.
    world().Step(0, 0.5f);  // paused game clock
    EXPECT_EQ(scaled, 1);
    EXPECT_EQ(unscaled, 6);
}

TEST_F(TweenerTest, KillingStopsWithOrWithoutCompletingAndTheHandleReadsAsGone)
{
    struct Case {
        bool complete;
        float value;  // after one step of a quarter and the kill
        std::vector<std::string> journal;
    };
    // The quarter step brings the value to 4. A plain kill leaves it there; a completing one
    // writes the end value 16 and runs onUpdate once more before onComplete.
    const Case cases[] = {
        {false, 4, {"step"}},
        {true, 16, {"step", "step", "complete"}},
    };
    for (const Case& c : cases) {
        journal.clear();
        float value = 0;
        TweenOptions options;
        options.onUpdate = [&] { journal.push_back("step"); };
        options.onComplete = [&] { journal.push_back("complete"); };
        const TweenHandle handle = tweener->Value(0, 16, 1, [&](float v) { value = v; }, options);
        Step(0.25f);
        handle.Kill(c.complete);
        EXPECT_FALSE(handle.IsActive());
        handle.Kill(true);  // gone: nothing happens again
        // Enough time for the tween to have finished, so an unchanged value and journal prove that
        // it really stopped.
        StepFrames(4, 0.25f);
        EXPECT_EQ(value, c.value);
        EXPECT_EQ(journal, c.journal);
    }
    EXPECT_FALSE(TweenHandle().IsActive());
    EXPECT_EQ(tweener->ActiveCount(), 0u);
}

TEST_F(TweenerTest, AnOldHandleNeverNamesTheTweenThatReusedItsSlot)
{
    const TweenHandle first = tweener->Value(0, 1, 1, [](float) {});
    // Frees the slot, so that the next tween can take it while the old handle still refers to it.
    first.Kill();
    float value = 0;
    const TweenHandle second = tweener->Value(0, 4, 1, [&](float v) { value = v; });
    EXPECT_FALSE(first.IsActive());
    // If the old handle reached the new tween, this would complete it and set value to 4.
    first.Kill(true);
    EXPECT_TRUE(second.IsActive());
    EXPECT_EQ(value, 0);
}

TEST_F(TweenerTest, CallbacksMayKillThemselvesOrOthersAndStartNewTweens)
{
    TweenHandle other;
    TweenHandle self;
    TweenHandle follow;
    float followValue = 0;
    TweenOptions options;
    // The handles are captured by reference because self and other get their tweens only after
    // this lambda is made; they are filled by the time it first runs.
    options.onUpdate = [&] {
        self.Kill(true);  // completes inside its own step, once
        // The other tween was started later and is due in this same pass. Its "other step" must
        // not appear, so a kill counts at once, even for tweens the pass has yet to reach.
        other.Kill();
        follow = tweener->Value(0, 2, 0.25f, [&](float v) { followValue = v; });
    };
    options.onComplete = [&] { journal.push_back("self complete"); };
    self = tweener->Value(0, 1, 1, [](float) {}, options);
    TweenOptions otherOptions;
    otherOptions.onUpdate = [&] { journal.push_back("other step"); };
    other = tweener->Value(0, 1, 1, [](float) {}, otherOptions);
    Step(0.25f);
    EXPECT_THAT(journal, ElementsAre("self complete"));
    EXPECT_FALSE(self.IsActive());
    EXPECT_FALSE(other.IsActive());
    EXPECT_TRUE(follow.IsActive());
    EXPECT_EQ(followValue, 0);  // made during the pass: first stepped in the next frame
    Step(0.25f);
    // A single step of 0.25 covers the whole duration, so the value goes straight to its end.
    EXPECT_EQ(followValue, 2);
}

TEST_F(TweenerTest, PositionAndAlphaTweensMoveTheirTargetsAndEndQuietlyWhenTheTargetGoes)
{
    Engine::SceneObject* object = world().CreateObject("toast");
    Engine::SceneObject* other = world().CreateObject("other");
    object->transform().SetLocalPosition({1, 2, 3});
    other->transform().SetLocalPosition({1, 2, 3});
    auto* group = object->AddComponent<Engine::CanvasGroup>();
    TweenOptions options;
    options.onComplete = [&] { journal.push_back("complete"); };
    const TweenHandle moveY = tweener->LocalMoveY(object->transform(), 10, 1, options);
    const TweenHandle move = tweener->LocalMove(other->transform(), {5, 6, 7}, 0.5f, options);
    const TweenHandle fade = tweener->Fade(*group, 0, 0.5f, options);
    // After a quarter second, y has gone a quarter of the way from 2 to 10, which is 4. The two
    // tweens of half a second are halfway: (1, 2, 3) towards (5, 6, 7) gives (3, 4, 5), and alpha
    // is 0.5.
    Step(0.25f);
    // LocalMoveY must write y alone; x and z keep their values.
    EXPECT_EQ(object->transform().localPosition().x, 1);
    EXPECT_EQ(object->transform().localPosition().y, 4);
    EXPECT_EQ(object->transform().localPosition().z, 3);
    EXPECT_EQ(other->transform().localPosition().x, 3);
    EXPECT_EQ(other->transform().localPosition().y, 4);
    EXPECT_EQ(other->transform().localPosition().z, 5);
    EXPECT_EQ(group->alpha(), 0.5f);
    Step(0.25f);
    EXPECT_FALSE(move.IsActive());
    EXPECT_FALSE(fade.IsActive());
    EXPECT_EQ(other->transform().localPosition().z, 7);
    EXPECT_EQ(object->transform().localPosition().y, 6);
    EXPECT_EQ(group->alpha(), 0);
    // One entry each from the move and the fade; moveY is only half done.
    EXPECT_THAT(journal, ElementsAre("complete", "complete"));
    world().DestroyImmediate(object);
    // The tween finds its target gone in this step and ends without onComplete, so the journal
    // keeps its two entries.
    Step(0.25f);
    EXPECT_FALSE(moveY.IsActive());
    EXPECT_EQ(journal.size(), 2u);
}

TEST_F(TweenerTest, KillingATargetStopsOnlyItsTweens)
{
    Engine::SceneObject* a = world().CreateObject("a");
    Engine::SceneObject* b = world().CreateObject("b");
    auto* groupA = a->AddComponent<Engine::CanvasGroup>();
    auto* groupB = b->AddComponent<Engine::CanvasGroup>();
    const TweenHandle fadeA = tweener->Fade(*groupA, 0, 1);
    const TweenHandle moveA = tweener->LocalMoveY(a->transform(), 8, 1);
    const TweenHandle fadeB = tweener->Fade(*groupB, 0, 1);
    // A target is a single component, not its object: the move on a's transform goes on although
    // groupA sits on the same object. Completing writes alpha 0 at once, without a step.
    tweener->KillTarget(*groupA, true);
    EXPECT_EQ(groupA->alpha(), 0);
    EXPECT_FALSE(fadeA.IsActive());
    EXPECT_TRUE(moveA.IsActive());
    EXPECT_TRUE(fadeB.IsActive());
    tweener->KillTarget(a->transform());
    EXPECT_FALSE(moveA.IsActive());
    // No step has run and this kill does not complete, so y was never written.
    EXPECT_EQ(a->transform().localPosition().y, 0);
}

TEST_F(TweenerTest, AZeroDurationEndsAtTheFirstStepAndBadTimesCountAsZero)
{
    // NaN needs a case of its own: comparisons such as "less than zero" are false for it, so a
    // check for negative times alone would let it through.
    const float cases[] = {0, -1, std::numeric_limits<float>::quiet_NaN()};
    for (float duration : cases) {
        float value = 0;
        TweenOptions options;
        options.delay = duration;
        const TweenHandle handle = tweener->Value(0, 3, duration, [&](float v) { value = v; }, options);
        // Even a tween without duration writes nothing when it is made; its value arrives with the
        // next step.
        EXPECT_EQ(value, 0);
        Step(0.125f);
        EXPECT_EQ(value, 3) << duration;
        EXPECT_FALSE(handle.IsActive());
    }
}

// Written without the fixture, since it needs two worlds, one after the other, each with its own
// data folder.
TEST(TweenerWorldsTest, AHandleOfAnEarlierWorldReadsAsGoneInTheNextWorld)
{
    const Quillborne::Testing::TemporaryFolder folder("quill-tween");
    const auto under = [&](const char* name) {
        Engine::WorldOptions options;
        options.dataRoot = folder / name;
        return options;
    };
    // Declared outside the block so that it outlives the first world, which is destroyed with its
    // tweener at the closing brace.
    TweenHandle handle;
    {
        Engine::World first(under("first"));
        handle = Tweener::Current()->Value(0, 1, 1, [](float) {});
        ASSERT_TRUE(handle.IsActive());
    }
    EXPECT_FALSE(handle.IsActive());
    Engine::World second(under("second"));
    const TweenHandle fresh = Tweener::Current()->Value(0, 1, 1, [](float) {});
    EXPECT_TRUE(fresh.IsActive());
    EXPECT_FALSE(handle.IsActive());  // same slot and generation, another tweener
    // A handle that compared only slot and generation would kill the new tween here.
    handle.Kill(true);
    EXPECT_TRUE(fresh.IsActive());
}

}  // namespace
