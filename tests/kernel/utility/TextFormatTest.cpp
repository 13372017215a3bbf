// Composite formatting cases: numbers under each standard format string with the runtime's
// rounding, text, alignment, escapes and malformed formats.
#include "kernel/utility/Text.h"

#include "kernel/base/QuillborneFrameworkException.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace {

using Quillborne::Framework::QuillborneFrameworkException;
using Quillborne::Framework::Utility::FormatArg;
using Quillborne::Framework::Utility::Text;

// One row of a table: the format, its arguments and the exact text wanted. The rows can leave out
// the FormatArg type because the values convert to it implicitly.
struct FormatCase {
    const char* format;
    std::vector<FormatArg> args;
    const char* expected;
};

void ExpectFormats(const std::vector<FormatCase>& cases)
{
    for (const auto& c : cases) {
        // The trace adds the format string to a failure message, since the reported source line is
        // the same for each row.
        SCOPED_TRACE(c.format);
        try {
            EXPECT_EQ(Text::Format(c.format, c.args), c.expected);
        } catch (const std::exception& e) {
            // An exception is recorded as a failure of its own row, so the remaining rows still
            // run.
            ADD_FAILURE() << "threw: " << e.what();
        }
    }
}

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInfinity = std::numeric_limits<double>::infinity();

TEST(TextFormat, IntegersTakeEveryStandardFormat)
{
    // D counts digits without the sign, so -42 under D5 has five digits after the minus. E writes
    // at least three exponent digits and G at least two. The lowest int64 has no positive
    // counterpart in its type, so its size has to be taken as unsigned. The currency literals are
    // split in two because a hex escape would otherwise swallow the digit that follows it.
    ExpectFormats({
        {"{0}", {0}, "0"},
        {"{0:d2}", {5}, "05"},
        {"{0:d2}", {-5}, "-05"},
        {"{0:d2}", {123}, "123"},
        {"{0:D5}", {-42}, "-00042"},
        {"{0:D0}", {0}, "0"},
        {"{0}", {std::numeric_limits<std::int64_t>::min()}, "-9223372036854775808"},
        {"{0}", {std::numeric_limits<std::uint64_t>::max()}, "18446744073709551615"},
        {"{0:X}", {255}, "FF"},
        {"{0:x4}", {255}, "00ff"},
        {"{0:X}", {std::numeric_limits<std::int64_t>::min()}, "8000000000000000"},
        {"{0:N0}", {1234567}, "1,234,567"},
        {"{0:N}", {-1234567}, "-1,234,567.00"},
        {"{0:N0}", {999}, "999"},
        {"{0:N0}", {1000}, "1,000"},
        {"{0:F2}", {5}, "5.00"},
        {"{0:F0}", {-5}, "-5"},
        {"{0:E2}", {12345}, "1.23E+004"},
        {"{0:e}", {0}, "0.000000e+000"},
        {"{0:P0}", {1}, "100 %"},
        {"{0:G}", {-12345}, "-12345"},
        {"{0:G5}", {12345}, "12345"},
        {"{0:G3}", {12345}, "1.23E+04"},
        {"{0:G3}", {12355}, "1.24E+04"},
        {"{0:g2}", {-12345}, "-1.2e+04"},
        {"{0:C}", {1234}, "\xC2\xA4" "1,234.00"},
        {"{0:C0}", {-5}, "(\xC2\xA4" "5)"},
    });
}

TEST(TextFormat, NegativeHexIsTheTwosComplementOfTheIntegersOwnWidth)
{
    // An argument must remember the width of the type it came from: -1 is 8 digits as an int but 4
    // as an int16. Padding adds zeros and does not extend the sign, so int16 -2 under X8 is
    // 0000FFFE, not FFFFFFFE.
    ExpectFormats({
        {"{0:X}", {-1}, "FFFFFFFF"},
        {"{0:X}", {std::int64_t{-1}}, "FFFFFFFFFFFFFFFF"},
        {"{0:X}", {std::int16_t{-1}}, "FFFF"},
        {"{0:x}", {std::int8_t{-2}}, "fe"},
        {"{0:X2}", {std::uint8_t{200}}, "C8"},
        {"{0:X8}", {std::int16_t{-2}}, "0000FFFE"},
    });
}

