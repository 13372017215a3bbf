// The framework's tween engine: a component singleton that keeps the running tweens and steps
// each of them once a frame, with the static starters (one per value kind), ValueTo from a
// parameter table, and the stop, finish and clear operations. Main thread only.
//
// Stop, finish and clear inside a pass mark the records and the pass sweeps them at its end,
// so no other tween skips a frame; callbacks run after their tween has left the list, so a
// callback that stops, finishes or starts tweens never loops.
#pragma once

#include "kernel/singleton/ComponentSingleton.h"
#include "ui/anim/AnimData.h"
#include "ui/anim/AnimParamHash.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <vector>

namespace Quillborne::Framework::UI {

using AnimRecord = std::shared_ptr<AnimData>;

// The starters and the stop operations are static and look up the instance themselves, so callers
// never need to hold the system. A tween is shared between animList and whoever keeps the returned
// record, which can therefore still be read after the tween has ended. Most starters give time a
// default of 0.5 and delayTime 0, but their parameter order varies, and neighbouring floats are
// easily swapped without a compile error.
class AnimSystem : public ComponentSingleton<AnimSystem> {
public:
    static constexpr SingletonPathAttribute SingletonPath{"[QUILL BORNE]/UIManager/AnimSystem"};
    using AnimParamHash = UI::AnimParamHash;
    using Params = std::vector<std::any>;

    // Null when there is no world (or the application is quitting).
    static AnimSystem* GetInstance() { return Instance(); }

    // The tweens in the order they were started. During a pass the list can also contain records
    // that have already ended, so code that walks it should skip those with m_removed set.
    std::vector<AnimRecord> animList;
    // Records flagged since the last sweep. Its being non-empty is what makes Sweep scan animList,
    // so a record flagged without being queued here could stay in the list.
    std::vector<AnimRecord> removeList;

    // One pass over the running tweens (the frame's update calls it).
    void UpdatePass();

