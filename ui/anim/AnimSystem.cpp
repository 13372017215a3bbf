/*
 * Starts, steps and ends tweens. A starter builds a shared record, fills in the from and to values
 * of its kind, and hands it to Start, which sets it up and appends it to animList. UpdatePass then
 * steps the listed records, runs the callback of a finished one and asks it to replay or end.
 * Ending a tween takes two stages: MarkRemoved flags the record, and Sweep erases flagged records
 * from the list. While a pass is walking the list, the second stage waits until the walk is over.
 */
#include "ui/anim/AnimSystem.h"

#include "kernel/log/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/RectTransform.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace Quillborne::Framework::UI {

// Rotate uses this to express the target's present rotation as angles when the caller gives no
// from.
Engine::Vector3 ToEulerAngles(const Engine::Quaternion& q);  // AnimDataStep.cpp

namespace {

using Engine::SceneObject;

// A null object is accepted and gives a handle built from null, which is what the custom-value
// tweens carry as their target.
Engine::ObjectHandle<SceneObject> HandleOf(SceneObject* object) { return Engine::ObjectHandle<SceneObject>(object); }

// The start point of a move that was given no from, read at the moment the starter runs and so
// before any delay. isLocal has to agree with the kind put in the record, or a local start would
// be paired with a world-space tween. A null object gives a default vector.
Engine::Vector3 CurrentPosition(SceneObject* object, bool isLocal)
{
    if (object == nullptr) return {};
    return isLocal ? object->transform().localPosition() : object->transform().position();
}

// The result can be null, so UIColor and UIAlpha test it and fall back to opaque white or an alpha
// of 1.
Engine::Graphic* FirstGraphic(SceneObject* object)
{
    return object == nullptr ? nullptr : object->GetComponent<Engine::Graphic>();
}

// The settings that every starter passes to MakeRecord as one braced list. The list is matched by
// position, and time and delayTime are both floats, so swapping them would still compile.
struct Common {
    float time;
    float delayTime;
    InterpType interp;
    bool ignoreTimeScale;
    RepeatType repeatType;
    int repeatCount;
};

// A new record filled with what every starter sets. Records are shared with the callers that
// keep them and are never reused for another tween, so they are plain shared objects.
AnimRecord MakeRecord(SceneObject* object, AnimType kind, const Common& common, AnimCallBack callBack,
                      std::vector<std::any> parameter)
{
    // The from and to values, path data and child or local flags keep the defaults of AnimData
    // until the starter sets them.
    AnimRecord record = std::make_shared<AnimData>();
    AnimData& data = *record;
    data.m_animSceneObject = HandleOf(object);
    data.m_animType = kind;
    data.m_totalTime = common.time;
    data.m_delayTime = common.delayTime;
    data.m_interpolationType = common.interp;
    data.m_ignoreTimeScale = common.ignoreTimeScale;
    data.m_repeatType = common.repeatType;
    data.m_repeatCount = common.repeatCount;
    data.m_callBack = std::move(callBack);
    data.m_parameter = std::move(parameter);
    return record;
}

// Copies one table value into a record field. An absent key is no error and leaves the field as it
// was. A present value must have exactly the type of the field, because any_cast does not convert:
// an int 1 stored for a float field is rejected, while 1.0f is accepted.
template <class T>
void Read(const AnimParamHash& hash, AnimParamType key, T& field)
{
    const auto found = hash.find(key);
    if (found == hash.end()) return;
    // Given a pointer, any_cast answers a type mismatch with null instead of throwing
    // bad_any_cast, so a wrong value can raise the same exception type as a wrong key in SetData.
    const T* value = std::any_cast<T>(&found->second);
    if (value == nullptr) throw std::invalid_argument("Specified cast is not valid.");
    field = *value;
}

}  // namespace

// ---- The pass ----

