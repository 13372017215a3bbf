// The random source of game code: engine draws with the listener, replay of a list, and FixRandom.
#include "kernel/utility/RandomService.h"

#include "kernel/base/QuillborneFrameworkException.h"
#include "platform/engine/Random.h"
#include "tests/support/ThrownMessage.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>
#include <vector>

namespace {

using Quillborne::Framework::QuillborneFrameworkException;
using Quillborne::Framework::RandomService;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The expected text for a draw in replay mode with nothing left, and for GetFixedRandom without a
// replay.
constexpr const char* noList = "RandomService Exception no RandomList!";

using Quillborne::Testing::ThrownMessage;

class RandomServiceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        RandomService::Reset();
        // The lambda holds this, which is valid only while the current fixture lives. The service
        // is static and outlasts the fixture, hence the Reset in TearDown as well as the one
        // before this line.
        RandomService::OnRandomCreat() += [this](int random) { heard.push_back(random); };
    }
    void TearDown() override { RandomService::Reset(); }

    static std::shared_ptr<RandomService::RandomList> List(std::vector<int> numbers)
    {
        return std::make_shared<RandomService::RandomList>(std::move(numbers));
    }

    std::vector<int> heard;
};

// ---- Engine draws ----

TEST_F(RandomServiceTest, EngineDrawsAreReportedToTheListenerBeforeTheyAreReturned)
{
    // The engine is drawn from directly to record what seed 9 yields, then reseeded so that the
    // service can repeat the draws. Both passes must make the calls in the same order with the
    // same bounds, since each draw moves the engine on.
    Engine::Random::SetSeed(9);
    const int a = Engine::Random::Range(0, 100);
    const int b = Engine::Random::Range(-5, 5);
    const int c = Engine::Random::RangeInclusive(1, 6);
    const int d = Engine::Random::Range(0, 10001);

    Engine::Random::SetSeed(9);
    EXPECT_EQ(RandomService::GetRand(0, 100), a);
    EXPECT_EQ(RandomService::Range(-5, 5), b);
    EXPECT_EQ(RandomService::GetRandReal(1, 6), c);
    // Range01 draws an integer from 0 to 10000 and divides it by 10000, so 1.0 is possible. The
    // listener hears the integer d, not the fraction, which is the form a replay list needs.
    EXPECT_EQ(RandomService::Range01(), static_cast<float>(d) / 10000.0f);
    EXPECT_THAT(heard, ElementsAre(a, b, c, d));
}

TEST_F(RandomServiceTest, GetRandRealIncludesMaxEvenAtIntMax)
{
    Engine::Random::SetSeed(4);
    bool sawMax = false;
    for (int i = 0; i < 200; ++i) {
        // Getting an inclusive maximum by passing max + 1 to an exclusive range would overflow
        // here. With two possible values, 200 draws make a missing maximum practically impossible
        // by chance, and the fixed seed makes the outcome repeatable.
        const int n = RandomService::GetRandReal(INT_MAX - 1, INT_MAX);
        ASSERT_GE(n, INT_MAX - 1);
        sawMax = sawMax || n == INT_MAX;
    }
    EXPECT_TRUE(sawMax);
    EXPECT_EQ(RandomService::GetRandReal(3, 3), 3);
    const int full = RandomService::GetRandReal(INT_MIN, INT_MAX);
    EXPECT_EQ(heard.back(), full);
}

TEST_F(RandomServiceTest, EveryListenerTargetHearsEachDrawInOrder)
{
    std::vector<std::string> order;
    // Plain assignment discards the targets already present, including the fixture's own, while +=
    // appends one. That is why heard stays empty below.
    RandomService::OnRandomCreat() = [&order](int) { order.push_back("first"); };
    RandomService::OnRandomCreat() += [&order](int) { order.push_back("second"); };
    RandomService::GetRand(0, 3);
    EXPECT_THAT(order, ElementsAre("first", "second"));
    EXPECT_THAT(heard, IsEmpty());  // replaced by the assignment
}

