// The behaviour every joystick kind shares: the radius, the knob held inside it, the
// direction reported every frame, the release of each kind, ReHomePos and the guarded callback.
#include "tests/ui/joystick/JoystickFixture.h"
#include "ui/joystick/UIJoyStick.h"
#include "ui/joystick/UIJoyStickBase.h"
#include "ui/joystick/UIJoyStick_BgMove.h"
#include "ui/joystick/UIJoyStick_Ro.h"
#include "ui/joystick/UIJoyStick_hide.h"

#include <functional>
#include <optional>
#include <stdexcept>

using ::testing::ElementsAre;
using ::testing::Each;
using ::testing::IsEmpty;
using ::testing::SizeIs;

namespace Quillborne::Framework::UI::Testing {
namespace {

using Engine::Vector2;
using Engine::Vector3;

// One joystick of any kind, seen through what the tests read of it.
struct Rig {
    // Borrowed from the world. Drop destroys it, after which none of the functions below may be
    // called.
    Engine::SceneObject* object = nullptr;
    std::function<Vector2()> knob;
    std::function<Vector3()> dir;
    std::function<std::optional<bool>()> canMove;     // none for the kind without the gate
    std::function<std::optional<bool>()> rockerShown;  // none for the kinds without a rocker
    std::function<void()> reHome;                      // empty for the kind without ReHomePos
};

// Members that only some kinds have are probed with requires at compile time, so one template
// serves every kind without a common interface. A missing member becomes nullopt, which a test can
// compare like a value. The lambdas hold the plain stick pointer and are valid only while the
// stick exists.
template <class T>
Rig RigOf(T* stick)
{
    Rig rig;
    rig.object = &stick->sceneObject();
    rig.knob = [stick] { return Knob(stick); };
    rig.dir = [stick] { return stick->GetDir(); };
    rig.canMove = [stick]() -> std::optional<bool> {
        if constexpr (requires { stick->canMove; })
            return stick->canMove;
        else
            return std::nullopt;
    };
    rig.rockerShown = [stick]() -> std::optional<bool> {
        if constexpr (requires { stick->rocker; })
            return stick->rocker.Get()->activeSelf();
        else
            return std::nullopt;
    };
    // Left empty when the kind has no ReHomePos, so a caller has to test it before calling.
    if constexpr (requires { stick->ReHomePos(); }) rig.reHome = [stick] { stick->ReHomePos(); };
    return rig;
}

class JoystickDragTest : public JoystickTest {
protected:
    // A name that matches none of the first four gives the hide kind, so a new kind needs its own
    // line before the last return.
    Rig Make(const std::string& kind, float baseWidth = 200, float knobWidth = 80)
    {
        if (kind == "UIJoyStickBase") return RigOf(MakeStick<UIJoyStickBase>(baseWidth, knobWidth));
        if (kind == "UIJoyStick") return RigOf(MakeStick<UIJoyStick>(baseWidth, knobWidth));
        if (kind == "UIJoyStick_BgMove") return RigOf(MakeStick<UIJoyStick_BgMove>(baseWidth, knobWidth));
        if (kind == "UIJoyStick_Ro") return RigOf(MakeStick<UIJoyStick_Ro>(baseWidth, knobWidth));
        return RigOf(MakeHide(baseWidth, knobWidth));
    }
    // Clearing the reports along with the stick lets the next pass of a loop start from an empty
    // list.
    void Drop(const Rig& rig)
    {
        world().DestroyImmediate(rig.object);
        reports.clear();
    }
};

TEST_F(JoystickDragTest, AKnobDraggedPastTheRimStaysOnItAndReportsTheFullDirectionEveryFrameUntilRelease)
{
    auto* stick = MakeStick<UIJoyStickBase>(200, 80);
    Frame();
    // The radius is half the difference of the widths, (200 - 80) / 2 = 60, so at the rim the
    // knob's edge meets the edge of the base.
    EXPECT_FLOAT_EQ(stick->mRadius, 60);

    DragFromCentre({100, 0});
    // A pull of 100 is cut back to 60. The direction is the knob's offset divided by the radius,
    // 60 / 60 = 1, with the knob's y reported as z.
    EXPECT_THAT(Knob(stick), Near2(Vector2{60, 0}));
    Frame();
    Frame();
    Frame();
    // The pointer did not move during these three frames, so the reports come from the frames and
    // not from drag events.
    EXPECT_THAT(reports, ElementsAre(Near3(Vector3{1, 0, 0}), Near3(Vector3{1, 0, 0}), Near3(Vector3{1, 0, 0})));

    reports.clear();
    Release();
    Frame();
    Frame();
    EXPECT_THAT(Knob(stick), Near2(Vector2{0, 0}));
    // Two frames passed after the release but there is only one zero: the end of a drag is
    // announced once.
    EXPECT_THAT(reports, ElementsAre(Vector3{0, 0, 0}));
}

TEST_F(JoystickDragTest, EachKindReleasesAsItShould)
{
    // What a kind leaves behind after a release. A nullopt means that the kind lacks the member,
    // while false means that it has it and it is off.
    struct Case {
        std::string kind;
        bool sendsZero;
        std::optional<bool> canMoveAfter;
        std::optional<bool> rockerShownAfter;
    };
    const Case cases[] = {
        {"UIJoyStickBase", true, true, std::nullopt},
        {"UIJoyStick", false, false, std::nullopt},
        {"UIJoyStick_BgMove", true, std::nullopt, std::nullopt},
        {"UIJoyStick_Ro", false, true, std::nullopt},
        {"UIJoyStick_hide", true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        const Rig rig = Make(c.kind);
        Frame();
        DragFromCentre({100, 0});
        Frame();
        Frame();
        EXPECT_THAT(reports, ElementsAre(Near3(Vector3{1, 0, 0}), Near3(Vector3{1, 0, 0})));
        // This asks whether an expected value exists, not whether it is true, so the hide kind
        // with its expected false does enter.
        if (c.rockerShownAfter) {
            EXPECT_EQ(rig.rockerShown(), true);
        }

        reports.clear();
        Release();
        Frame();
        Frame();
        EXPECT_THAT(rig.knob(), Near2(Vector2{0, 0}));
        if (c.sendsZero) {
            EXPECT_THAT(reports, ElementsAre(Vector3{0, 0, 0}));
        } else {
            EXPECT_THAT(reports, IsEmpty());
        }
        // Both sides are optionals, so for kinds without the member this also checks that it is
        // still absent.
        EXPECT_EQ(rig.canMove(), c.canMoveAfter);
        EXPECT_EQ(rig.rockerShown(), c.rockerShownAfter);
        Drop(rig);
    }
}

TEST_F(JoystickDragTest, DirectionsRunFromTheCentreToTheRim)
{
    struct Case {
        Vector2 movement;
        Vector2 knob;
        Vector3 dir;
    };
    // The radius is 60 throughout. (30, 0) gives 30 / 60 = 0.5. (300, 400) is 500 long and is
    // scaled by 60 / 500 to (36, 48), which gives 0.6 and 0.8. (36, 48) is already exactly 60 long
    // and must pass unchanged.
    const Case cases[] = {
        {{30, 0}, {30, 0}, {0.5f, 0, 0}},        // half way out
        {{0, -100}, {0, -60}, {0, 0, -1}},       // past the rim, straight down
        {{300, 400}, {36, 48}, {0.6f, 0, 0.8f}}, // past the rim, on a slant
        {{36, 48}, {36, 48}, {0.6f, 0, 0.8f}},   // exactly on the rim
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Show({c.movement.x, c.movement.y, 0}));
        auto* stick = MakeStick<UIJoyStickBase>(200, 80);
        Frame();
        // The stick's handlers are called directly, so the movement in the table reaches it as
        // given.
        stick->OnBeginDrag(Moved({}));
        stick->OnDrag(Moved(c.movement));
        EXPECT_THAT(Knob(stick), Near2(c.knob));
        EXPECT_THAT(stick->GetDir(), Near3(c.dir));
        Frame();
        EXPECT_THAT(reports, ElementsAre(Near3(c.dir)));
        world().DestroyImmediate(&stick->sceneObject());
        reports.clear();
    }
}

TEST_F(JoystickDragTest, AKnobBackAtTheCentreReportsNothing)
{
    auto* stick = MakeStick<UIJoyStickBase>(200, 80);
    Frame();
    stick->OnBeginDrag(Moved({}));
    stick->OnDrag(Moved({30, 20}));
    // Movements add up from where the knob is, so this one cancels the one before and brings the
    // knob back to (0, 0).
    stick->OnDrag(Moved({-30, -20}));
    EXPECT_EQ(stick->GetDir(), (Vector3{0, 0, 0}));
    Frame();
    Frame();
    // The stick is still held here. A knob at rest in the centre stays silent; a zero is sent only
    // when a drag ends or by ReHomePos.
    EXPECT_THAT(reports, IsEmpty());
}

// With a base of 80 the radius formula gives 0 for a knob of 80 and -20 for one of 120. Dividing
// by that would give no usable direction or a reversed one, so the result has to be a plain zero.
// Exact comparison also catches NaN, which equals nothing.
TEST_F(JoystickDragTest, AKnobAsWideAsTheBaseOrWiderNeverMovesAndNeverReports)
{
    const std::string kinds[] = {"UIJoyStickBase", "UIJoyStick", "UIJoyStick_BgMove", "UIJoyStick_Ro",
                                 "UIJoyStick_hide"};
    for (const float knobWidth : {80.0f, 120.0f}) {
        for (const std::string& kind : kinds) {
            SCOPED_TRACE(kind + " knob " + std::to_string(knobWidth));
            const Rig rig = Make(kind, 80, knobWidth);
            Frame();
            DragFromCentre({100, 50});
            Frame();
            EXPECT_EQ(rig.knob(), (Vector2{0, 0}));
            const Vector3 dir = rig.dir();
            EXPECT_EQ(dir, (Vector3{0, 0, 0}));
            EXPECT_THAT(reports, IsEmpty());
            // Released only after the list was checked, because some kinds report a zero on
            // release.
            Release();
            Drop(rig);
        }
    }
}

TEST_F(JoystickDragTest, ReHomePosSendsOneZeroAndStopsTheReportsUntilTheNextDrag)
{
    // UIJoyStick_BgMove is left out because it has no ReHomePos.
    for (const std::string kind : {"UIJoyStickBase", "UIJoyStick", "UIJoyStick_Ro", "UIJoyStick_hide"}) {
        SCOPED_TRACE(kind);
        const Rig rig = Make(kind);
        // Must stop the test here: calling an empty std::function throws.
        ASSERT_TRUE(rig.reHome);
        Frame();
        DragFromCentre({100, 0});
        Frame();
        ASSERT_THAT(reports, SizeIs(1));

        reports.clear();
        rig.reHome();
        // No frame has run since the call, so the zero is sent from within ReHomePos itself.
        EXPECT_THAT(reports, ElementsAre(Vector3{0, 0, 0}));
        EXPECT_EQ(rig.canMove(), false);
        // The finger keeps dragging: the knob follows but nothing is reported.
        pointer = pointer + Vector2{0, 100};
        events->PointerMove(pointer);
        Frame();
        Frame();
        EXPECT_THAT(reports, ElementsAre(Vector3{0, 0, 0}));
        Release();

        // The next drag reports again.
        reports.clear();
        DragFromCentre({-100, 0});
        Frame();
        // A new drag opens the gate that ReHomePos closed, so no other call is needed to bring the
        // reports back.
        EXPECT_THAT(reports, ElementsAre(Near3(Vector3{-1, 0, 0})));
        Release();
        Drop(rig);
    }
}

TEST_F(JoystickDragTest, ReHomePosWithoutACallbackOnlyCentresTheKnob)
{
    auto* stick = MakeStick<UIJoyStickBase>(200, 80);
    // With no callback set, neither ReHomePos nor the following frame may try to call it. The gate
    // has to close all the same.
    stick->onJoyStick = nullptr;
    Frame();
    DragFromCentre({100, 0});
    stick->ReHomePos();
    Frame();
    EXPECT_EQ(Knob(stick), (Vector2{0, 0}));
    EXPECT_FALSE(stick->canMove);
}

TEST_F(JoystickDragTest, AThrowingCallbackIsLoggedAndCalledAgainNextFrame)
{
    auto* stick = MakeStick<UIJoyStick>(200, 80);
    int calls = 0;
    stick->onJoyStick = [&](const Vector3& dir) {
        // Counts before throwing, so the failed call is included and the total of 2 below means
        // one call in each frame.
        if (++calls == 1) throw std::runtime_error("steering failed");
        reports.push_back(dir);
    };
    Frame();
    DragFromCentre({0, 100});
    Frame();
    // The exception is caught inside the frame, and its bare message is what gets logged.
    EXPECT_THAT(log.Errors(), ElementsAre("steering failed"));
    EXPECT_THAT(reports, IsEmpty());
    Frame();
    EXPECT_EQ(calls, 2);
    EXPECT_THAT(reports, ElementsAre(Near3(Vector3{0, 0, 1})));
    // Still one error: the second call succeeded, and the first failure is not logged again.
    EXPECT_THAT(log.Errors(), SizeIs(1));
}

TEST_F(JoystickDragTest, ACallbackMayReplaceItselfOrDestroyTheStickWhileItRuns)
{
    auto* stick = MakeStick<UIJoyStickBase>(200, 80);
    // Assigning to onJoyStick from inside it replaces the very callable that is running. The stick
    // must keep that one alive until it returns, and use the new one from the next frame on, hence
    // (1, 0, 0) and then (9, 9, 9).
    stick->onJoyStick = [this, stick](const Vector3& dir) {
        reports.push_back(dir);
        stick->onJoyStick = [this](const Vector3&) { reports.push_back({9, 9, 9}); };
    };
    Frame();
    DragFromCentre({100, 0});
    Frame();
    Frame();
    EXPECT_THAT(reports, ElementsAre(Near3(Vector3{1, 0, 0}), Vector3{9, 9, 9}));

    reports.clear();
    stick->onJoyStick = [this, stick](const Vector3& dir) {
        reports.push_back(dir);
        // Destroys the stick while its own frame update is on the call stack, so after the
        // callback returns the update must not touch the stick's members. The second frame finds
        // no stick, which is why only one report is expected.
        world().DestroyImmediate(&stick->sceneObject());
    };
    Frame();
    Frame();
    EXPECT_THAT(reports, ElementsAre(Near3(Vector3{1, 0, 0})));
}

}  // namespace
}  // namespace Quillborne::Framework::UI::Testing
