/*
 * Computes joystick geometry and delivers directions for components that pass in their knob,
 * radius and callback; no state is kept here. The knob's local position carries the result from
 * call to call: Drag writes it, Dir reads it and Home zeroes it. Report and SendZero both end in
 * Invoke, which catches what a callback throws.
 */
#include "ui/joystick/UIJoyStickMotion.h"

#include "kernel/log/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Screen.h"
#include "platform/engine/ui/CanvasScaler.h"
#include "platform/engine/ui/RectTransform.h"
#include "ui/windows/UIManager.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <string>

namespace Quillborne::Framework::UI {

namespace {

constexpr float DegreesPerRadian = 57.29577951308232f;

// Depth first, the object before its children, so a scaler on the root itself wins; null when the
// tree has none.
const Engine::CanvasScaler* FindScaler(const Engine::SceneObject& object)
{
    if (const auto* here = object.GetComponent<Engine::CanvasScaler>()) return here;
    for (int i = 0; i < object.ChildCount(); ++i)
        if (const auto* below = FindScaler(*object.GetChild(i))) return below;
    return nullptr;
}

}  // namespace

float UIJoyStickMotion::RadiusOf(const Engine::RectTransform* base, const Engine::RectTransform* knob)
{
    const float baseWidth = base ? base->rect().width : 0.0f;
    const float knobWidth = knob ? knob->rect().width : 0.0f;
    // A base 200 wide and a knob 80 wide give 60, where the knob's edge meets the base's.
    return std::max(0.0f, (baseWidth - knobWidth) * 0.5f);
}

float UIJoyStickMotion::Ratio(float numerator, float denominator)
{
    // Written as negations so that a NaN also gives 1.
    if (!(numerator > 0) || !(denominator > 0)) return 1.0f;
    return numerator / denominator;
}

UIJoyStickMotion::Step UIJoyStickMotion::Drag(Engine::RectTransform& knob, Engine::Vector2 movement, float radius)
{
    const Engine::Vector3& at = knob.sceneObject().transform().localPosition();
    Step step;
    step.position = Engine::Vector2{at.x, at.y} + movement;
    const float length = std::sqrt(step.position.sqrMagnitude());
    if (length > 0) step.direction = step.position / length;
    const float limit = std::max(0.0f, radius);
    // With radius 60, a knob at (30, 40) moved by (60, 80) would sit at (90, 120), length 150; the
    // direction (0.6, 0.8) puts it at (36, 48).
    if (length > limit) {
        step.position = step.direction * limit;
        step.clamped = true;
    }
    knob.sceneObject().transform().SetLocalPosition({step.position.x, step.position.y, at.z});
    return step;
}

Engine::Vector3 UIJoyStickMotion::Dir(const Engine::RectTransform* knob, float radius)
{
    if (knob == nullptr || !(radius > 0)) return {};
    const Engine::Vector3& at = knob->sceneObject().transform().localPosition();
    // The knob's y becomes z: a knob at (36, 48) with radius 60 gives (0.6, 0, 0.8).
    return Engine::Vector3{at.x, 0, at.y} / radius;
}

void UIJoyStickMotion::Home(Engine::RectTransform* knob)
{
    if (knob != nullptr) knob->sceneObject().transform().SetLocalPosition({0, 0, 0});
}

void UIJoyStickMotion::Report(const UIJoyStickHandle& onJoyStick, const Engine::Vector3& dir, bool gate)
{
    // A centred knob reports nothing here, which is why a release that must be heard needs
    // SendZero.
    if (!onJoyStick || !gate || dir == Engine::Vector3{}) return;
    Invoke(onJoyStick, dir);
}

void UIJoyStickMotion::SendZero(const UIJoyStickHandle& onJoyStick)
{
    if (onJoyStick) Invoke(onJoyStick, {});
}

void UIJoyStickMotion::Invoke(const UIJoyStickHandle& onJoyStick, const Engine::Vector3& dir)
{
    // Called through a copy: the callback may assign another one to the joystick, or destroy
    // the joystick, while it runs.
    const UIJoyStickHandle call = onJoyStick;
    // An exception ends here, so it does not cut short the Update or drag handler that made the
    // call.
    try {
        call(dir);
    } catch (const std::exception& e) {
        Log::Error(std::string(e.what()));
    } catch (...) {
        Log::Error(std::string("unknown exception"));
    }
}

Engine::Vector3 UIJoyStickMotion::ScreenToCanvas(Engine::Vector2 screenPos, Engine::Vector2 screenSize,
                                                 Engine::Vector2 reference)
{
    const auto axis = [](float at, float size, float ref) {
        // With size 1920 and reference 1280, a point at 1920 gives (2 - 1) * 1280 * 0.5 = 640, and
        // one at 960 gives 0.
        return size > 0 ? (at / size * 2 - 1) * ref * 0.5f : 0.0f;
    };
    return {axis(screenPos.x, screenSize.x, reference.x), axis(screenPos.y, screenSize.y, reference.y), 0};
}

float UIJoyStickMotion::ArrowAngle(Engine::Vector2 direction)
{
    // Direction (0, 1) has the angle 90 and gives 50; (1, 0) gives -40.
    return std::atan2(direction.y, direction.x) * DegreesPerRadian - 90 + 50;
}

Engine::Vector2 UIJoyStickMotion::RootReferenceResolution()
{
    if (const Engine::SceneObject* root = UIManager::UIManagerGo())
        if (const Engine::CanvasScaler* scaler = FindScaler(*root)) return scaler->referenceResolution();
    Log::Write(LogLevel::Warning,
               std::string("UIJoyStick: no canvas scaler on the UI root; pointer pixels are taken as canvas units"));
    return ScreenSize();
}

Engine::Vector2 UIJoyStickMotion::ScreenSize()
{
    return {static_cast<float>(Engine::Screen::width()), static_cast<float>(Engine::Screen::height())};
}

Engine::Vector2 UIJoyStickMotion::CanvasPerPixel(Engine::Vector2 reference)
{
    const Engine::Vector2 screen = ScreenSize();
    return {Ratio(reference.x, screen.x), Ratio(reference.y, screen.y)};
}

}  // namespace Quillborne::Framework::UI
