// Drag rotation of a previewed model.
#include "ui/widgets/ModelRotate.h"

#include "platform/engine/SceneObject.h"
#include "platform/engine/ui/PointerEvents.h"

namespace Quillborne::Framework::UI {

void ModelRotate::OnBeginDrag(const Engine::PointerEventData& /*data*/) { mousePos = {}; }

void ModelRotate::OnDrag(const Engine::PointerEventData& data)
{
    const Engine::Vector2 current = data.position;
    if (mousePos.x == 0 && mousePos.y == 0) {
        mousePos = current;
        return;
    }
    const Engine::Vector2 delta{current.x - mousePos.x, current.y - mousePos.y};
    if (delta.x == 0 && delta.y == 0) return;
    mousePos = current;
    // Adding to the yaw of the engine's Euler order (z, x, then y) is a turn about the
    // parent's vertical axis applied last.
    Engine::Transform& at = sceneObject().transform();
    at.SetLocalRotation(Engine::Quaternion::Euler(0, -rotateSpeed * delta.x, 0) * at.localRotation());
}

}  // namespace Quillborne::Framework::UI
