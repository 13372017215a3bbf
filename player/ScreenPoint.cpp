#include "player/ScreenPoint.h"

#include "platform/engine/SceneObject.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/RectTransform.h"

namespace Quillborne::Player {

Engine::Vector2 ScreenMiddleOf(const Engine::RectTransform& rect)
{
    // The camera the event system sees the control's canvas through (none: overlay pixels).
    const Engine::Camera* camera = nullptr;
    for (const Engine::SceneObject* at = &rect.sceneObject(); at != nullptr; at = at->Parent()) {
        if (const auto* canvas = at->GetComponent<Engine::Canvas>(); canvas != nullptr && canvas->enabled()) {
            camera = canvas->eventCamera();
            break;
        }
    }
    const auto corners = rect.GetWorldCorners();
    return Engine::RectTransform::WorldToScreenPoint(camera, (corners[0] + corners[2]) * 0.5f);
}

}  // namespace Quillborne::Player
