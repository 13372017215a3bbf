// The engine's uniform integers: bounds, seeding and ranges as wide as int.
#include "platform/engine/Random.h"

#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <vector>

namespace {

using Engine::Random;

// Random keeps one shared generator, so this reseeds it before drawing. The result then depends
// only on the arguments, and any sequence already under way is lost.
std::vector<int> Draws(int seed, int count, int min, int max)
{
    Random::SetSeed(seed);
    std::vector<int> out;
    for (int i = 0; i < count; ++i) out.push_back(Random::Range(min, max));
    return out;
}

TEST(EngineRandom, TheSameSeedGivesTheSameSequence)
{
    EXPECT_EQ(Draws(7, 20, 0, 1000), Draws(7, 20, 0, 1000));
    EXPECT_NE(Draws(7, 20, 0, 1000), Draws(8, 20, 0, 1000));
}

TEST(EngineRandom, DrawsStayBelowTheUpperBoundAndReachEveryValue)
{
    Random::SetSeed(3);
    std::set<int> seen;
    // Seven values are possible, -3 to 3. With 2000 draws, missing one by chance is practically
    // impossible, and the fixed seed makes the outcome repeatable.
    for (int i = 0; i < 2000; ++i) {
        const int n = Random::Range(-3, 4);
        ASSERT_GE(n, -3);
        ASSERT_LT(n, 4);
        seen.insert(n);
    }
    EXPECT_EQ(seen.size(), 7u);
}

TEST(EngineRandom, AnEmptyOrInvertedRangeGivesMin)
{
    EXPECT_EQ(Random::Range(5, 5), 5);
    EXPECT_EQ(Random::Range(9, 2), 9);
    EXPECT_EQ(Random::RangeInclusive(9, 2), 9);
    EXPECT_EQ(Random::RangeInclusive(4, 4), 4);
}

TEST(EngineRandom, RangesAsWideAsIntStayInBounds)
{
    Random::SetSeed(11);
    bool negative = false, positive = false;
    for (int i = 0; i < 200; ++i) {
        // The span INT_MAX - INT_MIN does not fit in an int, so a width computed in int would
        // overflow here.
        const int n = Random::Range(INT_MIN, INT_MAX);
        ASSERT_LT(n, INT_MAX);
        (n < 0 ? negative : positive) = true;
    }
    EXPECT_TRUE(negative && positive);
    // Turning the inclusive bound into an exclusive one by adding 1 would overflow at INT_MAX.
    for (int i = 0; i < 200; ++i) ASSERT_GE(Random::RangeInclusive(INT_MAX - 1, INT_MAX), INT_MAX - 1);
    for (int i = 0; i < 200; ++i) ASSERT_LE(Random::RangeInclusive(INT_MIN, INT_MIN + 1), INT_MIN + 1);
}

TEST(EngineRandom, InclusiveDrawsMatchTheExclusiveFormOneHigher)
{
    Random::SetSeed(21);
    std::vector<int> inclusive;
    for (int i = 0; i < 20; ++i) inclusive.push_back(Random::RangeInclusive(0, 9));
    // Range(0, 10) and RangeInclusive(0, 9) both cover ten values. Draws reseeds with 21, so it
    // replays from the same starting point.
    EXPECT_EQ(inclusive, Draws(21, 20, 0, 10));
}

}  // namespace
