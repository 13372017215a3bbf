/*
 * Checks the low-level JSON writer, which appends text to a string owned by the caller. The first
 * tests look at single values: how texts are escaped into pure ASCII, what becomes of invalid
 * UTF-8, and how floating-point numbers are spelled or refused. The later ones drive the writer
 * through nested objects and arrays to check the commas, then hand it whole dynamic values,
 * including some it must refuse.
 */
#include "services/json/JsonWriter.h"

#include "services/json/JsonError.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>

using namespace Quillborne::Framework::Json;

namespace {

// Gives the escaped characters alone, without the quotes that surround a JSON text.
std::string Escaped(std::string_view text)
{
    std::string out;
    JsonWriter::AppendEscaped(out, text);
    return out;
}

std::string Written(const nlohmann::ordered_json& value)
{
    std::string out;
    JsonWriter(out).Value(value);
    return out;
}

TEST(JsonWriterTest, TextsComeOutAsPureAsciiWithTheFixedEscapes)
{
    // Characters above U+FFFF need two escapes. For U+1F600, taking away 0x10000 leaves 0xF600;
    // its upper ten bits, 0x3D, give D83D and its lower ten, 0x200, give DE00. The code 7F is
    // escaped too although it is ASCII, while the slash stays as it is.
    const struct {
        std::string text;
        std::string json;
    } cases[] = {
        {"plain text", "plain text"},
        {"say \"hi\" \\ bye", "say \\\"hi\\\" \\\\ bye"},
        {"a\nb\rc\td\be\ff", "a\\nb\\rc\\td\\be\\ff"},
        {std::string("\0\x01\x1F", 3), "\\u0000\\u0001\\u001F"},
        {"\x7F", "\\u007F"},
        {"~ /", "~ /"},
        {"caf\xC3\xA9", "caf\\u00E9"},
        {"\xE4\xB8\xAD\xE6\x96\x87", "\\u4E2D\\u6587"},
        {"\xEF\xBF\xBD", "\\uFFFD"},
        {"\xF0\x9F\x98\x80", "\\uD83D\\uDE00"},
        {"\xF4\x8F\xBF\xBF", "\\uDBFF\\uDFFF"},
    };
    for (const auto& c : cases) EXPECT_EQ(Escaped(c.text), c.json) << c.json;
}

TEST(JsonWriterTest, InvalidUtf8BecomesReplacementCharactersAndKeepsWhatFollows)
{
    // A valid start that is cut short gives one replacement for all its bytes, and a byte that
    // cannot belong to a character gives one by itself. E4 B8 is a good start, so it gives one;
    // after ED the byte A0 is not allowed, so ED A0 80 gives three. The first literal is split
    // because the letter b would otherwise count as another digit of the hex escape.
    const struct {
        std::string text;
        std::string json;
    } cases[] = {
        {"a\xFF" "b", "a\\uFFFDb"},                     // a byte that never starts a character
        {"a\xC3", "a\\uFFFD"},                          // cut off at the end
        {"\xC3(", "\\uFFFD("},                          // a lead without its follower
        {"\xE4\xB8(", "\\uFFFD("},                      // a valid start, cut short: one replacement
        {"\xC0\xAF", "\\uFFFD\\uFFFD"},                 // overlong
        {"\xED\xA0\x80", "\\uFFFD\\uFFFD\\uFFFD"},      // an encoded surrogate
        {"\xF4\x90\x80\x80", "\\uFFFD\\uFFFD\\uFFFD\\uFFFD"},  // beyond U+10FFFF
        {"\x80\x80", "\\uFFFD\\uFFFD"},                 // stray followers
    };
    for (const auto& c : cases) EXPECT_EQ(Escaped(c.text), c.json) << c.json;
    // The valid text holds a real U+FFFD, so the check cannot simply look for that character after
    // decoding.
    EXPECT_TRUE(JsonWriter::IsValidUtf8("caf\xC3\xA9 \xEF\xBF\xBD"));
    EXPECT_FALSE(JsonWriter::IsValidUtf8("\xF0\x90\x80" "A")) << "a three-byte invalid start is no U+FFFD";
}

TEST(JsonWriterTest, FloatingPointNumbersAlwaysShowAPointOrAnExponent)
{
    // The digits are the shortest that read back to the same double. A whole number gets ".0" so
    // that it stays recognisable as floating point; a form with an exponent needs no addition.
    // Negative zero keeps its sign.
    const struct {
        double value;
        const char* text;
    } doubles[] = {
        {0.0, "0.0"}, {-0.0, "-0.0"}, {1.0, "1.0"}, {-12.0, "-12.0"}, {0.5, "0.5"}, {0.1, "0.1"},
        {123456789012.0, "123456789012.0"}, {1e20, "1e+20"}, {1.5e-7, "1.5e-07"}, {5e-324, "5e-324"},
        {std::numeric_limits<double>::max(), "1.7976931348623157e+308"},
    };
    for (const auto& c : doubles) EXPECT_EQ(JsonWriter::FormatDouble(c.value), c.text);

    // Floats are shortened by their own precision: 0.1f gives "0.1", not the longer digits it
    // would show once widened to a double.
    const struct {
        float value;
        const char* text;
    } floats[] = {
        {0.1f, "0.1"}, {100.0f, "100.0"}, {16777216.0f, "16777216.0"}, {3.4028235e38f, "3.4028235e+38"}, {1e-45f, "1e-45"},
    };
    for (const auto& c : floats) EXPECT_EQ(JsonWriter::FormatFloat(c.value), c.text);
}

TEST(JsonWriterTest, AFloatReadsBackThroughADoubleEvenWhereItsShortestTextWouldNot)
{
    // The shortest text of this float, read as a double and narrowed, is its neighbour.
    const float tricky = 7.038531e-26f;
    const std::string text = JsonWriter::FormatFloat(tricky);
    // Goes the way a JSON parser does, text to double to float. That rounds twice, and the second
    // rounding can land on the neighbouring float.
    const float back = static_cast<float>(std::stod(text));
    EXPECT_EQ(std::memcmp(&back, &tricky, sizeof back), 0) << text;
    // Seven digits are not enough here, so the text carries nine.
    EXPECT_EQ(text, "7.03853069e-26");
}

TEST(JsonWriterTest, NumbersWithoutAJsonFormAreRefused)
{
    std::string out;
    JsonWriter writer(out);
    EXPECT_THROW(writer.Double(std::nan("")), JsonError);
    EXPECT_THROW(writer.Float(std::numeric_limits<float>::infinity()), JsonError);
    EXPECT_THROW(writer.Double(-std::numeric_limits<double>::infinity()), JsonError);
    // The three refused calls share this string, so it stays empty only if the value is checked
    // before anything is appended.
    EXPECT_EQ(out, "") << "nothing is written for a refused number";
}

TEST(JsonWriterTest, CompactOutputSeparatesMembersAndElementsWithCommasOnly)
{
    std::string out;
    JsonWriter writer(out);
    writer.BeginObject();
    writer.Key("a");
    writer.Int(std::numeric_limits<std::int64_t>::min());
    writer.Key("b");
    writer.BeginArray();
    writer.UInt(std::numeric_limits<std::uint64_t>::max());
    writer.Bool(true);
    writer.Null();
    // Empty containers inside the array test the separators: nothing may stand between their
    // brackets, yet the value after a closed container still needs its comma.
    writer.BeginObject();
    writer.EndObject();
    writer.BeginArray();
    writer.EndArray();
    writer.EndArray();
    // This member follows a closed array, so the writer has to remember that the outer object
    // already has members. Keys are escaped like other texts.
    writer.Key("k\"\n");
    writer.String("");
    writer.EndObject();
    EXPECT_EQ(out, R"({"a":-9223372036854775808,"b":[18446744073709551615,true,null,{},[]],"k\"\n":""})");
}

