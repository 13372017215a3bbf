// The joystick that scales pointer movement from screen pixels to canvas units by the UI
// root's canvas scaler. Releasing it stops the reports and centres the knob without sending a
// zero. Main thread only.
#pragma once

#include "platform/engine/Math.h"
#include "platform/engine/ObjectHandle.h"
#include "platform/engine/ui/PointerEvents.h"
#include "platform/engine/ui/RectTransform.h"
#include "ui/joystick/UIJoyStickHandle.h"
#include "ui/widgets/UIBase.h"

#include <nlohmann/json_fwd.hpp>

namespace Quillborne::Framework::UI {

class UIJoyStick : public UIBase,
                   public Engine::IBeginDragHandler,
                   public Engine::IDragHandler,
                   public Engine::IEndDragHandler {
public:
    float mRadius = 0;
    Engine::ObjectHandle<Engine::RectTransform> content;  // the knob
    UIJoyStickHandle onJoyStick;
    bool canMove = true;
    // Canvas units per screen pixel; 1 until the widget starts.
    float conversionX = 1;
    float conversionY = 1;
    // The scaled movement of the last drag event.
    Engine::Vector2 centerDelta{0, 0};

    // Runs when the widget starts: the radius and the conversion factors.
    void MyStart();
    void OnBeginDrag(const Engine::PointerEventData& eventData) override;
    void OnDrag(const Engine::PointerEventData& eventData) override;
    void OnEndDrag(const Engine::PointerEventData& eventData) override;

    Engine::Vector3 GetDir() const;
    // Stops the reports until the next drag begins, centres the knob and reports one zero.
    void ReHomePos();

    // "content": the knob's path from the template root; then the widget base's fields.
    void ApplyReferences(const nlohmann::json& fields, const Engine::TemplateReferences& refs);

protected:
    void Start() override { MyStart(); }
    void Update() override;
};

}  // namespace Quillborne::Framework::UI
