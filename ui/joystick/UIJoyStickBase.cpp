/*
 * Runs a drag joystick by handing its own fields to the UIJoyStickMotion functions. MyStart sets
 * the radius, which is then the limit for a drag and the divisor in GetDir. Update reads the
 * direction afresh from the knob's place, so no direction is stored between events.
 */
#include "ui/joystick/UIJoyStickBase.h"

#include <nlohmann/json.hpp>

namespace Quillborne::Framework::UI {

void UIJoyStickBase::MyStart() { mRadius = UIJoyStickMotion::RadiusOf(RectTransform(), content.Get()); }

void UIJoyStickBase::OnBeginDrag(const Engine::PointerEventData& /*eventData*/) { canMove = true; }

// The pointer's movement is used unscaled, one pixel to one local unit.
void UIJoyStickBase::OnDrag(const Engine::PointerEventData& eventData) { (void)DragBy(eventData.delta); }

void UIJoyStickBase::OnEndDrag(const Engine::PointerEventData& /*eventData*/)
{
    // Centred before the zero is sent, so a callback that calls GetDir reads zero too.
    UIJoyStickMotion::Home(content.Get());
    UIJoyStickMotion::SendZero(onJoyStick);
}

Engine::Vector3 UIJoyStickBase::GetDir() const { return UIJoyStickMotion::Dir(content.Get(), mRadius); }

void UIJoyStickBase::ReHomePos()
{
    canMove = false;
    UIJoyStickMotion::Home(content.Get());
    UIJoyStickMotion::SendZero(onJoyStick);
}

void UIJoyStickBase::Update() { UIJoyStickMotion::Report(onJoyStick, GetDir(), canMove); }

UIJoyStickMotion::Step UIJoyStickBase::DragBy(Engine::Vector2 movement)
{
    Engine::RectTransform* knob = content.Get();
    if (knob == nullptr) return {};
    return UIJoyStickMotion::Drag(*knob, movement, mRadius);
}

void UIJoyStickBase::ApplyReferences(const nlohmann::json& fields, const Engine::TemplateReferences& refs)
{
    UIBase::ApplyReferences(fields, refs);
    UIJoyStickMotion::Bind(fields, refs, "content", content);
}

}  // namespace Quillborne::Framework::UI
