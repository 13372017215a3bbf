/*
 * Measures the target and the canvas once, in SetTarget, writes the hole's centre and starting
 * size to the material, and lets one of two paths shrink it. With isPauseGame set, the Shrink
 * routine does so on unscaled time; otherwise Update passes each frame's delta to Step, which
 * returns at once while isPauseGame is set. A target that moves afterwards is not followed until
 * SetTarget is called again.
 */
#include "ui/guide/CircleGuidanceController.h"

#include "kernel/log/Log.h"
#include "platform/engine/Mathf.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/assets/Material.h"
#include "platform/engine/ui/RectTransform.h"
#include "ui/guide/GuidanceEventPenetrate.h"
#include "ui/guide/SpotlightGeometry.h"
#include "ui/windows/UIManager.h"

#include <algorithm>
#include <cmath>

namespace Quillborne::Framework::UI {

namespace {

constexpr const char* CenterProperty = "_Center";
constexpr const char* SliderProperty = "_Slider";

}  // namespace

std::shared_ptr<Engine::Material> CircleGuidanceController::MakeMaterial()
{
    auto material = std::make_shared<Engine::Material>("GuideCircleMask", "Guide/CircleMask");
    material->SetVector(CenterProperty, {});
    material->SetFloat(SliderProperty, ClearedSize);
    return material;
}

Engine::Vector2 CircleGuidanceController::WorldToCanvasPos(const Engine::Canvas& canvas, const Engine::Vector3& world)
{
    return SpotlightGeometry::WorldToCanvasPos(canvas, world);
}

void CircleGuidanceController::SetTarget(Engine::RectTransform* target, bool pauseGame, float timer)
{
    if (target == nullptr) {
        Log::Error("CircleGuidanceController SetTarget: the target is null");
        ClearTaget();
        return;
    }
    // The canvas is looked up before any field changes, so a call that fails here leaves the
    // earlier aim as it was.
    Engine::Canvas* canvas = UIManager::GetCanvas();
    if (canvas == nullptr) {
        Log::Error("CircleGuidanceController SetTarget: there is no UI canvas");
        return;
    }
    Target = Engine::ObjectHandle<Engine::RectTransform>(target);
    isPauseGame = pauseGame;
    // NaN, infinite, zero and negative times all become 0. Shrink then skips its loop and so never
    // divides by zero.
    _shrinkTime = std::isfinite(timer) && timer > 0 ? timer : 0.0f;
    _eventPenetrate = Engine::ObjectHandle<GuidanceEventPenetrate>(sceneObject().GetComponent<GuidanceEventPenetrate>());
    if (GuidanceEventPenetrate* penetrate = _eventPenetrate.Get()) penetrate->SetTarget(target);

    _corners = target->GetWorldCorners();
    const Engine::Vector2 bottomLeft = WorldToCanvasPos(*canvas, _corners[0]);
    const Engine::Vector2 topRight = WorldToCanvasPos(*canvas, _corners[2]);
    // Half the diagonal lets the circle reach the target's corners: 60 by 80 canvas units give a
    // diagonal of 100 and a radius of 50.
    _radius = SpotlightGeometry::Distance(bottomLeft, topRight) / 2;

    const Engine::Vector2 center = WorldToCanvasPos(*canvas, SpotlightGeometry::CenterOf(_corners));
    _center = {center.x, center.y, 0, 0};
    _material = SpotlightGeometry::OverlayMaterial(sceneObject(), &CircleGuidanceController::MakeMaterial);
    if (_material) _material->SetVector(CenterProperty, _center);

    // The farthest canvas corner sets the least starting radius, so the hole covers the whole
    // canvas even when the target is off centre.
    for (const Engine::Vector3& corner : SpotlightGeometry::CanvasCorners(*canvas))
        _currentRadius = std::max(_currentRadius, SpotlightGeometry::Distance(center, WorldToCanvasPos(*canvas, corner)));
    if (_material) _material->SetFloat(SliderProperty, _currentRadius);

    StopRoutine(mShink);
    mShink = {};
    if (isPauseGame) mShink = StartRoutine(Shrink());
}

void CircleGuidanceController::ClearTaget()
{
    // A paused-game shrink still running would carry the cleared hole back onto the old target.
    StopRoutine(mShink);
    mShink = {};
    if (_material) _material->SetFloat(SliderProperty, ClearedSize);
    Target = {};
}

void CircleGuidanceController::Update() { Step(Engine::Time::deltaTime()); }

void CircleGuidanceController::Step(float deltaTime)
{
    // Writing the test as !(deltaTime > 0) refuses NaN along with zero and negative steps.
    if (isPauseGame || !(deltaTime > 0) || !Target.IsAlive()) return;
    const float r = Engine::Mathf::SmoothDamp(_currentRadius, _radius, _shrinkVelocity, _shrinkTime, deltaTime);
    if (Engine::Mathf::Approximately(r, _currentRadius)) return;
    _currentRadius = r;
    if (_material) _material->SetFloat(SliderProperty, r);
}

Engine::Routine CircleGuidanceController::Shrink()
{
    // The loop leaves _currentRadius alone, as it is the fixed start of the line: from 500 to 50
    // over 0.5 seconds, the size at 0.25 seconds is 500 - 450 * 0.5 = 275.
    const float shrink = _currentRadius - _radius;
    float elapsed = 0;
    while (elapsed < _shrinkTime) {
        if (_material) _material->SetFloat(SliderProperty, _currentRadius - shrink * std::min(elapsed / _shrinkTime, 1.0f));
        co_await Engine::NextFrame{};
        elapsed += Engine::Time::unscaledDeltaTime();
    }
    // Frames seldom land exactly on _shrinkTime, so the end size is written outright; with a time
    // of 0 it is the only write.
    if (_material) _material->SetFloat(SliderProperty, _radius);
}

}  // namespace Quillborne::Framework::UI
