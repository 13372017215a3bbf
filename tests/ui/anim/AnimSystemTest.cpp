// The tween engine stepped frame by frame on exact binary deltas: delays, replay rules,
// starters, ValueTo, stop, finish and clear (also from callbacks inside a pass), UI targets
// and the failures that drop a tween.
#include "ui/anim/AnimSystem.h"

#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/World.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/RectTransform.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/LogRecorder.h"

#include <gmock/gmock.h>

#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

namespace Quillborne::Framework::UI::Testing {
namespace {

class AnimSystemTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        // Running() dereferences the singleton without a check. A fatal failure here makes
        // GoogleTest skip the test body, so no test gets that far with a null pointer.
        ASSERT_NE(AnimSystem::GetInstance(), nullptr);
    }
    Engine::SceneObject* Object(const char* name) { return world().CreateObject(name); }
    // Returns the live list itself, not a copy. Its size and contents change as tweens start, stop
    // and end, so read it after the step under test and do not hold iterators across one.
    std::vector<AnimRecord>& Running() { return AnimSystem::GetInstance()->animList; }
    Quillborne::Testing::LogRecorder log;
};

TEST_F(AnimSystemTest, TheSingletonLivesUnderItsHolderPath)
{
    AnimSystem* system = AnimSystem::GetInstance();
    Engine::SceneObject& holder = system->sceneObject();
    EXPECT_EQ(holder.name(), "AnimSystem");
    ASSERT_NE(holder.Parent(), nullptr);
    EXPECT_EQ(holder.Parent()->name(), "UIManager");
    EXPECT_EQ(AnimSystem::GetInstance(), system);
}

TEST_F(AnimSystemTest, ADelayedLinearMoveShowsItsStartThenRunsWithoutTheDelaysOvershoot)
{
    Engine::SceneObject* box = Object("Box");
    std::vector<std::string> calls;
    // Delay 0.375 on 0.25 frames: the second frame overshoots by 0.125 and still does not advance.
    const AnimRecord move = AnimSystem::Move(box, Engine::Vector3{0, 0, 0}, {8, 4, 0}, 0.375f, 1.0f, true,
                                             InterpType::Linear, false, RepeatType::Once, -1, nullptr,
                                             [&](const std::vector<std::any>& arg) {
                                                 calls.push_back(std::any_cast<std::string>(arg.at(0)));
                                             },
                                             {std::string("moved")});
    ASSERT_NE(move, nullptr);
    EXPECT_EQ(move->m_animType, AnimType::LocalPosition);
    // The delay goes from 0.375 to 0.125 and then to -0.125, so two frames show the start. Each
    // later frame adds a quarter of {8, 4, 0} until index 5 reaches the end. The seventh entry
    // would show a tween that moved on after its end.
    const std::vector<Engine::Vector3> expected = {{0, 0, 0}, {0, 0, 0}, {2, 1, 0}, {4, 2, 0},
                                                   {6, 3, 0}, {8, 4, 0}, {8, 4, 0}};
    std::vector<Engine::Vector3> seen;
    for (std::size_t frame = 0; frame < expected.size(); ++frame) {
        Step(0.25f);
        seen.push_back(box->transform().localPosition());
        EXPECT_EQ(calls.size(), frame < 5 ? 0u : 1u) << "frame " << frame;
    }
    EXPECT_THAT(seen, ElementsAreArray(expected));
    EXPECT_THAT(calls, ElementsAre("moved"));
    EXPECT_TRUE(Running().empty());
    EXPECT_TRUE(move->m_removed);
}

