// Extension helpers on engine types: rotations, the turn angle, subtree operations,
// cross-fades, particle effects and save texts.
#include "kernel/utility/ExpandMethod.h"

#include "tests/support/EngineFixture.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

using Engine::Color;
using Engine::Vector2;
using Engine::Vector3;
using Quillborne::Framework::ExpandMethod;

// Compares with an absolute tolerance, because sine and cosine in float leave tiny remainders
// where the exact result is 0.
void ExpectNear(const Vector3& got, const Vector3& expected, const char* what = "")
{
    EXPECT_NEAR(got.x, expected.x, 1e-6f) << what;
    EXPECT_NEAR(got.y, expected.y, 1e-6f) << what;
    EXPECT_NEAR(got.z, expected.z, 1e-6f) << what;
}

// ---- Rotations ----

TEST(ExpandMethodRotation, AQuarterTurnTakesXToZOneWayAndToMinusZTheOther)
{
    // At 90 degrees the cosine is 0 and the sine 1, so z becomes x * 1 = 1. The second method uses
    // the opposite sign for the sine and gives -1.
    ExpectNear(ExpandMethod::Vector3RotateInXZ({1, 0, 0}, 90), {0, 0, 1});
    ExpectNear(ExpandMethod::Vector3RotateInXZ2({1, 0, 0}, 90), {0, 0, -1});
    ExpectNear(ExpandMethod::Vector3RotateInXZ({0, 7, 2}, 180), {0, 7, -2}, "height kept");
    ExpectNear(ExpandMethod::Vector3RotateInXZ2(ExpandMethod::Vector3RotateInXZ({3, 1, -2}, 37), 37), {3, 1, -2},
               "the two turn opposite ways");
}

TEST(ExpandMethodRotation, APositionTurnsAboutTheCentreAndKeepsItsHeight)
{
    const Vector3 center{10, 5, 10};
    // The offset from the centre in x and z is (1, 0). A quarter turn takes x to minus z, as
    // Vector3RotateInXZ2 does, giving (0, -1), and adding the centre gives (10, 9). The centre's
    // height of 5 plays no part.
    ExpectNear(ExpandMethod::PostionRotateInXZ({11, 2, 10}, center, 90), {10, 2, 9});
    ExpectNear(ExpandMethod::PostionRotateInXZ({11, 2, 10}, center, 0), {11, 2, 10});
    ExpectNear(ExpandMethod::PostionRotateInXZ({12, 0, 10}, center, 180), {8, 0, 10});
}

TEST(ExpandMethodRotation, RotationAnglesTurnOneWayOrTheOther)
{
    struct Case {
        Vector3 dir, aim;
        float expected;
    };
    // The angle is counted from z towards x, so the order of the arguments matters: z to x is 90,
    // while x to z is 360 - 90 = 270. The value 0.70710677 is the sine and cosine of 45 degrees,
    // which keeps those vectors at unit length.
    const Case cases[] = {
        {{0, 0, 1}, {1, 0, 0}, 90},
        {{1, 0, 0}, {0, 0, 1}, 270},
        {{0, 0, 1}, {0, 0, 1}, 0},
        {{0, 0, 1}, {0, 0, -1}, 180},
        {{0, 0, 1}, {0.70710677f, 0, 0.70710677f}, 45},
        {{0, 0, 1}, {-0.70710677f, 0, 0.70710677f}, 315},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(ExpandMethod::GetRotationAngle(c.dir, c.aim), c.expected, 1e-3f)
            << c.dir.x << "," << c.dir.z << " -> " << c.aim.x << "," << c.aim.z;
}

TEST(ExpandMethodRotation, RoundingPastPlusOrMinusOneNeverGivesNotANumber)
{
    // Float dot products of these near-unit vectors are just past 1 and just past -1.
    const Vector3 longer{0, 0, 1.0000001f};
    // An arc cosine of a value beyond 1 or -1 is not a number, so such a product has to count as
    // exactly 1 or -1, giving exactly 0 or 180.
    EXPECT_EQ(ExpandMethod::GetRotationAngle(longer, longer), 0.0f);
    const Vector3 back{0, 0, -1.0000001f};
    EXPECT_EQ(ExpandMethod::GetRotationAngle(longer, back), 180.0f);
}

TEST(ExpandMethodRotation, AZeroOrNotANumberVectorGivesZero)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // A zero vector has no direction to measure from, and 0 is the agreed answer whichever
    // argument it is.
    EXPECT_EQ(ExpandMethod::GetRotationAngle({0, 0, 0}, {1, 0, 0}), 0.0f);
    EXPECT_EQ(ExpandMethod::GetRotationAngle({1, 0, 0}, {0, 0, 0}), 0.0f);
    EXPECT_EQ(ExpandMethod::GetRotationAngle({nan, 0, 1}, {1, 0, 0}), 0.0f);
    const float inf = std::numeric_limits<float>::infinity();
    // No particular angle is promised for infinite parts, just a result that is a number.
    EXPECT_FALSE(std::isnan(ExpandMethod::GetRotationAngle({inf, 0, -inf}, {1, 0, 1})));
}

