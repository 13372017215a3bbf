// The shared generator: its exact sequence, empty ranges, seeded draws and ranges wider than the type.
#include "kernel/utility/RandomHelper.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdint>
#include <limits>

namespace {

using Quillborne::Framework::RandomHelper;

// The state whose next step is target: the step is invertible because 214013 is odd.
std::int32_t SeedBefore(std::uint32_t target)
{
    // An odd number times itself is 1 modulo 8, so 214013 serves as its own inverse in the low 3
    // bits. The rounds carry that to 6, 12, 24 and 48 bits, so four cover the 32-bit word and the
    // fifth changes nothing. The arithmetic is unsigned because it relies on wrapping modulo 2^32.
    std::uint32_t inverse = 214013u;  // Newton's iteration doubles the correct low bits each round
    for (int i = 0; i < 5; ++i) inverse *= 2u - 214013u * inverse;
    // A step multiplies and then adds, so undoing it subtracts first and multiplies by the inverse
    // second.
    return static_cast<std::int32_t>((target - 2531011u) * inverse);
}

class RandomHelperTest : public ::testing::Test {
protected:
    // The seed is static and shared by the whole process. Saving it here and putting it back in
    // TearDown keeps one test's seed from steering another's draws.
    void SetUp() override { saved = RandomHelper::seed; }
    void TearDown() override { RandomHelper::seed = saved; }

    std::int32_t saved = 0;
};

TEST_F(RandomHelperTest, SeedOneGives79Then8)
{
    RandomHelper::seed = 1;
    // 2744979, the mixed value for this step, leaves 79 when divided by 100.
    EXPECT_EQ(RandomHelper::Range(0, 100), 79);
    EXPECT_EQ(RandomHelper::seed, 2745024);
    EXPECT_EQ(RandomHelper::Range(0, 100), 8);
}

TEST_F(RandomHelperTest, LongRangesFollowTheSameSequence)
{
    RandomHelper::seed = 1;
    EXPECT_EQ(RandomHelper::Range(std::int64_t{0}, std::int64_t{100}), 79);
    EXPECT_EQ(RandomHelper::Range(std::int64_t{0}, std::int64_t{100}), 8);
    RandomHelper::seed = 1;
    // The offset 79 is the same as for a range starting at 0. Bounds of 2^40 do not fit in 32
    // bits, so this fails if the minimum or the sum is narrowed.
    EXPECT_EQ(RandomHelper::Range(std::int64_t{1} << 40, (std::int64_t{1} << 40) + 100), (std::int64_t{1} << 40) + 79);
}

TEST_F(RandomHelperTest, AnEmptyOrInvertedRangeGivesMinAndStillSteps)
{
    RandomHelper::seed = 1;
    EXPECT_EQ(RandomHelper::Range(5, 5), 5);
    // The seed is checked after the draw because the returned 5 alone would not show that a step
    // was taken. Callers that replay a sequence depend on an empty range using up one step.
    EXPECT_EQ(RandomHelper::seed, 2745024);
    EXPECT_EQ(RandomHelper::Range(7, 3), 7);
    EXPECT_EQ(RandomHelper::seed, RandomHelper::CalSeed(2745024));
    EXPECT_EQ(RandomHelper::Range(std::int64_t{9}, std::int64_t{-9}), 9);
    EXPECT_EQ(RandomHelper::Range(2.0f, 1.0f), 2.0f);
    EXPECT_EQ(RandomHelper::Range(2.0f, 2.0f), 2.0f);
}

TEST_F(RandomHelperTest, SeededDrawsRepeatAndLeaveTheSharedSequenceAlone)
{
    RandomHelper::seed = 1;
    // The third argument is a seed for this one draw. The shared seed is 1 throughout, which the
    // later checks for 1 and 79 confirm.
    const int first = RandomHelper::Range(0, 10, 42);
    EXPECT_EQ(RandomHelper::Range(0, 10, 42), first);
    EXPECT_EQ(RandomHelper::Range(0, 10, 42), first);
    const float real = RandomHelper::Range(0.0f, 1.0f, 42);
    EXPECT_EQ(RandomHelper::Range(0.0f, 1.0f, 42), real);
    EXPECT_EQ(RandomHelper::seed, 1);
    EXPECT_EQ(RandomHelper::Range(0, 100), 79);

    // The seeded form is one step from newSeed.
    RandomHelper::seed = 42;
    EXPECT_EQ(RandomHelper::Range(0, 10), first);
}

TEST_F(RandomHelperTest, FloatRangesReachBothBounds)
{
    // The float form scales the upper 16 bits of the stepped state. 0xFFFF is 65535, which the
    // factor of about 1/65535 turns into 1, so the maximum is included, unlike in the integer
    // form. The low bits are set to the opposite extreme to show that they have no effect.
    RandomHelper::seed = SeedBefore(0xFFFF0000u);
    EXPECT_EQ(RandomHelper::Range(0.0f, 1.0f), 1.0f);
    RandomHelper::seed = SeedBefore(0x0000FFFFu);
    EXPECT_EQ(RandomHelper::Range(0.0f, 1.0f), 0.0f);
    EXPECT_EQ(RandomHelper::Range(-4.0f, 4.0f, SeedBefore(0xFFFF1234u)), 4.0f);
    EXPECT_EQ(RandomHelper::Range(-4.0f, 4.0f, SeedBefore(0x00001234u)), -4.0f);
}

TEST_F(RandomHelperTest, FloatRangesScaleTheUpperSixteenBits)
{
    RandomHelper::seed = 1;  // steps to 2745024, whose upper 16 bits are 41
    EXPECT_FLOAT_EQ(RandomHelper::Range(0.0f, 100.0f), 0.06256199f);
    EXPECT_FLOAT_EQ(RandomHelper::precisionFactor, 1.5259022e-05f);
}

TEST_F(RandomHelperTest, ANotANumberBoundGivesMin)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Comparisons with NaN are false, so a check written as max <= min would let this bound
    // through to the arithmetic.
    EXPECT_EQ(RandomHelper::Range(1.0f, nan), 1.0f);
    // NaN is unequal to itself, so EXPECT_EQ could not confirm this result.
    EXPECT_TRUE(std::isnan(RandomHelper::Range(nan, 1.0f)));
}