TEST_F(AnimSystemTest, APingPangWithACountAlternatesForItsPlaysThenStops)
{
    Engine::SceneObject* box = Object("Box");
    std::vector<float> ends;
    // The end callback samples the object's position, so ends shows that the end value is applied
    // before the call: called too early, it would read 3 instead of 4.
    const AnimRecord swing = AnimSystem::Move(
        box, Engine::Vector3{0, 0, 0}, {4, 0, 0}, 0, 0.5f, true, InterpType::Linear, false, RepeatType::PingPang, 3,
        nullptr, [&](const std::vector<std::any>&) { ends.push_back(box->transform().localPosition().x); });
    ASSERT_NE(swing, nullptr);
    // 0.5 seconds in frames of 0.125 make four frames a play: up to 4, back to 0, up to 4 again.
    // The count of 3 is used up after twelve frames, so the last two entries repeat the 4.
    const std::vector<float> expected = {1, 2, 3, 4, 3, 2, 1, 0, 1, 2, 3, 4, 4, 4};
    std::vector<float> seen;
    for (std::size_t frame = 0; frame < expected.size(); ++frame) {
        Step(0.125f);
        seen.push_back(box->transform().localPosition().x);
    }
    EXPECT_THAT(seen, ElementsAreArray(expected));
    EXPECT_THAT(ends, ElementsAre(4, 0, 4));
    EXPECT_TRUE(Running().empty());
}

TEST_F(AnimSystemTest, RepeatCountsGiveThatManyPlaysAndMinusOneNeverEnds)
{
    struct Case {
        RepeatType repeat;
        int count;
        std::size_t plays;  // within 16 frames of a 4-frame tween
    };
    // 16 frames of 0.125 are 2 seconds, room for four plays of 0.5. An endless Loop fills them, a
    // count of 3 stops after twelve frames, and a count of 0 gives one play, just as 1 does. Once
    // plays once in spite of its -1. For PingPang each direction counts as a play.
    const Case cases[] = {{RepeatType::Once, -1, 1}, {RepeatType::Loop, -1, 4}, {RepeatType::Loop, 0, 1},
                          {RepeatType::Loop, 1, 1},  {RepeatType::Loop, 3, 3},  {RepeatType::PingPang, 2, 2}};
    for (const Case& c : cases) {
        std::size_t plays = 0;
        std::vector<float> values;
        const AnimRecord tween = AnimSystem::CustomMethodToFloat(
            [&](float v) { values.push_back(v); }, 0, 1, 0.5f, 0, InterpType::Linear, false, c.repeat, c.count,
            [&](const std::vector<std::any>&) { ++plays; });
        StepFrames(16, 0.125f);
        EXPECT_EQ(plays, c.plays) << static_cast<int>(c.repeat) << " count " << c.count;
        // Loop restarts from the start value; the delay is not restored.
        if (c.repeat == RepeatType::Loop && values.size() > 4) {
            // Index 4 is the first step of the second play: 0.125 of 0.5 seconds is 0.25. Loop
            // cases with a count of 0 or 1 deliver four values and are passed over by the size
            // check.
            EXPECT_EQ(values[4], 0.25f);
        }
        // The endless Loop is still running here, and its functions hold references to this
        // round's plays and values. Without the clear, the next round would step it after those
        // are gone.
        AnimSystem::ClearAllAnim();
    }
    // A colour tween under PingPang restarts from its start colour.
    Engine::SceneObject* panel = Object("Panel");
    auto* image = panel->AddComponent<Engine::Image>();
    AnimSystem::UIColor(panel, Engine::Color{0, 0, 0, 1}, {1, 1, 1, 1}, 0.5f, 0, InterpType::Linear, true, false,
                        RepeatType::PingPang, -1);
    // Four frames finish the first play on white; the fifth is a quarter into the next one.
    // Starting again from black gives 0.25, whereas a swing back would give 0.75.
    StepFrames(5, 0.125f);
    EXPECT_EQ(image->color(), (Engine::Color{0.25f, 0.25f, 0.25f, 1}));
}

TEST_F(AnimSystemTest, ADurationOfZeroEndsAtItsFirstStepOnTheEndValueWhateverItsDelay)
{
    Engine::SceneObject* box = Object("Box");
    int called = 0;
    // The 5.0f after the count is the delay. With a duration of 0 a single step of 0.125 is
    // enough, and neither the delay nor the OutBounce curve shows in the result.
    AnimSystem::Scale(box, Engine::Vector3{1, 1, 1}, {3, 3, 3}, 0, InterpType::OutBounce, false, RepeatType::Once, -1,
                      5.0f, [&](const std::vector<std::any>&) { ++called; });
    Step(0.125f);
    EXPECT_EQ(box->transform().localScale(), (Engine::Vector3{3, 3, 3}));
    EXPECT_EQ(called, 1);
    EXPECT_TRUE(Running().empty());
}

