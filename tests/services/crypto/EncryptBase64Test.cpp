// The Base64 conversions of Encrypt and the codec behind every cipher text, against base64.
#include "services/crypto/Base64Codec.h"
#include "services/crypto/Encrypt.h"

#include "kernel/base/QuillborneFrameworkException.h"

#include <gtest/gtest.h>

#include <random>
#include <stdexcept>
#include <string>

using namespace Quillborne::Framework;

namespace {

// A character's index is its six-bit value: 'A' is 0 and '/' is 63. The refusal test below also
// uses it to tell which characters are valid.
constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Bit by bit, as plain as it gets: the yardstick for the fast paths.
std::string ReferenceEncode(const Encrypt::Bytes& bytes)
{
    std::string out;
    std::uint32_t bits = 0;
    int count = 0;
    for (std::uint8_t byte : bytes) {
        // Bits already written are not cleared: they move up and drop off the top of the unsigned
        // value, and the mask with 63 hides them until then. At most four unwritten bits wait here
        // before a byte is added.
        bits = (bits << 8) | byte;
        count += 8;
        while (count >= 6) {
            count -= 6;
            out.push_back(kAlphabet[(bits >> count) & 63]);
        }
    }
    // Left-over bits are filled with zeros on the right. For "a" (0x61) the loop writes 24, 'Y',
    // and leaves the bits 01; shifted by four they give 16, 'Q', and the padding makes it "YQ==".
    if (count > 0) out.push_back(kAlphabet[(bits << (6 - count)) & 63]);
    while (out.size() % 4 != 0) out.push_back('=');
    return out;
}

// The generator is taken by reference, so successive calls continue one sequence; with a fixed
// seed a failing length fails again on the next run.
Encrypt::Bytes RandomBytes(std::mt19937& random, std::size_t length)
{
    Encrypt::Bytes bytes(length);
    for (auto& byte : bytes) byte = static_cast<std::uint8_t>(random());
    return bytes;
}

}  // namespace

// Produced by: printf %s "$t" | base64 -w0
struct Base64Case {
    const char* text;
    const char* base64;
};

// Lengths of 0, 1, 2 and 3 bytes cover no padding, two signs and one; the last text has 16 bytes
// and so ends in two.
constexpr Base64Case kBase64Cases[] = {
    {"", ""}, {"a", "YQ=="}, {"ab", "YWI="}, {"abc", "YWJj"}, {"存档数据 ✓", "5a2Y5qGj5pWw5o2uIOKckw=="},
};

TEST(EncryptBase64Test, Base64MatchesTheBase64Tool)
{
    for (const auto& c : kBase64Cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Encrypt::Base64(c.text), c.base64);
        EXPECT_EQ(Encrypt::UnBase64(c.base64), c.text);
        EXPECT_EQ(Encrypt::Base64Encrypt(c.text), c.base64);
        EXPECT_EQ(Encrypt::Base64Decrypt(c.base64), c.text);
    }
}

TEST(EncryptBase64Test, EveryByteValueRoundTrips)
{
    Encrypt::Bytes all(256);
    for (int i = 0; i < 256; ++i) all[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i);
    // python3 -c "import sys; sys.stdout.buffer.write(bytes(range(256)))" | base64 -w0
    const std::string expected =
        "AAECAwQFBgcICQoLDA0ODxAREhMUFRYXGBkaGxwdHh8gISIjJCUmJygpKissLS4vMDEyMzQ1Njc4OTo7PD0+P0BBQkNERUZHSElKS0xNTk9QUVJTVFVWV1hZWltcXV5fYGFiY2RlZmdoaWprbG1ub3BxcnN0dXZ3eHl6e3x9fn+AgYKDhIWGh4iJiouMjY6PkJGSk5SVlpeYmZqbnJ2en6ChoqOkpaanqKmqq6ytrq+wsbKztLW2t7i5uru8vb6/wMHCw8TFxsfIycrLzM3Oz9DR0tPU1dbX2Nna29zd3t/g4eLj5OXm5+jp6uvs7e7v8PHy8/T19vf4+fr7/P3+/w==";
    EXPECT_EQ(Base64Codec::Encode(all), expected);
    EXPECT_EQ(Base64Codec::Decode(expected), all);
    // Up to four whole groups of three bytes, with each possible remainder after them.
    for (std::size_t length = 0; length <= 12; ++length) {
        const Encrypt::Bytes part(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(length));
        EXPECT_EQ(Base64Codec::Decode(Base64Codec::Encode(part)), part) << length;
    }
}

