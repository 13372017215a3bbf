/*
 * Finds a control's middle in world space, then projects it through its canvas's event camera.
 */
#include "player/ScreenPoint.h"

#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/RectTransform.h"

namespace Quillborne::Player {

Engine::Vector2 ScreenMiddleOf(const Engine::RectTransform& rect)
{
    // Corners 0 and 2 are diagonal, so their average is the centre even when the rectangle is
    // rotated: (100, 200) and (300, 260) give (200, 230).
    const auto corners = rect.GetWorldCorners();
    return Engine::RectTransform::WorldToScreenPoint(Engine::Canvas::EventCameraOf(rect.sceneObject()),
                                                     (corners[0] + corners[2]) * 0.5f);
}

}  // namespace Quillborne::Player
