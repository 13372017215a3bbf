// Extension helpers on engine types.
#include "kernel/utility/ExpandMethod.h"

#include "kernel/utility/Text.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Quillborne::Framework {
namespace {

using Engine::Vector3;

constexpr float degreesToRadians = 0.0174532924f;

// The effects below obj, going down only through active objects.
template <typename Action>
void ForEachEffect(Engine::SceneObject& obj, Action action)
{
    // The starting object's effects are visited even if it is inactive; only children are tested,
    // and an inactive child hides its whole subtree.
    for (Engine::ParticleSystem* ps : obj.GetComponents<Engine::ParticleSystem>()) action(*ps);
    for (int i = 0; i < obj.ChildCount(); ++i) {
        Engine::SceneObject* child = obj.GetChild(i);
        if (child->activeSelf()) ForEachEffect(*child, action);
    }
}

// Inactive children are included, unlike in ForEachEffect.
void SetLayerBelow(Engine::SceneObject& obj, int layer)
{
    obj.SetLayer(layer);
    for (int i = 0; i < obj.ChildCount(); ++i) SetLayerBelow(*obj.GetChild(i), layer);
}

// Leaves tr itself alone. Every descendant gets the same local scale, so the effect multiplies
// with depth: a scale of 2 on three nested levels gives 2, 4 and 8 overall under an unscaled
// parent.
void SetScaleBelow(Engine::Transform& tr, const Vector3& scale)
{
    for (int i = 0; i < tr.childCount(); ++i) {
        Engine::Transform& child = *tr.GetChild(i);
        child.SetLocalScale(scale);
        SetScaleBelow(child, scale);
    }
}

}  // namespace

// Turns from +x towards +z: (1, 0, 0) by 90 degrees gives about (0, 0, 1). The height y is kept.
Vector3 ExpandMethod::Vector3RotateInXZ(const Vector3& dir, float angle)
{
    const float a = angle * degreesToRadians;
    const float c = std::cos(a);
    const float s = std::sin(a);
    return {dir.x * c - dir.z * s, dir.y, dir.x * s + dir.z * c};
}

// The opposite turn to Vector3RotateInXZ: (1, 0, 0) by 90 degrees gives about (0, 0, -1).
Vector3 ExpandMethod::Vector3RotateInXZ2(const Vector3& dir, float angle)
{
    const float a = angle * degreesToRadians;
    const float c = std::cos(a);
    const float s = std::sin(a);
    return {dir.x * c + dir.z * s, dir.y, dir.z * c - dir.x * s};
}

// Turns the same way as Vector3RotateInXZ2, but around center. For pos (3, 5, 2), center (1, 0, 2)
// and 90 degrees, the offset in x and z is (2, 0) and the result is about (1, 5, 0).
Vector3 ExpandMethod::PostionRotateInXZ(const Vector3& pos, const Vector3& center, float angle)
{
    const float a = angle * degreesToRadians;
    const float c = std::cos(a);
    const float s = std::sin(a);
    const Vector3 d = pos - center;
    return {center.x + d.x * c + d.z * s, pos.y, center.z + d.z * c - d.x * s};
}

// For unit vectors in the XZ plane, gives the angle from 0 up to 360 by which Vector3RotateInXZ2
// turns dir onto aimDir. The inputs are not normalised here, so the caller must pass unit vectors.
float ExpandMethod::GetRotationAngle(const Vector3& dir, const Vector3& aimDir)
{
    const auto zero = [](const Vector3& v) { return v.x == 0 && v.y == 0 && v.z == 0; };
    // A zero vector has no direction; its dot of 0 would otherwise come out as 270.
    if (zero(dir) || zero(aimDir)) return 0;
    const float dot = dir.x * aimDir.x + dir.y * aimDir.y + dir.z * aimDir.z;
    // std::clamp lets NaN through, so it has to be caught before.
    if (std::isnan(dot)) return 0;
    // Unit vectors in float can give a dot a hair past ±1, where arccos has no value.
    const double clamped = std::clamp(static_cast<double>(dot), -1.0, 1.0);
    const auto angle = static_cast<float>(std::acos(clamped) * 180 / std::numbers::pi);
    // The side does not matter here, and without this an angle of 0 would become 360 below.
    if (angle == 0 || angle == 180) return angle;
    // arccos only covers 0 to 180, so the sign of the cross term picks the side: from (1, 0, 0),
    // aiming at (0, 0, -1) gives 90 and at (0, 0, 1) gives 270.
    return dir.x * aimDir.z - dir.z * aimDir.x >= 0 ? 360 - angle : angle;
}

void ExpandMethod::SetScale(Engine::Transform& tr, const Vector3& scale, bool recursion)
{
    tr.SetLocalScale(scale);
    if (recursion) SetScaleBelow(tr, scale);
}

void ExpandMethod::SetLayer(Engine::SceneObject& obj, int layer) { SetLayerBelow(obj, layer); }

void ExpandMethod::SetActiveOptimize(Engine::SceneObject& go, bool isActive)
{
    if (go.activeSelf() != isActive) go.SetActive(isActive);
}

void ExpandMethod::CustomCrossFade(Engine::Animator& anim, std::string_view animName, int layer, float time)
{
    // Repeated calls are harmless to a running fade: a state already playing or being faded to is
    // not started again.
    if (anim.CurrentState(layer).IsName(animName) || anim.NextState(layer).IsName(animName)) return;
    anim.CrossFade(animName, time, layer);
}

float ExpandMethod::GetCrossFadeProgress(const Engine::Animator& anim, int layer)
{
    // A next state with hash 0 is taken as no fade in progress, reported as complete.
    if (anim.NextState(layer).nameHash == 0) return 1;
    // fmod keeps the sign of a negative time; the place in the loop is counted from its start.
    float progress = std::fmod(anim.CurrentState(layer).normalizedTime, 1.0f);
    if (progress < 0) progress += 1;
    // Adding 1 to a tiny negative value can round to exactly 1, which is folded to 0 to keep the
    // result below 1. A time of -0.25 gives 0.75.
    return progress < 1 ? progress : 0;
}

// Starts at the object holding ps, so ps and any other effects on that object play too.
void ExpandMethod::RecursionPlay(Engine::ParticleSystem& ps)
{
    ForEachEffect(ps.sceneObject(), [](Engine::ParticleSystem& each) { each.Play(); });
}

void ExpandMethod::RecursionStop(Engine::ParticleSystem& ps)
{
    ForEachEffect(ps.sceneObject(), [](Engine::ParticleSystem& each) { each.Stop(); });
}

void ExpandMethod::RecursionPause(Engine::ParticleSystem& ps)
{
    ForEachEffect(ps.sceneObject(), [](Engine::ParticleSystem& each) { each.Pause(); });
}

std::string ExpandMethod::ToSaveString(const Vector3& v) { return Utility::Text::Format("{0}|{1}|{2}", v.x, v.y, v.z); }

std::string ExpandMethod::ToSaveString(const Engine::Vector2& v) { return Utility::Text::Format("{0}|{1}", v.x, v.y); }

std::string ExpandMethod::ToSaveString(const Engine::Color& c)
{
    return Utility::Text::Format("{0}|{1}|{2}|{3}", c.r, c.g, c.b, c.a);
}

// An empty text still keeps its separator: "a", "", "b" gives "a||b". The texts are not escaped,
// so they should not contain '|' themselves.
std::string ExpandMethod::ToSaveString(std::span<const std::string> texts)
{
    std::string joined;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        if (i > 0) joined += '|';
        joined += texts[i];
    }
    return joined;
}

}  // namespace Quillborne::Framework