void AnimSystem::UpdatePass()
{
    // While this is set, stopping a tween only flags it. Erasing at once would shift the later
    // records down: if the callback at index 0 erased its own record, the one at index 1 would
    // move to 0, the loop would go on to 1, and that record would miss its step.
    m_inPass = true;
    // By index with the length read anew: tweens started by a callback run in this pass.
    for (std::size_t i = 0; i < animList.size(); ++i) {
        // A copy of the pointer is needed, not a reference into the vector, because a callback
        // that starts a tween can make animList reallocate.
        AnimRecord anim = animList[i];  // kept alive through its callback
        // A callback earlier in this same pass may have stopped this tween; its record stays in
        // the list until the sweep.
        if (anim->m_removed) continue;
        // A false result ends the tween at once, with neither a callback nor a replay. FinishAnim
        // treats it the same way.
        if (!anim->Step()) {
            MarkRemoved(anim);
            continue;
        }
        if (!anim->m_isDone) continue;
        // The callback runs before Replay, so a repeating tween calls back at the end of each
        // round and its callback can still stop the next one.
        anim->InvokeCallBack();
        if (anim->m_removed) continue;  // stopped or finished by its own callback
        // When Replay accepts another round, the record keeps its place in the list and is stepped
        // again in the next pass.
        if (!anim->Replay()) MarkRemoved(anim);
    }
    m_inPass = false;
    // One sweep takes out everything flagged during the walk, whether it ended by itself or was
    // stopped by a callback.
    Sweep();
}

// Flags and queues a record without touching animList, so it may be called during a pass. The
// early return keeps a record from being queued twice. The rest of the class tests m_removed to
// tell whether a tween is still running.
void AnimSystem::MarkRemoved(const AnimRecord& record)
{
    if (record->m_removed) return;
    record->m_removed = true;
    removeList.push_back(record);
}

// A non-empty removeList is the sign that something is flagged, which spares the scan in a frame
// where nothing ended. The erasing itself goes by the flag and keeps the remaining records in
// their order.
void AnimSystem::Sweep()
{
    if (removeList.empty()) return;
    std::erase_if(animList, [](const AnimRecord& anim) { return anim->m_removed; });
    removeList.clear();
}

// Called by the stop, finish and clear operations. Outside a pass the records leave the list
// immediately; inside one they stay, flagged, until UpdatePass sweeps.
void AnimSystem::SweepIfIdle()
{
    if (!m_inPass) Sweep();
}

// The last step of every starter and of ValueTo. The record must be complete by then, since Setup
// runs here. Without an instance the record is dropped and the caller gets null, so the result
// needs a check before use.
AnimRecord AnimSystem::Start(AnimRecord record)
{
    AnimSystem* system = GetInstance();
    if (system == nullptr) {
        Log::Error("AnimSystem: no engine to run the tween on.");
        return nullptr;
    }
    // Setup comes before the append, so a pass cannot meet a record that has not been set up, and
    // a Setup that throws leaves the list unchanged.
    record->Setup();
    system->animList.push_back(record);
    return record;
}

// ---- Starters ----

AnimRecord AnimSystem::UIColor(SceneObject* animObject, std::optional<Engine::Color> from, Engine::Color to, float time,
                               float delayTime, InterpType interp, bool isChild, bool IsIgnoreTimeScale,
                               RepeatType repeatType, int repeatCount, AnimCallBack callBack, Params parameter)
{
    AnimRecord data = MakeRecord(animObject, AnimType::UI_Color, {time, delayTime, interp, IsIgnoreTimeScale, repeatType, repeatCount},
         std::move(callBack), std::move(parameter));
    Engine::Graphic* first = FirstGraphic(animObject);
    // Only an absent from triggers the lookup. A given colour is used as it is, even a fully
    // transparent one.
    data->m_fromColor = from ? *from : (first != nullptr ? first->color() : Engine::Color{1, 1, 1, 1});
    data->m_toColor = to;
    data->m_isChild = isChild;
    return Start(std::move(data));
}

AnimRecord AnimSystem::UIAlpha(SceneObject* animObject, std::optional<float> from, float to, float time, float delayTime,
                               InterpType interp, bool isChild, bool IsIgnoreTimeScale, RepeatType repeatType,
                               int repeatCount, AnimCallBack callBack, Params parameter)
{
    AnimRecord data = MakeRecord(animObject, AnimType::UI_Alpha, {time, delayTime, interp, IsIgnoreTimeScale, repeatType, repeatCount},
         std::move(callBack), std::move(parameter));
    Engine::Graphic* first = FirstGraphic(animObject);
    // The same lookup as in UIColor, keeping just the alpha: with a first graphic at alpha 0.4 and
    // a to of 1, the record runs from 0.4 to 1. A given from of 0 counts as a value, not as
    // absent.
    data->m_fromFloat = from ? *from : (first != nullptr ? first->color().a : 1.0f);
    data->m_toFloat = to;
    data->m_isChild = isChild;
    return Start(std::move(data));
}

