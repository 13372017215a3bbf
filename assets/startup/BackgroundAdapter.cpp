/*
 * Recomputes a uniform scale on each start and update, so a resized canvas is followed: Adapt asks
 * CoverScale, which finds the canvas through Scaler.
 */
#include "assets/startup/BackgroundAdapter.h"

#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"

#include <algorithm>

namespace Quillborne::Framework::Assets {

Engine::CanvasScaler* BackgroundAdapter::Scaler()
{
    // A failed search is not remembered, so the walk up from the parent repeats on the next call.
    if (Engine::CanvasScaler* scaler = _scaler.Get()) return scaler;
    for (Engine::SceneObject* at = sceneObject().Parent(); at != nullptr; at = at->Parent()) {
        if (auto* scaler = at->GetComponent<Engine::CanvasScaler>()) {
            _scaler = Engine::ObjectHandle<Engine::CanvasScaler>(scaler);
            return scaler;
        }
    }
    return nullptr;
}

float BackgroundAdapter::CoverScale()
{
    Engine::CanvasScaler* scaler = Scaler();
    if (scaler == nullptr) return 1;
    const Engine::Vector2& reference = scaler->referenceResolution();
    const Engine::Vector2& canvas = scaler->canvasSize();
    // A degenerate reference resolution would give an infinite scale: keep the picture as it is.
    if (reference.x <= 0 || reference.y <= 0) return 1;
    // A 1920x1080 reference on a 2400x1080 canvas gives max(1.25, 1) = 1.25; the smaller ratio
    // would leave the sides uncovered.
    return std::max(canvas.x / reference.x, canvas.y / reference.y);
}

void BackgroundAdapter::Adapt()
{
    const float scale = CoverScale();
    sceneObject().transform().SetLocalScale({scale, scale, scale});
}

}  // namespace Quillborne::Framework::Assets
