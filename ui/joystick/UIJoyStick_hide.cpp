/*
 * Turns touches on the joystick into knob moves and direction reports. A press shows the rocker at
 * the touched point, drag events shift the knob by their scaled movement, and Update reports the
 * direction worked out from the knob itself, so no direction is stored between the two. MyStart
 * has to come first: the radius, both factors and the rocker's rectangle are taken there.
 */
#include "ui/joystick/UIJoyStick_hide.h"

#include "ui/joystick/UIJoyStickMotion.h"

#include <nlohmann/json.hpp>

namespace Quillborne::Framework::UI {

void UIJoyStick_hide::MyStart()
{
    mRadius = UIJoyStickMotion::RadiusOf(bg.Get(), content.Get());
    referenceResolution = UIJoyStickMotion::RootReferenceResolution();
    const Engine::Vector2 factors = UIJoyStickMotion::CanvasPerPixel(referenceResolution);
    conversionX = factors.x;
    conversionY = factors.y;
    ShowRocker(false);
    if (Engine::SceneObject* object = rocker.Get())
        rockerRectTran = Engine::ObjectHandle<Engine::RectTransform>(object->GetComponent<Engine::RectTransform>());
}

void UIJoyStick_hide::OnPointerDown(const Engine::PointerEventData& eventData)
{
    ShowRocker(true);
    if (Engine::RectTransform* rect = rockerRectTran.Get())
        rect->sceneObject().transform().SetLocalPosition(ScreenPosToUIPos(eventData.position));
}

void UIJoyStick_hide::OnBeginDrag(const Engine::PointerEventData& /*eventData*/) { canMove = true; }

void UIJoyStick_hide::OnDrag(const Engine::PointerEventData& eventData)
{
    // Each axis has its own factor: a movement of (10, -4) pixels with factors 1.5 and 2 becomes
    // (15, -8) canvas units.
    centerDelta = Engine::Vector2::Scale(eventData.delta, {conversionX, conversionY});
    if (Engine::RectTransform* knob = content.Get()) (void)UIJoyStickMotion::Drag(*knob, centerDelta, mRadius);
}

void UIJoyStick_hide::OnEndDrag(const Engine::PointerEventData& /*eventData*/)
{
    // Cleared before the zero goes out, so that Update, which passes this flag on, adds no
    // direction after it.
    canMove = false;
    UIJoyStickMotion::Home(content.Get());
    UIJoyStickMotion::SendZero(onJoyStick);
    ShowRocker(false);
}

Engine::Vector3 UIJoyStick_hide::GetDir() const { return UIJoyStickMotion::Dir(content.Get(), mRadius); }

// Same steps as the end of a drag, except that the rocker stays shown or hidden as it was.
void UIJoyStick_hide::ReHomePos()
{
    canMove = false;
    UIJoyStickMotion::Home(content.Get());
    UIJoyStickMotion::SendZero(onJoyStick);
}

Engine::Vector3 UIJoyStick_hide::ScreenPosToUIPos(Engine::Vector2 screenPos) const
{
    return UIJoyStickMotion::ScreenToCanvas(screenPos, UIJoyStickMotion::ScreenSize(), referenceResolution);
}

void UIJoyStick_hide::Update() { UIJoyStickMotion::Report(onJoyStick, GetDir(), canMove); }

void UIJoyStick_hide::ShowRocker(bool shown)
{
    if (Engine::SceneObject* object = rocker.Get()) object->SetActive(shown);
}

void UIJoyStick_hide::ApplyReferences(const nlohmann::json& fields, const Engine::TemplateReferences& refs)
{
    UIBase::ApplyReferences(fields, refs);
    UIJoyStickMotion::Bind(fields, refs, "content", content);
    UIJoyStickMotion::Bind(fields, refs, "bg", bg);
    UIJoyStickMotion::Bind(fields, refs, "rocker", rocker);
}

}  // namespace Quillborne::Framework::UI
