// The JSON reader against nlohmann-json's own parser as the reference: the same texts accepted,
// as the same document (kinds of number included), and the same texts refused.
#include "platform/json/JsonDocument.h"
#include "platform/json/JsonReader.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace {

using Engine::Json::JsonDocument;
using Engine::Json::JsonReader;
using Document = nlohmann::ordered_json;

// Equal values of equal kinds, members in the same order (nlohmann's == calls 1 and 1.0 equal).
bool Same(const Document& a, const Document& b)
{
    // The type test tells signed, unsigned and floating numbers apart, which nlohmann's == does
    // not. Equal sizes also let the loops below walk both sides while testing only one for its
    // end.
    if (a.type() != b.type() || a.size() != b.size()) return false;
    if (a.is_object()) {
        // ordered_json keeps its members in the order they were inserted, so walking both in step
        // compares the order as well as the content.
        for (auto x = a.begin(), y = b.begin(); x != a.end(); ++x, ++y)
            if (x.key() != y.key() || !Same(*x, *y)) return false;
        return true;
    }
    if (a.is_array()) {
        for (std::size_t i = 0; i < a.size(); ++i)
            if (!Same(a[i], b[i])) return false;
        return true;
    }
    // Only scalars get here, and their kinds already match, so == compares just the values.
    return a == b;
}

TEST(JsonReaderTest, AcceptsWhatTheReferenceAcceptsAsTheSameDocument)
{
    // The long integers sit on the edges of 64 bits: 18446744073709551615 still fits unsigned, one
    // more becomes a double, and so does one below -9223372036854775808. 1e-400 underflows to zero
    // and is accepted. The raw bytes cover both sides of the surrogate gap and the last code
    // point, U+10FFFF. A repeated key, as z here, must end up in the same place with the same
    // value as in the reference.
    const std::vector<std::string> texts = {
        "null", "true", "false", "0", "-0", "7", "-7", "1.5", "-0.0", "1e3", "1E+3", "2.5e-3", "1e-400",
        "18446744073709551615", "18446744073709551616", "9223372036854775807", "-9223372036854775808",
        "-9223372036854775809", "123456789012345678901234567890", "0.1", "1.7976931348623157e308",
        R"("")", R"("plain")", R"("\"\\\/\b\f\n\r\t")", R"("\u00e9\u20AC\ud83d\ude00\u0000")", "\"h\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80\"",
        "\"\xED\x9F\xBF \xEE\x80\x80 \xF4\x8F\xBF\xBF \x7F\"", "[]", "{}", " [ 1 , [ ] , { } ] ", "\t\r\n{\"a\" : 1 }\n",
        R"({"a":{"b":[1,{"c":null}]},"d":"e"})", R"({"z":1,"a":2,"z":3})", R"({"":0})", "\xEF\xBB\xBF{}", "\xEF\xBB\xBF 5",
        R"([1,2.0,-3,"x",true,false,null,[[[]]],{"k":{}}])",
    };
    for (const std::string& text : texts) {
        std::string why;
        const auto ours = JsonDocument<Document>::Read(text, &why);
        // Stops the test on a refusal, as the document is dereferenced below.
        ASSERT_TRUE(ours.has_value()) << text << ": " << why;
        const Document reference = Document::parse(text);
        EXPECT_TRUE(Same(*ours, reference)) << text << ": " << ours->dump() << " against " << reference.dump();
    }
}

TEST(JsonReaderTest, RefusesWhatTheReferenceRefuses)
{
    // The byte strings are forms UTF-8 forbids: overlong (C0 AF, E0 80 AF), an encoded surrogate
    // (ED A0 80), past U+10FFFF (F4 90 80 80), a five-byte lead, and stray or missing continuation
    // bytes. A byte order mark helps only when it is whole, comes first and has a value after it.
    // The last text gives its length, 7, because the NUL inside would otherwise end it.
    const std::vector<std::string> texts = {
        "", " ", "nul", "tru", "True", "NaN", "Infinity", "-", "+1", "01", "-01", "1.", ".5", "1e", "1e+", "0x10", "1e400",
        "-1e400", "\"", "\"abc", "\"\\x\"", "\"\\u12\"", "\"\\u12G4\"", "\"\\ud800\"", "\"\\udc00\"", "\"\\ud800\\u0041\"",
        "\"\\ud800x\"", "\"a\x01\"", "\"tab\there\"", "\"\xFF\"", "\"\xC0\xAF\"", "\"\xC3\"", "\"\xE0\x80\xAF\"",
        "\"\xED\xA0\x80\"", "\"\xF4\x90\x80\x80\"", "\"\xF8\x88\x80\x80\x80\"", "\"\x80\"", "[", "]", "[1,]", "[,1]", "[1 2]",
        "{", "}", "{\"a\"}", "{\"a\":}", "{\"a\":1,}", "{,}", "{a:1}", "{'a':1}", "{\"a\" 1}", "{1:2}", "[1]]", "{} {}", "1 2",
        "[1] x", "// c\n1", "1 /* c */", "\xEF\xBB", "\xEF\xBB\xBF", " \xEF\xBB\xBF{}", std::string("[1,\0 2]", 7),
    };
    for (const std::string& text : texts) {
        const auto ours = JsonDocument<Document>::Read(text);
        EXPECT_FALSE(ours.has_value()) << text << " read as " << ours->dump();
        // With exceptions turned off, the reference returns a discarded value for a text it
        // refuses.
        EXPECT_TRUE(Document::parse(text, nullptr, false).is_discarded()) << text << ": the reference takes it";
    }
    // The one place we are stricter: the reference takes a NUL byte after the value as the end of
    // the text and drops whatever follows; here it is text after the value, refused.
    for (const std::string& text : {std::string("1\0", 2), std::string("{}\0{\"a\":1}", 10)}) {
        // The explicit lengths, 2 and 10, keep the NUL and what follows it in the strings.
        EXPECT_FALSE(JsonDocument<Document>::Read(text)) << text;
        EXPECT_FALSE(Document::parse(text, nullptr, false).is_discarded()) << text;
    }
}

