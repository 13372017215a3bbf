// One tween: the target, the value kind, the curve or path, the start and end values, the
// timing and repeat rules and the completion callback, with the value function that eases
// between the two ends. Records are created by AnimSystem's starters and ValueTo and held
// through shared ownership, so a record kept by a caller stays valid after the tween ended.
#pragma once

#include "platform/engine/Math.h"
#include "platform/engine/ObjectHandle.h"
#include "ui/anim/AnimEnums.h"

#include <any>
#include <functional>
#include <string>
#include <vector>

namespace Engine {
class SceneObject;
class Transform;
class RectTransform;
class Graphic;
class TextMesh;
}  // namespace Engine

namespace Quillborne::Framework::UI {

using AnimCallBack = std::function<void(const std::vector<std::any>& arg)>;
using AnimCustomMethodFloat = std::function<void(float data)>;
using AnimCustomMethodVector2 = std::function<void(Engine::Vector2 data)>;
using AnimCustomMethodVector3 = std::function<void(Engine::Vector3 data)>;
using AnimCustomMethodVector4 = std::function<void(Engine::Vector4 data)>;

class AnimData {
public:
    AnimData() = default;

    Engine::ObjectHandle<Engine::SceneObject> m_animSceneObject;
    AnimType m_animType = AnimType::LocalPosition;
    InterpType m_interpolationType = InterpType::Default;
    PathType m_pathType = PathType::Line;
    RepeatType m_repeatType = RepeatType::Once;
    bool m_ignoreTimeScale = false;
    float m_delayTime = 0;
    bool m_isDone = false;
    float m_currentTime = 0;
    float m_totalTime = 0;
    int m_repeatCount = -1;

    Engine::Quaternion m_fromQ4, m_toQ4;
    Engine::Vector4 m_fromV4, m_toV4;
    Engine::Vector3 m_fromV3, m_toV3;
    Engine::Vector2 m_fromV2, m_toV2;
    float m_fromFloat = 0, m_toFloat = 0;
    Engine::ObjectHandle<Engine::SceneObject> m_toTransform;  // the object of the followed transform
    Engine::Color m_fromColor, m_toColor;
    std::vector<Engine::Color> m_oldColor;

    std::vector<std::any> m_parameter;
    AnimCallBack m_callBack;
    float m_space = 0;
    float m_timer = 0;
    bool m_isChild = false;
    bool m_isLocal = false;
    std::vector<Engine::Vector3> m_v3Contral;
    std::vector<float> m_floatContral;

    AnimCustomMethodVector4 m_customMethodV4;
    AnimCustomMethodVector3 m_customMethodV3;
    AnimCustomMethodVector2 m_customMethodV2;
    AnimCustomMethodFloat m_customMethodFloat;

    Engine::ObjectHandle<Engine::RectTransform> m_rectRransform;
    Engine::Transform* m_transform = nullptr;  // valid while m_animSceneObject is alive
    std::string sceneObjectName;
    std::vector<Engine::ObjectHandle<Engine::Graphic>> m_graphicList;
    std::vector<Engine::ObjectHandle<Engine::TextMesh>> m_textMeshList;

    // ---- Value function ----
    // A duration of 0 or less reads as the end of the curve (u = 1), never 0/0.
    [[nodiscard]] float GetInterpolation(float oldValue, float aimValue) const;
    [[nodiscard]] Engine::Vector2 GetInterpolationV2(Engine::Vector2 oldValue, Engine::Vector2 aimValue) const;
    [[nodiscard]] Engine::Vector3 GetInterpolationV3(Engine::Vector3 oldValue, Engine::Vector3 aimValue) const;
    [[nodiscard]] Engine::Vector4 GetInterpolationV4(Engine::Vector4 oldValue, Engine::Vector4 aimValue) const;
    // Component by component, not normalised (the step normalises before it applies one).
    [[nodiscard]] Engine::Quaternion GetInterpolationQ4(Engine::Quaternion oldValue, Engine::Quaternion aimValue) const;
    [[nodiscard]] Engine::Color GetInterpolationColor(Engine::Color oldValue, Engine::Color aimValue) const;
    [[nodiscard]] Engine::Vector3 GetBezierInterpolationV3(Engine::Vector3 oldValue, Engine::Vector3 aimValue) const;

    // Throw std::out_of_range when the control points are missing.
    static Engine::Vector3 Bezier2(Engine::Vector3 startPos, Engine::Vector3 endPos, float n_time,
                                   const std::vector<Engine::Vector3>& v3_ControlPoint);
    static Engine::Vector3 Bezier3(Engine::Vector3 startPos, Engine::Vector3 endPos, float n_time,
                                   const std::vector<Engine::Vector3>& t_ControlPoint);

    // Draws random control points from the radii when none were given, and keeps a path
    // between two points of one z plane in that plane.
    void BezierInit();

    // ---- Curves: (start, end, elapsed, duration) ----
    static constexpr float DefaultBack = 1.70158f;
    static float Curve(InterpType type, float b, float to, float t, float d);
    static float Linear(float b, float to, float t, float d);
    static float InBack(float b, float to, float t, float d);
    static float OutBack(float b, float to, float t, float d, float s = DefaultBack);
    static float InOutBack(float b, float to, float t, float d, float s = DefaultBack);
    static float OutInBack(float b, float to, float t, float d, float s = DefaultBack);
    static float InQuad(float b, float to, float t, float d);
    static float OutQuad(float b, float to, float t, float d);
    static float InoutQuad(float b, float to, float t, float d);
    static float InCubic(float b, float to, float t, float d);
    static float OutCubic(float b, float to, float t, float d);
    static float InoutCubic(float b, float to, float t, float d);
    static float OutInCubic(float b, float to, float t, float d);
    static float InQuart(float b, float to, float t, float d);
    static float OutQuart(float b, float to, float t, float d);
    static float InOutQuart(float b, float to, float t, float d);
    static float OutInQuart(float b, float to, float t, float d);
    static float InQuint(float b, float to, float t, float d);
    static float OutQuint(float b, float to, float t, float d);
    static float InOutQuint(float b, float to, float t, float d);
    static float OutInQuint(float b, float to, float t, float d);
    static float InSine(float b, float to, float t, float d);
    static float OutSine(float b, float to, float t, float d);
    static float InOutSine(float b, float to, float t, float d);
    static float OutInSine(float b, float to, float t, float d);
    static float InExpo(float b, float to, float t, float d);
    static float OutExpo(float b, float to, float t, float d);
    static float InOutExpo(float b, float to, float t, float d);
    static float OutInExpo(float b, float to, float t, float d);
    static float OutBounce(float b, float to, float t, float d);
    static float InBounce(float b, float to, float t, float d);
    static float InOutBounce(float b, float to, float t, float d);
    static float OutInBounce(float b, float to, float t, float d);

    // ---- Engine side (AnimDataStep.cpp) ----
    // Collects the targets of the kind and shows the start value; prepares a Bezier path.
    void Setup();
    // One frame of the tween: false when it failed (logged) and is to be dropped.
    [[nodiscard]] bool Step();
    // Applies the value at the current time for the kind; throws when the target is gone.
    void ApplyValue();
    // Runs the completion callback, guarded.
    void InvokeCallBack();
    // After a done play: true while the tween goes on.
    [[nodiscard]] bool Replay();

    // Marked when the tween is taken out during a pass, so the pass never steps it again.
    bool m_removed = false;

private:
    // t and d as the curves read them: d <= 0 reads as u = 1.
    void TimeAndDuration(float& t, float& d) const;
};

}  // namespace Quillborne::Framework::UI
