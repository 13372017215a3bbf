// The circle spotlight: drives the overlay material's hole ("_Center", "_Slider") so that it
// starts over the whole canvas and shrinks onto a target control, by a timed routine on real
// time when the game is paused, else by critically damped smoothing every frame.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/ObjectHandle.h"
#include "platform/engine/Routine.h"

#include <array>
#include <memory>

namespace Engine {
class Canvas;
class Material;
class RectTransform;
}  // namespace Engine

namespace Quillborne::Framework::UI {

class GuidanceEventPenetrate;

class CircleGuidanceController : public Engine::Component {
public:
    // The size a cleared hole is given: past any screen.
    static constexpr float ClearedSize = 1500;

    Engine::ObjectHandle<Engine::RectTransform> Target;
    // The game is paused: the shrink runs on real time.
    bool isPauseGame = false;

    // Aims the hole at `target` and starts the shrink over `timer` seconds.
    void SetTarget(Engine::RectTransform* target, bool isPauseGame, float timer);
    void ClearTaget();
    // A world point through the first UI camera to the canvas rectangle's local point.
    static Engine::Vector2 WorldToCanvasPos(const Engine::Canvas& canvas, const Engine::Vector3& world);

    // One frame's smoothing of `deltaTime` scaled seconds (the frame update passes the frame's
    // delta): nothing while paused-game shrinking, without a target, or for a step <= 0.
    void Step(float deltaTime);

    float radius() const { return _radius; }
    float currentRadius() const { return _currentRadius; }
    float shrinkTime() const { return _shrinkTime; }
    const std::shared_ptr<Engine::Material>& material() const { return _material; }
    // The overlay material the controller makes for an image that has none.
    static std::shared_ptr<Engine::Material> MakeMaterial();

protected:
    void Update() override;

private:
    Engine::Routine Shrink();

    std::array<Engine::Vector3, 4> _corners{};
    Engine::Vector4 _center;
    float _radius = 0;
    std::shared_ptr<Engine::Material> _material;
    float _currentRadius = 0;
    float _shrinkTime = 0.5f;
    Engine::ObjectHandle<GuidanceEventPenetrate> _eventPenetrate;
    float _shrinkVelocity = 0;
    Engine::RoutineHandle mShink;
};

}  // namespace Quillborne::Framework::UI
