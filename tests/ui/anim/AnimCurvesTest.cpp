// The easing curves against a table computed apart from this code (curve_table.py), the
// vector, rotation and colour forms, the Bezier points and the drawn control points.
#include "ui/anim/AnimData.h"

#include "kernel/utility/RandomHelper.h"
#include "tests/support/LogRecorder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

namespace Quillborne::Framework::UI::Testing {
namespace {

struct CurveCase {
    InterpType curve;
    float start, end, elapsed, duration;
    double expected;
};

constexpr CurveCase kCurves[] = {
#include "CurveTable.inc"
};

// The curves store a float: agree to a float's precision of the larger of the value and 1.
void ExpectFloatNear(double expected, float actual, const std::string& where)
{
    EXPECT_NEAR(expected, actual, 4e-6 * std::max(1.0, std::fabs(expected))) << where;
}

TEST(AnimCurvesTest, EveryCurveMatchesTheIndependentTableAtTheQuarterPoints)
{
    for (const CurveCase& c : kCurves) {
        AnimData data;
        data.m_interpolationType = c.curve;
        data.m_currentTime = c.elapsed;
        data.m_totalTime = c.duration;
        const std::string where = "curve " + std::to_string(static_cast<int>(c.curve)) + " from " +
                                  std::to_string(c.start) + " to " + std::to_string(c.end) + " at " +
                                  std::to_string(c.elapsed) + "/" + std::to_string(c.duration);
        ExpectFloatNear(c.expected, data.GetInterpolation(c.start, c.end), where);
        ExpectFloatNear(c.expected, AnimData::Curve(c.curve, c.start, c.end, c.elapsed, c.duration), where);
    }
}

TEST(AnimCurvesTest, ExactEndsHoldWhereTheCurvesPromiseThem)
{
    // InExpo is exactly b at 0 and OutExpo exactly e at d, whatever the offsets; the bounce
    // and OutIn curves end on e for any duration, also for a start that is not 0.
    EXPECT_EQ(AnimData::InExpo(3, 9, 0, 0.7f), 3.0f);
    EXPECT_EQ(AnimData::OutExpo(3, 9, 0.7f, 0.7f), 9.0f);
    EXPECT_EQ(AnimData::InOutExpo(3, 9, 0, 0.7f), 3.0f);
    EXPECT_EQ(AnimData::InOutExpo(3, 9, 0.7f, 0.7f), 9.0f);
    for (InterpType curve : {InterpType::OutBounce, InterpType::InBounce, InterpType::InOutBounce,
                             InterpType::OutInBounce, InterpType::OutInBack, InterpType::OutInCubic}) {
        EXPECT_NEAR(AnimData::Curve(curve, 3, 9, 0, 0.7f), 3.0f, 1e-5) << static_cast<int>(curve);
        EXPECT_NEAR(AnimData::Curve(curve, 3, 9, 0.7f, 0.7f), 9.0f, 1e-5) << static_cast<int>(curve);
    }
    // Back overshoots: below b early for In, above e late for Out.
    EXPECT_LT(AnimData::InBack(0, 1, 0.1f, 1), 0.0f);
    EXPECT_GT(AnimData::OutBack(0, 1, 0.9f, 1), 1.0f);
    // A value outside the enumeration gives 0.
    EXPECT_EQ(AnimData::Curve(static_cast<InterpType>(99), 3, 9, 0.5f, 1), 0.0f);
}

TEST(AnimCurvesTest, ADurationOfZeroReadsAsTheEndOfTheCurveNeverNaN)
{
    for (InterpType curve : {InterpType::Linear, InterpType::InQuad, InterpType::OutBounce, InterpType::InExpo,
                             InterpType::OutInSine, InterpType::InOutBack}) {
        AnimData data;
        data.m_interpolationType = curve;
        data.m_currentTime = 0;
        data.m_totalTime = 0;
        const float value = data.GetInterpolation(2, 10);
        EXPECT_FALSE(std::isnan(value)) << static_cast<int>(curve);
        // The curve's own value at u = 1 (InExpo keeps its offset there).
        EXPECT_EQ(value, AnimData::Curve(curve, 2, 10, 1, 1)) << static_cast<int>(curve);
    }
    AnimData path;
    path.m_pathType = PathType::Bezier2;
    path.m_v3Contral = {{5, 5, 0}};
    const Engine::Vector3 end = path.GetInterpolationV3({0, 0, 0}, {10, 0, 0});
    EXPECT_EQ(end, (Engine::Vector3{10, 0, 0}));
}

TEST(AnimCurvesTest, VectorRotationAndColourFormsEaseEachComponent)
{
    AnimData data;
    data.m_interpolationType = InterpType::InQuad;
    data.m_currentTime = 0.5f;
    data.m_totalTime = 1;
    EXPECT_EQ(data.GetInterpolationV2({0, 4}, {4, 0}), (Engine::Vector2{1, 3}));
    EXPECT_EQ(data.GetInterpolationV3({0, 4, 8}, {4, 0, 0}), (Engine::Vector3{1, 3, 6}));
    EXPECT_EQ(data.GetInterpolationV4({0, 4, 8, 1}, {4, 0, 0, 5}), (Engine::Vector4{1, 3, 6, 2}));
    EXPECT_EQ(data.GetInterpolationColor({0, 1, 0, 1}, {1, 0, 0, 0}), (Engine::Color{0.25f, 0.75f, 0, 0.75f}));
    // Rotations component by component, not normalised here.
    EXPECT_EQ(data.GetInterpolationQ4({0, 0, 0, 1}, {1, 0, 0, 0}), (Engine::Quaternion{0.25f, 0, 0, 0.75f}));
    // A Bezier path is for vectors only: rotations give the identity and the four-component
    // and colour forms ignore it.
    data.m_pathType = PathType::Bezier2;
    data.m_v3Contral = {{0, 0, 0}};
    EXPECT_EQ(data.GetInterpolationQ4({1, 0, 0, 0}, {0, 1, 0, 0}), Engine::Quaternion::Identity());
    EXPECT_EQ(data.GetInterpolationV4({0, 4, 8, 1}, {4, 0, 0, 5}), (Engine::Vector4{1, 3, 6, 2}));
}

TEST(AnimCurvesTest, BezierPointsFollowTheirControlPointsOnTheRawTime)
{
    struct Case {
        PathType path;
        std::vector<Engine::Vector3> points;
        float u;
        Engine::Vector3 expected;
    };
    const Case cases[] = {
        {PathType::Bezier2, {{5, 5, 0}}, 0.5f, {5, 2.5f, 0}},
        {PathType::Bezier2, {{5, 5, 0}}, 0.25f, {2.5f, 1.875f, 0}},
        {PathType::Bezier3, {{0, 8, 0}, {10, 8, 0}}, 0.5f, {5, 6, 0}},
        {PathType::Bezier3, {{0, 8, 0}, {10, 8, 0}}, 0.25f, {1.5625f, 4.5f, 0}},
    };
    for (const Case& c : cases) {
        AnimData data;
        data.m_pathType = c.path;
        data.m_v3Contral = c.points;
        data.m_interpolationType = InterpType::InQuint;  // not consulted on a path
        data.m_currentTime = c.u * 2;
        data.m_totalTime = 2;
        EXPECT_EQ(data.GetInterpolationV3({0, 0, 0}, {10, 0, 0}), c.expected) << static_cast<int>(c.path) << " " << c.u;
    }
    // Missing points are a failure of the step, never a read past the array.
    EXPECT_THROW(AnimData::Bezier2({}, {}, 0.5f, {}), std::out_of_range);
    EXPECT_THROW(AnimData::Bezier3({}, {}, 0.5f, {{1, 1, 1}}), std::out_of_range);
}

TEST(AnimCurvesTest, DrawnControlPointsStayWithinTheirRadiiAndInThePlaneOfTheEnds)
{
    RandomHelper::seed = 12345;
    for (PathType path : {PathType::Bezier2, PathType::Bezier3}) {
        for (int round = 0; round < 20; ++round) {
            AnimData data;
            data.m_pathType = path;
            data.m_fromV3 = {0, 0, 3};
            data.m_toV3 = {10, 0, 3};
            data.m_floatContral = {2, 1};
            data.BezierInit();
            ASSERT_EQ(data.m_v3Contral.size(), 3u);
            const Engine::Vector3 near0 = path == PathType::Bezier2 ? Engine::Vector3{5, 0, 3} : data.m_fromV3;
            EXPECT_LE((data.m_v3Contral[0] - near0).magnitude(), 2.0f + 1e-5f);
            EXPECT_LE((data.m_v3Contral[1] - data.m_toV3).magnitude(), 1.0f + 1e-5f);
            EXPECT_EQ(data.m_v3Contral[0].z, 3.0f);
            EXPECT_EQ(data.m_v3Contral[1].z, 3.0f);
            EXPECT_EQ(data.m_v3Contral[2], (Engine::Vector3{}));
        }
    }
    // Given points are kept, apart from the plane of equal end z.
    AnimData given;
    given.m_pathType = PathType::Bezier2;
    given.m_fromV3 = {0, 0, 1};
    given.m_toV3 = {4, 0, 2};
    given.m_v3Contral = {{1, 2, 7}};
    given.BezierInit();
    EXPECT_EQ(given.m_v3Contral[0], (Engine::Vector3{1, 2, 7}));

    Quillborne::Testing::LogRecorder log;
    AnimData none;
    none.m_pathType = PathType::Bezier2;
    none.BezierInit();
    EXPECT_TRUE(none.m_v3Contral.empty());
    EXPECT_TRUE(log.Contains("bezierInit(): v3Contral && floatContral == null"));
    AnimData oneRadius;
    oneRadius.m_pathType = PathType::Bezier2;
    oneRadius.m_floatContral = {1};
    EXPECT_THROW(oneRadius.BezierInit(), std::invalid_argument);
}

}  // namespace
}  // namespace Quillborne::Framework::UI::Testing
