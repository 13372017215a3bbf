// What sets the kinds apart: the scaling of pointer movement, the arrow of UIJoyStick_Ro, the
// base of UIJoyStick_BgMove that follows the finger, the stick of UIJoyStick_hide that appears
// under it, the guards of the screen factors, and joysticks carried by a template.
#include "platform/engine/Screen.h"
#include "platform/engine/ui/CanvasScaler.h"
#include "tests/support/ThrownMessage.h"
#include "tests/ui/joystick/JoystickFixture.h"
#include "ui/joystick/UIJoyStick.h"
#include "ui/joystick/UIJoyStickMotion.h"
#include "ui/joystick/UIJoyStick_BgMove.h"
#include "ui/joystick/UIJoyStick_Ro.h"
#include "ui/joystick/UIJoyStick_hide.h"

#include <cmath>

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace Quillborne::Framework::UI::Testing {
namespace {

using Engine::Vector2;
using Engine::Vector3;

class JoystickKindsTest : public JoystickTest {};

// The arrow's turn about the view axis, degrees.
float ArrowDegrees(const UIJoyStick_Ro* stick)
{
    // Holds for a turn about z alone, where z is the sine and w the cosine of half the angle;
    // hence the factor 2 before radians become degrees.
    const Engine::Quaternion& q = stick->rotate.Get()->sceneObject().transform().localRotation();
    return 2 * std::atan2(q.z, q.w) * 57.29577951308232f;
}

// The first movement goes through the event system, which begins the drag and shows `center`; the
// later ones call OnDrag directly, so their deltas reach the stick exactly as written.
TEST_F(JoystickKindsTest, TheArrowStickMovesByTheWideCanvasAndTurnsItsArrowWithTheKnob)
{
    auto* stick = MakeStick<UIJoyStick_Ro>(200, 80);
    Engine::SceneObject* arrow = MakeRect("Arrow", &stick->sceneObject(), 100);
    stick->rotate = Engine::ObjectHandle<Engine::RectTransform>(arrow->GetComponent<Engine::RectTransform>());
    Engine::SceneObject* center = MakeRect("Center", &stick->sceneObject(), 100);
    stick->center = Engine::ObjectHandle<Engine::Image>(center->AddComponent<Engine::Image>());
    // Hidden beforehand, so that finding it active after the drag proves that the stick switched
    // it on.
    center->SetActive(false);
    Frame();
    // The expected numbers below are worked out for this width, so another screen stops the test
    // here.
    ASSERT_EQ(Engine::Screen::width(), 1080);
    EXPECT_FLOAT_EQ(stick->screenScale, 1920.0f / 1080.0f);

    // 9 pixels up on a 1080-wide screen are 16 canvas units.
    DragFromCentre({0, 10});
    EXPECT_TRUE(center->activeSelf());
    // One pixel back down leaves 10 - 1 = 9 pixels, and 9 * 1920 / 1080 = 16. The two movements
    // add up on the knob.
    stick->OnDrag(Moved({0, -1}));
    EXPECT_THAT(Knob(stick), Near2(Vector2{0, 16}));
    EXPECT_NEAR(ArrowDegrees(stick), 50, 1e-3);

    struct Case {
        Vector2 movement;
        float degrees;
    };
    // The arrow stands 40 degrees short of the knob's direction: right is 0 - 40 = -40, left 180 -
    // 40 = 140, down -90 - 40 = -130, and the diagonal 45 - 40 = 5. Straight up gave 90 - 40 = 50
    // above.
    const Case turns[] = {{{500, 0}, -40}, {{-1000, 0}, 140}, {{0, -1000}, -130}, {{1000, 1000}, 5}};
    for (const Case& c : turns) {
        // Movements add to the knob's position, so without this reset each case would start from
        // where the last one left the knob.
        stick->content.Get()->sceneObject().transform().SetLocalPosition({0, 0, 0});
        stick->OnDrag(Moved(c.movement));
        EXPECT_NEAR(ArrowDegrees(stick), c.degrees, 1e-3) << c.movement.x << ", " << c.movement.y;
    }

    Release();
    EXPECT_FALSE(center->activeSelf());
}

TEST_F(JoystickKindsTest, TheFollowingBaseReportsWithoutABeginAndMovesUnderTheFingerOnlyAtTheRim)
{
    auto* stick = MakeStick<UIJoyStick_BgMove>(200, 80);
    Engine::Transform& widget = stick->sceneObject().transform();
    // Read before the first frame, so these two values must be there without the stick having
    // started.
    EXPECT_EQ(stick->originalPos, (Vector3{-725.5f, -285.5f, 0}));
    EXPECT_EQ(stick->screenSize, (Vector2{1080, 1920}));
    Frame();
    const float scale = 1920.0f / 1080.0f;
    EXPECT_FLOAT_EQ(stick->screenScale, scale);

    // Inside the radius: the knob moves, the widget stays, and the report needs no begin-drag.
    stick->OnDrag(Moved({18, 0}, {558, 960}));
    EXPECT_THAT(Knob(stick), Near2(Vector2{32, 0}));
    EXPECT_EQ(widget.localPosition(), (Vector3{0, 0, 0}));
    Frame();
    EXPECT_THAT(reports, ElementsAre(Near3(Vector3{32.0f / 60, 0, 0})));

    // Past the rim the widget goes so that the knob is under the finger.
    stick->OnDrag(Moved({0, 200}, {558, 1160}));
    // The direction is read back from the knob, not worked out here; the next check only needs the
    // knob to sit on the rim, at length 1 after dividing by 60.
    const Vector2 dir = Knob(stick) / 60;
    EXPECT_NEAR(std::sqrt(dir.sqrMagnitude()), 1, 1e-5);
    // The finger is (18, 200) pixels from the middle of the screen. Scaled to canvas units and
    // less the knob's offset from its base, that is where the base has to be.
    const Vector2 expected = Vector2{18, 200} * scale - dir * 60;
    EXPECT_THAT((Vector2{widget.localPosition().x, widget.localPosition().y}), Near2(expected));
    // The knob itself is where the finger is, in canvas units from the middle of the screen.
    const Vector2 knobAt = Vector2{widget.localPosition().x, widget.localPosition().y} + Knob(stick);
    EXPECT_THAT(knobAt, Near2(Vector2{18, 200} * scale));

    // Drops the earlier reports, so the single zero vector below must come from OnEndDrag itself,
    // with no frame in between.
    reports.clear();
    stick->OnEndDrag(Moved({}));
    EXPECT_EQ(widget.localPosition(), stick->originalPos);
    EXPECT_THAT(reports, ElementsAre(Vector3{0, 0, 0}));
}

TEST_F(JoystickKindsTest, TheHiddenStickAppearsWhereTheFingerTouches)
{
    // Differs from the screen on purpose: with 1080 x 1920 a position left in pixels would pass
    // unnoticed. Here a pixel is 2/3 of a unit.
    scaler->SetReferenceResolution({720, 1280});
    auto* stick = MakeHide(200, 80);
    Engine::SceneObject* rocker = stick->rocker.Get();
    // MakeHide leaves the rocker active; hiding it is up to the stick's first frame.
    Frame();
    EXPECT_FALSE(rocker->activeSelf());
    EXPECT_EQ(stick->referenceResolution, (Vector2{720, 1280}));
    EXPECT_EQ(stick->rockerRectTran.Get(), rocker->GetComponent<Engine::RectTransform>());

    struct Case {
        Vector2 touch;
        Vector3 local;
    };
    // Each side is (touch / screen - 0.5) * reference. For (270, 1440): (0.25 - 0.5) * 720 = -180
    // and (0.75 - 0.5) * 1280 = 320.
    const Case cases[] = {
        {{540, 960}, {0, 0, 0}},        // the centre of the screen
        {{0, 0}, {-360, -640, 0}},      // bottom left
        {{1080, 1920}, {360, 640, 0}},  // top right
        {{270, 1440}, {-180, 320, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Show({c.touch.x, c.touch.y, 0}));
        events->PointerDown(c.touch);
        EXPECT_TRUE(rocker->activeSelf());
        EXPECT_THAT(rocker->transform().localPosition(), Near3(c.local));
        EXPECT_THAT(stick->ScreenPosToUIPos(c.touch), Near3(c.local));
        // Ends this press, so that the next case begins with a press of its own.
        events->PointerUp(c.touch);
    }
}

TEST_F(JoystickKindsTest, TheScaledKindsMovePointerPixelsByTheRootScaler)
{
    // Reference 540 x 960 on the 1080 x 1920 screen: half a canvas unit per pixel.
    scaler->SetReferenceResolution({540, 960});
    auto* plain = MakeStick<UIJoyStick>(200, 80);
    Frame();
    EXPECT_FLOAT_EQ(plain->conversionX, 0.5f);
    EXPECT_FLOAT_EQ(plain->conversionY, 0.5f);
    plain->OnBeginDrag(Moved({}));
    // 40 * 540 / 1080 = 20 and -20 * 960 / 1920 = -10, about 22 units from the centre and so
    // inside the radius of 60, where nothing is cut off.
    plain->OnDrag(Moved({40, -20}));
    EXPECT_EQ(plain->centerDelta, (Vector2{20, -10}));
    EXPECT_THAT(Knob(plain), Near2(Vector2{20, -10}));
    world().DestroyImmediate(&plain->sceneObject());

    auto* hidden = MakeHide(200, 80);
    Frame();
    EXPECT_FLOAT_EQ(hidden->conversionX, 0.5f);
    // No begin-drag is sent here, unlike for the plain stick above: the knob has to move without
    // one.
    hidden->OnDrag(Moved({40, -20}));
    EXPECT_THAT(Knob(hidden), Near2(Vector2{20, -10}));
}

TEST_F(JoystickKindsTest, ScreenFactorsNeverDivideByASideOfNoSize)
{
    struct Ratio {
        float numerator, denominator, expected;
    };
    // A zero or negative value on either side gives the neutral factor 1, even 0 / 1080, so a
    // factor can neither blow up nor freeze the knob at 0.
    const Ratio ratios[] = {{1920, 1080, 1920.0f / 1080}, {1920, 0, 1}, {0, 1080, 1}, {1920, -5, 1}, {0, 0, 1}};
    for (const Ratio& r : ratios)
        EXPECT_FLOAT_EQ(UIJoyStickMotion::Ratio(r.numerator, r.denominator), r.expected)
            << r.numerator << " / " << r.denominator;

    EXPECT_EQ(UIJoyStickMotion::ScreenToCanvas({300, 200}, {0, 0}, {1080, 1920}), (Vector3{0, 0, 0}));
    EXPECT_EQ(UIJoyStickMotion::ScreenToCanvas({300, 200}, {600, 0}, {1080, 1920}), (Vector3{0, 0, 0}));
    // Each axis is guarded on its own: x is (450 / 600 - 0.5) * 1080 = 270, while y stays 0
    // because the screen height is 0.
    EXPECT_EQ(UIJoyStickMotion::ScreenToCanvas({450, 200}, {600, 0}, {1080, 1920}), (Vector3{270, 0, 0}));
    EXPECT_EQ(UIJoyStickMotion::Dir(nullptr, 60), (Vector3{0, 0, 0}));
}

TEST_F(JoystickKindsTest, AScalerWithoutAResolutionOrNoScalerAtAllLeavesPixelsAsCanvasUnits)
{
    scaler->SetReferenceResolution({0, 0});
    auto* broken = MakeStick<UIJoyStick>(200, 80);
    Frame();
    EXPECT_EQ(broken->conversionX, 1);
    EXPECT_EQ(broken->conversionY, 1);
    world().DestroyImmediate(&broken->sceneObject());

    // Takes the whole UI root away with the scaler, so `scaler` must not be used after this line.
    world().DestroyImmediate(&scaler->sceneObject());
    auto* unscaled = MakeHide(200, 80);
    Frame();
    EXPECT_EQ(unscaled->conversionX, 1);
    EXPECT_EQ(unscaled->referenceResolution, (Vector2{1080, 1920}));
    EXPECT_TRUE(log.Contains("UIJoyStick: no canvas scaler on the UI root; pointer pixels are taken as canvas units"));
}

TEST_F(JoystickKindsTest, ATemplateCarriesAJoystickWithItsParts)
{
    // The parts are named by their path from the object that carries the stick, such as
    // "Rocker/Knob". Its 2000 x 2000 rectangle covers the screen, so the press in the middle
    // reaches it.
    auto stickTemplate = ReadTemplate("StickWindow", R"({"name": "StickWindow",
        "components": [{"type": "Engine.RectTransform", "sizeDelta": [2000, 2000]},
                       {"type": "Quillborne.Framework.UI.Empty4Raycast"},
                       {"type": "Quillborne.Framework.UI.UIJoyStick_hide",
                        "content": "Rocker/Knob", "bg": "Rocker/Bg", "rocker": "Rocker", "m_objectList": ["Rocker"]}],
        "children": [{"name": "Rocker", "components": [{"type": "Engine.RectTransform", "sizeDelta": [200, 200]}],
                      "children": [
                          {"name": "Bg", "components": [{"type": "Engine.RectTransform", "sizeDelta": [200, 200]}]},
                          {"name": "Knob", "components": [{"type": "Engine.RectTransform", "sizeDelta": [80, 80]}]}]}]})");
    ASSERT_TRUE(stickTemplate);
    Engine::SceneObject* window = stickTemplate->Instantiate();
    ASSERT_NE(window, nullptr);
    window->SetParent(canvas);
    auto* stick = window->GetComponent<UIJoyStick_hide>();
    ASSERT_NE(stick, nullptr);
    // Stops the test before the handles are dereferenced below, should a path not have been
    // resolved.
    ASSERT_NE(stick->content.Get(), nullptr);
    EXPECT_EQ(stick->content.Get()->sceneObject().name(), "Knob");
    EXPECT_EQ(stick->bg.Get()->sceneObject().name(), "Bg");
    EXPECT_EQ(stick->rocker.Get()->name(), "Rocker");
    EXPECT_EQ(stick->ObjectList().size(), 1u);
    stick->onJoyStick = Recorder();
    Frame();
    EXPECT_FLOAT_EQ(stick->mRadius, 60);

    DragFromCentre({0, -100});
    Frame();
    // 100 down is past the radius of 60, so the length is cut to 1. A single entry also shows that
    // the frame before the drag reported nothing.
    EXPECT_THAT(reports, ElementsAre(Near3(Vector3{0, 0, -1})));
    Release();
    EXPECT_FALSE(stick->rocker.Get()->activeSelf());
}

TEST_F(JoystickKindsTest, AWidgetHandsOutItsJoysticksByName)
{
    Engine::SceneObject* window = world().CreateObject("PlayWindow");
    window->SetParent(canvas);
    auto* widget = window->AddComponent<UIBase>();
    Engine::SceneObject* plain = world().CreateObject("Stick");
    plain->SetParent(window);
    auto* stick = plain->AddComponent<UIJoyStick>();
    Engine::SceneObject* turning = world().CreateObject("Stick_Ro");
    turning->SetParent(window);
    auto* ro = turning->AddComponent<UIJoyStick_Ro>();
    // The widget looks names up among these objects, so the list is set before Init and the
    // lookups.
    widget->SetObjectList({plain, turning});
    widget->Init(std::nullopt, 0);

    EXPECT_EQ(widget->GetJoyStick("Stick"), stick);
    // Asked twice on purpose: a repeated lookup must give the same stick.
    EXPECT_EQ(widget->GetJoyStick("Stick"), stick);
    EXPECT_EQ(widget->GetJoyStick_ro("Stick_Ro"), ro) << "the turning stick is a joystick base";
    // The object is in the list, but its stick is of the other kind, so the lookup throws as for a
    // missing one; the message names the window, the method and the object.
    EXPECT_EQ(Quillborne::Testing::ThrownMessage([&] { (void)widget->GetJoyStick("Stick_Ro"); }),
              "PlayWindow GetJoyStick ->Stick_Ro<- is Null !");
    EXPECT_EQ(Quillborne::Testing::ThrownMessage([&] { (void)widget->GetJoyStick_ro("Stick"); }),
              "PlayWindow GetJoyStick_ro ->Stick<- is Null !");
}

}  // namespace
}  // namespace Quillborne::Framework::UI::Testing