// Tweens A, B, C in that order; A ends on the first frame and its callback acts on B.
// C must be stepped on every frame all the same.
TEST_F(AnimSystemTest, StopAndFinishFromACallbackInsideAPassLetNoOtherTweenSkipAFrame)
{
    enum class Act { Stop, Finish, StopByObject, ClearAll };
    for (Act act : {Act::Stop, Act::Finish, Act::StopByObject, Act::ClearAll}) {
        Engine::SceneObject* bObject = Object("B");
        std::vector<float> bValues, cValues;
        int bCalled = 0;
        // Declared ahead of A because A's callback captures it by reference, and filled in below
        // once B exists. The callback first runs inside StepFrames, when b is already set.
        AnimRecord b;
        AnimSystem::CustomMethodToFloat([](float) {}, 0, 1, 0.125f, 0, InterpType::Linear, false, RepeatType::Once, -1,
                                        [&](const std::vector<std::any>&) {
                                            switch (act) {
                                            case Act::Stop: AnimSystem::StopAnim(b.get()); break;
                                            case Act::Finish: AnimSystem::FinishAnim(b.get()); break;
                                            case Act::StopByObject: AnimSystem::StopAnim(bObject); break;
                                            case Act::ClearAll: AnimSystem::ClearAllAnim(); break;
                                            }
                                        });
        // B starts second, between A and C, so ending it during the pass touches the entry right
        // after the running one. Its 1 second is far from over by then, so a call of its end
        // callback must come from the action.
        b = AnimSystem::Move(bObject, Engine::Vector3{0, 0, 0}, {8, 0, 0}, 0, 1.0f, true, InterpType::Linear, false,
                             RepeatType::Once, -1, nullptr, [&](const std::vector<std::any>&) { ++bCalled; });
        AnimSystem::CustomMethodToFloat([&](float v) { cValues.push_back(v); }, 0, 1, 0.5f);
        StepFrames(2, 0.125f);
        const int which = static_cast<int>(act);
        if (act == Act::ClearAll) {
            // Cleared with the rest, C is never stepped again.
            EXPECT_TRUE(cValues.empty()) << which;
        } else {
            // 0.125 of 0.5 seconds a frame gives 0.25 and 0.5. If removing B shifted C into a
            // place the pass had gone by, the first step would be lost and the list would hold
            // just 0.25.
            EXPECT_THAT(cValues, ElementsAre(0.25f, 0.5f)) << which;
        }
        if (act == Act::Finish) {
            EXPECT_EQ(bObject->transform().localPosition().x, 8.0f);
            EXPECT_EQ(bCalled, 1);
        } else {
            EXPECT_EQ(bCalled, 0) << which;
        }
        EXPECT_TRUE(b->m_removed) << which;
        // In the rounds that leave C running, it has used half of its time and still refers to
        // this round's cValues, so it must go before the round ends.
        AnimSystem::ClearAllAnim();
    }
}