AnimRecord AnimSystem::UIMove(SceneObject* animObject, std::optional<Engine::Vector3> from, Engine::Vector3 to,
                              float time, float delayTime, InterpType interp, bool IsIgnoreTimeScale,
                              RepeatType repeatType, int repeatCount, AnimCallBack callBack, Params parameter)
{
    AnimRecord data = MakeRecord(animObject, AnimType::UI_AnchoredPosition,
         {time, delayTime, interp, IsIgnoreTimeScale, repeatType, repeatCount}, std::move(callBack), std::move(parameter));
    // A given from wins. Otherwise the anchored position is taken and widened with a z of 0, so
    // (120, -40) becomes (120, -40, 0). If there is no object or no RectTransform, the start keeps
    // the record's default and the tween is still started.
    if (from) {
        data->m_fromV3 = *from;
    } else if (auto* rect = animObject != nullptr ? animObject->GetComponent<Engine::RectTransform>() : nullptr) {
        const Engine::Vector2 anchored = rect->anchoredPosition();
        data->m_fromV3 = {anchored.x, anchored.y, 0};
    }
    data->m_toV3 = to;
    return Start(std::move(data));
}

AnimRecord AnimSystem::UISizeDelta(SceneObject* animObject, std::optional<Engine::Vector2> from, Engine::Vector2 to,
                                   float time, float delayTime, InterpType interp, bool IsIgnoreTimeScale,
                                   RepeatType repeatType, int repeatCount, AnimCallBack callBack, Params parameter)
{
    AnimRecord data = MakeRecord(animObject, AnimType::UI_SizeDetal, {time, delayTime, interp, IsIgnoreTimeScale, repeatType, repeatCount},
         std::move(callBack), std::move(parameter));
    // The same choice as in UIMove, but on the two-component size, so nothing has to be widened.
    if (from) {
        data->m_fromV2 = *from;
    } else if (auto* rect = animObject != nullptr ? animObject->GetComponent<Engine::RectTransform>() : nullptr) {
        data->m_fromV2 = rect->sizeDelta();
    }
    data->m_toV2 = to;
    return Start(std::move(data));
}

AnimRecord AnimSystem::ColorTo(SceneObject* animObject, Engine::Color from, Engine::Color to, float time, float delayTime,
                               InterpType interp, bool isChild, bool IsIgnoreTimeScale, RepeatType repeatType,
                               int repeatCount, AnimCallBack callBack, Params parameter)
{
    AnimRecord data = MakeRecord(animObject, AnimType::Color, {time, delayTime, interp, IsIgnoreTimeScale, repeatType, repeatCount},
         std::move(callBack), std::move(parameter));
    // There is no lookup of a present colour here: unlike in UIColor, the caller has to supply the
    // start.
    data->m_fromColor = from;
    data->m_toColor = to;
    data->m_isChild = isChild;
    return Start(std::move(data));
}

AnimRecord AnimSystem::AlphaTo(SceneObject* animObject, float from, float to, float time, float delayTime,
                               InterpType interp, bool IsIgnoreTimeScale, RepeatType repeatType, int repeatCount,
                               bool isChild, AnimCallBack callBack, Params parameter)
{
    AnimRecord data = MakeRecord(animObject, AnimType::Alpha, {time, delayTime, interp, IsIgnoreTimeScale, repeatType, repeatCount},
         std::move(callBack), std::move(parameter));
    // from is a plain float, so 0 really means starting at alpha 0; the target's present alpha is
    // not read.
    data->m_fromFloat = from;
    data->m_toFloat = to;
    data->m_isChild = isChild;
    return Start(std::move(data));
}

AnimRecord AnimSystem::Move(SceneObject* animObject, std::optional<Engine::Vector3> from, Engine::Vector3 to,
                            float delayTime, float time, bool isLocal, InterpType interp, bool IsIgnoreTimeScale,
                            RepeatType repeatType, int repeatCount, Engine::Transform* toTransform,
                            AnimCallBack callBack, Params parameter)
{
    // isLocal picks the kind here and the start position below, which keeps both in one coordinate
    // space. The braced list wants time first although this method receives delayTime first, so
    // the two must be passed by name and not in parameter order.
    AnimRecord data = MakeRecord(animObject, isLocal ? AnimType::LocalPosition : AnimType::Position,
         {time, delayTime, interp, IsIgnoreTimeScale, repeatType, repeatCount}, std::move(callBack), std::move(parameter));
    data->m_fromV3 = from ? *from : CurrentPosition(animObject, isLocal);
    data->m_toV3 = to;
    data->m_isLocal = isLocal;
    // The transform is kept through a handle to the object that owns it. The fixed end in m_toV3
    // is stored as well, whether or not there is a transform to follow.
    if (toTransform != nullptr) data->m_toTransform = HandleOf(&toTransform->sceneObject());
    return Start(std::move(data));
}