    // ---- Starters: each returns the running record, or null when there is no engine ----
    static AnimRecord UIColor(Engine::SceneObject* animObject, std::optional<Engine::Color> from, Engine::Color to,
                              float time = 0.5f, float delayTime = 0, InterpType interp = InterpType::Default,
                              bool isChild = true, bool IsIgnoreTimeScale = false, RepeatType repeatType = RepeatType::Once,
                              int repeatCount = -1, AnimCallBack callBack = {}, Params parameter = {});
    // Pass std::nullopt as from to fade from the alpha the target shows now.
    static AnimRecord UIAlpha(Engine::SceneObject* animObject, std::optional<float> from, float to, float time = 0.5f,
                              float delayTime = 0, InterpType interp = InterpType::Default, bool isChild = true,
                              bool IsIgnoreTimeScale = false, RepeatType repeatType = RepeatType::Once,
                              int repeatCount = -1, AnimCallBack callBack = {}, Params parameter = {});
    // Without a from, the start is the anchored position with a z of 0, so a to with another z
    // gives the tween a change in z as well.
    static AnimRecord UIMove(Engine::SceneObject* animObject, std::optional<Engine::Vector3> from, Engine::Vector3 to,
                             float time = 0.5f, float delayTime = 0, InterpType interp = InterpType::Default,
                             bool IsIgnoreTimeScale = false, RepeatType repeatType = RepeatType::Once,
                             int repeatCount = -1, AnimCallBack callBack = {}, Params parameter = {});
    // An absent from means the present sizeDelta of the target's RectTransform.
    static AnimRecord UISizeDelta(Engine::SceneObject* animObject, std::optional<Engine::Vector2> from, Engine::Vector2 to,
                                  float time = 0.5f, float delayTime = 0, InterpType interp = InterpType::Default,
                                  bool IsIgnoreTimeScale = false, RepeatType repeatType = RepeatType::Once,
                                  int repeatCount = -1, AnimCallBack callBack = {}, Params parameter = {});
    // from is mandatory, unlike in UIColor, and the record gets the Color kind, not UI_Color.
    static AnimRecord ColorTo(Engine::SceneObject* animObject, Engine::Color from, Engine::Color to, float time = 0.5f,
                              float delayTime = 0, InterpType interp = InterpType::Default, bool isChild = true,
                              bool IsIgnoreTimeScale = false, RepeatType repeatType = RepeatType::Once,
                              int repeatCount = -1, AnimCallBack callBack = {}, Params parameter = {});
    // isChild comes after repeatCount here.
    static AnimRecord AlphaTo(Engine::SceneObject* animObject, float from, float to, float time = 0.5f,
                              float delayTime = 0, InterpType interp = InterpType::Default, bool IsIgnoreTimeScale = false,
                              RepeatType repeatType = RepeatType::Once, int repeatCount = -1, bool isChild = true,
                              AnimCallBack callBack = {}, Params parameter = {});
    // delayTime comes before time here; with toTransform the end follows that transform.
    static AnimRecord Move(Engine::SceneObject* animObject, std::optional<Engine::Vector3> from, Engine::Vector3 to,
                           float delayTime = 0, float time = 0.5f, bool isLocal = true,
                           InterpType interp = InterpType::Default, bool IsIgnoreTimeScale = false,
                           RepeatType repeatType = RepeatType::Once, int repeatCount = -1,
                           Engine::Transform* toTransform = nullptr, AnimCallBack callBack = {}, Params parameter = {});
    // Works on Euler angles as plain numbers. isLocal decides both which rotation is read when
    // from is absent and which kind the tween gets.
    static AnimRecord Rotate(Engine::SceneObject* animObject, std::optional<Engine::Vector3> from, Engine::Vector3 to,
                             float time = 0.5f, float delayTime = 0, bool isLocal = true,
                             InterpType interp = InterpType::Default, bool IsIgnoreTimeScale = false,
                             RepeatType repeatType = RepeatType::Once, int repeatCount = -1, AnimCallBack callBack = {},
                             Params parameter = {});
    // Works on quaternions. std::nullopt fits the from of both Rotation overloads, so it is the
    // type of to that selects between them.
    static AnimRecord Rotation(Engine::SceneObject* animObject, std::optional<Engine::Quaternion> from,
                               Engine::Quaternion to, float time = 0.5f, float delayTime = 0, bool isLocal = true,
                               InterpType interp = InterpType::Default, bool IsIgnoreTimeScale = false,
                               RepeatType repeatType = RepeatType::Once, int repeatCount = -1,
                               AnimCallBack callBack = {}, Params parameter = {});
    // Euler angles turned into rotations; an absent from stays absent.
    static AnimRecord Rotation(Engine::SceneObject* animObject, std::optional<Engine::Vector3> from, Engine::Vector3 to,
                               float time = 0.5f, float delayTime = 0, bool isLocal = true,
                               InterpType interp = InterpType::Default, bool IsIgnoreTimeScale = false,
                               RepeatType repeatType = RepeatType::Once, int repeatCount = -1,
                               AnimCallBack callBack = {}, Params parameter = {});
    // delayTime comes after repeatCount here.
    static AnimRecord Scale(Engine::SceneObject* animObject, std::optional<Engine::Vector3> from, Engine::Vector3 to,
                            float time = 0.5f, InterpType interp = InterpType::Default, bool IsIgnoreTimeScale = false,
                            RepeatType repeatType = RepeatType::Once, int repeatCount = -1, float delayTime = 0,
                            AnimCallBack callBack = {}, Params parameter = {});
    // Keep the returned record if the tween may have to be stopped alone: it has no target object
    // to stop it by.
    static AnimRecord CustomMethodToFloat(AnimCustomMethodFloat method, float from, float to, float time = 0.5f,
                                          float delayTime = 0, InterpType interp = InterpType::Default,
                                          bool IsIgnoreTimeScale = false, RepeatType repeatType = RepeatType::Once,
                                          int repeatCount = -1, AnimCallBack callBack = {}, Params parameter = {});
    // As for the float form, with both ends given as two-component values; neither end is
    // optional.
    static AnimRecord CustomMethodToVector2(AnimCustomMethodVector2 method, Engine::Vector2 from, Engine::Vector2 to,
                                            float time = 0.5f, float delayTime = 0,
                                            InterpType interp = InterpType::Default, bool IsIgnoreTimeScale = false,
                                            RepeatType repeatType = RepeatType::Once, int repeatCount = -1,
                                            AnimCallBack callBack = {}, Params parameter = {});
    // Like the other custom starters it reads nothing from the scene, so from is required.
    static AnimRecord CustomMethodToVector3(AnimCustomMethodVector3 method, Engine::Vector3 from, Engine::Vector3 to,
                                            float time = 0.5f, float delayTime = 0,
                                            InterpType interp = InterpType::Default, bool IsIgnoreTimeScale = false,
                                            RepeatType repeatType = RepeatType::Once, int repeatCount = -1,
                                            AnimCallBack callBack = {}, Params parameter = {});
    // The only starter that sets a Vector4 method.
    static AnimRecord CustomMethodToVector4(AnimCustomMethodVector4 method, Engine::Vector4 from, Engine::Vector4 to,
                                            float time = 0.5f, float delayTime = 0,
                                            InterpType interp = InterpType::Default, bool IsIgnoreTimeScale = false,
                                            RepeatType repeatType = RepeatType::Once, int repeatCount = -1,
                                            AnimCallBack callBack = {}, Params parameter = {});
    // space comes before time and has no default: Blink(object, 0.1f, 2.0f) stores a space of 0.1
    // and a duration of 2 seconds of tween time.
    static AnimRecord Blink(Engine::SceneObject* animObject, float space, float time = 0.5f, float delayTime = 0,
                            bool IsIgnoreTimeScale = false, RepeatType repeatType = RepeatType::Once,
                            int repeatCount = -1, AnimCallBack callBack = {}, Params parameter = {});