TEST_F(RandomServiceTest, DispatchWithoutAListenerDoesNothing)
{
    RandomService::OnRandomCreat().Clear();
    RandomService::DispatchRandom(5);
    // An empty range gives its minimum, and the draw must also survive having no one to report to.
    EXPECT_EQ(RandomService::GetRand(2, 2), 2);
}

// ---- Replay ----

TEST_F(RandomServiceTest, ReplayHandsOutTheListInOrderWithoutTheListener)
{
    RandomService::SetRandomList(List({4, 9}));
    EXPECT_EQ(RandomService::GetRandomListCount(), 2);
    EXPECT_EQ(RandomService::GetRand(0, 2), 4);
    EXPECT_EQ(RandomService::GetRandomListCount(), 1);
    // The list entry 9 takes the place of the integer draw and is still divided by 10000, giving
    // 0.0009.
    EXPECT_FLOAT_EQ(RandomService::Range01(), 0.0009f);
    EXPECT_EQ(RandomService::GetRandomListCount(), 0);
    // An exhausted list raises an error instead of falling back to the engine, so a replay that
    // has gone out of step is noticed at once.
    EXPECT_EQ(ThrownMessage([] { RandomService::Range(0, 10); }), noList);
    EXPECT_THAT(heard, IsEmpty());
}

TEST_F(RandomServiceTest, EveryDrawTakesTheNextNumberWhateverItsBounds)
{
    // The recorded numbers are handed out as they are, with no clamping: 500 comes back from a
    // range of 0 to 2, and 12345 becomes 1.2345, above the usual top of Range01. The four kinds of
    // draw take from one common queue.
    RandomService::SetRandomList(List({500, -7, 12345, 3}));
    EXPECT_EQ(RandomService::GetRand(0, 2), 500);
    EXPECT_EQ(RandomService::GetRandReal(0, 1), -7);
    EXPECT_FLOAT_EQ(RandomService::Range01(), 1.2345f);
    EXPECT_EQ(RandomService::GetFixedRandom(), 3);
    EXPECT_THAT(heard, IsEmpty());
}

TEST_F(RandomServiceTest, TheListIsSharedSoNumbersAddedLaterAreReplayed)
{
    auto list = List({1});
    RandomService::SetRandomList(list);
    EXPECT_EQ(RandomService::GetRand(0, 5), 1);
    // A draw removes its number from the caller's own list. Code that wants to replay a recording
    // twice must keep a copy.
    EXPECT_TRUE(list->empty());
    EXPECT_EQ(ThrownMessage([] { RandomService::GetRand(0, 5); }), noList);
    list->push_back(8);  // replay mode stayed on after the error
    EXPECT_EQ(RandomService::GetRandomListCount(), 1);
    EXPECT_EQ(RandomService::GetRand(0, 5), 8);
}

TEST_F(RandomServiceTest, ANullListCountsAsEmpty)
{
    // Passing null still switches replay on. The draws below throw instead of going to the engine.
    RandomService::SetRandomList(nullptr);
    EXPECT_EQ(RandomService::GetRandomListCount(), 0);
    EXPECT_EQ(ThrownMessage([] { RandomService::GetRand(0, 5); }), noList);
    EXPECT_EQ(ThrownMessage([] { RandomService::Range01(); }), noList);
    EXPECT_EQ(ThrownMessage([] { RandomService::GetRandReal(0, 5); }), noList);
    EXPECT_THAT(heard, IsEmpty());
}

TEST_F(RandomServiceTest, GetFixedRandomWithoutAReplayThrowsAndTheErrorIsARuntimeError)
{
    // The count is 0 both without a replay and with a used-up list, so it cannot tell the two
    // apart.
    EXPECT_EQ(RandomService::GetRandomListCount(), 0);
    EXPECT_THROW(RandomService::GetFixedRandom(), std::runtime_error);
    EXPECT_EQ(ThrownMessage([] { RandomService::GetFixedRandom(); }), noList);
}

