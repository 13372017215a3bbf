// Reading bytes as UTF-8 with replacement, and the character counts the key rules use.
#include "services/crypto/Utf8Text.h"

#include <gtest/gtest.h>

#include <string>

using namespace Quillborne::Framework;

namespace {
// U+FFFD as its three UTF-8 bytes.
const std::string kFffd = "\xEF\xBF\xBD";
}

TEST(Utf8TextTest, WellFormedTextComesBackUnchanged)
{
    // The last two texts hold U+10FFFF, the highest code point, and embedded NULs, which need the
    // explicit length of 3.
    for (const std::string& text : {std::string(), std::string("plain ascii text, long enough for words"),
                                    std::string("存档 ✓ 🔑 \xF4\x8F\xBF\xBF"), std::string("\0a\0", 3)}) {
        EXPECT_TRUE(Utf8Text::IsValid(text));
        EXPECT_EQ(Utf8Text::FromBytes(text), text);
    }
}

TEST(Utf8TextTest, EachIllFormedSequenceBecomesOneReplacementCharacter)
{
    struct Case {
        std::string bytes;
        std::string text;
    };
    // Bytes that validly begin a character but are cut short give one replacement together; bytes
    // that cannot belong to one are replaced singly. The last literal is split because \x would
    // otherwise take the digits after it.
    const Case cases[] = {
        {"\xFF", kFffd},
        {"a\x80z", "a" + kFffd + "z"},
        {"\xE5\xAD", kFffd},                       // a cut three-byte character: its start is one
        {"\xE5\xADz", kFffd + "z"},
        {"\xC0\xAF", kFffd + kFffd},               // overlong: both bytes are bad on their own
        {"\xED\xA0\x80", kFffd + kFffd + kFffd},   // a surrogate
        {"\xF4\x90\x80\x80", kFffd + kFffd + kFffd + kFffd},  // past U+10FFFF
        {"\xF0\x9F\x94", kFffd},
        {"12345678\xFF" "12345678", "12345678" + kFffd + "12345678"},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(Utf8Text::IsValid(c.bytes));
        EXPECT_EQ(Utf8Text::FromBytes(c.bytes), c.text);
    }
}

TEST(Utf8TextTest, CharactersCountAsUtf16CodeUnits)
{
    EXPECT_EQ(Utf8Text::Utf16Length("abc"), 3u);
    EXPECT_EQ(Utf8Text::Utf16Length("钥匙"), 2u);
    EXPECT_EQ(Utf8Text::Utf16Length("🔑"), 2u);
    EXPECT_EQ(Utf8Text::Utf16Length("\xFF\xFE"), 2u);
    // The width counts UTF-16 units: 钥匙 has two and gets two blanks, while 🔑 alone already counts
    // as two and gets one.
    EXPECT_EQ(Utf8Text::PadRight("钥匙", 4), "钥匙  ");
    EXPECT_EQ(Utf8Text::PadRight("🔑", 3), "🔑 ");
    // Longer text is not cut.
    EXPECT_EQ(Utf8Text::PadRight("abcdef", 3), "abcdef");
}

TEST(Utf8TextTest, AsciiBytesGiveAQuestionMarkPerOtherCharacter)
{
    EXPECT_EQ(Utf8Text::AsciiBytes("a钥b🔑c"), "a?b?c");
    EXPECT_EQ(Utf8Text::AsciiBytes("abcdefghij", 8), "abcdefgh");
    EXPECT_EQ(Utf8Text::AsciiBytes("abcdefg🔑xyz", 8), "abcdefg?");  // the cut falls inside the pair
    // The limit also counts UTF-16 units: 🔑 uses two of the eight, leaving room for six letters.
    EXPECT_EQ(Utf8Text::AsciiBytes("🔑bcdefghi", 8), "?bcdefg");
    EXPECT_EQ(Utf8Text::AsciiBytes("a\xFFz"), "a?z");
}