TEST_F(RandomHelperTest, CalSeedIsOneWrappingStepAndLeavesTheSeedAlone)
{
    RandomHelper::seed = 5;
    EXPECT_EQ(RandomHelper::CalSeed(1), 2745024);
    // INT_MAX is 2^31 - 1 and the multiplier is odd, so modulo 2^32 the product is 2^31 - 214013.
    // Adding 2531011 gives 2^31 + 2316998, which read as signed is -2145166650.
    EXPECT_EQ(RandomHelper::CalSeed(INT_MAX), -2145166650);
    EXPECT_EQ(RandomHelper::CalSeed(-1), 2316998);
    EXPECT_EQ(RandomHelper::seed, 5);
}

// ---- Ranges wider than the type ----

TEST_F(RandomHelperTest, IntSpansPastIntMaxStayInRange)
{
    // Each span here is larger than INT_MAX. For example, 4,000,000,000 held in an int would read
    // as -294967296. As unsigned spans they exceed the mixed value, so the remainder leaves it
    // unchanged and the result is min + 2744979.
    struct Case {
        int min, max, expected;
    };
    // From seed 1 the mixed value is 2744979.
    const Case cases[] = {
        {INT_MIN, INT_MAX, INT_MIN + 2744979},
        {-2'000'000'000, 2'000'000'000, -2'000'000'000 + 2744979},
        {INT_MIN, 0, INT_MIN + 2744979},
        {-1, INT_MAX, -1 + 2744979},
    };
    for (const Case& c : cases) {
        RandomHelper::seed = 1;
        EXPECT_EQ(RandomHelper::Range(c.min, c.max), c.expected) << c.min << ".." << c.max;
    }
    RandomHelper::seed = 7;
    for (int i = 0; i < 1000; ++i) {
        const int n = RandomHelper::Range(INT_MIN, INT_MAX);
        // No int lies below INT_MIN, so only the exclusive upper bound can fail.
        ASSERT_LT(n, INT_MAX);
    }
}

TEST_F(RandomHelperTest, LongSpansPastInt64MaxStayInRange)
{
    constexpr auto lowest = std::numeric_limits<std::int64_t>::min();
    constexpr auto highest = std::numeric_limits<std::int64_t>::max();
    RandomHelper::seed = 1;
    EXPECT_EQ(RandomHelper::Range(lowest, highest), lowest + 2744979);
    RandomHelper::seed = 1;
    EXPECT_EQ(RandomHelper::Range(lowest, std::int64_t{0}), lowest + 2744979);
}

TEST_F(RandomHelperTest, FloatSpansPastTheLargestFloatNeverGiveNotANumber)
{
    constexpr float big = std::numeric_limits<float>::max();
    constexpr float inf = std::numeric_limits<float>::infinity();
    // big - (-big) overflows to infinity, and infinity times a zero fraction is NaN. The lower end
    // is therefore where a plain min + span * fraction breaks.
    EXPECT_EQ(RandomHelper::Range(-big, big, SeedBefore(0x0000FFFFu)), -big);
    EXPECT_EQ(RandomHelper::Range(-big, big, SeedBefore(0xFFFF0000u)), big);
    // The upper bits are 0x8000, or 32768, and 32768 / 65535 is slightly above one half. The exact
    // result is about big / 65535, well inside the big / 1000 limit.
    const float middle = RandomHelper::Range(-big, big, SeedBefore(0x80000000u));
    EXPECT_TRUE(std::isfinite(middle));
    EXPECT_LT(std::fabs(middle), big / 1000);
    EXPECT_EQ(RandomHelper::Range(0.0f, inf, SeedBefore(0x0000FFFFu)), 0.0f);
    EXPECT_EQ(RandomHelper::Range(0.0f, inf, SeedBefore(0x8000FFFFu)), inf);
    // Scaling an infinite span and adding it to -inf would be inf - inf, which is NaN. The
    // infinite minimum has to win.
    EXPECT_EQ(RandomHelper::Range(-inf, 0.0f, SeedBefore(0x8000FFFFu)), -inf);
}

}  // namespace
