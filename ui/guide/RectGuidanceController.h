// The rectangle spotlight: drives the overlay material's hole ("_Center", "_SliderX",
// "_SliderY") from the whole canvas onto a target control's half width and half height, by a
// timed routine on real time when the game is paused, else by smoothing every frame.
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

class RectGuidanceController : public Engine::Component {
public:
    static constexpr float ClearedSize = 1500;

    Engine::ObjectHandle<Engine::RectTransform> Target;
    // The game is paused: the shrink runs on real time.
    bool isPauseGame = false;

    void SetTarget(Engine::RectTransform* rectTransform, bool isPauseGame, float timer);
    void ClearTaget();
    static Engine::Vector2 WorldToCanvasPos(const Engine::Canvas& canvas, const Engine::Vector3& world);

    // One frame's smoothing of both half sizes over `deltaTime` scaled seconds; nothing while
    // paused-game shrinking, without a target, or for a step <= 0.
    void Step(float deltaTime);

    float targetOffsetX() const { return _targetOffsetX; }
    float targetOffsetY() const { return _targetOffsetY; }
    float currentOffsetX() const { return _currentOffsetX; }
    float currentOffsetY() const { return _currentOffsetY; }
    const std::shared_ptr<Engine::Material>& material() const { return _material; }
    static std::shared_ptr<Engine::Material> MakeMaterial();

protected:
    void Update() override;

private:
    Engine::Routine Shrink();

    std::array<Engine::Vector3, 4> _corners{};
    Engine::Vector4 _center;
    float _targetOffsetX = 0;
    float _targetOffsetY = 0;
    std::shared_ptr<Engine::Material> _material;
    float _currentOffsetX = 0;
    float _currentOffsetY = 0;
    float _shrinkTime = 0.5f;
    Engine::ObjectHandle<GuidanceEventPenetrate> _eventPenetrate;
    float _shrinkVelocityX = 0;
    float _shrinkVelocityY = 0;
    Engine::RoutineHandle mShink;
};

}  // namespace Quillborne::Framework::UI
