// Test fixture for the joysticks: the widget fixture with a UI root that carries a canvas
// scaler, an overlay canvas over the 1080 x 1920 screen with an event system, and joysticks
// built in code in the middle of the screen (540, 960): a base with a knob child, the reports
// of each one kept in `reports`.
#pragma once

#include "platform/engine/Math.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/ui/EventSystem.h"
#include "platform/engine/ui/RectTransform.h"
#include "tests/ui/widgets/WidgetFixture.h"
#include "ui/joystick/UIJoyStickHandle.h"
#include "ui/joystick/UIJoyStick_hide.h"

#include <gmock/gmock.h>

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace Engine {
class CanvasScaler;
}

namespace Quillborne::Framework::UI::Testing {

class JoystickTest : public WidgetTest {
protected:
    void SetUp() override;

    // An object under the canvas with a rectangle of that width (and height) at (x, y).
    Engine::SceneObject* MakeRect(const std::string& name, Engine::SceneObject* parent, float width,
                                  Engine::Vector2 at = {0, 0});

    // A joystick of kind T: its object has a base rectangle `baseWidth` wide that takes
    // raycasts, and a knob child `knobWidth` wide set as `content`. Not started yet.
    template <class T>
    T* MakeStick(float baseWidth = 200, float knobWidth = 80)
    {
        Engine::SceneObject* base = MakeRect("Stick", canvas, baseWidth);
        AddRaycastArea(base);
        T* stick = base->AddComponent<T>();
        stick->content = Engine::ObjectHandle<Engine::RectTransform>(
            MakeRect("Knob", base, knobWidth)->GetComponent<Engine::RectTransform>());
        stick->onJoyStick = Recorder();
        return stick;
    }

    // The stick that appears under the finger: its object is a touch area over the whole
    // screen; "Rocker" holds the base "Bg" (`baseWidth`) and the knob "Knob" (`knobWidth`).
    UIJoyStick_hide* MakeHide(float baseWidth = 200, float knobWidth = 80);

    // Appends each direction to `reports`.
    UIJoyStickHandle Recorder();
    // Pointer events as a handler gets them.
    static Engine::PointerEventData Moved(Engine::Vector2 delta, Engine::Vector2 position = {540, 960});

    // Press at the middle of the screen and move `by` in one step (past the drag threshold).
    void DragFromCentre(Engine::Vector2 by);
    void Release();

    void AddRaycastArea(Engine::SceneObject* object);

    Engine::SceneObject* canvas = nullptr;
    Engine::EventSystem* events = nullptr;
    Engine::CanvasScaler* scaler = nullptr;
    Engine::Vector2 pointer{540, 960};
    std::vector<Engine::Vector3> reports;
};

std::string Show(const Engine::Vector3& v);

// The knob's local position.
template <class T>
Engine::Vector2 Knob(const T* stick)
{
    const Engine::Vector3& at = stick->content.Get()->sceneObject().transform().localPosition();
    return {at.x, at.y};
}

// Within a millionth of a unit, component by component.
MATCHER_P(Near3, expected, Show(expected))
{
    const Engine::Vector3 d = arg - expected;
    return std::abs(d.x) < 1e-4f && std::abs(d.y) < 1e-4f && std::abs(d.z) < 1e-4f;
}
MATCHER_P(Near2, expected, "")
{
    const Engine::Vector2 d = arg - expected;
    return std::abs(d.x) < 1e-3f && std::abs(d.y) < 1e-3f;
}

}  // namespace Quillborne::Framework::UI::Testing

namespace Engine {
inline void PrintTo(const Vector3& v, std::ostream* os) { *os << Quillborne::Framework::UI::Testing::Show(v); }
inline void PrintTo(const Vector2& v, std::ostream* os) { *os << "(" << v.x << ", " << v.y << ")"; }
}  // namespace Engine