TEST_F(AnimSystemTest, ClearAllWithCallbacksCallsEachOnceAndKeepsTweensTheyStart)
{
    std::vector<int> called;
    // Declared first and assigned after, since the function hands itself on as the callback of the
    // tween it starts and so has to exist before its own body can name it.
    AnimCallBack restart;
    restart = [&](const std::vector<std::any>& arg) {
        called.push_back(std::any_cast<int>(arg.at(0)));
        // Starts a new tween each time: a walk over the live list would never end.
        AnimSystem::CustomMethodToFloat([](float) {}, 0, 1, 10.0f, 0, InterpType::Linear, false, RepeatType::Once, -1,
                                        restart, {100});
    };
    AnimSystem::CustomMethodToFloat([](float) {}, 0, 1, 10.0f, 0, InterpType::Linear, false, RepeatType::Once, -1,
                                    restart, {1});
    AnimSystem::CustomMethodToFloat([](float) {}, 0, 1, 10.0f, 0, InterpType::Linear, false, RepeatType::Once, -1,
                                    restart, {2});
    Step(0.125f);
    // The argument true asks for the callbacks. Tweens 1 and 2 are each called once and start a
    // replacement tagged 100; were the clear to take in the replacements too, 100 would appear in
    // called.
    AnimSystem::ClearAllAnim(true);
    EXPECT_THAT(called, ElementsAre(1, 2));
    ASSERT_EQ(Running().size(), 2u);
    for (const AnimRecord& anim : Running()) EXPECT_EQ(std::any_cast<int>(anim->m_parameter.at(0)), 100);
    // The same from a callback inside a pass.
    called.clear();
    // (Its own callback is called back by the clear as well: the flag lets that call pass.)
    bool clearing = false;
    AnimSystem::CustomMethodToFloat([](float) {}, 0, 1, 0.125f, 0, InterpType::Linear, false, RepeatType::Once, -1,
                                    [&](const std::vector<std::any>&) {
                                        if (clearing) return;
                                        clearing = true;
                                        AnimSystem::ClearAllAnim(true);
                                    });
    Step(0.125f);
    EXPECT_THAT(called, ElementsAre(100, 100));
    EXPECT_EQ(Running().size(), 2u);
}

TEST_F(AnimSystemTest, StopAnimOfAnObjectCallsBackInStartOrderAndNullStopsNothing)
{
    Engine::SceneObject* box = Object("Box");
    Engine::SceneObject* other = Object("Other");
    std::vector<std::string> order;
    // Makes a callback that records its label. The label is captured by value because the callback
    // runs after note has returned, when a reference to the parameter would dangle.
    auto note = [&](const char* what) { return [&order, what](const std::vector<std::any>&) { order.push_back(what); }; };
    AnimSystem::Move(box, Engine::Vector3{0, 0, 0}, {8, 0, 0}, 0, 1.0f, true, InterpType::Linear, false,
                     RepeatType::Once, -1, nullptr, note("move"));
    AnimSystem::Scale(box, std::nullopt, {2, 2, 2}, 1.0f, InterpType::Linear, false, RepeatType::Once, -1, 0,
                      note("scale"));
    AnimSystem::Move(other, Engine::Vector3{0, 0, 0}, {8, 0, 0}, 0, 1.0f, true, InterpType::Linear, false,
                     RepeatType::Once, -1, nullptr, note("other"));
    float free = -1;
    AnimSystem::CustomMethodToFloat([&](float v) { free = v; }, 0, 1, 1.0f);
    Step(0.25f);

    // The casts choose between the object and the record overload; the bare nullptr has to resolve
    // without one. The custom tween has no object, so a null object must not be taken as a match
    // for it.
    AnimSystem::StopAnim(static_cast<Engine::SceneObject*>(nullptr), true);
    AnimSystem::StopAnim(static_cast<AnimData*>(nullptr), true);
    AnimSystem::StopAnim(nullptr, true);
    EXPECT_EQ(Running().size(), 4u);

    AnimSystem::StopAnim(box, true);
    EXPECT_THAT(order, ElementsAre("move", "scale"));
    EXPECT_EQ(box->transform().localPosition().x, 2.0f);  // left where it was
    Step(0.25f);
    EXPECT_EQ(box->transform().localPosition().x, 2.0f);
    EXPECT_EQ(other->transform().localPosition().x, 4.0f);
    EXPECT_EQ(free, 0.5f);
    // A stopped record stops nothing a second time.
    const AnimRecord stopped = AnimSystem::Move(box, std::nullopt, {0, 0, 0});
    // The first call removes the record; the second call and the finish then leave the list alone.
    // The two that remain are other's move and the custom tween.
    AnimSystem::StopAnim(stopped.get(), true);
    AnimSystem::StopAnim(stopped.get(), true);
    AnimSystem::FinishAnim(stopped.get());
    EXPECT_EQ(Running().size(), 2u);
}