TEST(ExpandMethodRotation, AnglesStayBelow360AllRoundTheCircle)
{
    for (int degrees = 0; degrees < 360; ++degrees) {
        // This rotation runs against the direction in which the angle is counted, so 90 here
        // measures about 270. The test therefore checks the range and not the value.
        const Vector3 aim = ExpandMethod::Vector3RotateInXZ({0, 0, 1}, static_cast<float>(degrees));
        const float angle = ExpandMethod::GetRotationAngle({0, 0, 1}, aim);
        ASSERT_GE(angle, 0.0f) << degrees;
        // A tiny negative angle plus 360 can round to exactly 360 in float, which has to come out
        // below 360 all the same.
        ASSERT_LT(angle, 360.0f) << degrees;
    }
}

// ---- Save texts ----

TEST(ExpandMethodSaveString, ValuesAreJoinedByBars)
{
    EXPECT_EQ(ExpandMethod::ToSaveString(Vector3{1, 2.5f, -3}), "1|2.5|-3");
    EXPECT_EQ(ExpandMethod::ToSaveString(Vector2{0.1f, 100000}), "0.1|100000");
    EXPECT_EQ(ExpandMethod::ToSaveString(Color{1, 0.5f, 0.25f, 0}), "1|0.5|0.25|0");
    // Numbers keep seven significant digits: a third gives 0.3333333, and 12345678 is rounded and
    // takes an exponent. Exponents have a sign after E, except that a minus needs no extra mark,
    // and at least two digits, as in 1E-05.
    EXPECT_EQ(ExpandMethod::ToSaveString(Vector3{1.0f / 3, 12345678, 1e-5f}), "0.3333333|1.234568E+07|1E-05");
}

TEST(ExpandMethodSaveString, TextsAreJoinedInOrderAsTheyStand)
{
    EXPECT_EQ(ExpandMethod::ToSaveString(std::vector<std::string>{}), "");
    // The empty text keeps its place between two bars, so the position of the later texts is not
    // lost.
    EXPECT_EQ(ExpandMethod::ToSaveString(std::vector<std::string>{"a", "", "c"}), "a||c");
    const std::array<std::string, 2> texts{"x|y", "z"};
    // A bar inside a text is not escaped, so these two texts give the same result as the three
    // texts x, y and z.
    EXPECT_EQ(ExpandMethod::ToSaveString(texts), "x|y|z");
}

// ---- Scene objects ----

class ExpandMethodScene : public EngineTest {
protected:
    // root / a / a1, root / b (b inactive) / b1
    void SetUp() override
    {
        // Has to run first, because Make creates its objects in the fixture's world.
        EngineTest::SetUp();
        root = Make("root", nullptr);
        a = Make("a", root);
        a1 = Make("a1", a);
        b = Make("b", root);
        b1 = Make("b1", b);
        // Switches off b's own flag alone; b1 keeps its own flag on and is inactive just through
        // its parent.
        b->SetActive(false);
    }

    Engine::SceneObject* Make(const char* name, Engine::SceneObject* parent)
    {
        Engine::SceneObject* object = world().CreateObject(name);
        object->SetParent(parent);
        return object;
    }

