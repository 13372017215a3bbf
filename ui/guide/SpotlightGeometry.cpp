/*
 * Converts world points to canvas points and finds the overlay's material for the spotlights. The
 * functions keep no state; a missing rectangle or graphic gives a default result instead of
 * stopping the caller.
 */
#include "ui/guide/SpotlightGeometry.h"

#include "kernel/log/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/assets/Material.h"
#include "platform/engine/ui/RectTransform.h"

#include <cmath>

namespace Quillborne::Framework::UI {

Engine::Vector2 SpotlightGeometry::WorldToCanvasPos(const Engine::Canvas& canvas, const Engine::Vector3& world)
{
    // The canvas's event camera is the UI camera of its camera data (none over the overlay).
    const Engine::Camera* camera = canvas.eventCamera();
    const auto* rect = canvas.sceneObject().GetComponent<Engine::RectTransform>();
    // The same camera must serve both conversions, or the screen point would be read back through
    // a different projection. A failed conversion gives a default point.
    const Engine::Vector2 screen = Engine::RectTransform::WorldToScreenPoint(camera, world);
    Engine::Vector2 local;
    if (rect == nullptr || !Engine::RectTransform::ScreenPointToLocalPointInRectangle(*rect, screen, camera, local))
        return {};
    return local;
}

float SpotlightGeometry::Distance(const Engine::Vector2& a, const Engine::Vector2& b)
{
    return std::sqrt((a - b).sqrMagnitude());
}

Engine::Vector3 SpotlightGeometry::CenterOf(const std::array<Engine::Vector3, 4>& corners)
{
    // Uses the edges rather than the pivot, so the pivot's place does not matter. Left 100, right
    // 300, bottom 50 and top 150 give (200, 100, 0).
    return {corners[0].x + (corners[3].x - corners[0].x) / 2, corners[0].y + (corners[1].y - corners[0].y) / 2, 0};
}

std::array<Engine::Vector3, 4> SpotlightGeometry::CanvasCorners(const Engine::Canvas& canvas)
{
    const auto* rect = canvas.sceneObject().GetComponent<Engine::RectTransform>();
    if (rect == nullptr) return {};
    return rect->GetWorldCorners();
}

std::shared_ptr<Engine::Material> SpotlightGeometry::OverlayMaterial(Engine::SceneObject& object,
                                                                     std::shared_ptr<Engine::Material> (*make)())
{
    auto* graphic = object.GetComponent<Engine::Graphic>();
    if (graphic == nullptr) {
        Log::Error("The spotlight overlay " + object.name() + " has no image");
        return nullptr;
    }
    // An existing material is kept, so `make` runs only for a graphic that has none.
    if (!graphic->material()) graphic->SetMaterial(make());
    return graphic->material();
}

}  // namespace Quillborne::Framework::UI
