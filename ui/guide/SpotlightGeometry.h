// What the circle and rectangle spotlights share: canvas points of world points, the centre
// of a target's corners, the canvas's own corners, and the overlay image's material.
#pragma once

#include "platform/engine/Math.h"

#include <array>
#include <memory>

namespace Engine {
class Canvas;
class Material;
class SceneObject;
}  // namespace Engine

namespace Quillborne::Framework::UI {

class SpotlightGeometry {
public:
    SpotlightGeometry() = delete;

    // Through the UI camera to a screen point, then to the canvas rectangle's local point.
    static Engine::Vector2 WorldToCanvasPos(const Engine::Canvas& canvas, const Engine::Vector3& world);
    static float Distance(const Engine::Vector2& a, const Engine::Vector2& b);
    // Halfway along the bottom edge in x and the left edge in y (corners bottom-left,
    // top-left, top-right, bottom-right), at z 0.
    static Engine::Vector3 CenterOf(const std::array<Engine::Vector3, 4>& corners);
    static std::array<Engine::Vector3, 4> CanvasCorners(const Engine::Canvas& canvas);
    // The material of the graphic on the object; one made by `make` when the graphic has
    // none. Null (logged) when the object has no graphic.
    static std::shared_ptr<Engine::Material> OverlayMaterial(Engine::SceneObject& object,
                                                             std::shared_ptr<Engine::Material> (*make)());
};

}  // namespace Quillborne::Framework::UI
