// The value curve: Hermite segments, held ends, keys kept in time order and moved.
#include "platform/engine/AnimationCurve.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

using Engine::AnimationCurve;
using Engine::Keyframe;

TEST(AnimationCurveTest, ALinearCurveIsItsLineAndHoldsItsEnds)
{
    const AnimationCurve line = AnimationCurve::Linear(0, 0, 1, 10);
    // The last two times lie outside the keys: -3 reads the first value, 0, and 7 the last, 10.
    const std::pair<float, float> cases[] = {{0, 0}, {0.25f, 2.5f}, {0.5f, 5}, {1, 10}, {-3, 0}, {7, 10}};
    for (const auto& [time, value] : cases) EXPECT_FLOAT_EQ(line.Evaluate(time), value) << time;
    EXPECT_EQ(AnimationCurve().Evaluate(1), 0);
    // A single key has no segment, so its slopes of 9 play no part and time 0 reads its value, 4.
    EXPECT_EQ(AnimationCurve({{2, 4, 9, 9}}).Evaluate(0), 4);
}

TEST(AnimationCurveTest, SegmentsAreCubicHermiteOverTheirSlopes)
{
    // Slopes of 10 at both ends of a segment 100 long: v(s) = 1000 (h10 + h11) + 10 h01.
    AnimationCurve curve = AnimationCurve::Linear(0, 0, 1, 10);
    EXPECT_EQ(curve.MoveKey(1, {100, 10, 10, 10}), 1);
    EXPECT_FLOAT_EQ(curve.Evaluate(50), 5);
    // At s = 0.25, h10 + h11 = 0.140625 - 0.046875 = 0.09375 and h01 = 0.15625, so v = 93.75 +
    // 1.5625.
    EXPECT_FLOAT_EQ(curve.Evaluate(25), 95.3125f);
    EXPECT_FLOAT_EQ(curve.Evaluate(75), -85.3125f);
}

TEST(AnimationCurveTest, KeysStayInTimeOrderAndNeverShareATime)
{
    AnimationCurve curve({{2, 20}, {0, 0}, {2, 99}});
    ASSERT_EQ(curve.length(), 2);
    EXPECT_EQ(curve[1].value, 20) << "the first key given at a time stays";
    const Keyframe one{1, 10}, taken{1, 11}, later{5, 50}, onto{1, 7};
    EXPECT_EQ(curve.AddKey(one), 1);
    EXPECT_EQ(curve.AddKey(taken), -1);
    // The times were 0, 1, 2 and become 1, 2, 5, so the moved key is now at index 2.
    EXPECT_EQ(curve.MoveKey(0, later), 2) << "moved past the others";
    EXPECT_EQ(curve.keys().front().time, 1);
    // Time 1 belongs to key 0; the moved key takes the value 7 and the zero slopes but stays at 5.
    EXPECT_EQ(curve.MoveKey(2, onto), 2) << "a taken time: the key keeps its old one";
    EXPECT_EQ(curve[2], (Keyframe{5, 7, 0, 0}));
    EXPECT_THROW((void)curve.MoveKey(3, Keyframe{}), std::out_of_range);
    EXPECT_THROW((void)curve[-1], std::out_of_range);
    curve.RemoveKey(0);
    EXPECT_EQ(curve.length(), 2);
}

}  // namespace
