// Texts read as numbers, 0 when they are none.
#include "assets/download/StringExtension.h"

#include <gtest/gtest.h>

#include <limits>

using Quillborne::Framework::Assets::StringExtension;

namespace {

// Pins how decimal texts become 32-bit signed, 32-bit unsigned and 64-bit signed numbers. A text
// counts only as a whole: a stray character or a value out of range gives 0, not a partial or
// clamped number. Callers therefore cannot tell a real 0 from a refused text.
TEST(StringExtension, IntValueReadsSignedNumbersAndGivesZeroForTheRest)
{
    struct Case {
        const char* text;
        std::int32_t value;
    };
    for (const Case& c : {Case{"42", 42}, Case{"-42", -42}, Case{"+7", 7}, Case{"  12\t\n", 12},
                          Case{"2147483647", std::numeric_limits<std::int32_t>::max()},
                          Case{"-2147483648", std::numeric_limits<std::int32_t>::min()}, Case{"2147483648", 0},
                          Case{"12a", 0}, Case{"1 2", 0}, Case{"", 0}, Case{"-", 0}, Case{"+-1", 0}, Case{"0x10", 0},
                          Case{"1.5", 0}})
        EXPECT_EQ(StringExtension::IntValue(c.text), c.value) << '"' << c.text << '"';
}

TEST(StringExtension, UIntValueRefusesNegativesButReadsTheWholeRange)
{
    EXPECT_EQ(StringExtension::UIntValue("4294967295"), std::numeric_limits<std::uint32_t>::max());
    // One above the maximum gives 0 because it is refused; 4294967297 would tell that apart from
    // wrapping.
    EXPECT_EQ(StringExtension::UIntValue("4294967296"), 0u);
    EXPECT_EQ(StringExtension::UIntValue("-1"), 0u);
    EXPECT_EQ(StringExtension::UIntValue("+3"), 3u);
}

TEST(StringExtension, Int64ValueReadsLongLengths)
{
    // This is 6 * 1024^3, more than 32 bits can hold.
    EXPECT_EQ(StringExtension::Int64Value("6442450944"), 6442450944LL);
    EXPECT_EQ(StringExtension::Int64Value("-9223372036854775808"), std::numeric_limits<std::int64_t>::min());
    // The range is lopsided: 2^63 is refused although -2^63 is read.
    EXPECT_EQ(StringExtension::Int64Value("9223372036854775808"), 0);
}

}  // namespace