TEST(EncryptBase64Test, ReadingSkipsLineBreaksAndRefusesEverythingElseOutOfForm)
{
    EXPECT_EQ(Encrypt::UnBase64(" 5a2Y5qGj\r\n5pWw5o2u\tIOKckw= =\n"), "存档数据 ✓");
    // The literal is split after \x80 because the hex escape would otherwise take the following
    // A's as digits. That text has eight characters, so its length is in order and only the
    // foreign byte can be the reason for refusal.
    for (const char* bad : {"Y", "YQ=", "YQ", "Y===", "YQ==YQ==", "=YQ=", "YW=j", "YW-j", "YW_j", "YWJj\x80" "AAA", "YWJj.", "===="}) {
        SCOPED_TRACE(bad);
        // The same text makes Encrypt throw, while the codec reports it by an empty optional.
        EXPECT_THROW(Encrypt::UnBase64(bad), QuillborneFrameworkException);
        EXPECT_FALSE(Base64Codec::Decode(bad).has_value());
    }
    EXPECT_THROW(Encrypt::Base64(nullptr), std::invalid_argument);
    EXPECT_THROW(Encrypt::UnBase64(std::nullopt), std::invalid_argument);
}

TEST(EncryptBase64Test, LongTextsAgreeWithAPlainBitByBitCodec)
{
    std::mt19937 random(7);
    // Each remainder modulo three occurs at many sizes, up to 400 bytes or 536 characters.
    for (std::size_t length = 0; length <= 400; ++length) {
        const Encrypt::Bytes bytes = RandomBytes(random, length);
        const std::string text = Base64Codec::Encode(bytes);
        ASSERT_EQ(text, ReferenceEncode(bytes)) << length;
        ASSERT_EQ(Base64Codec::Decode(text), bytes) << length;
    }
}

TEST(EncryptBase64Test, EveryCharacterOutsideTheAlphabetIsRefusedWhereverItStands)
{
    std::mt19937 random(11);
    // 150 is a multiple of three, so the text has no padding of its own and a '=' put in at these
    // places must be refused too.
    const std::string text = Base64Codec::Encode(RandomBytes(random, 150));  // 200 characters
    for (int value = 0; value < 256; ++value) {
        const char c = static_cast<char>(value);
        if (kAlphabet.find(c) != std::string_view::npos) continue;
        // Places on both sides of offsets 32 and 64, besides some near the start, in the middle
        // and in the last eight characters.
        for (std::size_t at : {0u, 5u, 31u, 32u, 63u, 64u, 100u, 150u, 195u}) {
            std::string bad = text;
            bad[at] = c;
            // Blanks and line breaks are skipped, which leaves a length that is not a multiple of four.
            ASSERT_FALSE(Base64Codec::Decode(bad).has_value()) << value << " at " << at;
        }
    }
    // Each letter of the alphabet in every place of a long text reads back as its own sextet.
    for (std::size_t i = 0; i < kAlphabet.size(); ++i) {
        // 128 characters stand for exactly 96 bytes, so no padding or left-over bits can make the
        // re-encoded text differ.
        std::string letters(128, 'A');
        // Letter i goes to place 2i modulo 120: '7', index 59, lands at 118, and '8', index 60,
        // starts again at 0.
        letters[static_cast<std::size_t>(i) * 2 % 120] = kAlphabet[i];
        const auto bytes = Base64Codec::Decode(letters);
        ASSERT_TRUE(bytes.has_value()) << kAlphabet[i];
        EXPECT_EQ(Base64Codec::Encode(*bytes), letters);
    }
}