TEST(TextFormat, DoublesPrintFifteenSignificantDigitsInTheGeneralForm)
{
    // The general form turns to an exponent below 1E-04 and from 1E+15, where 15 digits no longer
    // reach the units place. So 0.0001 and 123456789012345 are written out, while 1e-5 and 1e15
    // are not. R uses 15 digits if they read back as the same double and 17 otherwise: 0.1 stays
    // short, but 1.0 / 3 needs the longer form.
    ExpectFormats({
        {"{0}", {0.1}, "0.1"},
        {"{0}", {1e-5}, "1E-05"},
        {"{0}", {0.0001}, "0.0001"},
        {"{0}", {1.5e10}, "15000000000"},
        {"{0}", {1e15}, "1E+15"},
        {"{0}", {1e16}, "1E+16"},
        {"{0}", {123456789012345.0}, "123456789012345"},
        {"{0}", {1.0 / 3}, "0.333333333333333"},
        {"{0}", {2.0 / 3}, "0.666666666666667"},
        {"{0}", {-2.5}, "-2.5"},
        {"{0}", {-0.0}, "0"},
        {"{0}", {DBL_MAX}, "1.79769313486232E+308"},
        {"{0}", {std::numeric_limits<double>::denorm_min()}, "4.94065645841247E-324"},
        {"{0:G3}", {3.14159}, "3.14"},
        {"{0:G17}", {0.1}, "0.10000000000000001"},
        {"{0:R}", {0.1}, "0.1"},
        {"{0:R}", {1.0 / 3}, "0.33333333333333331"},
        {"{0:r}", {1e16}, "1E+16"},
    });
}

TEST(TextFormat, DecimalsRoundHalfAwayFromZeroOnTheReducedDigits)
{
    // The value is first reduced to 15 significant digits and then rounded to the requested
    // decimals. 1.005 is stored slightly below itself, at about 1.00499999999999989, and would
    // give 1.00 if rounded directly. The first reduction makes it 1.00500000000000, and the tie
    // then goes up to 1.01. Carries can lengthen the number or raise the exponent, as with 9.96 to
    // 10.0 and 9.9996 to 1.000E+001. P multiplies by 100 before rounding, so 12.345 becomes 1234.5
    // and then 1,235.
    ExpectFormats({
        {"{0:F2}", {0.125}, "0.13"},
        {"{0:F2}", {-0.125}, "-0.13"},
        {"{0:F2}", {1.005}, "1.01"},
        {"{0:F2}", {2.675}, "2.68"},
        {"{0:F2}", {0.005}, "0.01"},
        {"{0:F2}", {0.0049}, "0.00"},
        {"{0:F0}", {0.5}, "1"},
        {"{0:F0}", {2.5}, "3"},
        {"{0:F0}", {-2.5}, "-3"},
        {"{0:F}", {1.0}, "1.00"},
        {"{0:F1}", {9.96}, "10.0"},
        {"{0:F3}", {1e20}, "100000000000000000000.000"},
        {"{0:F2}", {123456789.125}, "123456789.13"},
        {"{0:N}", {1234.5}, "1,234.50"},
        {"{0:N3}", {-1234567.8915}, "-1,234,567.892"},
        {"{0:N0}", {999.5}, "1,000"},
        {"{0:n1}", {0.05}, "0.1"},
        {"{0:E}", {1234.56}, "1.234560E+003"},
        {"{0:e2}", {-0.000123456}, "-1.23e-004"},
        {"{0:E0}", {5e10}, "5E+010"},
        {"{0:E3}", {9.9996}, "1.000E+001"},
        {"{0:P}", {0.125}, "12.50 %"},
        {"{0:P1}", {-0.5}, "-50.0 %"},
        {"{0:P0}", {12.345}, "1,235 %"},
    });
}

TEST(TextFormat, AValueThatRoundsToZeroLosesItsSign)
{
    // The sign can only be decided after rounding. -0.001 under F2 has no digit left other than
    // zero and prints 0.00, not -0.00.
    ExpectFormats({
        {"{0:F2}", {-0.001}, "0.00"},
        {"{0:F2}", {-0.0}, "0.00"},
        {"{0:N1}", {-0.04}, "0.0"},
        {"{0:E1}", {-0.0}, "0.0E+000"},
        {"{0:P0}", {-0.001}, "0 %"},
        {"{0:F2}", {-0.001f}, "0.00"},
    });
}