AnimRecord AnimSystem::Rotate(SceneObject* animObject, std::optional<Engine::Vector3> from, Engine::Vector3 to,
                              float time, float delayTime, bool isLocal, InterpType interp, bool IsIgnoreTimeScale,
                              RepeatType repeatType, int repeatCount, AnimCallBack callBack, Params parameter)
{
    // The Rotate kinds work on angles kept as plain numbers. A to of (0, 360, 0) stays 360 in the
    // record, whereas a quaternion made from it would describe the same orientation as 0 degrees.
    AnimRecord data = MakeRecord(animObject, isLocal ? AnimType::LocalRotate : AnimType::Rotate,
         {time, delayTime, interp, IsIgnoreTimeScale, repeatType, repeatCount}, std::move(callBack), std::move(parameter));
    if (from) {
        data->m_fromV3 = *from;
    } else if (animObject != nullptr) {
        const Engine::Transform& transform = animObject->transform();
        // One orientation can be written as several sets of angles, so the start read here may
        // differ in form from the angles that were once assigned. Pass an explicit from when the
        // exact numbers matter.
        data->m_fromV3 = ToEulerAngles(isLocal ? transform.localRotation() : transform.rotation());
    }
    data->m_toV3 = to;
    data->m_isLocal = isLocal;
    return Start(std::move(data));
}

AnimRecord AnimSystem::Rotation(SceneObject* animObject, std::optional<Engine::Quaternion> from, Engine::Quaternion to,
                                float time, float delayTime, bool isLocal, InterpType interp, bool IsIgnoreTimeScale,
                                RepeatType repeatType, int repeatCount, AnimCallBack callBack, Params parameter)
{
    // The Rotation kinds keep both ends as quaternions in m_fromQ4 and m_toQ4, apart from the
    // vectors that Rotate fills.
    AnimRecord data = MakeRecord(animObject, isLocal ? AnimType::LocalRotation : AnimType::Rotation,
         {time, delayTime, interp, IsIgnoreTimeScale, repeatType, repeatCount}, std::move(callBack), std::move(parameter));
    if (from) {
        data->m_fromQ4 = *from;
    } else if (animObject != nullptr) {
        const Engine::Transform& transform = animObject->transform();
        // The space read here must match the kind chosen above, as in Move.
        data->m_fromQ4 = isLocal ? transform.localRotation() : transform.rotation();
    }
    data->m_toQ4 = to;
    data->m_isLocal = isLocal;
    return Start(std::move(data));
}

AnimRecord AnimSystem::Rotation(SceneObject* animObject, std::optional<Engine::Vector3> from, Engine::Vector3 to,
                                float time, float delayTime, bool isLocal, InterpType interp, bool IsIgnoreTimeScale,
                                RepeatType repeatType, int repeatCount, AnimCallBack callBack, Params parameter)
{
    // This stays empty when from is absent, so that the quaternion overload reads the target's
    // present rotation. Converting a default vector instead would make the tween begin at no
    // rotation.
    std::optional<Engine::Quaternion> fromRotation;
    if (from) fromRotation = Engine::Quaternion::Euler(from->x, from->y, from->z);
    // Both ends are quaternions by now, which selects the other overload and not this one again.
    return Rotation(animObject, fromRotation, Engine::Quaternion::Euler(to.x, to.y, to.z), time, delayTime, isLocal,
                    interp, IsIgnoreTimeScale, repeatType, repeatCount, std::move(callBack), std::move(parameter));
}

