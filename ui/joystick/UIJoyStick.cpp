#include "ui/joystick/UIJoyStick.h"

#include "ui/joystick/UIJoyStickMotion.h"

#include <nlohmann/json.hpp>

namespace Quillborne::Framework::UI {

void UIJoyStick::MyStart()
{
    mRadius = UIJoyStickMotion::RadiusOf(RectTransform(), content.Get());
    const Engine::Vector2 factors = UIJoyStickMotion::CanvasPerPixel(UIJoyStickMotion::RootReferenceResolution());
    conversionX = factors.x;
    conversionY = factors.y;
}

void UIJoyStick::OnBeginDrag(const Engine::PointerEventData& /*eventData*/) { canMove = true; }

void UIJoyStick::OnDrag(const Engine::PointerEventData& eventData)
{
    centerDelta = Engine::Vector2::Scale(eventData.delta, {conversionX, conversionY});
    if (Engine::RectTransform* knob = content.Get()) (void)UIJoyStickMotion::Drag(*knob, centerDelta, mRadius);
}

void UIJoyStick::OnEndDrag(const Engine::PointerEventData& /*eventData*/)
{
    // No zero is sent here: the game code takes the last direction it got as the final one.
    // A caller that needs the zero calls ReHomePos.
    canMove = false;
    UIJoyStickMotion::Home(content.Get());
}

Engine::Vector3 UIJoyStick::GetDir() const { return UIJoyStickMotion::Dir(content.Get(), mRadius); }

void UIJoyStick::ReHomePos()
{
    canMove = false;
    UIJoyStickMotion::Home(content.Get());
    UIJoyStickMotion::SendZero(onJoyStick);
}

void UIJoyStick::Update() { UIJoyStickMotion::Report(onJoyStick, GetDir(), canMove); }

void UIJoyStick::ApplyReferences(const nlohmann::json& fields, const Engine::TemplateReferences& refs)
{
    UIBase::ApplyReferences(fields, refs);
    UIJoyStickMotion::Bind(fields, refs, "content", content);
}

}  // namespace Quillborne::Framework::UI
