// The joystick that appears where the finger touches: the widget's object is the touch area,
// `rocker` (base `bg` and knob `content`) is hidden until a press shows it under the finger,
// pointer movement is scaled to canvas units by the UI root's canvas scaler, and releasing it
// stops the reports, centres the knob, reports one zero and hides the rocker again.
// Main thread only.
#pragma once

#include "platform/engine/Math.h"
#include "platform/engine/ObjectHandle.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/ui/PointerEvents.h"
#include "platform/engine/ui/RectTransform.h"
#include "ui/joystick/UIJoyStickHandle.h"
#include "ui/widgets/UIBase.h"

#include <nlohmann/json_fwd.hpp>

namespace Quillborne::Framework::UI {

class UIJoyStick_hide : public UIBase,
                        public Engine::IPointerDownHandler,
                        public Engine::IBeginDragHandler,
                        public Engine::IDragHandler,
                        public Engine::IEndDragHandler {
public:
    float mRadius = 0;
    Engine::ObjectHandle<Engine::RectTransform> content;  // the knob
    Engine::ObjectHandle<Engine::RectTransform> bg;       // the base
    UIJoyStickHandle onJoyStick;
    bool canMove = true;
    // Canvas units per screen pixel; 1 until the widget starts.
    float conversionX = 1;
    float conversionY = 1;
    Engine::ObjectHandle<Engine::SceneObject> rocker;  // holds the base and the knob
    Engine::ObjectHandle<Engine::RectTransform> rockerRectTran;
    // Of the UI root's canvas scaler, kept at start.
    Engine::Vector2 referenceResolution;
    // The scaled movement of the last drag event.
    Engine::Vector2 centerDelta{0, 0};

    // Runs when the widget starts: the radius, the conversion factors and the reference
    // resolution; the rocker is hidden and its rectangle taken.
    void MyStart();
    void OnPointerDown(const Engine::PointerEventData& eventData) override;
    void OnBeginDrag(const Engine::PointerEventData& eventData) override;
    void OnDrag(const Engine::PointerEventData& eventData) override;
    void OnEndDrag(const Engine::PointerEventData& eventData) override;

    Engine::Vector3 GetDir() const;
    // Stops the reports until the next drag begins, centres the knob and reports one zero.
    void ReHomePos();
    // A screen position in canvas units from the canvas centre, by the reference resolution.
    // A screen side of no size gives 0 on that axis.
    Engine::Vector3 ScreenPosToUIPos(Engine::Vector2 screenPos) const;

    // "content", "bg" and "rocker" as paths from the template root; then the widget base's fields.
    void ApplyReferences(const nlohmann::json& fields, const Engine::TemplateReferences& refs);

protected:
    void Start() override { MyStart(); }
    void Update() override;

private:
    void ShowRocker(bool shown);
};

}  // namespace Quillborne::Framework::UI
