// The enumerations of the tween engine: value kinds, easing curves, paths, repeat rules and
// the keys of a parameter table. Their int values are stable: hot-update code passes them.
#pragma once

namespace Quillborne::Framework::UI {

// The kind decides which from and to fields of a record carry the tween: LocalRotate and Rotate
// use Euler vectors, LocalRotation and Rotation use quaternions. The CustomMethod starters of
// AnimSystem create the Custom kinds without a target object.
enum class AnimType {
    LocalPosition = 0,
    Position = 1,
    LocalScale = 2,
    LocalRotate = 3,
    Rotate = 4,
    LocalRotation = 5,
    Rotation = 6,
    Color = 7,
    Alpha = 8,
    UI_Color = 9,
    UI_Alpha = 10,
    UI_AnchoredPosition = 11,
    UI_SizeDetal = 12,
    Custom_Vector4 = 13,
    Custom_Vector3 = 14,
    Custom_Vector2 = 15,
    Custom_Float = 16,
    Blink = 17,
};

enum class InterpType {
    Default = 0,
    Linear = 1,
    InBack = 2,
    OutBack = 3,
    InOutBack = 4,
    OutInBack = 5,
    InQuad = 6,
    OutQuad = 7,
    InoutQuad = 8,
    InCubic = 9,
    OutCubic = 10,
    InoutCubic = 11,
    OutInCubic = 12,
    InQuart = 13,
    OutQuart = 14,
    InOutQuart = 15,
    OutInQuart = 16,
    InQuint = 17,
    OutQuint = 18,
    InOutQuint = 19,
    OutInQuint = 20,
    InSine = 21,
    OutSine = 22,
    InOutSine = 23,
    OutInSine = 24,
    InExpo = 25,
    OutExpo = 26,
    InOutExpo = 27,
    OutInExpo = 28,
    OutBounce = 29,
    InBounce = 30,
    InOutBounce = 31,
    OutInBounce = 32,
};

// BezierMove asks for at least one control point, and for two with Bezier3. Given radii instead of
// points, it asks for two values whatever the path type.
enum class PathType { Line = 0, Bezier2 = 1, Bezier3 = 2 };

enum class RepeatType { Once = 0, Loop = 1, PingPang = 2 };

// ValueTo copies each value into the record field that belongs to its key. No key carries a
// quaternion or a Vector4, so tweens over those values begin with their own starters.
enum class AnimParamType {
    GameObj = 0,
    FromV3 = 1,
    FromV2 = 2,
    FromFloat = 3,
    FromColor = 4,
    ToV3 = 5,
    ToV2 = 6,
    ToFloat = 7,
    ToColor = 8,
    DelayTime = 9,
    AnimType = 10,
    Time = 11,
    InteType = 12,
    IsIgnoreTimeScale = 13,
    PathType = 14,
    V3Control = 15,
    floatControl = 16,
    IsIncludeChild = 17,
    IsLocal = 18,
    RepeatType = 19,
    RepeatCount = 20,
    CustomMethodV3 = 21,
    CustomMethodV2 = 22,
    CustomMethodFloat = 23,
    Space = 24,
    CallBack = 25,
    CallBackParams = 26,
};

}  // namespace Quillborne::Framework::UI
