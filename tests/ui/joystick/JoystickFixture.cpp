/*
 * Builds the scene the joystick tests run in and plays the pointer input for them. SetUp lays out
 * the UI root and the canvas, the builders put sticks under that canvas, and each stick gets a
 * handler that appends to `reports`. Tests then call a stick's handlers with data from Moved, or
 * go through the event system with DragFromCentre and Release, which share `pointer`. SetUp has to
 * run before a builder, which needs the world and `canvas`.
 */
#include "tests/ui/joystick/JoystickFixture.h"

#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/CanvasScaler.h"
#include "ui/input/Empty4Raycast.h"
#include "ui/joystick/JoystickComponents.h"
#include "ui/windows/UIAnimManager.h"
#include "ui/windows/UILayerManager.h"
#include "ui/windows/UIStackManager.h"

#include <sstream>

namespace Quillborne::Framework::UI::Testing {

void JoystickTest::SetUp()
{
    WidgetTest::SetUp();
    RegisterJoystickComponents();
    // The UI root the joysticks read the reference resolution from: the screen's own size
    // until a test sets another.
    Engine::SceneObject* root = world().CreateObject("UIManager");
    root->AddComponent<UILayerManager>();
    root->AddComponent<UIAnimManager>();
    root->AddComponent<UIStackManager>();
    scaler = root->AddComponent<Engine::CanvasScaler>();
    // Equal to the screen, so a stick that scales by this resolution moves one canvas unit per
    // pixel; 540 x 960 would make it half a unit.
    scaler->SetReferenceResolution({1080, 1920});

    canvas = world().CreateObject("Canvas");
    canvas->AddComponent<Engine::RectTransform>();
    canvas->AddComponent<Engine::Canvas>();
    canvas->AddComponent<Engine::GraphicRaycaster>();
    events = world().CreateObject("EventSystem")->AddComponent<Engine::EventSystem>();
}

Engine::SceneObject* JoystickTest::MakeRect(const std::string& name, Engine::SceneObject* parent, float width,
                                            Engine::Vector2 at)
{
    Engine::SceneObject* object = world().CreateObject(name);
    object->SetParent(parent);
    auto* rect = object->AddComponent<Engine::RectTransform>();
    rect->SetSizeDelta({width, width});
    rect->SetAnchoredPosition(at);
    return object;
}

UIJoyStick_hide* JoystickTest::MakeHide(float baseWidth, float knobWidth)
{
    // 4000 wide and high, so the touch area covers the 1080 x 1920 screen and a press anywhere on
    // it can land on the stick.
    Engine::SceneObject* area = MakeRect("Stick", canvas, 4000);
    AddRaycastArea(area);
    auto* stick = area->AddComponent<UIJoyStick_hide>();
    Engine::SceneObject* rocker = MakeRect("Rocker", area, baseWidth);
    stick->rocker = Engine::ObjectHandle<Engine::SceneObject>(rocker);
    stick->bg = Engine::ObjectHandle<Engine::RectTransform>(
        MakeRect("Bg", rocker, baseWidth)->GetComponent<Engine::RectTransform>());
    stick->content = Engine::ObjectHandle<Engine::RectTransform>(
        MakeRect("Knob", rocker, knobWidth)->GetComponent<Engine::RectTransform>());
    stick->onJoyStick = Recorder();
    return stick;
}

void JoystickTest::AddRaycastArea(Engine::SceneObject* object) { object->AddComponent<Empty4Raycast>(); }

UIJoyStickHandle JoystickTest::Recorder()
{
    // The handler captures the fixture itself, so it may be called only while the test object
    // lives.
    return [this](const Engine::Vector3& dir) { reports.push_back(dir); };
}

Engine::PointerEventData JoystickTest::Moved(Engine::Vector2 delta, Engine::Vector2 position)
{
    Engine::PointerEventData data;
    data.delta = delta;
    data.position = position;
    data.dragging = true;
    return data;
}

void JoystickTest::DragFromCentre(Engine::Vector2 by)
{
    // Starts afresh whatever an earlier drag left; the moved position is then kept for Release to
    // lift at the same place.
    pointer = {540, 960};
    events->PointerDown(pointer);
    pointer = pointer + by;
    events->PointerMove(pointer);
}

void JoystickTest::Release() { events->PointerUp(pointer); }

std::string Show(const Engine::Vector3& v)
{
    std::ostringstream out;
    out << "(" << v.x << ", " << v.y << ", " << v.z << ")";
    return out.str();
}

}  // namespace Quillborne::Framework::UI::Testing