AnimRecord AnimSystem::Scale(SceneObject* animObject, std::optional<Engine::Vector3> from, Engine::Vector3 to, float time,
                             InterpType interp, bool IsIgnoreTimeScale, RepeatType repeatType, int repeatCount,
                             float delayTime, AnimCallBack callBack, Params parameter)
{
    // Scale has a local kind only, so there is no isLocal to choose by.
    AnimRecord data = MakeRecord(animObject, AnimType::LocalScale, {time, delayTime, interp, IsIgnoreTimeScale, repeatType, repeatCount},
         std::move(callBack), std::move(parameter));
    // With neither a from nor an object, the start is a default vector.
    data->m_fromV3 = from ? *from : (animObject != nullptr ? animObject->transform().localScale() : Engine::Vector3{});
    data->m_toV3 = to;
    return Start(std::move(data));
}

AnimRecord AnimSystem::CustomMethodToFloat(AnimCustomMethodFloat method, float from, float to, float time,
                                           float delayTime, InterpType interp, bool IsIgnoreTimeScale,
                                           RepeatType repeatType, int repeatCount, AnimCallBack callBack,
                                           Params parameter)
{
    // The record has no target, so stopping by object cannot reach it. The caller ends it through
    // the returned record or with ClearAllAnim.
    AnimRecord data = MakeRecord(nullptr, AnimType::Custom_Float, {time, delayTime, interp, IsIgnoreTimeScale, repeatType, repeatCount},
         std::move(callBack), std::move(parameter));
    data->m_customMethodFloat = std::move(method);
    data->m_fromFloat = from;
    data->m_toFloat = to;
    return Start(std::move(data));
}

AnimRecord AnimSystem::CustomMethodToVector2(AnimCustomMethodVector2 method, Engine::Vector2 from, Engine::Vector2 to,
                                             float time, float delayTime, InterpType interp, bool IsIgnoreTimeScale,
                                             RepeatType repeatType, int repeatCount, AnimCallBack callBack,
                                             Params parameter)
{
    AnimRecord data = MakeRecord(nullptr, AnimType::Custom_Vector2, {time, delayTime, interp, IsIgnoreTimeScale, repeatType, repeatCount},
         std::move(callBack), std::move(parameter));
    // Each CustomMethod starter fills the method field that matches its value type, along with the
    // from and to of that type.
    data->m_customMethodV2 = std::move(method);
    data->m_fromV2 = from;
    data->m_toV2 = to;
    return Start(std::move(data));
}

AnimRecord AnimSystem::CustomMethodToVector3(AnimCustomMethodVector3 method, Engine::Vector3 from, Engine::Vector3 to,
                                             float time, float delayTime, InterpType interp, bool IsIgnoreTimeScale,
                                             RepeatType repeatType, int repeatCount, AnimCallBack callBack,
                                             Params parameter)
{
    AnimRecord data = MakeRecord(nullptr, AnimType::Custom_Vector3, {time, delayTime, interp, IsIgnoreTimeScale, repeatType, repeatCount},
         std::move(callBack), std::move(parameter));
    // The method is moved into the record, which then owns it together with whatever it captured.
    data->m_customMethodV3 = std::move(method);
    data->m_fromV3 = from;
    data->m_toV3 = to;
    return Start(std::move(data));
}

AnimRecord AnimSystem::CustomMethodToVector4(AnimCustomMethodVector4 method, Engine::Vector4 from, Engine::Vector4 to,
                                             float time, float delayTime, InterpType interp, bool IsIgnoreTimeScale,
                                             RepeatType repeatType, int repeatCount, AnimCallBack callBack,
                                             Params parameter)
{
    // The parameter table has no keys for Vector4 ends or a Vector4 method, so a tween of this
    // kind begins here and not in ValueTo.
    AnimRecord data = MakeRecord(nullptr, AnimType::Custom_Vector4, {time, delayTime, interp, IsIgnoreTimeScale, repeatType, repeatCount},
         std::move(callBack), std::move(parameter));
    data->m_customMethodV4 = std::move(method);
    data->m_fromV4 = from;
    data->m_toV4 = to;
    return Start(std::move(data));
}

AnimRecord AnimSystem::Blink(SceneObject* animObject, float space, float time, float delayTime, bool IsIgnoreTimeScale,
                             RepeatType repeatType, int repeatCount, AnimCallBack callBack, Params parameter)
{
    // A blink has no from, no to and no choice of curve, so Default merely fills the slot in the
    // common settings.
    AnimRecord data = MakeRecord(animObject, AnimType::Blink,
         {time, delayTime, InterpType::Default, IsIgnoreTimeScale, repeatType, repeatCount}, std::move(callBack),
         std::move(parameter));
    data->m_space = space;
    return Start(std::move(data));
}