    // ---- Bezier moves. Given control points: an empty array, or one point for a Bezier3,
    // is refused with a logged error (null). Radii: fewer than two throw std::invalid_argument.
    static AnimRecord BezierMove(Engine::SceneObject* animObject, std::optional<Engine::Vector3> from, Engine::Vector3 to,
                                 std::vector<Engine::Vector3> bezier_contral, float time = 0.5f, float delayTime = 0,
                                 RepeatType repeatType = RepeatType::Once, int repeatCount = -1,
                                 InterpType interp = InterpType::Default, bool isLocal = true,
                                 PathType bezierMoveType = PathType::Bezier2, AnimCallBack callBack = {},
                                 Params parameter = {});
    // time and interp have no defaults here, which keeps this overload apart from the first one.
    // After the time argument, a float selects the first overload as its delay, and an InterpType
    // selects this one.
    static AnimRecord BezierMove(Engine::SceneObject* animObject, std::optional<Engine::Vector3> from, Engine::Vector3 to,
                                 std::vector<Engine::Vector3> t_Bezier_contral, float time, InterpType interp,
                                 bool isLocal = true, PathType bezierMoveType = PathType::Bezier2,
                                 AnimCallBack callBack = {}, Params parameter = {});
    // Leaves out from and starts at the target's present position. The control points standing
    // directly after to distinguish it from the forms that take a from.
    static AnimRecord BezierMove(Engine::SceneObject* animObject, Engine::Vector3 to,
                                 std::vector<Engine::Vector3> t_Bezier_contral, float time = 0.5f,
                                 InterpType interp = InterpType::Default, RepeatType repeatType = RepeatType::Once,
                                 bool isLocal = true, PathType bezierMoveType = PathType::Bezier2,
                                 AnimCallBack callBack = {}, Params parameter = {});
    // The full form with radii. repeatType has no default, so a call that ends after the radii
    // goes to the next overload, and a RepeatType in sixth place selects this one.
    static AnimRecord BezierMove(Engine::SceneObject* animObject, std::optional<Engine::Vector3> from, Engine::Vector3 to,
                                 float time, std::vector<float> t_Bezier_contralRadius, RepeatType repeatType,
                                 int repeatCount = -1, float delayTime = 0, InterpType interp = InterpType::Default,
                                 bool isLocal = true, PathType bezierMoveType = PathType::Bezier2,
                                 AnimCallBack callBack = {}, Params parameter = {});
    // from is a plain vector and must be given. The argument after the radii is a delay, and the
    // move runs once.
    static AnimRecord BezierMove(Engine::SceneObject* animObject, Engine::Vector3 from, Engine::Vector3 to, float time,
                                 std::vector<float> t_Bezier_contralRadius, float delayTime = 0,
                                 InterpType interp = InterpType::Default, bool isLocal = true,
                                 PathType bezierMoveType = PathType::Bezier2, AnimCallBack callBack = {},
                                 Params parameter = {});
    // Here repeatType stands before the radii, directly after time. The start is the target's
    // position at the moment of the call.
    static AnimRecord BezierMove(Engine::SceneObject* animObject, Engine::Vector3 to, float time, RepeatType repeatType,
                                 std::vector<float> t_Bezier_contralRadius, InterpType interp = InterpType::Default,
                                 float delayTime = 0, bool isLocal = true, PathType bezierMoveType = PathType::Bezier2,
                                 AnimCallBack callBack = {}, Params parameter = {});

    // A key that is not an AnimParamType or a value of the wrong type for its key throws
    // std::invalid_argument; nothing is started then.
    static AnimRecord ValueTo(const AnimParamHash& l_animHash);

    // ---- Stop, finish, clear (a null or ended record, or a null object, does nothing) ----
    static void StopAnim(Engine::SceneObject* sceneObject, bool isCallBack = false);
    // Takes the raw pointer of a record, as from get() on the shared one. The target stays as the
    // last step left it; use FinishAnim to bring it to the end.
    static void StopAnim(AnimData* animData, bool isCallBack = false);
    // A literal nullptr converts equally well to an object pointer and to a record pointer, so
    // without this exact match StopAnim(nullptr) would be ambiguous and would not compile.
    static void StopAnim(std::nullptr_t, bool = false) {}
    // Ends the tween with one step at its full duration. There is no switch for the callback: it
    // runs whenever that step succeeds, before this method returns.
    static void FinishAnim(AnimData* animData);
    // Also reaches the custom-value tweens, which stopping by object cannot. The callbacks are
    // skipped unless isCallBack is true.
    static void ClearAllAnim(bool isCallBack = false);

protected:
    // Forwards the frame's update to the public UpdatePass, so code that drives a pass by hand
    // takes the same path as the frame does.
    void Update() override { UpdatePass(); }

private:
    // Static because the starters are, and because it has to deal with the case where no instance
    // exists.
    static AnimRecord Start(AnimRecord record);
    // Safe to call at any point of a pass in the sense that it never changes animList; a call on
    // an ended record does nothing.
    void MarkRemoved(const AnimRecord& record);
    // The stop, finish and clear operations use this instead of Sweep, since they can be called
    // from a callback in the middle of a pass.
    void SweepIfIdle();
    // Changes the positions in animList, so it must not run while UpdatePass is still walking it
    // by index.
    void Sweep();

    // True only while UpdatePass walks the list. Tweens may still be added in that time, but
    // erasing is put off.
    bool m_inPass = false;
};

}  // namespace Quillborne::Framework::UI
