// The joystick whose base follows the finger: when the knob is held at the rim, the whole
// widget moves so that the knob stays under the finger. It has no move gate: whenever the
// knob is off centre it reports. Releasing it puts the widget back at `originalPos`, centres
// the knob and reports one zero. Main thread only.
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

class UIJoyStick_BgMove : public UIBase,
                          public Engine::IBeginDragHandler,
                          public Engine::IDragHandler,
                          public Engine::IEndDragHandler {
public:
    static constexpr float c_baseScreenWidth = UIJoyStickMotion::c_baseScreenWidth;

    // Where the widget sits while nobody drags it.
    Engine::Vector3 originalPos{-725.5f, -285.5f, 0};
    // The screen's size when the widget was made.
    Engine::Vector2 screenSize;
    float mRadius = 0;
    // Canvas units per screen pixel; 1 until the widget starts.
    float screenScale = 1;
    Engine::ObjectHandle<Engine::RectTransform> content;  // the knob
    UIJoyStickHandle onJoyStick;

    UIJoyStick_BgMove();

    // Runs when the widget starts: the radius and the screen scale.
    void MyStart();
    void OnBeginDrag(const Engine::PointerEventData& eventData) override;
    void OnDrag(const Engine::PointerEventData& eventData) override;
    void OnEndDrag(const Engine::PointerEventData& eventData) override;

    Engine::Vector3 GetDir() const;

    // "content": the knob's path from the template root; then the widget base's fields.
    void ApplyReferences(const nlohmann::json& fields, const Engine::TemplateReferences& refs);

protected:
    void Start() override { MyStart(); }
    void Update() override;
};

}  // namespace Quillborne::Framework::UI