TEST_F(AnimSystemTest, FinishAnimOnATweenInItsDelayAppliesTheEndAndCallsBackAtOnce)
{
    Engine::SceneObject* box = Object("Box");
    int called = 0;
    // A Loop with a count of -1 would go on without end, so the empty list below shows that
    // finishing overrides the replay rule. When FinishAnim is called, 1.75 seconds of the delay
    // are left, and the end value and callback arrive inside that call.
    const AnimRecord move = AnimSystem::Move(box, Engine::Vector3{0, 0, 0}, {8, 0, 0}, 2.0f, 1.0f, true,
                                             InterpType::InQuad, false, RepeatType::Loop, -1, nullptr,
                                             [&](const std::vector<std::any>&) { ++called; });
    Step(0.25f);
    EXPECT_EQ(box->transform().localPosition().x, 0.0f);
    AnimSystem::FinishAnim(move.get());
    EXPECT_EQ(box->transform().localPosition().x, 8.0f);
    EXPECT_EQ(called, 1);
    EXPECT_TRUE(Running().empty());
}

TEST_F(AnimSystemTest, RotationsAreNormalisedAfterTheLerp)
{
    Engine::SceneObject* box = Object("Box");
    AnimSystem::Rotation(box, Engine::Quaternion{0, 0, 0, 1}, Engine::Quaternion{0, 1, 0, 0}, 1.0f, 0, true,
                         InterpType::Linear);
    // Halfway, the plain lerp gives {0, 0.5, 0, 0.5} with a squared length of 0.5. Divided by its
    // length, y and w become the square root of 0.5, about 0.707, and the squares add up to 1.
    StepFrames(2, 0.25f);
    const Engine::Quaternion q = box->transform().localRotation();
    EXPECT_NEAR(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w, 1.0f, 1e-6);
    EXPECT_NEAR(q.y, std::sqrt(0.5f), 1e-6);
    EXPECT_NEAR(q.w, std::sqrt(0.5f), 1e-6);
    // The Euler form turns its angles into rotations; Rotate eases the angles themselves.
    Engine::SceneObject* wheel = Object("Wheel");
    AnimSystem::Rotate(wheel, std::nullopt, {0, 0, 180}, 1.0f, 0, true, InterpType::Linear);
    StepFrames(2, 0.25f);
    // Half of 180 degrees about z turns the x axis onto the y axis. Comparing a turned vector
    // avoids the sign of the quaternion, as q and -q are the same rotation.
    const Engine::Vector3 turned = wheel->transform().localRotation() * Engine::Vector3{1, 0, 0};
    EXPECT_NEAR(turned.x, 0.0f, 1e-5);
    EXPECT_NEAR(turned.y, 1.0f, 1e-5);
}

TEST_F(AnimSystemTest, UIAlphaAndColourCollectTheirGraphicsAsTheirChildRulesSay)
{
    Engine::SceneObject* panel = Object("Panel");
    auto* own = panel->AddComponent<Engine::Image>();
    own->SetColor({1, 0, 0, 1});
    Engine::SceneObject* hidden = Object("Hidden");
    hidden->SetParent(panel);
    auto* hiddenText = hidden->AddComponent<Engine::Text>();
    hiddenText->SetColor({0, 1, 0, 1});
    hidden->SetActive(false);
    Engine::SceneObject* masked = Object("Masked");
    masked->SetParent(panel);
    auto* maskImage = masked->AddComponent<Engine::Image>();
    masked->AddComponent<Engine::Mask>();

    AnimSystem::UIAlpha(panel, 1.0f, 0.0f, 1.0f, 0, InterpType::Linear);
    Step(0.25f);
    EXPECT_EQ(own->color(), (Engine::Color{1, 0, 0, 0.75f}));
    EXPECT_EQ(hiddenText->color(), (Engine::Color{0, 1, 0, 0.75f}));  // inactive children fade too
    EXPECT_EQ(maskImage->color(), (Engine::Color{1, 1, 1, 1}));        // a mask's own graphic does not
    // Left running, the alpha tween would go on writing to the same graphics during the colour
    // tween and spoil the values compared below.
    AnimSystem::ClearAllAnim();

    AnimSystem::UIColor(panel, Engine::Color{0, 0, 0, 0}, {1, 1, 1, 1}, 1.0f, 0, InterpType::Linear);
    StepFrames(2, 0.25f);
    EXPECT_EQ(own->color(), (Engine::Color{0.5f, 0.5f, 0.5f, 0.5f}));
    EXPECT_EQ(hiddenText->color(), (Engine::Color{0, 1, 0, 0.75f}));  // active children only
    AnimSystem::ClearAllAnim();

    // Without a start value or a graphic, the alpha starts from 1.
    const AnimRecord bare = AnimSystem::UIAlpha(Object("Bare"), std::nullopt, 0.0f);
    EXPECT_EQ(bare->m_fromFloat, 1.0f);
}