TEST(JsonWriterTest, DynamicValuesFollowTheSameRulesAndKeepTheirMemberOrder)
{
    // The parser keeps 2.0 as a floating-point number and -3 as an integer, so only the first is
    // written with a point.
    const auto value = nlohmann::ordered_json::parse(R"({"z":1,"a":[2.0,-3,"\u00e9\n"],"m":{"t":true,"n":null}})");
    EXPECT_EQ(Written(value), R"({"z":1,"a":[2.0,-3,"\u00E9\n"],"m":{"t":true,"n":null}})");
    EXPECT_EQ(Written(nlohmann::ordered_json(18446744073709551615ull)), "18446744073709551615");
}

TEST(JsonWriterTest, ADynamicValueTooDeepOrOfNoJsonKindIsRefusedWithItsPath)
{
    nlohmann::ordered_json deep = 1;
    // The loop runs MaxDepth + 1 times, and each round puts one more array around the value, which
    // takes it past the limit.
    for (int i = 0; i <= JsonWriter::MaxDepth; ++i) deep = nlohmann::ordered_json::array({deep});
    EXPECT_THROW(Written(deep), JsonError);

    // The outer braces hold a pair that starts with a text, so the library makes them an object;
    // the inner ones start with a number and become an array. The binary value therefore sits at
    // index 1 of "list", which is the path expected below.
    nlohmann::ordered_json holder = {{"list", {1, nlohmann::ordered_json::binary({1, 2})}}};
    try {
        Written(holder);
        FAIL() << "a binary value was written";
    } catch (const JsonError& error) {
        EXPECT_EQ(error.Path(), "[\"list\"][1]");
    }
    // The JSON library stores a NaN without complaint, so it is the writer that has to refuse it,
    // here as in a direct call to Double.
    nlohmann::ordered_json nan = {{"x", std::nan("")}};
    EXPECT_THROW(Written(nan), JsonError);
}

}  // namespace
