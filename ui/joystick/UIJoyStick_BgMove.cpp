#include "ui/joystick/UIJoyStick_BgMove.h"

#include <nlohmann/json.hpp>

namespace Quillborne::Framework::UI {

UIJoyStick_BgMove::UIJoyStick_BgMove() : screenSize(UIJoyStickMotion::ScreenSize()) {}

void UIJoyStick_BgMove::MyStart()
{
    mRadius = UIJoyStickMotion::RadiusOf(RectTransform(), content.Get());
    screenScale = UIJoyStickMotion::Ratio(c_baseScreenWidth, UIJoyStickMotion::ScreenSize().x);
}

// No begin step: the reports do not wait for a drag to begin.
void UIJoyStick_BgMove::OnBeginDrag(const Engine::PointerEventData& /*eventData*/) {}

void UIJoyStick_BgMove::OnDrag(const Engine::PointerEventData& eventData)
{
    Engine::RectTransform* knob = content.Get();
    if (knob == nullptr) return;
    const UIJoyStickMotion::Step step = UIJoyStickMotion::Drag(*knob, eventData.delta * screenScale, mRadius);
    if (!step.clamped) return;
    // The knob sits at direction * radius inside the widget, so the widget goes that far
    // behind the finger (in canvas units from the middle of the screen).
    const Engine::Vector2 at = (eventData.position - screenSize * 0.5f) * screenScale - step.direction * mRadius;
    sceneObject().transform().SetLocalPosition({at.x, at.y, 0});
}

void UIJoyStick_BgMove::OnEndDrag(const Engine::PointerEventData& /*eventData*/)
{
    sceneObject().transform().SetLocalPosition(originalPos);
    UIJoyStickMotion::Home(content.Get());
    UIJoyStickMotion::SendZero(onJoyStick);
}

Engine::Vector3 UIJoyStick_BgMove::GetDir() const { return UIJoyStickMotion::Dir(content.Get(), mRadius); }

void UIJoyStick_BgMove::Update() { UIJoyStickMotion::Report(onJoyStick, GetDir()); }

void UIJoyStick_BgMove::ApplyReferences(const nlohmann::json& fields, const Engine::TemplateReferences& refs)
{
    UIBase::ApplyReferences(fields, refs);
    UIJoyStickMotion::Bind(fields, refs, "content", content);
}

}  // namespace Quillborne::Framework::UI