TEST_F(AnimSystemTest, RectanglePositionAndSizeTweensAndTheirMissingRectangle)
{
    Engine::SceneObject* card = Object("Card");
    auto* rect = card->AddComponent<Engine::RectTransform>();
    rect->SetAnchoredPosition({10, 20});
    // Without a start value both tweens begin at what the rectangle has. Halfway, the position has
    // gone from {10, 20} to {20, 30}; a size of {150, 200} on the way to {200, 300} means it began
    // at {100, 100}.
    AnimSystem::UIMove(card, std::nullopt, {30, 40, 0}, 1.0f, 0, InterpType::Linear);
    AnimSystem::UISizeDelta(card, std::nullopt, {200, 300}, 1.0f, 0, InterpType::Linear);
    StepFrames(2, 0.25f);
    EXPECT_EQ(rect->anchoredPosition(), (Engine::Vector2{20, 30}));
    EXPECT_EQ(rect->sizeDelta(), (Engine::Vector2{150, 200}));
    AnimSystem::ClearAllAnim();

    // A size tween without a rectangle logs at every step and ends normally; a position tween
    // without one fails and is dropped without its callback.
    Engine::SceneObject* plain = Object("Plain");
    int sized = 0, moved = 0;
    // Both tweens last two steps of 0.125, so a normal end would call each back by the second one.
    // The counters therefore tell the two fates apart: 1 for the size tween, 0 for the dropped
    // one.
    AnimSystem::UISizeDelta(plain, Engine::Vector2{0, 0}, {1, 1}, 0.25f, 0, InterpType::Linear, false,
                            RepeatType::Once, -1, [&](const std::vector<std::any>&) { ++sized; });
    AnimSystem::UIMove(plain, Engine::Vector3{0, 0, 0}, {1, 1, 0}, 0.25f, 0, InterpType::Linear, false,
                       RepeatType::Once, -1, [&](const std::vector<std::any>&) { ++moved; });
    StepFrames(2, 0.125f);
    EXPECT_EQ(sized, 1);
    EXPECT_EQ(moved, 0);
    EXPECT_TRUE(Running().empty());
    EXPECT_TRUE(log.Contains("AnimSystem Error ! SceneObjectName: Plain Exception: The object carries no RectTransform."));
    EXPECT_TRUE(log.Contains("Plain 缺少 RectTransform 组件，无法改变尺寸"));
}

TEST_F(AnimSystemTest, FailuresDropTheTweenButCallbackAndValueErrorsDoNot)
{
    Engine::SceneObject* doomed = Object("Doomed");
    int called = 0;
    AnimSystem::Move(doomed, Engine::Vector3{0, 0, 0}, {1, 0, 0}, 0, 1.0f, true, InterpType::Linear, false,
                     RepeatType::Once, -1, nullptr, [&](const std::vector<std::any>&) { ++called; });
    world().DestroyImmediate(doomed);
    Step(0.125f);
    EXPECT_EQ(called, 0);
    EXPECT_TRUE(Running().empty());
    // Fatal, since back() on an empty list is undefined. The rfind with position 0 tests for a
    // prefix, so the exception text after it is left open.
    ASSERT_FALSE(log.Errors().empty());
    EXPECT_EQ(log.Errors().back().rfind("AnimSystem Error ! SceneObjectName: Doomed Exception: ", 0), 0u);

    // A throwing value function is logged and the tween goes on; a throwing callback is logged
    // and the replay rule still runs.
    std::vector<float> values;
    int plays = 0;
    AnimSystem::CustomMethodToFloat(
        [&](float v) {
            // Recorded before the throw, so values holds each step that reached the function: two
            // per play of 0.25 seconds, four in two plays, and none on the fifth frame.
            values.push_back(v);
            throw std::runtime_error("value failed");
        },
        0, 1, 0.25f, 0, InterpType::Linear, false, RepeatType::Loop, 2,
        [&](const std::vector<std::any>&) {
            ++plays;
            throw std::runtime_error("callback failed");
        });
    StepFrames(5, 0.125f);
    EXPECT_THAT(values, ElementsAre(0.5f, 1, 0.5f, 1));
    EXPECT_EQ(plays, 2);
    EXPECT_TRUE(log.Contains("value failed"));
    EXPECT_TRUE(log.Contains("callback failed"));
}

