// The easing curves and Bezier paths of a tween. Every term is computed in double and the
// result stored as a float; the exponential curves keep their 0.001 offsets.
#include "ui/anim/AnimData.h"

#include "kernel/log/Log.h"
#include "kernel/utility/RandomHelper.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>

namespace Quillborne::Framework::UI {

namespace {

// Eases values from b to "to" at time t of a duration d. The value forms take t and d from the
// tween's own times and send each component through Curve, which picks the easing function by
// type. Vectors of two or three components on a Bezier path go to the Bezier functions instead,
// using control points that must be in place first; BezierInit draws them from radii if none were
// given. The easing and Bezier functions themselves use only their arguments.
constexpr double Pi = std::numbers::pi;

// Whole powers by multiplication: std::pow takes its general path for these and costs
// several times more.
template <int N>
constexpr double Power(double x)
{
    // Starts at x and multiplies N - 1 times, so N must be at least 1; for N = 3 the loop runs
    // twice.
    double result = x;
    for (int i = 1; i < N; ++i) result *= x;
    return result;
}

// The bounce shape of the unit interval; breakpoints compared in double.
double Bounce(double x)
{
    // Four parabolas with the same factor, 2.75 squared, which makes them meet at 1. At x = 1 /
    // 2.75 the first gives 7.5625 / 7.5625 = 1, and the second, centred on 1.5 / 2.75, gives 0.25
    // + 0.75 = 1. Changing one constant alone would open a jump.
    if (x < 1 / 2.75) return 7.5625 * x * x;
    if (x < 2 / 2.75) {
        x -= 1.5 / 2.75;
        return 7.5625 * x * x + 0.75;
    }
    if (x < 2.5 / 2.75) {
        x -= 2.25 / 2.75;
        return 7.5625 * x * x + 0.9375;
    }
    // The last piece has no upper bound; at x = 1 it gives 0.015625 + 0.984375 = 1.
    x -= 2.625 / 2.75;
    return 7.5625 * x * x + 0.984375;
}

// The power curves of degree N (cubic, quartic, quintic): in, out and in-out. Odd and even
// degrees keep their own written forms.
template <int N>
float InPower(float b, float to, float t, float d)
{
    // "to" is widened before the subtraction, so the difference is not rounded to float first.
    // From 10 to 20 at half time, degree 3 gives 10 + 10 * 0.125 = 11.25.
    const double c = static_cast<double>(to) - b, u = static_cast<double>(t) / d;
    return static_cast<float>(b + c * Power<N>(u));
}

template <int N>
float OutPower(float b, float to, float t, float d)
{
    const double c = static_cast<double>(to) - b, u = static_cast<double>(t) / d;
    // u - 1 runs from -1 to 0. An odd power keeps the sign, so 1 is added; an even power loses it,
    // so the term is subtracted. From 0 to 1 at half time, degree 3 gives -0.125 + 1 = 0.875 and
    // degree 4 gives 1 - 0.0625 = 0.9375.
    if constexpr (N % 2 == 1) return static_cast<float>(b + c * (Power<N>(u - 1) + 1));
    else return static_cast<float>(b - c * (Power<N>(u - 1) - 1));
}

template <int N>
float InOutPower(float b, float to, float t, float d)
{
    // w runs from 0 to 2, and the halves meet at w = 1, where both give b + c / 2. For degree 3 at
    // three quarters of the time, w is 1.5 and the share is (-0.125 + 2) / 2 = 0.9375.
    const double c = static_cast<double>(to) - b, w = 2 * static_cast<double>(t) / d;
    if (w < 1) return static_cast<float>(b + c / 2 * Power<N>(w));
    if constexpr (N % 2 == 1) return static_cast<float>(b + c / 2 * (Power<N>(w - 2) + 2));
    else return static_cast<float>(b - c / 2 * (Power<N>(w - 2) - 2));
}

// The OutIn form: the Out curve to the midpoint over the first half, the In curve from there.
template <class Out, class In>
float OutIn(float b, float to, float t, float d, Out out, In in)
{
    const double c = static_cast<double>(to) - b;
    // Both halves get the same rounded midpoint, so they join without a gap.
    const float mid = static_cast<float>(b + c / 2);
    // Time is doubled and d stays whole, so each half runs its curve over the full duration. With
    // d = 2 and t = 1.5, the In curve gets t = 1, half of its way from mid to the end. At exactly
    // half time it gets 0 and starts at mid.
    if (static_cast<double>(t) < static_cast<double>(d) / 2) return out(b, mid, t * 2, d);
    return in(mid, to, t * 2 - d, d);
}

Engine::Vector3 RandomInsideUnitSphere()
{
    // Draws points in the cube around the sphere until one lies inside, which spreads them evenly
    // through the volume. The sphere fills about 52 % of the cube, so two draws are enough on
    // average.
    for (;;) {
        const float x = RandomHelper::Range(-1.0f, 1.0f);
        const float y = RandomHelper::Range(-1.0f, 1.0f);
        const float z = RandomHelper::Range(-1.0f, 1.0f);
        if (x * x + y * y + z * z <= 1.0f) return {x, y, z};
    }
}

}  // namespace

// ---- Curves ----

float AnimData::Linear(float b, float to, float t, float d)
{
    const double c = static_cast<double>(to) - b;
    // The only curve here that clamps its time: with d = 2, t = 3 still gives the end value. The
    // other curves run on past their ends, so callers must keep t between 0 and d.
    return static_cast<float>(b + c * std::clamp(static_cast<double>(t) / d, 0.0, 1.0));
}

// The overshoot is fixed at DefaultBack. For a positive s the last factor is negative while u is
// below s / (s + 1), so the value first moves away from the target.
float AnimData::InBack(float b, float to, float t, float d)
{
    const double c = static_cast<double>(to) - b, u = static_cast<double>(t) / d, s = DefaultBack;
    return static_cast<float>(b + c * u * u * ((s + 1) * u - s));
}

// v runs from -1 to 0. At -1 the bracket is -(s + 1) + s + 1 = 0, at 0 it is 1, so both ends are
// exact whatever s is; in between, a positive s carries the value past the target.
float AnimData::OutBack(float b, float to, float t, float d, float s)
{
    const double c = static_cast<double>(to) - b, v = static_cast<double>(t) / d - 1, sd = s;
    return static_cast<float>(b + c * (v * v * ((sd + 1) * v + sd) + 1));
}

float AnimData::InOutBack(float b, float to, float t, float d, float s)
{
    // The overshoot is enlarged by 1.525 for both halves. They meet at b + c / 2 for any s,
    // because the terms with sd cancel at w = 1.
    const double c = static_cast<double>(to) - b, sd = static_cast<double>(s) * 1.525;
    double w = 2 * static_cast<double>(t) / d;
    if (w < 1) return static_cast<float>(b + c / 2 * (w * w * ((sd + 1) * w - sd)));
    w -= 2;
    return static_cast<float>(b + c / 2 * (w * w * ((sd + 1) * w + sd) + 2));
}

float AnimData::OutInBack(float b, float to, float t, float d, float s)
{
    // InBack has its own fixed overshoot; the first half honours s.
    return OutIn(
        b, to, t, d, [s](float b1, float e1, float t1, float d1) { return OutBack(b1, e1, t1, d1, s); }, InBack);
}

float AnimData::InQuad(float b, float to, float t, float d)
{
    const double c = static_cast<double>(to) - b, u = static_cast<double>(t) / d;
    return static_cast<float>(b + c * u * u);
}

// The product u * (u - 2) falls from 0 to -1, hence the minus sign; at half time it is -0.75, so
// 0.75 of the change is done.
float AnimData::OutQuad(float b, float to, float t, float d)
{
    const double c = static_cast<double>(to) - b, u = static_cast<double>(t) / d;
    return static_cast<float>(b - c * u * (u - 2));
}

float AnimData::InoutQuad(float b, float to, float t, float d)
{
    const double c = static_cast<double>(to) - b, w = 2 * static_cast<double>(t) / d;
    if (w < 1) return static_cast<float>(b + c / 2 * w * w);
    // At w = 1 the bracket is -1 and at w = 2 it is -2, giving half and then the full change, so
    // this joins the first half.
    return static_cast<float>(b - c / 2 * ((w - 1) * (w - 3) - 1));
}

float AnimData::InCubic(float b, float to, float t, float d) { return InPower<3>(b, to, t, d); }

float AnimData::OutCubic(float b, float to, float t, float d) { return OutPower<3>(b, to, t, d); }

float AnimData::InoutCubic(float b, float to, float t, float d) { return InOutPower<3>(b, to, t, d); }

float AnimData::OutInCubic(float b, float to, float t, float d) { return OutIn(b, to, t, d, OutCubic, InCubic); }

float AnimData::InQuart(float b, float to, float t, float d) { return InPower<4>(b, to, t, d); }

float AnimData::OutQuart(float b, float to, float t, float d) { return OutPower<4>(b, to, t, d); }

float AnimData::InOutQuart(float b, float to, float t, float d) { return InOutPower<4>(b, to, t, d); }

float AnimData::OutInQuart(float b, float to, float t, float d) { return OutIn(b, to, t, d, OutQuart, InQuart); }

float AnimData::InQuint(float b, float to, float t, float d) { return InPower<5>(b, to, t, d); }

float AnimData::OutQuint(float b, float to, float t, float d) { return OutPower<5>(b, to, t, d); }

float AnimData::InOutQuint(float b, float to, float t, float d) { return InOutPower<5>(b, to, t, d); }

float AnimData::OutInQuint(float b, float to, float t, float d) { return OutIn(b, to, t, d, OutQuint, InQuint); }

float AnimData::InSine(float b, float to, float t, float d)
{
    const double c = static_cast<double>(to) - b, u = static_cast<double>(t) / d;
    return static_cast<float>(b + c * (1 - std::cos(u * (Pi / 2))));
}

float AnimData::OutSine(float b, float to, float t, float d)
{
    const double c = static_cast<double>(to) - b, u = static_cast<double>(t) / d;
    return static_cast<float>(b + c * std::sin(u * (Pi / 2)));
}

float AnimData::InOutSine(float b, float to, float t, float d)
{
    const double c = static_cast<double>(to) - b, u = static_cast<double>(t) / d;
    // The cosine term goes from 0 to -2, so half of it, subtracted, covers the whole change; at u
    // = 0.5 it gives exactly half.
    return static_cast<float>(b - c / 2 * (std::cos(Pi * u) - 1));
}

float AnimData::OutInSine(float b, float to, float t, float d) { return OutIn(b, to, t, d, OutSine, InSine); }

float AnimData::InExpo(float b, float to, float t, float d)
{
    // At t = 0 the formula would give a value just off b, since 2^-10 is 0.0009766 and not 0.001.
    // At the end the offset remains: from 0 to 100 the last value is 99.9.
    if (t == 0) return b;
    const double c = static_cast<double>(to) - b, u = static_cast<double>(t) / d;
    return static_cast<float>(b + c * std::exp2(10 * (u - 1)) - c * 0.001);
}

float AnimData::OutExpo(float b, float to, float t, float d)
{
    // Without this the end would lie slightly past the target, as 1.001 * (1 - 1/1024) is about
    // 1.00002. The comparison is exact, so only t equal to d is caught.
    if (t == d) return to;
    const double c = static_cast<double>(to) - b, u = static_cast<double>(t) / d;
    return static_cast<float>(b + c * 1.001 * (1 - std::exp2(-10 * u)));
}

float AnimData::InOutExpo(float b, float to, float t, float d)
{
    // Both ends are returned directly for the same reason as in InExpo and OutExpo. The offsets
    // are halved because each branch covers half of the change.
    if (t == 0) return b;
    if (t == d) return to;
    const double c = static_cast<double>(to) - b, w = 2 * static_cast<double>(t) / d;
    if (w < 1) return static_cast<float>(b + c / 2 * std::exp2(10 * (w - 1)) - c * 0.0005);
    return static_cast<float>(b + c / 2 * 1.0005 * (2 - std::exp2(-10 * (w - 1))));
}

float AnimData::OutInExpo(float b, float to, float t, float d) { return OutIn(b, to, t, d, OutExpo, InExpo); }

float AnimData::OutBounce(float b, float to, float t, float d)
{
    const double c = static_cast<double>(to) - b, u = static_cast<double>(t) / d;
    return static_cast<float>(b + c * Bounce(u));
}

// OutBounce turned round in time and value: at u = 0 it is 1 - Bounce(1) = 0, and the small
// bounces come first.
float AnimData::InBounce(float b, float to, float t, float d)
{
    const double c = static_cast<double>(to) - b, u = static_cast<double>(t) / d;
    return static_cast<float>(b + c * (1 - Bounce(1 - u)));
}

float AnimData::InOutBounce(float b, float to, float t, float d)
{
    const double c = static_cast<double>(to) - b, u = static_cast<double>(t) / d;
    // The first half is InBounce at double speed and half height. For u = 0.25, Bounce(0.5) is
    // 0.765625, so the share is 0.234375 / 2 = 0.1171875.
    if (static_cast<double>(t) < static_cast<double>(d) / 2) return static_cast<float>(b + c / 2 * (1 - Bounce(1 - 2 * u)));
    return static_cast<float>(b + c / 2 + c / 2 * Bounce(2 * u - 1));
}

float AnimData::OutInBounce(float b, float to, float t, float d) { return OutIn(b, to, t, d, OutBounce, InBounce); }

// The Back curves that take an overshoot are called without one here and so use their default. A
// new type needs a case of its own, otherwise it ends at the 0 below, whatever b and "to" are.
float AnimData::Curve(InterpType type, float b, float to, float t, float d)
{
    switch (type) {
    case InterpType::Default:
    case InterpType::Linear: return Linear(b, to, t, d);
    case InterpType::InBack: return InBack(b, to, t, d);
    case InterpType::OutBack: return OutBack(b, to, t, d);
    case InterpType::InOutBack: return InOutBack(b, to, t, d);
    case InterpType::OutInBack: return OutInBack(b, to, t, d);
    case InterpType::InQuad: return InQuad(b, to, t, d);
    case InterpType::OutQuad: return OutQuad(b, to, t, d);
    case InterpType::InoutQuad: return InoutQuad(b, to, t, d);
    case InterpType::InCubic: return InCubic(b, to, t, d);
    case InterpType::OutCubic: return OutCubic(b, to, t, d);
    case InterpType::InoutCubic: return InoutCubic(b, to, t, d);
    case InterpType::OutInCubic: return OutInCubic(b, to, t, d);
    case InterpType::InQuart: return InQuart(b, to, t, d);
    case InterpType::OutQuart: return OutQuart(b, to, t, d);
    case InterpType::InOutQuart: return InOutQuart(b, to, t, d);
    case InterpType::OutInQuart: return OutInQuart(b, to, t, d);
    case InterpType::InQuint: return InQuint(b, to, t, d);
    case InterpType::OutQuint: return OutQuint(b, to, t, d);
    case InterpType::InOutQuint: return InOutQuint(b, to, t, d);
    case InterpType::OutInQuint: return OutInQuint(b, to, t, d);
    case InterpType::InSine: return InSine(b, to, t, d);
    case InterpType::OutSine: return OutSine(b, to, t, d);
    case InterpType::InOutSine: return InOutSine(b, to, t, d);
    case InterpType::OutInSine: return OutInSine(b, to, t, d);
    case InterpType::InExpo: return InExpo(b, to, t, d);
    case InterpType::OutExpo: return OutExpo(b, to, t, d);
    case InterpType::InOutExpo: return InOutExpo(b, to, t, d);
    case InterpType::OutInExpo: return OutInExpo(b, to, t, d);
    case InterpType::OutBounce: return OutBounce(b, to, t, d);
    case InterpType::InBounce: return InBounce(b, to, t, d);
    case InterpType::InOutBounce: return InOutBounce(b, to, t, d);
    case InterpType::OutInBounce: return OutInBounce(b, to, t, d);
    }
    return 0;
}

// ---- Value forms ----

void AnimData::TimeAndDuration(float& t, float& d) const
{
    // A total time of zero or less is treated as a finished tween: t = d = 1 puts the curve at its
    // end and avoids dividing by zero.
    if (m_totalTime > 0) {
        t = m_currentTime;
        d = m_totalTime;
    } else {
        t = 1;
        d = 1;
    }
}

float AnimData::GetInterpolation(float oldValue, float aimValue) const
{
    float t, d;
    TimeAndDuration(t, d);
    return Curve(m_interpolationType, oldValue, aimValue, t, d);
}

Engine::Vector2 AnimData::GetInterpolationV2(Engine::Vector2 oldValue, Engine::Vector2 aimValue) const
{
    if (m_pathType == PathType::Line) return {GetInterpolation(oldValue.x, aimValue.x), GetInterpolation(oldValue.y, aimValue.y)};
    // The path is computed in three dimensions with z at 0 and the z of the result is dropped, so
    // the z of the control points has no influence.
    const Engine::Vector3 point = GetBezierInterpolationV3({oldValue.x, oldValue.y, 0}, {aimValue.x, aimValue.y, 0});
    return {point.x, point.y};
}

Engine::Vector3 AnimData::GetInterpolationV3(Engine::Vector3 oldValue, Engine::Vector3 aimValue) const
{
    if (m_pathType != PathType::Line) return GetBezierInterpolationV3(oldValue, aimValue);
    return {GetInterpolation(oldValue.x, aimValue.x), GetInterpolation(oldValue.y, aimValue.y),
            GetInterpolation(oldValue.z, aimValue.z)};
}

Engine::Vector4 AnimData::GetInterpolationV4(Engine::Vector4 oldValue, Engine::Vector4 aimValue) const
{
    // Does not look at the path type: four-component values are eased part by part even when the
    // tween has a Bezier path.
    return {GetInterpolation(oldValue.x, aimValue.x), GetInterpolation(oldValue.y, aimValue.y),
            GetInterpolation(oldValue.z, aimValue.z), GetInterpolation(oldValue.w, aimValue.w)};
}

Engine::Quaternion AnimData::GetInterpolationQ4(Engine::Quaternion oldValue, Engine::Quaternion aimValue) const
{
    // Rotations have no Bezier form, so a curved path gives the identity whatever the two values
    // are. On a line the four parts are eased separately, with no normalising here.
    if (m_pathType != PathType::Line) return Engine::Quaternion::Identity();
    return {GetInterpolation(oldValue.x, aimValue.x), GetInterpolation(oldValue.y, aimValue.y),
            GetInterpolation(oldValue.z, aimValue.z), GetInterpolation(oldValue.w, aimValue.w)};
}

Engine::Color AnimData::GetInterpolationColor(Engine::Color oldValue, Engine::Color aimValue) const
{
    // Alpha is eased like the other channels. Nothing is clamped, so a Back curve can leave the
    // range between the two colours.
    return {GetInterpolation(oldValue.r, aimValue.r), GetInterpolation(oldValue.g, aimValue.g),
            GetInterpolation(oldValue.b, aimValue.b), GetInterpolation(oldValue.a, aimValue.a)};
}

Engine::Vector3 AnimData::GetBezierInterpolationV3(Engine::Vector3 oldValue, Engine::Vector3 aimValue) const
{
    float t, d;
    TimeAndDuration(t, d);
    // The plain share of the time: m_interpolationType has no effect on a Bezier path, so the
    // parameter advances evenly.
    const float u = static_cast<float>(static_cast<double>(t) / d);
    switch (m_pathType) {
    case PathType::Bezier2: return Bezier2(oldValue, aimValue, u, m_v3Contral);
    case PathType::Bezier3: return Bezier3(oldValue, aimValue, u, m_v3Contral);
    // The vector forms handle a line before coming here; a direct call with one gives the zero
    // vector.
    case PathType::Line: break;
    }
    return {};
}

// ---- Bezier paths ----

Engine::Vector3 AnimData::Bezier2(Engine::Vector3 startPos, Engine::Vector3 endPos, float n_time,
                                  const std::vector<Engine::Vector3>& v3_ControlPoint)
{
    if (v3_ControlPoint.empty()) throw std::out_of_range("Bezier2 needs one control point.");
    const Engine::Vector3& c0 = v3_ControlPoint[0];
    const double u = n_time, v = 1 - u;
    // The three weights add up to 1, so the ends are met exactly: at half time they are 0.25, 0.5
    // and 0.25. Points after the first are ignored.
    const double a = v * v, b = 2 * v * u, e = u * u;
    return {static_cast<float>(a * startPos.x + b * c0.x + e * endPos.x),
            static_cast<float>(a * startPos.y + b * c0.y + e * endPos.y),
            static_cast<float>(a * startPos.z + b * c0.z + e * endPos.z)};
}

Engine::Vector3 AnimData::Bezier3(Engine::Vector3 startPos, Engine::Vector3 endPos, float n_time,
                                  const std::vector<Engine::Vector3>& t_ControlPoint)
{
    if (t_ControlPoint.size() < 2) throw std::out_of_range("Bezier3 needs two control points.");
    const Engine::Vector3& c0 = t_ControlPoint[0];
    const Engine::Vector3& c1 = t_ControlPoint[1];
    const double u = n_time, v = 1 - u;
    // The four weights also add up to 1: at half time they are 0.125, 0.375, 0.375 and 0.125.
    const double a = v * v * v, b = 3 * v * v * u, c = 3 * v * u * u, e = u * u * u;
    return {static_cast<float>(a * startPos.x + b * c0.x + c * c1.x + e * endPos.x),
            static_cast<float>(a * startPos.y + b * c0.y + c * c1.y + e * endPos.y),
            static_cast<float>(a * startPos.z + b * c0.z + c * c1.z + e * endPos.z)};
}

// Prepares the control points before the first Bezier value is asked for. The start and end
// positions must already be set, since the points are placed around them.
void AnimData::BezierInit()
{
    // Points already present are kept, and that includes ones drawn by an earlier call, so a
    // second call does not choose a new path.
    if (m_v3Contral.empty()) {
        if (m_floatContral.empty()) {
            Log::Error("bezierInit(): v3Contral && floatContral == null");
            // Must leave here, because the z step below writes to the first control point.
            return;
        }
        // Both radii are needed even for Bezier2, as the second is read before the path type is
        // looked at.
        if (m_floatContral.size() < 2) throw std::invalid_argument("bezierInit(): floatContral needs two radii");
        m_v3Contral.assign(3, Engine::Vector3{});
        // Each point lies within its radius of one end: the first near the start, the second near
        // the target.
        m_v3Contral[0] = m_fromV3 + RandomInsideUnitSphere() * m_floatContral[0];
        m_v3Contral[1] = m_toV3 + RandomInsideUnitSphere() * m_floatContral[1];
        // A Bezier2 path has a single control point, so it is drawn around the middle instead and
        // overwrites the one near the start. From (0, 0, 0) to (10, 0, 0) with radius 2 it lies
        // within 2 of (5, 0, 0).
        if (m_pathType == PathType::Bezier2)
            m_v3Contral[0] = (m_fromV3 + m_toV3) * 0.5f + RandomInsideUnitSphere() * m_floatContral[0];
    }
    // When start and end share the same z, the path is kept in that plane; the random offsets
    // would otherwise bend it out. This also changes the z of points the caller supplied.
    if (m_fromV3.z == m_toV3.z) {
        m_v3Contral[0].z = m_fromV3.z;
        // A supplied list may hold just one point, so the second is touched only if it exists.
        if (m_v3Contral.size() >= 2) m_v3Contral[1].z = m_toV3.z;
    }
}

}  // namespace Quillborne::Framework::UI
