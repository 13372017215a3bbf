/*
 * Answers the graphic's raycast queries through a filter that Install sets and OnDestroy empties.
 * SetTarget only swaps the handle that the filter reads, so a new target needs no new install.
 */
#include "ui/guide/GuidanceEventPenetrate.h"

#include "platform/engine/SceneObject.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/RectTransform.h"

namespace Quillborne::Framework::UI {

void GuidanceEventPenetrate::SetTarget(Engine::RectTransform* target)
{
    mTagrget = Engine::ObjectHandle<Engine::RectTransform>(target);
}

// The test uses the target's rectangle, not the drawn circle, so a press inside the circle but
// beyond the rectangle is still taken by the overlay.
bool GuidanceEventPenetrate::IsRaycastLocationValid(Engine::Vector2 screenPoint, const Engine::Camera* eventCamera) const
{
    const Engine::RectTransform* target = mTagrget.Get();
    if (target == nullptr) return true;
    return !Engine::RectTransform::RectangleContainsScreenPoint(*target, screenPoint, eventCamera);
}

void GuidanceEventPenetrate::Install()
{
    auto* graphic = sceneObject().GetComponent<Engine::Graphic>();
    if (graphic == nullptr) return;
    // The filter is held by the graphic, so it captures a handle instead of `this` and can tell
    // when the component has gone.
    Engine::ObjectHandle<GuidanceEventPenetrate> self(this);
    // A disabled or destroyed filter lets the overlay take every press, as an overlay without one does.
    graphic->SetRaycastFilter([self](const Engine::Vector2& point, const Engine::Camera* camera) {
        const GuidanceEventPenetrate* live = self.Get();
        return live == nullptr || !live->isActiveAndEnabled() || live->IsRaycastLocationValid(point, camera);
    });
}

void GuidanceEventPenetrate::OnDestroy()
{
    if (auto* graphic = sceneObject().GetComponent<Engine::Graphic>()) graphic->SetRaycastFilter({});
}

}  // namespace Quillborne::Framework::UI
