// The joystick with a direction arrow: pointer movement is scaled to a 1920-wide canvas, the
// arrow `rotate` turns with the knob, and `center` is shown while a drag lasts. Releasing it
// centres the knob and hides `center` without sending a zero. Main thread only.
#pragma once

#include "platform/engine/ObjectHandle.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/RectTransform.h"
#include "ui/joystick/UIJoyStickBase.h"

namespace Quillborne::Framework::UI {

class UIJoyStick_Ro : public UIJoyStickBase {
public:
    static constexpr float c_baseScreenWidth = UIJoyStickMotion::c_baseScreenWidth;

    // Canvas units per screen pixel; 1 until the widget starts.
    float screenScale = 1;
    Engine::ObjectHandle<Engine::RectTransform> rotate;  // the direction arrow
    Engine::ObjectHandle<Engine::Image> center;          // shown while dragging

    // The base's start, then the screen scale.
    void MyStart() override;
    void OnBeginDrag(const Engine::PointerEventData& eventData) override;
    void OnDrag(const Engine::PointerEventData& eventData) override;
    void OnEndDrag(const Engine::PointerEventData& eventData) override;

    // "rotate" and "center" as paths from the template root; then the base's fields.
    void ApplyReferences(const nlohmann::json& fields, const Engine::TemplateReferences& refs);

private:
    void ShowCenter(bool shown);
};

}  // namespace Quillborne::Framework::UI
