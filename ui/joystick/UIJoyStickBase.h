// The base of the joystick family: a round base (the widget's own rectangle) with a knob
// (`content`) that the user drags on the widget's object. The knob stays inside `mRadius`, and
// while it is off centre and `canMove` holds, `onJoyStick` gets the direction every frame.
// Releasing it puts the knob back and reports one zero. Main thread only.
#pragma once

#include "platform/engine/Math.h"
#include "platform/engine/ObjectHandle.h"
#include "platform/engine/ui/PointerEvents.h"
#include "platform/engine/ui/RectTransform.h"
#include "ui/joystick/UIJoyStickHandle.h"
#include "ui/joystick/UIJoyStickMotion.h"
#include "ui/widgets/UIBase.h"

#include <nlohmann/json_fwd.hpp>

namespace Quillborne::Framework::UI {

class UIJoyStickBase : public UIBase,
                       public Engine::IBeginDragHandler,
                       public Engine::IDragHandler,
                       public Engine::IEndDragHandler {
public:
    float mRadius = 0;
    Engine::ObjectHandle<Engine::RectTransform> content;  // the knob
    UIJoyStickHandle onJoyStick;
    bool canMove = true;

    // ---- Overridable, in this order ----
    // Runs when the widget starts: the radius from the base and the knob.
    virtual void MyStart();
    void OnBeginDrag(const Engine::PointerEventData& eventData) override;
    void OnDrag(const Engine::PointerEventData& eventData) override;
    void OnEndDrag(const Engine::PointerEventData& eventData) override;

    // (knob x, 0, knob y) / mRadius; zero while the radius is 0.
    Engine::Vector3 GetDir() const;
    // Stops the reports until the next drag begins, centres the knob and reports one zero.
    void ReHomePos();

    // "content": the knob's path from the template root; then the widget base's fields.
    void ApplyReferences(const nlohmann::json& fields, const Engine::TemplateReferences& refs);

protected:
    void Start() override { MyStart(); }
    void Update() override;

    // The drag step with the movement already scaled.
    UIJoyStickMotion::Step DragBy(Engine::Vector2 movement);
};

}  // namespace Quillborne::Framework::UI