TEST_F(AnimSystemTest, BezierMovesRefuseMissingPointsAndFollowTheirPath)
{
    Engine::SceneObject* ball = Object("Ball");
    // The written-out vector type chooses the overload, points here and radii further down.
    // Missing points give nullptr and a logged error, while a single radius throws.
    EXPECT_EQ(AnimSystem::BezierMove(ball, Engine::Vector3{0, 0, 0}, {10, 0, 0}, std::vector<Engine::Vector3>{}), nullptr);
    EXPECT_EQ(AnimSystem::BezierMove(ball, Engine::Vector3{0, 0, 0}, {10, 0, 0}, std::vector<Engine::Vector3>{{1, 1, 1}},
                                     0.5f, 0, RepeatType::Once, -1, InterpType::Default, true, PathType::Bezier3),
              nullptr);
    EXPECT_THAT(log.Errors(), ElementsAre("BezierMove: the control-point array is empty.",
                                          "BezierMove: a Bezier3 path needs two control points."));
    EXPECT_THROW(AnimSystem::BezierMove(ball, Engine::Vector3{0, 0, 0}, {10, 0, 0}, 1.0f, std::vector<float>{1.0f}),
                 std::invalid_argument);
    EXPECT_TRUE(Running().empty());

    AnimSystem::BezierMove(ball, Engine::Vector3{0, 0, 0}, {10, 0, 0}, std::vector<Engine::Vector3>{{5, 5, 0}}, 1.0f);
    StepFrames(2, 0.25f);
    // At half time a curve with one control point weighs start, control and end by 0.25, 0.5 and
    // 0.25: x is 2.5 + 2.5 = 5 and y is 0.5 * 5 = 2.5.
    EXPECT_EQ(ball->transform().localPosition(), (Engine::Vector3{5, 2.5f, 0}));
    AnimSystem::ClearAllAnim();

    // Radii on one z plane keep the path in it; the radius forms play once.
    ball->transform().SetLocalPosition({0, 0, 2});
    const AnimRecord drawn = AnimSystem::BezierMove(ball, {10, 0, 2}, 1.0f, RepeatType::Loop, std::vector<float>{1, 1});
    ASSERT_NE(drawn, nullptr);
    EXPECT_EQ(drawn->m_repeatCount, 1);
    Step(0.25f);
    EXPECT_EQ(ball->transform().localPosition().z, 2.0f);
}

