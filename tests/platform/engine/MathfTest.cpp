// The linear step toward a target: at most the step, never past the target, in both directions.
#include "platform/engine/Mathf.h"

#include <gtest/gtest.h>

namespace {

TEST(MathfTest, MoveTowardsStepsAtMostTheDeltaAndStopsOnTheTarget)
{
    struct Case {
        float current, target, delta, expected;
    };
    const Case cases[] = {
        {0.0f, 1.0f, 0.25f, 0.25f},   // a step up
        {1.0f, 0.0f, 0.25f, 0.75f},   // a step down
        {0.9f, 1.0f, 0.25f, 1.0f},    // a step past the target stops on it
        {0.3f, 0.3f, 0.25f, 0.3f},    // on the target already
        {0.5f, 1.0f, 0.0f, 0.5f},     // no step
        {0.5f, 1.0f, -0.25f, 0.25f},  // a negative step moves away
    };
    for (const Case& c : cases)
        EXPECT_EQ(Engine::Mathf::MoveTowards(c.current, c.target, c.delta), c.expected)
            << c.current << " -> " << c.target << " by " << c.delta;
}

}  // namespace