TEST(TextFormat, FloatsKeepSevenSignificantDigits)
{
    // Floats are reduced to 7 digits, not 15. If 0.1f were treated as a double it would print as
    // 0.100000001490116. 16777216 has 8 digits, so it is rounded and takes an exponent, while
    // 1234567 fits exactly. R tries 7 digits and then 9, which is why 16777215 comes back whole.
    ExpectFormats({
        {"{0}", {0.1f}, "0.1"},
        {"{0}", {1.0f / 3}, "0.3333333"},
        {"{0}", {3.14159265f}, "3.141593"},
        {"{0}", {1234567.0f}, "1234567"},
        {"{0}", {16777216.0f}, "1.677722E+07"},
        {"{0:F2}", {2.675f}, "2.68"},
        {"{0:F2}", {1.005f}, "1.01"},
        {"{0:F2}", {0.125f}, "0.13"},
        {"{0:F2}", {-0.125f}, "-0.13"},
        {"{0:F2}", {1e10f}, "10000000000.00"},
        {"{0:E}", {1.5f}, "1.500000E+000"},
        {"{0:G9}", {0.1f}, "0.100000001"},
        {"{0:R}", {0.1f}, "0.1"},
        {"{0:R}", {16777215.0f}, "16777215"},
    });
}

TEST(TextFormat, ExactBinaryTiesRoundAwayFromZero)
{
    // 16777205 and 1000000000000005 are exact; their last digit is dropped from a tie.
    ExpectFormats({
        {"{0}", {16777205.0f}, "1.677721E+07"},
        {"{0}", {-16777205.0f}, "-1.677721E+07"},
        {"{0}", {1000000000000005.0}, "1.00000000000001E+15"},
    });
}

TEST(TextFormat, NotANumberAndInfinitiesPrintTheirNamesUnderAnyFormat)
{
    // The name is chosen before the format string is examined, so even Q passes here, though it
    // throws for an ordinary number.
    ExpectFormats({
        {"{0}", {kNaN}, "NaN"},
        {"{0:F2}", {kInfinity}, "Infinity"},
        {"{0:E}", {-kInfinity}, "-Infinity"},
        {"{0:N}", {static_cast<float>(-kInfinity)}, "-Infinity"},
        {"{0:Q}", {kNaN}, "NaN"},
    });
}

TEST(TextFormat, TextCharactersAndBoolsIgnoreTheFormatString)
{
    // A string_view is read only up to its own length, so the c of abc does not appear. In the
    // last row the doubled brace belongs to the format string, and the single one after it closes
    // the item. The same argument may be used more than once.
    ExpectFormats({
        {"{0}", {true}, "True"},
        {"{0:d2}", {false}, "False"},
        {"{0}", {'x'}, "x"},
        {"{0:X}", {'x'}, "x"},
        {"{0:F2}", {"abc"}, "abc"},
        {"{0}", {static_cast<const char*>(nullptr)}, ""},
        {"{0}", {nullptr}, ""},
        {"{0}", {FormatArg()}, ""},
        {"{0}", {std::string_view("abc", 2)}, "ab"},
        {"{0}{1}{0}", {"a", "b"}, "aba"},
        {"{0:a}}b}", {"s"}, "s"},
    });
}

TEST(TextFormat, AlignmentPadsToTheWidthInCharacters)
{
    // A positive width pads on the left and a negative one on the right, and longer text is not
    // cut. Width is not counted in bytes: the two-byte letter counts as 1 and gets three spaces in
    // a width of 4. The four-byte symbol counts as 2, as it would in UTF-16, and gets one space in
    // a width of 3. A null argument is padded like an empty text.
    ExpectFormats({
        {"[{0,5}]", {42}, "[   42]"},
        {"[{0,-5}]", {42}, "[42   ]"},
        {"[{0,2}]", {"abcd"}, "[abcd]"},
        {"[{0,6:F1}]", {2.25}, "[   2.3]"},
        {"[{0 , 4 }]", {42}, "[  42]"},
        {"[{0,-4:x}]", {255}, "[ff  ]"},
        {"[{0,0}]", {7}, "[7]"},
        {"[{0,-3}]", {nullptr}, "[   ]"},
        {"[{0,4}]", {"\xC3\xA9"}, "[   \xC3\xA9]"},
        {"[{0,3}]", {"\xF0\x9F\x98\x80"}, "[ \xF0\x9F\x98\x80]"},
    });
}

