// The engine side of a tween: set-up of its targets, one frame's step, the value applied for
// its kind, the guarded completion callback and the replay rule.
#include "ui/anim/AnimData.h"

#include "kernel/log/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>
#include <utility>

namespace Quillborne::Framework::UI {

namespace {

// Drives one tween against the engine's objects. Setup resolves the targets once and keeps them in
// the record, with the colours the alpha kinds need; Step then moves the clock and has ApplyValue
// compute the value for the current time and write it. Setup must run before the first Step,
// because ApplyValue relies on the transform pointer and the lists filled there. A destroyed
// target surfaces as an exception from Alive, which Step turns into a log entry and a false
// result. Step only raises m_isDone at the end; InvokeCallBack and Replay are separate calls for
// whoever runs the tween.
constexpr float RadToDeg = static_cast<float>(180.0 / std::numbers::pi);

float Degrees360(float degrees)
{
    // fmod keeps the sign of its input, so -90 stays -90 here and becomes 270 on the next line.
    float wrapped = std::fmod(degrees, 360.0f);
    if (wrapped < 0) wrapped += 360.0f;
    // A tiny negative angle such as -0.000001 plus 360 rounds to exactly 360 in float, which would
    // break the half-open range.
    return wrapped == 360.0f ? 0.0f : wrapped;
}

}  // namespace

// Angles of the rotation about z, then x, then y (the order Quaternion::Euler composes), each
// in [0, 360).
Engine::Vector3 ToEulerAngles(const Engine::Quaternion& q)
{
    // Rounding can push the sine slightly past 1, where asin returns NaN, hence the clamp. Since
    // asin covers -90 to 90, x ends up in [0, 90] or [270, 360): a sine of -0.5 gives -30,
    // returned as 330.
    const float sinX = std::clamp(2 * (q.w * q.x - q.y * q.z), -1.0f, 1.0f);
    const float x = std::asin(sinX);
    const float y = std::atan2(2 * (q.x * q.z + q.w * q.y), 1 - 2 * (q.x * q.x + q.y * q.y));
    const float z = std::atan2(2 * (q.x * q.y + q.w * q.z), 1 - 2 * (q.x * q.x + q.z * q.z));
    return {Degrees360(x * RadToDeg), Degrees360(y * RadToDeg), Degrees360(z * RadToDeg)};
}

namespace {

// A lerp of two rotations component by component leaves the unit sphere: bring it back
// before a transform takes it. A zero result (opposite ends at the half) is no rotation.
Engine::Quaternion Normalised(const Engine::Quaternion& q)
{
    // Halfway on a straight line from (0, 0, 0, 1) to (1, 0, 0, 0) the value is (0.5, 0, 0, 0.5)
    // with length 0.707; dividing by it gives (0.707, 0, 0, 0.707), a proper quarter turn.
    const double n = std::sqrt(static_cast<double>(q.x) * q.x + static_cast<double>(q.y) * q.y +
                               static_cast<double>(q.z) * q.z + static_cast<double>(q.w) * q.w);
    // Written as a negated comparison so that a NaN length also falls back to the identity.
    if (!(n > 1e-12)) return Engine::Quaternion::Identity();
    return {static_cast<float>(q.x / n), static_cast<float>(q.y / n), static_cast<float>(q.z / n),
            static_cast<float>(q.w / n)};
}

bool HasMask(const Engine::SceneObject& object) { return object.GetComponent<Engine::Mask>() != nullptr; }

// The object, then its descendants in tree order; inactive subtrees only with includeInactive.
template <class Visit>
void VisitTree(Engine::SceneObject& object, bool includeInactive, Visit&& visit)
{
    // The root is visited whatever its own active state; the filter below applies to children
    // only.
    visit(object);
    for (int i = 0; i < object.ChildCount(); ++i) {
        Engine::SceneObject* child = object.GetChild(i);
        // Skipping an inactive child cuts off its whole subtree, even where objects further down
        // have their own flag set.
        if (child == nullptr || (!includeInactive && !child->activeSelf())) continue;
        VisitTree(*child, includeInactive, visit);
    }
}

template <class T>
bool IsSet(const Engine::ObjectHandle<T>& handle)
{
    // Compares handles without asking for the object, so ApplyValue can treat a handle that was
    // never assigned differently from one that Alive rejects.
    return !(handle == Engine::ObjectHandle<T>{});
}

template <class T>
T* Alive(const Engine::ObjectHandle<T>& handle)
{
    T* object = handle.Get();
    if (object == nullptr) throw std::runtime_error("The object has been destroyed but the tween still tries to access it.");
    return object;
}

}  // namespace

// Clears each list before filling it, so running it again does not collect a target twice. The
// transform kinds only store their pointer here; their start value is first written by Step.
void AnimData::Setup()
{
    Engine::SceneObject* target = m_animSceneObject.Get();
    // The name is kept as a copy because Step needs it for its error text when the object may
    // already be gone.
    sceneObjectName = target != nullptr ? target->name() : "customMethod";
    switch (m_animType) {
    case AnimType::LocalPosition:
    case AnimType::Position:
    case AnimType::LocalScale:
    case AnimType::LocalRotate:
    case AnimType::Rotate:
    case AnimType::LocalRotation:
    case AnimType::Rotation: m_transform = target != nullptr ? &target->transform() : nullptr; break;
    case AnimType::Color:
        // The stand-in has no sprite renderers: the kind collects nothing and changes nothing.
        m_oldColor.clear();
        break;
    case AnimType::Alpha:
        m_textMeshList.clear();
        m_oldColor.clear();
        if (target != nullptr) {
            if (m_isChild) {
                VisitTree(*target, false, [&](Engine::SceneObject& object) {
                    for (Engine::TextMesh* mesh : object.GetComponents<Engine::TextMesh>())
                        m_textMeshList.emplace_back(mesh);
                });
            } else if (auto* mesh = target->GetComponent<Engine::TextMesh>()) {
                m_textMeshList.emplace_back(mesh);
            }
            // The colours must be read before the loop below overwrites the alpha. Entry i of
            // m_oldColor belongs to entry i of the list, and ApplyValue depends on that pairing.
            for (const auto& mesh : m_textMeshList) m_oldColor.push_back(mesh->color());
            for (std::size_t i = 0; i < m_textMeshList.size(); ++i)
                m_textMeshList[i]->SetColor({m_oldColor[i].r, m_oldColor[i].g, m_oldColor[i].b, m_fromFloat});
        }
        break;
    case AnimType::UI_Color:
        m_graphicList.clear();
        if (target != nullptr) {
            auto collect = [&](Engine::SceneObject& object) {
                // A mask excludes only the graphics on its own object; the walk still goes on to
                // its children.
                if (HasMask(object)) return;
                for (Engine::Graphic* graphic : object.GetComponents<Engine::Graphic>()) m_graphicList.emplace_back(graphic);
            };
            if (m_isChild) VisitTree(*target, false, collect);
            else collect(*target);
            for (const auto& graphic : m_graphicList) graphic->SetColor(m_fromColor);
        }
        break;
    case AnimType::UI_Alpha:
        m_graphicList.clear();
        m_oldColor.clear();
        if (target != nullptr) {
            if (m_isChild) {
                // Inactive children are included here, unlike in the Alpha and UI_Color walks, so
                // graphics hidden at the start already have the right alpha if they are shown
                // during the tween.
                VisitTree(*target, true, [&](Engine::SceneObject& object) {
                    if (HasMask(object)) return;
                    for (Engine::Graphic* graphic : object.GetComponents<Engine::Graphic>())
                        m_graphicList.emplace_back(graphic);
                });
            } else if (auto* graphic = target->GetComponent<Engine::Graphic>()) {
                m_graphicList.emplace_back(graphic);
            }
            for (const auto& graphic : m_graphicList) m_oldColor.push_back(graphic->color());
            for (std::size_t i = 0; i < m_graphicList.size(); ++i)
                m_graphicList[i]->SetColor({m_oldColor[i].r, m_oldColor[i].g, m_oldColor[i].b, m_fromFloat});
        }
        break;
    case AnimType::UI_AnchoredPosition:
    case AnimType::UI_SizeDetal:
        m_rectRransform = Engine::ObjectHandle<Engine::RectTransform>(
            target != nullptr ? target->GetComponent<Engine::RectTransform>() : nullptr);
        break;
    default: break;
    }
    if (m_pathType != PathType::Line) BezierInit();
}

// ApplyValue also runs while the delay is counting down, with m_currentTime unchanged, so the
// start value is held on the target through the wait.
bool AnimData::Step()
{
    try {
        const float dt = m_ignoreTimeScale ? Engine::Time::unscaledDeltaTime() : Engine::Time::deltaTime();
        // The overshoot of the delay is dropped: the frame that ends it does not advance.
        if (m_delayTime > 0) m_delayTime -= dt;
        else m_currentTime += dt;
        if (m_totalTime <= m_currentTime) {
            m_isDone = true;
            // Clamping makes the last frame evaluate the curve exactly at its end: with a total of
            // 1 and a clock at 1.03, the value is taken at 1.
            m_currentTime = m_totalTime;
        }
        ApplyValue();
        return true;
    } catch (const std::exception& error) {
        Log::Error("AnimSystem Error ! SceneObjectName: " + sceneObjectName + " Exception: " + error.what());
        return false;
    }
}

void AnimData::ApplyValue()
{
    // Keeps a throwing custom method from ending the tween: the error is logged, Step still
    // returns true, and the method is called again next frame.
    auto guardedValue = [](auto&& call) {
        try {
            call();
        } catch (const std::exception& error) {
            Log::Error(std::string(error.what()));
        }
    };
    switch (m_animType) {
    case AnimType::LocalPosition:
        // Must come before m_transform is used, as that raw pointer is only valid while the object
        // lives. The same check opens the other transform cases.
        Alive(m_animSceneObject);
        m_transform->SetLocalPosition(GetInterpolationV3(m_fromV3, m_toV3));
        break;
    case AnimType::Position: {
        Alive(m_animSceneObject);
        // The end point is read again each frame, so the path bends towards a moving target. On a
        // linear curve from 0, a target jumping from 10 to 20 at half time moves the value from 5
        // to 10.
        if (IsSet(m_toTransform)) m_toV3 = Alive(m_toTransform)->transform().position();
        m_transform->SetPosition(GetInterpolationV3(m_fromV3, m_toV3));
        break;
    }
    case AnimType::LocalScale:
        Alive(m_animSceneObject);
        m_transform->SetLocalScale(GetInterpolationV3(m_fromV3, m_toV3));
        break;
    case AnimType::LocalRotate: {
        Alive(m_animSceneObject);
        // Eases the angles themselves, so 0 to 720 makes two full turns, which the quaternion
        // kinds cannot express.
        const Engine::Vector3 angles = GetInterpolationV3(m_fromV3, m_toV3);
        m_transform->SetLocalRotation(Engine::Quaternion::Euler(angles.x, angles.y, angles.z));
        break;
    }
    case AnimType::Rotate: {
        Alive(m_animSceneObject);
        const Engine::Vector3 angles = GetInterpolationV3(m_fromV3, m_toV3);
        m_transform->SetRotation(Engine::Quaternion::Euler(angles.x, angles.y, angles.z));
        break;
    }
    case AnimType::LocalRotation:
        Alive(m_animSceneObject);
        m_transform->SetLocalRotation(Normalised(GetInterpolationQ4(m_fromQ4, m_toQ4)));
        break;
    case AnimType::Rotation:
        Alive(m_animSceneObject);
        m_transform->SetRotation(Normalised(GetInterpolationQ4(m_fromQ4, m_toQ4)));
        break;
    case AnimType::Color: Alive(m_animSceneObject); break;
    case AnimType::Alpha: {
        Alive(m_animSceneObject);
        const float alpha = GetInterpolation(m_fromFloat, m_toFloat);
        for (std::size_t i = 0; i < m_textMeshList.size(); ++i) {
            // Red, green and blue come from Setup, so a colour change made elsewhere during the
            // tween is overwritten on the next frame.
            const Engine::Color& old = m_oldColor[i];
            Alive(m_textMeshList[i])->SetColor({old.r, old.g, old.b, alpha});
        }
        break;
    }
    case AnimType::UI_Color: {
        Alive(m_animSceneObject);
        const Engine::Color color = GetInterpolationColor(m_fromColor, m_toColor);
        for (const auto& graphic : m_graphicList) Alive(graphic)->SetColor(color);
        break;
    }
    case AnimType::UI_Alpha: {
        Alive(m_animSceneObject);
        const float alpha = GetInterpolation(m_fromFloat, m_toFloat);
        for (std::size_t i = 0; i < m_graphicList.size(); ++i) {
            const Engine::Color& old = m_oldColor[i];
            Alive(m_graphicList[i])->SetColor({old.r, old.g, old.b, alpha});
        }
        break;
    }
    case AnimType::UI_AnchoredPosition:
        Alive(m_animSceneObject);
        // Throwing makes Step return false, so the tween is dropped; the size kind below only logs
        // and keeps running.
        if (!IsSet(m_rectRransform)) throw std::runtime_error("The object carries no RectTransform.");
        Alive(m_rectRransform)->SetAnchoredPosition3D(GetInterpolationV3(m_fromV3, m_toV3));
        break;
    case AnimType::UI_SizeDetal:
        Alive(m_animSceneObject);
        if (!IsSet(m_rectRransform)) {
            Log::Error(sceneObjectName + " 缺少 RectTransform 组件，无法改变尺寸");
            break;
        }
        Alive(m_rectRransform)->SetSizeDelta(GetInterpolationV2(m_fromV2, m_toV2));
        break;
    case AnimType::Custom_Vector4:
        // The custom kinds never check m_animSceneObject, so they work without a target object.
        // With no method set, time simply runs on.
        if (m_customMethodV4) guardedValue([&] { m_customMethodV4(GetInterpolationV4(m_fromV4, m_toV4)); });
        break;
    case AnimType::Custom_Vector3:
        if (m_customMethodV3) guardedValue([&] { m_customMethodV3(GetInterpolationV3(m_fromV3, m_toV3)); });
        break;
    case AnimType::Custom_Vector2:
        if (m_customMethodV2) guardedValue([&] { m_customMethodV2(GetInterpolationV2(m_fromV2, m_toV2)); });
        break;
    case AnimType::Custom_Float:
        if (m_customMethodFloat) guardedValue([&] { m_customMethodFloat(GetInterpolation(m_fromFloat, m_toFloat)); });
        break;
    case AnimType::Blink: {
        Engine::SceneObject* object = Alive(m_animSceneObject);
        // The flip needs a timer strictly below zero and restarts the full interval. With m_space
        // 0.5 and frames of 0.2, the timer runs 0.5, 0.3, 0.1, -0.1 and the next frame toggles.
        if (m_timer < 0) {
            m_timer = m_space;
            object->SetActive(!object->activeSelf());
        } else {
            // Scaled time also for a tween on unscaled time.
            m_timer -= Engine::Time::deltaTime();
        }
        break;
    }
    }
}

void AnimData::InvokeCallBack()
{
    // Calling an empty std::function would throw std::bad_function_call.
    if (!m_callBack) return;
    // Copies: the callback may start, stop or change this very tween.
    AnimCallBack callBack = m_callBack;
    std::vector<std::any> parameter = m_parameter;
    try {
        callBack(parameter);
    } catch (const std::exception& error) {
        Log::Error(std::string(error.what()));
    }
}

bool AnimData::Replay()
{
    switch (m_repeatType) {
    case RepeatType::Once: return false;
    case RepeatType::PingPang:
        // Exchanging the ends makes the next play run backwards: 0 to 10, then 10 to 0. The
        // fall-through then rewinds the clock as for a loop.
        std::swap(m_fromV2, m_toV2);
        std::swap(m_fromFloat, m_toFloat);
        std::swap(m_fromV3, m_toV3);
        [[fallthrough]];
    case RepeatType::Loop:
        // Only the clock is rewound; m_delayTime is left as it is, so a delay that has run out is
        // not waited for again.
        m_currentTime = 0;
        m_isDone = false;
        break;
    }
    // -1 repeats without end. Otherwise the count is the total number of plays: 3 becomes 2, then
    // 1, and reaches 0 after the third play, which returns false.
    if (m_repeatCount == -1) return true;
    --m_repeatCount;
    return m_repeatCount > 0;
}

}  // namespace Quillborne::Framework::UI