TEST_F(AnimSystemTest, ValueToStartsFromTheTableAndRefusesWrongTypes)
{
    Engine::SceneObject* box = Object("Box");
    int called = 0;
    // Keys and values alternate. Repeat rule, count and child flag are left out, and the record
    // below shows their defaults: Once, -1 and false. Values are checked by type, so the duration
    // has to be the float 1.0f.
    AnimParamHash table({AnimParamType::GameObj, box, AnimParamType::AnimType, AnimType::LocalScale,
                         AnimParamType::FromV3, Engine::Vector3{0, 0, 0}, AnimParamType::ToV3, Engine::Vector3{4, 4, 4},
                         AnimParamType::Time, 1.0f, AnimParamType::InteType, InterpType::Linear, AnimParamType::CallBack,
                         AnimCallBack([&](const std::vector<std::any>&) { ++called; })});
    const AnimRecord scale = AnimSystem::ValueTo(table);
    ASSERT_NE(scale, nullptr);
    EXPECT_EQ(scale->m_repeatType, RepeatType::Once);
    EXPECT_EQ(scale->m_repeatCount, -1);
    EXPECT_FALSE(scale->m_isChild);
    StepFrames(4, 0.25f);
    EXPECT_EQ(box->transform().localScale(), (Engine::Vector3{4, 4, 4}));
    EXPECT_EQ(called, 1);

    EXPECT_THROW(AnimSystem::ValueTo(AnimParamHash({AnimParamType::Time, 1.0})), std::invalid_argument);  // a double
    EXPECT_THROW(AnimParamHash({AnimParamType::Time}), std::out_of_range);
    EXPECT_THROW(AnimParamHash({11, 1.0f}), std::invalid_argument);
    EXPECT_TRUE(Running().empty());

    // A Bezier path from the table without points or radii logs and ends at its first step
    // without its callback.
    AnimSystem::ValueTo(AnimParamHash({AnimParamType::GameObj, box, AnimParamType::PathType, PathType::Bezier2,
                                       AnimParamType::Time, 1.0f, AnimParamType::CallBack,
                                       AnimCallBack([&](const std::vector<std::any>&) { ++called; })}));
    EXPECT_TRUE(log.Contains("bezierInit(): v3Contral && floatContral == null"));
    Step(0.25f);
    EXPECT_EQ(called, 1);
    EXPECT_TRUE(Running().empty());
}

TEST_F(AnimSystemTest, AMoveWithATargetTransformEndsOnTheTargetOfThatFrame)
{
    Engine::SceneObject* box = Object("Box");
    Engine::SceneObject* goal = Object("Goal");
    goal->transform().SetPosition({8, 0, 0});
    // With a target transform the end value {0, 0, 0} has no effect: halfway, the box is at half
    // of the goal's {8, 0, 0}. After the goal moves, the box ends on its new place {16, 8, 0}, not
    // on the one it had at the start. The false asks for world positions.
    AnimSystem::Move(box, Engine::Vector3{0, 0, 0}, {0, 0, 0}, 0, 1.0f, false, InterpType::Linear, false,
                     RepeatType::Once, -1, &goal->transform());
    StepFrames(2, 0.25f);
    EXPECT_EQ(box->transform().position(), (Engine::Vector3{4, 0, 0}));
    goal->transform().SetPosition({16, 8, 0});
    StepFrames(2, 0.25f);
    EXPECT_EQ(box->transform().position(), (Engine::Vector3{16, 8, 0}));
}

TEST_F(AnimSystemTest, BlinkTogglesTheActiveStateEverySpaceOnScaledTime)
{
    Engine::SceneObject* lamp = Object("Lamp");
    AnimSystem::Blink(lamp, 0.25f, 2.0f);
    std::vector<bool> seen;
    // Eight frames of 0.125 make 1 second, which stays below the 2.0f passed to Blink. Read after
    // each step, the lamp goes off on the second frame and comes on again on the sixth.
    for (int frame = 0; frame < 8; ++frame) {
        Step(0.125f);
        seen.push_back(lamp->activeSelf());
    }
    // The countdown starts at 0: it goes below 0 on the first frame and turns on the second,
    // then every three frames of 0.125 after its reset to 0.25.
    EXPECT_THAT(seen, ElementsAre(true, false, false, false, false, true, true, true));
}

TEST_F(AnimSystemTest, AVector4TweenDeliversAllFourComponents)
{
    Engine::Vector4 seen;
    // The four end components differ, and a quarter of the way gives {1, 2, 3, 4}, so one that is
    // swapped or left out would show.
    AnimSystem::CustomMethodToVector4([&](Engine::Vector4 v) { seen = v; }, {0, 0, 0, 0}, {4, 8, 12, 16}, 1.0f, 0,
                                      InterpType::Linear);
    Step(0.25f);
    EXPECT_EQ(seen, (Engine::Vector4{1, 2, 3, 4}));
}

}  // namespace
}  // namespace Quillborne::Framework::UI::Testing