TEST(TextFormat, DoubledBracesStandForOneBrace)
{
    // Braces are paired from the left. In {{{0}}} the first two make a literal brace, {0} is the
    // item, and the last two make the closing brace. In {{0}} no item remains, so the argument
    // goes unused. An empty format after the colon means the general form.
    ExpectFormats({
        {"{{0}}", {1}, "{0}"},
        {"{{{0}}}", {7}, "{7}"},
        {"}}", {}, "}"},
        {"a{{b}}c", {}, "a{b}c"},
        {"", {}, ""},
        {"plain text", {}, "plain text"},
        {"{0:}", {5}, "5"},
        {"{0}{1}{2}{3}{4}", {1, 2, 3, 4, 5}, "12345"},
        {"{10}", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, "ten"}, "ten"},
    });
}

// The message is not part of the row because the cases are grouped by the one error they share.
struct ErrorCase {
    const char* format;
    std::vector<FormatArg> args;
};

void ExpectThrows(const std::vector<ErrorCase>& cases, const std::string& message)
{
    for (const auto& c : cases) {
        SCOPED_TRACE(c.format);
        try {
            const std::string text = Text::Format(c.format, c.args);
            // This is reached only if nothing was thrown, and it shows the text that was wrongly
            // produced.
            ADD_FAILURE() << "formatted as \"" << text << "\"";
        } catch (const QuillborneFrameworkException& e) {
            // The message is a std::string, so the comparison is by content and not by pointer. An
            // exception of another type is not caught here and fails the whole test.
            EXPECT_EQ(e.what(), message);
        }
    }
}

TEST(TextFormat, MalformedFormatsThrow)
{
    // Spaces are allowed after the index but not before it, so { 0} fails although {0 , 4 } is
    // accepted elsewhere. In {0:d2}} the two closing braces are read as one escaped brace inside
    // the format string, so the item never ends. The last row fails after valid text and a valid
    // item, and no partial result comes back.
    ExpectThrows({{"{", {1}},      {"}", {1}},       {"x}", {1}},      {"{0", {1}},     {"{}", {1}},
                  {"{a}", {1}},    {"{-1}", {1}},    {"{ 0}", {1}},    {"{0 1}", {1}},  {"{0,}", {1}},
                  {"{0,-}", {1}},  {"{0,", {1}},     {"{0,5x}", {1}},  {"{0:x", {1}},   {"{0:{}", {1}},
                  {"{0:d2}}", {1}}, {"ok {0} {1", {1, 2}}},
                 "Input string was not in a correct format.");
}

TEST(TextFormat, AnIndexPastTheArgumentsThrows)
{
    // These formats are well formed, so they get the index message and not the one for bad syntax.
    // A surplus of arguments is no error, but a single index past the end is, even when earlier
    // items were good.
    ExpectThrows({{"{1}", {1}}, {"{0}", {}}, {"{1000000}", {1}}, {"{0}{2}", {1, 2}}},
                 "Index (zero based) must be greater than or equal to zero and less than the size of the argument "
                 "list.");
}

TEST(TextFormat, AFormatStringTheValueDoesNotTakeThrows)
{
    // D takes integers only, and R takes floating-point values only. X refuses floating-point
    // values as well. Digit pictures such as 0.00 are not supported, a precision of three digits
    // is refused, and a space before the letter is not skipped.
    ExpectThrows({{"{0:Q}", {5}},
                  {"{0:R}", {5}},
                  {"{0:D}", {1.5}},
                  {"{0:X}", {1.5f}},
                  {"{0:0.00}", {1.5}},
                  {"{0:D100}", {5}},
                  {"{0: d2}", {5}}},
                 "Input string was not in a correct format.");
}

// ---- Argument types ----

enum class Color { Red = 3 };
// The underlying type is char, yet the value must print as 65 and not as the letter A.
enum class Letter : char { A = 'A' };
// A one-byte underlying type shows that hex takes its width from the enum: -1 gives FF, not
// FFFFFFFF.
enum class Small : std::int8_t { MinusOne = -1 };
// An unscoped enum converts to int by itself, so it could match other conversions than the scoped
// enums above do.
enum Plain { PlainTwo = 2 };

struct Point {
    int x = 0;
    int y = 0;
    // This calls Format while an outer Format is still running, so the outer text must survive the
    // inner call.
    std::string ToString() const { return Text::Format("({0}, {1})", x, y); }
};

// The virtual ToString lets a test pass a base pointer and check that the derived text is printed.
struct Shape {
    virtual ~Shape() = default;
    virtual std::string ToString() const { return "Shape"; }
};

struct Circle : Shape {
    std::string ToString() const override { return "Circle"; }
};

