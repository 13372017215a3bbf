/*
 * Checks how dotted version texts are accepted, ordered and printed. Tables of good and bad texts
 * go through IsValid, pairs go through Compare, and Parse feeds ToString and Count. Compare hands
 * back an optional, which is empty when one side is not a version.
 */
#include "assets/manifest/DottedVersion.h"

#include <gtest/gtest.h>

namespace Quillborne::Framework::Assets::Testing {
namespace {

TEST(DottedVersionTest, TwoToFourNonNegativeNumbersAreAVersion)
{
    // 2147483647 is the largest signed 32-bit number, so it passes here while 2147483648 in the
    // next test fails.
    for (const char* text : {"0.0", "1.0.3", "10.20.30.40", "0.0.0", "2147483647.0", "01.2"})
        EXPECT_TRUE(DottedVersion::IsValid(text)) << text;
}

TEST(DottedVersionTest, AnythingElseIsNot)
{
    for (const char* text : {"", "1", "1.", ".1", "1..2", "1.2.3.4.5", "1.-2", "+1.2", " 1.2", "1.2 ", "1.2a",
                             "2147483648.0", "99999999999999999999.1", "1,2"})
        EXPECT_FALSE(DottedVersion::IsValid(text)) << text;
}

TEST(DottedVersionTest, PartsCompareAsNumbersFromTheLeftAndAMissingPartRanksBelowZero)
{
    struct Case { const char* left; const char* right; int sign; };
    const Case cases[] = {
        {"1.2", "1.2.0", -1},     {"1.2.0", "1.2", 1},       {"1.10", "1.9", 1},  {"1.0.5", "1.1.0", -1},
        {"1.1.0", "1.0.5", 1},    {"01.2", "1.2", 0},        {"2.0", "1.9.9.9", 1}, {"1.2.3.4", "1.2.3", 1},
    };
    for (const Case& c : cases) {
        const auto order = DottedVersion::Compare(c.left, c.right);
        ASSERT_TRUE(order.has_value()) << c.left << " " << c.right;
        // Just the sign of the order matters, so it is cut to -1, 0 or 1 before it meets the
        // table.
        const int sign = *order < 0 ? -1 : (*order > 0 ? 1 : 0);
        EXPECT_EQ(sign, c.sign) << c.left << " vs " << c.right;
    }
}

TEST(DottedVersionTest, ComparingABadTextGivesNoAnswer)
{
    EXPECT_FALSE(DottedVersion::Compare("1.0", "").has_value());
    EXPECT_FALSE(DottedVersion::Compare("x", "1.0").has_value());
}

TEST(DottedVersionTest, ThePartsReadBackAsText)
{
    // The parts print as numbers, so the leading zero of "01" is gone.
    EXPECT_EQ(DottedVersion::Parse("01.2.30")->ToString(), "1.2.30");
    EXPECT_EQ(DottedVersion::Parse("1.2")->Count(), 2);
    EXPECT_EQ(DottedVersion::Parse(DottedVersion::Default)->Count(), 3);
}

}  // namespace
}  // namespace Quillborne::Framework::Assets::Testing
