// Extension helpers on engine types: rotations in the XZ plane, the turn angle between two
// directions, scale, layer and active flag over a subtree, cross-fades of an animation state
// machine, particle effects over a subtree, and the "|"-joined save texts of values.
#pragma once

#include "platform/engine/Animator.h"
#include "platform/engine/Math.h"
#include "platform/engine/ParticleSystem.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"

#include <span>
#include <string>
#include <string_view>

namespace Quillborne::Framework {

class ExpandMethod {
public:
    ExpandMethod() = delete;

    // Angles in degrees, turned with single-precision sine and cosine.
    static Engine::Vector3 Vector3RotateInXZ(const Engine::Vector3& dir, float angle);
    // The opposite turn.
    static Engine::Vector3 Vector3RotateInXZ2(const Engine::Vector3& dir, float angle);
    // Turns pos about center as Vector3RotateInXZ2 turns a direction; pos keeps its height.
    static Engine::Vector3 PostionRotateInXZ(const Engine::Vector3& pos, const Engine::Vector3& center, float angle);

    // The turn from dir to aimDir in degrees, in [0, 360). Unit vectors are expected; a dot
    // product past ±1 from rounding counts as ±1, and a zero or not-a-number vector gives 0.
    static float GetRotationAngle(const Engine::Vector3& dir, const Engine::Vector3& aimDir);

    static void SetScale(Engine::Transform& tr, const Engine::Vector3& scale, bool recursion);
    // The object and all its descendants, active or not.
    static void SetLayer(Engine::SceneObject& obj, int layer);
    // Touches the object only when its own active flag differs.
    static void SetActiveOptimize(Engine::SceneObject& go, bool isActive);

    // Cross-fades to animName unless it already plays on the layer or is being faded to.
    // time is the fade's length as a fraction of the target state's length.
    static void CustomCrossFade(Engine::Animator& anim, std::string_view animName, int layer, float time);
    // 1 without a cross-fade under way; otherwise the place in the current loop of the
    // current state, in [0, 1) also for a negative normalized time.
    static float GetCrossFadeProgress(const Engine::Animator& anim, int layer);

    // Every particle effect on the effect's own object and on the descendants reached through
    // active objects only.
    static void RecursionPlay(Engine::ParticleSystem& ps);
    static void RecursionStop(Engine::ParticleSystem& ps);
    static void RecursionPause(Engine::ParticleSystem& ps);

    // Components in the default float text (up to 7 significant digits, "NaN", "Infinity"),
    // joined by "|".
    static std::string ToSaveString(const Engine::Vector3& v);
    static std::string ToSaveString(const Engine::Vector2& v);
    static std::string ToSaveString(const Engine::Color& c);
    // The texts as they stand, joined by "|": a "|" inside a text is not escaped.
    static std::string ToSaveString(std::span<const std::string> texts);
};

}  // namespace Quillborne::Framework