    Engine::SceneObject* root = nullptr;
    Engine::SceneObject* a = nullptr;
    Engine::SceneObject* a1 = nullptr;
    Engine::SceneObject* b = nullptr;
    Engine::SceneObject* b1 = nullptr;
};

TEST_F(ExpandMethodScene, SetLayerReachesEveryDescendantActiveOrNot)
{
    // Starting in the middle of the tree shows that the layer goes down to a1 but not up to root.
    ExpandMethod::SetLayer(*a, 3);
    EXPECT_EQ(root->layer(), 0);
    EXPECT_EQ(a->layer(), 3);
    EXPECT_EQ(a1->layer(), 3);
    ExpandMethod::SetLayer(*root, 5);
    for (Engine::SceneObject* object : {root, a, a1, b, b1}) EXPECT_EQ(object->layer(), 5) << object->name();
}

TEST_F(ExpandMethodScene, SetScaleTouchesDescendantsOnlyWhenAsked)
{
    ExpandMethod::SetScale(root->transform(), {2, 2, 2}, false);
    EXPECT_EQ(root->transform().localScale(), (Vector3{2, 2, 2}));
    EXPECT_EQ(a->transform().localScale(), (Vector3{1, 1, 1}));

    // Each object gets the same local scale, and local scales multiply down the tree, so a1 ends
    // up 3 * 3 * 3 = 27 times as large in x.
    ExpandMethod::SetScale(root->transform(), {3, 1, 0.5f}, true);
    for (Engine::SceneObject* object : {root, a, a1, b, b1})
        EXPECT_EQ(object->transform().localScale(), (Vector3{3, 1, 0.5f})) << object->name();
}

// Counts the switches that reach a component, which makes a needless change of the active flag
// visible.
struct EnableCounter : Engine::Component {
    int enables = 0;
    int disables = 0;

protected:
    void OnEnable() override { ++enables; }
    void OnDisable() override { ++disables; }
};

TEST_F(ExpandMethodScene, SetActiveOptimizeChangesOnlyAFlagThatDiffers)
{
    auto* counter = a->AddComponent<EnableCounter>();
    ExpandMethod::SetActiveOptimize(*a, true);
    EXPECT_EQ(counter->disables, 0);
    ExpandMethod::SetActiveOptimize(*a, false);
    // The flag is already off, so this call does nothing and disables stays at 1.
    ExpandMethod::SetActiveOptimize(*a, false);
    EXPECT_FALSE(a->activeSelf());
    EXPECT_EQ(counter->disables, 1);
    // A check of whether b1 is active in the scene would find it inactive already and leave its
    // flag on, and b1 would then appear as soon as b is switched on.
    ExpandMethod::SetActiveOptimize(*b1, false);  // below an inactive parent: the own flag still counts
    EXPECT_FALSE(b1->activeSelf());
}

TEST_F(ExpandMethodScene, ParticleEffectsFollowTheActiveSubtree)
{
    auto* top = root->AddComponent<Engine::ParticleSystem>();
    // A second system on the same object, to show that the helpers reach all the systems there and
    // not just the one they are given.
    auto* second = root->AddComponent<Engine::ParticleSystem>();
    auto* deep = a1->AddComponent<Engine::ParticleSystem>();
    auto* hidden = b1->AddComponent<Engine::ParticleSystem>();

    ExpandMethod::RecursionPlay(*top);
    EXPECT_TRUE(top->isPlaying());
    EXPECT_TRUE(second->isPlaying());
    EXPECT_TRUE(deep->isPlaying());
    // The walk from root passes over b because it is inactive, and so never gets to b1.
    EXPECT_TRUE(hidden->isStopped());

    // Given the second system, the pause still reaches the first one on root and the one down on
    // a1.
    ExpandMethod::RecursionPause(*second);
    EXPECT_TRUE(top->isPaused());
    EXPECT_TRUE(deep->isPaused());

    ExpandMethod::RecursionStop(*top);
    EXPECT_TRUE(top->isStopped());
    EXPECT_TRUE(deep->isStopped());

    ExpandMethod::RecursionPlay(*deep);  // from below: nothing above it moves
    EXPECT_TRUE(deep->isPlaying());
    EXPECT_TRUE(top->isStopped());
}