// ---- FixRandom ----

using FixRandom = RandomService::FixRandom;

TEST(RandomServiceFixRandom, SeedOneGives58598Then127215)
{
    FixRandom random(1);
    EXPECT_EQ(random.GetFixRandom(), 58598);
    EXPECT_EQ(random.GetFixRandom(), 127215);
    // Setting the seed again restarts the sequence from its first value.
    random.SetFixRandomSeed(1);
    EXPECT_EQ(random.GetFixRandom(), 58598);
}

TEST(RandomServiceFixRandom, RangeOfAnEmptyRangeGivesMinWithoutAStep)
{
    FixRandom random(1);
    // Unlike RandomHelper, an empty range here uses up no step, so the next real draw still gets
    // the first value, 58598.
    EXPECT_EQ(random.Range(3, 3), 3);
    EXPECT_EQ(random.Range(9, 1), 9);
    EXPECT_EQ(random.Range(0, 100), 98);  // 58598 rem 100: the first step
    EXPECT_EQ(random.Range(10, 20), 15);  // 127215 rem 10
}

TEST(RandomServiceFixRandom, WrappingProductsAndNegativeRemaindersFollowTheFormula)
{
    // A draw computes seed * a + b with int wrapping, takes the remainder by c and drops the sign.
    // The first case is 3 * INT_MAX + INT_MAX, which wraps to -4 and yields 4. In the last,
    // INT_MIN + 1 is smaller in size than the divisor, so the remainder is the number itself and
    // its size is INT_MAX.
    struct Case {
        int a, b, c, seed, expected;
    };
    const Case cases[] = {
        {INT_MAX, INT_MAX, 233280, 3, 4},  // 4 * INT_MAX wraps to -4
        {-1, 0, 7, 10, 3},                  // -10 rem 7 is -3
        {1, 0, 5, 17, 2},
        {1, 0, -5, -17, 2},                 // the divisor's sign does not matter
        {1, 0, -1, INT_MIN, 0},             // INT_MIN rem -1 overflows int
        {1, 0, INT_MIN, INT_MIN, 0},
        {1, 0, INT_MIN, INT_MIN + 1, INT_MAX},
    };
    for (const Case& c : cases) {
        FixRandom random(c.seed);
        // The constructor's seed stays in force when the constants change, so the first draw below
        // starts from c.seed.
        random.SetFixRandomParm(c.a, c.b, c.c);
        EXPECT_EQ(random.GetFixRandom(), c.expected) << c.a << " " << c.b << " " << c.c << " " << c.seed;
    }
}

TEST(RandomServiceFixRandom, AZeroModulusIsRefusedAndTheConstantsStay)
{
    FixRandom random(1);
    // Division by zero is undefined, so a zero c must be rejected before anything is stored. The
    // draw below shows that the 3 and 4 were not kept either.
    EXPECT_THROW(random.SetFixRandomParm(3, 4, 0), QuillborneFrameworkException);
    EXPECT_EQ(random.GetFixRandom(), 58598);
}

TEST(RandomServiceFixRandom, RangesWiderThanIntStayInRange)
{
    FixRandom random(1);
    EXPECT_EQ(random.Range(INT_MIN, INT_MAX), INT_MIN + 58598);
    // A modulus of INT_MIN lets a draw be as large as INT_MAX. From -2,000,000,000 that reaches at
    // most 147,483,647, so both bounds hold as long as the span of 4,000,000,000 is not computed
    // as an int.
    random.SetFixRandomParm(1103515245, 12345, INT_MIN);
    for (int i = 0; i < 1000; ++i) {
        const int n = random.Range(-2'000'000'000, 2'000'000'000);
        ASSERT_GE(n, -2'000'000'000);
        ASSERT_LT(n, 2'000'000'000);
    }
}

}  // namespace