// ---- Bezier moves ----

AnimRecord AnimSystem::BezierMove(SceneObject* animObject, std::optional<Engine::Vector3> from, Engine::Vector3 to,
                                  std::vector<Engine::Vector3> bezier_contral, float time, float delayTime,
                                  RepeatType repeatType, int repeatCount, InterpType interp, bool isLocal,
                                  PathType bezierMoveType, AnimCallBack callBack, Params parameter)
{
    // A path without its points would fail at its first step: refuse it here, where the
    // caller's mistake is still in sight.
    if (bezier_contral.empty()) {
        Log::Error("BezierMove: the control-point array is empty.");
        return nullptr;
    }
    // With a single control point, a Bezier2 path passes this test and a Bezier3 path is refused.
    // Points beyond the needed number are accepted and kept.
    if (bezierMoveType == PathType::Bezier3 && bezier_contral.size() < 2) {
        Log::Error("BezierMove: a Bezier3 path needs two control points.");
        return nullptr;
    }
    // The false is ignoreTimeScale: none of the BezierMove overloads takes that setting as a
    // parameter.
    AnimRecord data = MakeRecord(animObject, isLocal ? AnimType::LocalPosition : AnimType::Position,
         {time, delayTime, interp, false, repeatType, repeatCount}, std::move(callBack), std::move(parameter));
    data->m_fromV3 = from ? *from : CurrentPosition(animObject, isLocal);
    data->m_toV3 = to;
    data->m_isLocal = isLocal;
    data->m_pathType = bezierMoveType;
    // The array is moved away here, so the size checks have to come before this line.
    data->m_v3Contral = std::move(bezier_contral);
    return Start(std::move(data));
}

AnimRecord AnimSystem::BezierMove(SceneObject* animObject, std::optional<Engine::Vector3> from, Engine::Vector3 to,
                                  std::vector<Engine::Vector3> t_Bezier_contral, float time, InterpType interp,
                                  bool isLocal, PathType bezierMoveType, AnimCallBack callBack, Params parameter)
{
    // A short form for a move that starts without delay and runs once. An absent from is passed on
    // as absent, and the full overload looks up the position.
    return BezierMove(animObject, from, to, std::move(t_Bezier_contral), time, 0.0f, RepeatType::Once, -1, interp,
                      isLocal, bezierMoveType, std::move(callBack), std::move(parameter));
}

AnimRecord AnimSystem::BezierMove(SceneObject* animObject, Engine::Vector3 to, std::vector<Engine::Vector3> t_Bezier_contral,
                                  float time, InterpType interp, RepeatType repeatType, bool isLocal,
                                  PathType bezierMoveType, AnimCallBack callBack, Params parameter)
{
    // The start is read with the same isLocal that is passed on, so it lies in the space of the
    // chosen kind. The delay is fixed at 0.
    return BezierMove(animObject, std::optional<Engine::Vector3>(CurrentPosition(animObject, isLocal)), to,
                      std::move(t_Bezier_contral), time, 0.0f, repeatType, -1, interp, isLocal, bezierMoveType,
                      std::move(callBack), std::move(parameter));
}

AnimRecord AnimSystem::BezierMove(SceneObject* animObject, std::optional<Engine::Vector3> from, Engine::Vector3 to,
                                  float time, std::vector<float> t_Bezier_contralRadius, RepeatType repeatType,
                                  int repeatCount, float delayTime, InterpType interp, bool isLocal,
                                  PathType bezierMoveType, AnimCallBack callBack, Params parameter)
{
    // This check throws where the control-point overload logs and returns null, so callers of the
    // two forms handle a short array differently. It stands before MakeRecord, so a refused call
    // creates nothing.
    if (t_Bezier_contralRadius.size() < 2)
        throw std::invalid_argument("BezierMove: the radius array needs two values.");
    AnimRecord data = MakeRecord(animObject, isLocal ? AnimType::LocalPosition : AnimType::Position,
         {time, delayTime, interp, false, repeatType, repeatCount}, std::move(callBack), std::move(parameter));
    data->m_fromV3 = from ? *from : CurrentPosition(animObject, isLocal);
    data->m_toV3 = to;
    data->m_isLocal = isLocal;
    data->m_pathType = bezierMoveType;
    // The radii are stored as given, and no control point is computed from them here. m_v3Contral
    // keeps its default in this form.
    data->m_floatContral = std::move(t_Bezier_contralRadius);
    return Start(std::move(data));
}