TEST(JsonReaderTest, AFailureSaysWhereAndWhy)
{
    // Lines and columns count from 1. In the second line of the first text, "tru" fills columns 8
    // to 10, so the fault is at 11, where the e should be. A text that ends early is reported one
    // past its last byte, at column 4 for "[1,", while a number too large is reported where it
    // starts.
    const struct {
        std::string text, failure;
    } cases[] = {
        {"{\n  \"a\": tru}", "syntax error at line 2, column 11: invalid literal"},
        {"[1,", "syntax error at line 1, column 4: unexpected end of text: expected a value (at the end of the text)"},
        {"\"\xFF\"", "syntax error at line 1, column 2: invalid UTF-8 in a string"},
        {"[1e999]", "syntax error at line 1, column 2: number overflow: too large for a double"},
        {"{} x", "syntax error at line 1, column 4: unexpected text after the value"},
    };
    for (const auto& c : cases) {
        std::string why;
        EXPECT_FALSE(JsonDocument<Document>::Read(c.text, &why)) << c.text;
        EXPECT_EQ(why, c.failure) << c.text;
    }
}

TEST(JsonReaderTest, DeepNestingCostsNoStackAndACapStopsIt)
{
    constexpr int depth = 200000;
    const std::string deep = std::string(depth, '[') + std::string(depth, ']');
    JsonDocument<nlohmann::json>::Read(deep);  // iterative both ways: no overflow
    // Counts containers as they open and lets the reading go on by answering true to each event,
    // so only the cap can stop it.
    struct Count {
        int opened = 0;
        bool null() { return true; }
        bool boolean(bool) { return true; }
        bool number_integer(std::int64_t) { return true; }
        bool number_unsigned(std::uint64_t) { return true; }
        bool number_float(double) { return true; }
        bool string(std::string&) { return true; }
        bool key(std::string&) { return true; }
        bool start_object() { return ++opened, true; }
        bool start_array() { return ++opened, true; }
        bool end_object() { return true; }
        bool end_array() { return true; }
    } count;
    JsonReader reader(deep);
    EXPECT_EQ(reader.Read(count, 64), JsonReader::Status::TooDeep);
    // The 65th bracket is refused before its event is sent, so the handler has seen exactly 64.
    EXPECT_EQ(count.opened, 64);
    std::string why;
    EXPECT_FALSE(JsonDocument<Document>::Read("[[[1]]]", &why, 2));
    // Too much depth leaves the reason empty, which lets a caller tell it from a syntax error.
    EXPECT_TRUE(why.empty());
    // The cap is inclusive: two levels pass with a cap of 2, where three failed above.
    EXPECT_TRUE(JsonDocument<Document>::Read("[[1]]", &why, 2));
}

TEST(JsonReaderTest, AHandlerThatReturnsFalseStopsTheReading)
{
    struct StopAtKey {
        std::vector<std::string> keys;
        bool null() { return true; }
        bool boolean(bool) { return true; }
        bool number_integer(std::int64_t) { return true; }
        bool number_unsigned(std::uint64_t) { return true; }
        bool number_float(double) { return true; }
        bool string(std::string&) { return true; }
        bool key(std::string& name)
        {
            keys.push_back(name);
            // The name is stored before the answer, so the key that stops the reading is in the
            // list too.
            return name != "stop";
        }
        bool start_object() { return true; }
        bool start_array() { return true; }
        bool end_object() { return true; }
        bool end_array() { return true; }
    } handler;
    // The words after the object would be a syntax error if they were reached. Stopped, and no b
    // among the keys, shows that the reader went no further than the refused key.
    JsonReader reader(R"({"a":1,"stop":2,"b":3} this is not read)");
    EXPECT_EQ(reader.Read(handler), JsonReader::Status::Stopped);
    EXPECT_EQ(handler.keys, (std::vector<std::string>{"a", "stop"}));
}

}  // namespace
