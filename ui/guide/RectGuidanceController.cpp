/*
 * Narrows a rectangular hole in the overlay from the reach of the canvas corners down to a target
 * control's half width and half height. SetTarget measures both in canvas points, writes the
 * starting hole to the material and decides what moves it next: the Shrink routine for a paused
 * game, otherwise Update through Step. Both work from the same current and target half sizes, and
 * isPauseGame keeps Step idle while Shrink writes the sliders. ClearTaget ends either path.
 */
#include "ui/guide/RectGuidanceController.h"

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
constexpr const char* SliderXProperty = "_SliderX";
constexpr const char* SliderYProperty = "_SliderY";

}  // namespace

std::shared_ptr<Engine::Material> RectGuidanceController::MakeMaterial()
{
    auto material = std::make_shared<Engine::Material>("GuideRectMask", "Guide/RectMask");
    material->SetVector(CenterProperty, {});
    material->SetFloat(SliderXProperty, ClearedSize);
    material->SetFloat(SliderYProperty, ClearedSize);
    return material;
}

Engine::Vector2 RectGuidanceController::WorldToCanvasPos(const Engine::Canvas& canvas, const Engine::Vector3& world)
{
    return SpotlightGeometry::WorldToCanvasPos(canvas, world);
}

void RectGuidanceController::SetTarget(Engine::RectTransform* rectTransform, bool pauseGame, float timer)
{
    if (rectTransform == nullptr) {
        Log::Error("RectGuidanceController SetTarget: the target is null");
        ClearTaget();
        return;
    }
    Engine::Canvas* canvas = UIManager::GetCanvas();
    // Returns before any field changes, so an earlier target and its running shrink carry on.
    if (canvas == nullptr) {
        Log::Error("RectGuidanceController SetTarget: there is no UI canvas");
        return;
    }
    Target = Engine::ObjectHandle<Engine::RectTransform>(rectTransform);
    isPauseGame = pauseGame;
    // A negative, infinite or NaN time becomes 0, which makes Shrink skip its loop and jump
    // straight to the target size.
    _shrinkTime = std::isfinite(timer) && timer > 0 ? timer : 0.0f;
    _eventPenetrate = Engine::ObjectHandle<GuidanceEventPenetrate>(sceneObject().GetComponent<GuidanceEventPenetrate>());
    if (GuidanceEventPenetrate* penetrate = _eventPenetrate.Get()) penetrate->SetTarget(rectTransform);

    _corners = rectTransform->GetWorldCorners();
    const Engine::Vector2 bottomLeft = WorldToCanvasPos(*canvas, _corners[0]);
    const Engine::Vector2 topLeft = WorldToCanvasPos(*canvas, _corners[1]);
    const Engine::Vector2 bottomRight = WorldToCanvasPos(*canvas, _corners[3]);
    // The sliders hold half sizes: bottom corners 200 canvas units apart give 100.
    _targetOffsetX = SpotlightGeometry::Distance(bottomLeft, bottomRight) / 2;
    _targetOffsetY = SpotlightGeometry::Distance(bottomLeft, topLeft) / 2;

    const Engine::Vector2 center = WorldToCanvasPos(*canvas, SpotlightGeometry::CenterOf(_corners));
    _center = {center.x, center.y, 0, 0};
    _material = SpotlightGeometry::OverlayMaterial(sceneObject(), &RectGuidanceController::MakeMaterial);
    if (_material) _material->SetVector(CenterProperty, _center);

    const auto corners = SpotlightGeometry::CanvasCorners(*canvas);
    for (std::size_t i = 0; i < corners.size(); ++i) {
        const float distance = SpotlightGeometry::Distance(center, WorldToCanvasPos(*canvas, corners[i]));
        // Corners 0 and 2 feed the x half size, 1 and 3 the y. The larger value wins, counting the
        // one already held: with 0 held and distances 900 and 1100, x starts at 1100.
        float& offset = i % 2 == 0 ? _currentOffsetX : _currentOffsetY;
        offset = std::max(offset, distance);
    }
    if (_material) {
        _material->SetFloat(SliderXProperty, _currentOffsetX);
        _material->SetFloat(SliderYProperty, _currentOffsetY);
    }

    // The earlier routine must stop first, or two shrinks would write the same sliders.
    StopRoutine(mShink);
    mShink = {};
    if (isPauseGame) mShink = StartRoutine(Shrink());
}

void RectGuidanceController::ClearTaget()
{
    // A paused-game shrink still running would carry the cleared hole back onto the old target.
    StopRoutine(mShink);
    mShink = {};
    if (_material) {
        _material->SetFloat(SliderXProperty, ClearedSize);
        _material->SetFloat(SliderYProperty, ClearedSize);
    }
    // Without a live target Step returns early, so smoothing leaves the cleared hole alone.
    Target = {};
}

void RectGuidanceController::Update() { Step(Engine::Time::deltaTime()); }

void RectGuidanceController::Step(float deltaTime)
{
    // The negated comparison also turns away a NaN step.
    if (isPauseGame || !(deltaTime > 0) || !Target.IsAlive()) return;
    // SmoothDamp keeps its speed in the velocity fields between frames, so each axis needs its
    // own.
    const float x = Engine::Mathf::SmoothDamp(_currentOffsetX, _targetOffsetX, _shrinkVelocityX, _shrinkTime, deltaTime);
    const float y = Engine::Mathf::SmoothDamp(_currentOffsetY, _targetOffsetY, _shrinkVelocityY, _shrinkTime, deltaTime);
    // The material is written only when the size has really moved, which ends the writes once the
    // hole has settled.
    if (!Engine::Mathf::Approximately(x, _currentOffsetX)) {
        _currentOffsetX = x;
        if (_material) _material->SetFloat(SliderXProperty, x);
    }
    if (!Engine::Mathf::Approximately(y, _currentOffsetY)) {
        _currentOffsetY = y;
        if (_material) _material->SetFloat(SliderYProperty, y);
    }
}

Engine::Routine RectGuidanceController::Shrink()
{
    const float shrinkX = _currentOffsetX - _targetOffsetX;
    const float shrinkY = _currentOffsetY - _targetOffsetY;
    float elapsed = 0;
    while (elapsed < _shrinkTime) {
        const float t = std::min(elapsed / _shrinkTime, 1.0f);
        if (_material) {
            _material->SetFloat(SliderXProperty, _currentOffsetX - shrinkX * t);
            _material->SetFloat(SliderYProperty, _currentOffsetY - shrinkY * t);
        }
        co_await Engine::NextFrame{};
        // Unscaled time keeps advancing when the time scale is 0.
        elapsed += Engine::Time::unscaledDeltaTime();
    }
    // The loop ends before it writes t = 1, so the exact target size is set here.
    if (_material) {
        _material->SetFloat(SliderXProperty, _targetOffsetX);
        _material->SetFloat(SliderYProperty, _targetOffsetY);
    }
}

}  // namespace Quillborne::Framework::UI