AnimRecord AnimSystem::BezierMove(SceneObject* animObject, Engine::Vector3 from, Engine::Vector3 to, float time,
                                  std::vector<float> t_Bezier_contralRadius, float delayTime, InterpType interp,
                                  bool isLocal, PathType bezierMoveType, AnimCallBack callBack, Params parameter)
{
    // The short form with a required start: it runs once and passes a repeat count of 1.
    return BezierMove(animObject, std::optional<Engine::Vector3>(from), to, time, std::move(t_Bezier_contralRadius),
                      RepeatType::Once, 1, delayTime, interp, isLocal, bezierMoveType, std::move(callBack),
                      std::move(parameter));
}

AnimRecord AnimSystem::BezierMove(SceneObject* animObject, Engine::Vector3 to, float time, RepeatType repeatType,
                                  std::vector<float> t_Bezier_contralRadius, InterpType interp, float delayTime,
                                  bool isLocal, PathType bezierMoveType, AnimCallBack callBack, Params parameter)
{
    // The present position becomes the start. The caller chooses the repeat type but not the
    // count, which is 1 here and -1 in the matching control-point form.
    return BezierMove(animObject, std::optional<Engine::Vector3>(CurrentPosition(animObject, isLocal)), to, time,
                      std::move(t_Bezier_contralRadius), repeatType, 1, delayTime, interp, isLocal, bezierMoveType,
                      std::move(callBack), std::move(parameter));
}

// ---- ValueTo ----

AnimRecord AnimSystem::ValueTo(const AnimParamHash& l_animHash)
{
    // Built directly instead of through MakeRecord, so an absent key leaves the default of
    // AnimData and not the default argument of a starter. No key is required.
    AnimRecord data = std::make_shared<AnimData>();
    AnimData& d = *data;
    // Read compares exact types, so the table must hold a SceneObject pointer and not a handle.
    // With the key absent, the target is a null handle.
    SceneObject* object = nullptr;
    Read(l_animHash, AnimParamType::GameObj, object);
    d.m_animSceneObject = HandleOf(object);
    // Start values come from the table alone: a missing from is not looked up on the target as
    // Move or UIColor would do.
    Read(l_animHash, AnimParamType::FromV3, d.m_fromV3);
    Read(l_animHash, AnimParamType::FromV2, d.m_fromV2);
    Read(l_animHash, AnimParamType::FromFloat, d.m_fromFloat);
    Read(l_animHash, AnimParamType::FromColor, d.m_fromColor);
    Read(l_animHash, AnimParamType::ToV3, d.m_toV3);
    Read(l_animHash, AnimParamType::ToV2, d.m_toV2);
    Read(l_animHash, AnimParamType::ToFloat, d.m_toFloat);
    Read(l_animHash, AnimParamType::ToColor, d.m_toColor);
    Read(l_animHash, AnimParamType::DelayTime, d.m_delayTime);
    // The kind comes from this key only. IsLocal further down sets its flag but does not switch
    // between kinds such as LocalPosition and Position, so the caller has to make the two agree.
    Read(l_animHash, AnimParamType::AnimType, d.m_animType);
    Read(l_animHash, AnimParamType::Time, d.m_totalTime);
    Read(l_animHash, AnimParamType::InteType, d.m_interpolationType);
    Read(l_animHash, AnimParamType::IsIgnoreTimeScale, d.m_ignoreTimeScale);
    Read(l_animHash, AnimParamType::PathType, d.m_pathType);
    Read(l_animHash, AnimParamType::V3Control, d.m_v3Contral);
    Read(l_animHash, AnimParamType::floatControl, d.m_floatContral);
    Read(l_animHash, AnimParamType::IsIncludeChild, d.m_isChild);
    Read(l_animHash, AnimParamType::IsLocal, d.m_isLocal);
    Read(l_animHash, AnimParamType::RepeatType, d.m_repeatType);
    Read(l_animHash, AnimParamType::RepeatCount, d.m_repeatCount);
    Read(l_animHash, AnimParamType::CustomMethodV3, d.m_customMethodV3);
    Read(l_animHash, AnimParamType::CustomMethodV2, d.m_customMethodV2);
    Read(l_animHash, AnimParamType::CustomMethodFloat, d.m_customMethodFloat);
    Read(l_animHash, AnimParamType::Space, d.m_space);
    // The value has to be stored as the callback type itself. A bare lambda placed in the table
    // has a type of its own and is rejected. The same holds for the custom methods above.
    Read(l_animHash, AnimParamType::CallBack, d.m_callBack);
    Read(l_animHash, AnimParamType::CallBackParams, d.m_parameter);
    // Every read is done by now, so a value of the wrong type has thrown before anything could
    // join the running list.
    return Start(std::move(data));
}

