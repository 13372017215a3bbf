#include "ui/joystick/UIJoyStick_Ro.h"

#include "platform/engine/SceneObject.h"

#include <nlohmann/json.hpp>

namespace Quillborne::Framework::UI {

void UIJoyStick_Ro::MyStart()
{
    UIJoyStickBase::MyStart();
    screenScale = UIJoyStickMotion::Ratio(c_baseScreenWidth, UIJoyStickMotion::ScreenSize().x);
}

void UIJoyStick_Ro::OnBeginDrag(const Engine::PointerEventData& /*eventData*/)
{
    canMove = true;
    ShowCenter(true);
}

void UIJoyStick_Ro::OnDrag(const Engine::PointerEventData& eventData)
{
    const UIJoyStickMotion::Step step = DragBy(eventData.delta * screenScale);
    // A knob back at the very centre has no direction: the arrow keeps the last one.
    if (step.direction == Engine::Vector2{}) return;
    if (Engine::RectTransform* arrow = rotate.Get())
        arrow->sceneObject().transform().SetLocalRotation(
            Engine::Quaternion::AngleAxis(UIJoyStickMotion::ArrowAngle(step.direction), {0, 0, 1}));
}

void UIJoyStick_Ro::OnEndDrag(const Engine::PointerEventData& /*eventData*/)
{
    // No zero is sent here: the game code takes the last direction it got as the final one.
    // A caller that needs the zero calls ReHomePos.
    UIJoyStickMotion::Home(content.Get());
    ShowCenter(false);
}

void UIJoyStick_Ro::ShowCenter(bool shown)
{
    if (Engine::Image* image = center.Get()) image->sceneObject().SetActive(shown);
}

void UIJoyStick_Ro::ApplyReferences(const nlohmann::json& fields, const Engine::TemplateReferences& refs)
{
    UIJoyStickBase::ApplyReferences(fields, refs);
    UIJoyStickMotion::Bind(fields, refs, "rotate", rotate);
    UIJoyStickMotion::Bind(fields, refs, "center", center);
}

}  // namespace Quillborne::Framework::UI