// A null result from ToString must count as empty text, since building a std::string from it would
// be undefined.
struct Unnamed {
    const char* ToString() const { return nullptr; }
};

struct Viewed {
    std::string_view ToString() const { return "viewed"; }
};

TEST(TextFormat, IntegersOfEveryWidthFormatAsNumbers)
{
    // 4000000000u and the uint16 60000 lie above the signed range of their widths, so they would
    // turn negative if stored as signed.
    EXPECT_EQ(Text::Format("{0} {1} {2} {3} {4} {5}", std::int8_t{-8}, std::uint8_t{200}, std::int16_t{-300},
                           std::uint16_t{60000}, -70000L, 4000000000u),
              "-8 200 -300 60000 -70000 4000000000");
    // The long long types can be distinct from int64_t and uint64_t, which are plain long on some
    // platforms, so they are tried separately.
    EXPECT_EQ(Text::Format("{0} {1} {2:X}", 9000000000LL, 18000000000ULL, static_cast<unsigned short>(65535)),
              "9000000000 18000000000 FFFF");
}

TEST(TextFormat, EnumsFormatAsTheirNumbers)
{
    EXPECT_EQ(Text::Format("{0} {1} {2} {3:X}", Color::Red, Letter::A, PlainTwo, Small::MinusOne), "3 65 2 FF");
    EXPECT_EQ(Text::Format("{0:d2}", Color::Red), "03");
}

TEST(TextFormat, TextArgumentsOfEveryKindFormatAsTheirCharacters)
{
    const std::string owned = "owned";
    char buffer[8] = "buf";
    char* mutableText = buffer;
    // The array and the pointer name the same characters, but they reach the argument type by
    // different conversions.
    EXPECT_EQ(Text::Format("{0} {1} {2} {3} {4}", owned, std::string_view("view"), "literal", buffer, mutableText),
              "owned view literal buf buf");
    // The temporary lives until the end of the full expression, by which time the result has been
    // built.
    EXPECT_EQ(Text::Format("{0}", std::string("temporary")), "temporary");
}

TEST(TextFormat, ObjectsFormatThroughTheirToString)
{
    const Point point{3, -4};
    const Circle circle;
    const Shape* shape = &circle;
    // An object, a pointer to it and a base-class pointer are all accepted. Pointers are followed
    // and not printed as addresses.
    EXPECT_EQ(Text::Format("{0} {1} {2}", point, &point, shape), "(3, -4) (3, -4) Circle");
    // Alignment applies to the finished text. (3, -4) has 7 characters, so a width of 10 adds
    // three spaces.
    EXPECT_EQ(Text::Format("[{0,10}]", point), "[   (3, -4)]");
    EXPECT_EQ(Text::Format("{0}|{1}", Unnamed{}, Viewed{}), "|viewed");
}

TEST(TextFormat, NullObjectPointersFormatAsNothing)
{
    const Point* none = nullptr;
    std::shared_ptr<Shape> emptyShared;
    std::unique_ptr<Point> emptyUnique;
    // Plain, shared and unique pointers may all be null, and ToString must not be called through
    // them.
    EXPECT_EQ(Text::Format("[{0}{1}{2}]", none, emptyShared, emptyUnique), "[]");
    auto shared = std::make_shared<Circle>();
    auto unique = std::make_unique<Point>(Point{1, 2});
    EXPECT_EQ(Text::Format("{0} {1}", shared, unique), "Circle (1, 2)");
}

TEST(TextFormat, WideFloatingPointFormatsAsADouble)
{
    // A long double is narrowed to a double first and then follows the 15-digit rule, so 2.675L
    // rounds to 2.68.
    EXPECT_EQ(Text::Format("{0} {1:F2}", 0.5L, 2.675L), "0.5 2.68");
}

TEST(TextFormat, ArgumentListsCanBeBuiltAheadOfTheCall)
{
    const std::string name = "level";
    // The string is declared before the list and so outlives it. The list therefore stays usable
    // whether an argument copies its text or only refers to it.
    const std::vector<FormatArg> args{name, 3, 0.5f};
    EXPECT_EQ(Text::Format("{0}-{1:d2}-{2:P0}", args), "level-03-50 %");
    // The pointer and count form takes the same arguments. The two that the format does not
    // mention are ignored.
    EXPECT_EQ(Text::Format(std::string("{0}"), args.data(), args.size()), "level");
}

}  // namespace