// ---- Stop, finish, clear ----

void AnimSystem::StopAnim(SceneObject* sceneObject, bool isCallBack)
{
    // A null object names no tween: free-value tweens have no target and are not stopped.
    if (sceneObject == nullptr) return;
    AnimSystem* system = GetInstance();
    if (system == nullptr) return;
    // Tweens are matched by comparing handles, so every running tween on this object stops,
    // whatever its kind.
    const auto handle = HandleOf(sceneObject);
    // The matches are gathered first because the callbacks below may start or stop tweens and so
    // change animList while it is being walked.
    std::vector<AnimRecord> stopped;
    for (const AnimRecord& anim : system->animList)
        if (!anim->m_removed && anim->m_animSceneObject == handle) stopped.push_back(anim);
    for (const AnimRecord& anim : stopped) system->MarkRemoved(anim);
    system->SweepIfIdle();
    // By now all the gathered tweens are flagged. A callback that stops the same object again
    // finds none of them, and a tween it starts on that object is not in this list and keeps
    // running.
    if (isCallBack)
        for (const AnimRecord& anim : stopped) anim->InvokeCallBack();
}

void AnimSystem::StopAnim(AnimData* animData, bool isCallBack)
{
    // m_removed is read through the pointer before the list is searched, so the pointer must lead
    // to a living record. Holding the AnimRecord that a starter returned ensures this.
    if (animData == nullptr || animData->m_removed) return;
    AnimSystem* system = GetInstance();
    if (system == nullptr) return;
    // The search turns the raw pointer into the shared one that owns the record. A record that was
    // never started is not found, and the call does nothing.
    const auto found = std::find_if(system->animList.begin(), system->animList.end(),
                                    [&](const AnimRecord& anim) { return anim.get() == animData; });
    if (found == system->animList.end()) return;
    // The sweep may drop the list's own references, so this copy keeps the record alive until its
    // callback has returned.
    AnimRecord anim = *found;
    system->MarkRemoved(anim);
    system->SweepIfIdle();
    if (isCallBack) anim->InvokeCallBack();
}

void AnimSystem::FinishAnim(AnimData* animData)
{
    if (animData == nullptr || animData->m_removed) return;
    AnimSystem* system = GetInstance();
    if (system == nullptr) return;
    const auto found = std::find_if(system->animList.begin(), system->animList.end(),
                                    [&](const AnimRecord& anim) { return anim.get() == animData; });
    if (found == system->animList.end()) return;
    AnimRecord anim = *found;
    // Out of the list first: a callback that finishes or stops this tween again finds it gone.
    system->MarkRemoved(anim);
    system->SweepIfIdle();
    // Moving the clock to the full duration lets the single Step below work from the end of the
    // tween, however little of it has been played.
    anim->m_currentTime = anim->m_totalTime;
    // The callback runs only if that step succeeds. Replay is not asked, so a repeating tween ends
    // here too instead of beginning another round.
    if (anim->Step()) anim->InvokeCallBack();
}

void AnimSystem::ClearAllAnim(bool isCallBack)
{
    AnimSystem* system = GetInstance();
    if (system == nullptr) return;
    // Copied and cleared before any callback runs: a tween started by a callback joins the
    // new list and is neither called back nor cleared here, so the walk always ends.
    std::vector<AnimRecord> cleared;
    // Records already flagged are left out: they have ended, and gathering them could call them
    // back a second time.
    for (const AnimRecord& anim : system->animList)
        if (!anim->m_removed) cleared.push_back(anim);
    for (const AnimRecord& anim : cleared) system->MarkRemoved(anim);
    system->SweepIfIdle();
    // Each gathered tween gets its callback even if an earlier callback tries to stop it, because
    // that stop finds it flagged already and does nothing.
    if (isCallBack)
        for (const AnimRecord& anim : cleared) anim->InvokeCallBack();
}

}  // namespace Quillborne::Framework::UI