TEST_F(ExpandMethodScene, AnEffectOnAnInactiveObjectStillPlaysItself)
{
    auto* hidden = b1->AddComponent<Engine::ParticleSystem>();
    // The system passed in is played whatever the state of its object; being inactive keeps out
    // just those met on the way down.
    ExpandMethod::RecursionPlay(*hidden);
    EXPECT_TRUE(hidden->isPlaying());
}

// ---- Animation ----

class ExpandMethodAnimation : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        anim = world().CreateObject("hero")->AddComponent<Engine::Animator>(2);
        // Layer 0 alone gets a state to play, so a request for "Idle" is a repeat there but a real
        // change on layer 1.
        anim->Play("Idle", 0);
    }

    Engine::Animator* anim = nullptr;
};

TEST_F(ExpandMethodAnimation, CustomCrossFadeStartsAFadeToAnotherState)
{
    ExpandMethod::CustomCrossFade(*anim, "Run", 0, 0.2f);
    EXPECT_EQ(anim->NextState(0).name, "Run");
    EXPECT_EQ(anim->TransitionDuration(0), 0.2f);
    EXPECT_EQ(anim->CrossFadeCount(), 1);
}

TEST_F(ExpandMethodAnimation, CustomCrossFadeLeavesAStateThatPlaysOrIsFadedTo)
{
    ExpandMethod::CustomCrossFade(*anim, "Idle", 0, 0.2f);
    EXPECT_EQ(anim->CrossFadeCount(), 0);
    ExpandMethod::CustomCrossFade(*anim, "Run", 0, 0.2f);
    // A repeated request is dropped whole, with its new duration, so the fade keeps its 0.2. Code
    // may thus ask for the same state frame after frame without restarting the fade.
    ExpandMethod::CustomCrossFade(*anim, "Run", 0, 0.5f);
    EXPECT_EQ(anim->CrossFadeCount(), 1);
    EXPECT_EQ(anim->TransitionDuration(0), 0.2f);
    ExpandMethod::CustomCrossFade(*anim, "Idle", 0, 0.3f);  // playing, though another is faded to
    // Idle stays the current state until the fade ends, so asking for it does not turn the fade to
    // Run back.
    EXPECT_EQ(anim->NextState(0).name, "Run");
}

TEST_F(ExpandMethodAnimation, CustomCrossFadeLooksOnlyAtItsLayer)
{
    ExpandMethod::CustomCrossFade(*anim, "Idle", 1, 0.1f);
    EXPECT_EQ(anim->NextState(1).name, "Idle");
    EXPECT_FALSE(anim->IsInTransition(0));
}

TEST_F(ExpandMethodAnimation, ProgressIsOneWithoutAFadeElseThePlaceInTheCurrentLoop)
{
    struct Case {
        float normalizedTime, expected;
    };
    // The result is the time less its floor: 2.75 - 2 = 0.75, and -0.25 - (-1) = 0.75. For -1e-9
    // that difference rounds to 1 in float, so it has to be brought back to 0 to stay below 1.
    const Case cases[] = {{0.25f, 0.25f}, {2.75f, 0.75f}, {3.0f, 0.0f}, {-0.25f, 0.75f}, {-2.0f, 0.0f},
                          {-1e-9f, 0.0f}};
    // Half-way through the state, so the 1 expected next cannot come from the time and must come
    // from there being no fade.
    anim->SetNormalizedTime(0, 0.5f);
    EXPECT_EQ(ExpandMethod::GetCrossFadeProgress(*anim, 0), 1.0f);
    anim->CrossFade("Run", 0.25f, 0);
    for (const Case& c : cases) {
        anim->SetNormalizedTime(0, c.normalizedTime);
        const float progress = ExpandMethod::GetCrossFadeProgress(*anim, 0);
        EXPECT_FLOAT_EQ(progress, c.expected) << c.normalizedTime;
        EXPECT_GE(progress, 0.0f);
        EXPECT_LT(progress, 1.0f);
    }
    anim->FinishTransition(0);
    EXPECT_EQ(ExpandMethod::GetCrossFadeProgress(*anim, 0), 1.0f);
    EXPECT_EQ(ExpandMethod::GetCrossFadeProgress(*anim, 7), 1.0f);  // no such layer
}

}  // namespace
