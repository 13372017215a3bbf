// The AES text rule (save file, table texts) and the byte AES variant, against openssl enc.
#include "services/crypto/Encrypt.h"

#include "kernel/base/QuillborneFrameworkException.h"
#include "services/crypto/Base64Codec.h"
#include "services/crypto/OpenSslCipher.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

using namespace Quillborne::Framework;

namespace {

constexpr const char* kKey = "abcdefghij123456";  // a test pair of the save file's form
constexpr const char* kIv = "abcdefghi123456";

Encrypt::Bytes FromHex(std::string_view hex) { return Encrypt::Str2Bytes(hex); }
Encrypt::Bytes BytesOf(std::string_view text) { return Encrypt::Bytes(text.begin(), text.end()); }

}  // namespace

TEST(EncryptAesTest, KeyTextsBecomeTheUpperCasedFirstSixteenBase64Characters)
{
    // printf %s abcdefghij123456 | base64 -w0 | cut -c1-16 | tr a-z A-Z
    EXPECT_EQ(Encrypt::FormatByte(kKey, TextEncoding::UTF8), BytesOf("YWJJZGVMZ2HPAJEY"));
    // printf %s abcdefghi123456 | base64 -w0 | cut -c1-16 | tr a-z A-Z
    EXPECT_EQ(Encrypt::FormatByte(kIv, TextEncoding::UTF8), BytesOf("YWJJZGVMZ2HPMTIZ"));
    // Ten bytes give exactly sixteen characters, the padding included.
    EXPECT_EQ(Encrypt::FormatByte("abcdefghij", TextEncoding::UTF8), BytesOf("YWJJZGVMZ2HPAG=="));
    // ASCII first turns "存" into "?": printf %s 'abcdefghi?' | base64 -w0 | tr a-z A-Z
    EXPECT_EQ(Encrypt::FormatByte("abcdefghi存", TextEncoding::ASCII), BytesOf("YWJJZGVMZ2HPPW=="));
}

// Produced by: K=$(printf %s abcdefghij123456 | base64 -w0 | cut -c1-16 | tr -d '\n' | tr a-z A-Z | xxd -p)
// (likewise IV from abcdefghi123456); printf %s "$t" | openssl enc -aes-128-cbc -K $K -iv $IV -base64 -A
struct AesTextCase {
    const char* text;
    const char* cipher;
};

constexpr AesTextCase kAesTextCases[] = {
    {"", "SBhC4djfieZsPuiDaiq4Ig=="},
    {"abc", "BI2Z1LziosBjcPN1VEwFhQ=="},
    {"存档数据 ✓", "pjirlD9vVhy7sek4+rP6fQjBlWvCo+MBFN8lf6j+y0M="},
    {R"({"StringData":[],"IntData":[],"FloatData":[],"BoolData":[]})",
     "xTPda8Nh4UEHMaUH0jievyW8gEP82BTvsNordCfo69NNLKSxs808na+yvniPba7siFOnD52ng5vVHA+sOupLgQ=="},
};

TEST(EncryptAesTest, AesStrMatchesOpenSslAndUnAesStrReadsOpenSslsOutput)
{
    for (const auto& c : kAesTextCases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Encrypt::AesStr(c.text, kKey, kIv), c.cipher);
        EXPECT_EQ(Encrypt::UnAesStr(c.cipher, kKey, kIv), c.text);
    }
}

TEST(EncryptAesTest, AKeyTextOfNineCharactersFailsAndTenWork)
{
    EXPECT_THROW(Encrypt::AesStr("abc", "abcdefghi", kIv), std::invalid_argument);
    EXPECT_THROW(Encrypt::AesStr("abc", kKey, "abcdefghi"), std::invalid_argument);
    EXPECT_THROW(Encrypt::UnAesStr("SBhC4djfieZsPuiDaiq4Ig==", "abcdefghi", kIv), std::invalid_argument);
    // K=$(printf %s abcdefghij | base64 -w0 | cut -c1-16 | tr -d '\n' | tr a-z A-Z | xxd -p)
    // printf %s abc | openssl enc -aes-128-cbc -K $K -iv $K -base64 -A
    EXPECT_EQ(Encrypt::AesStr("abc", "abcdefghij", "abcdefghij"), "RSLlAvGMk6SLpSJ65ilXGQ==");
    // Bytes count, not characters: three characters of three bytes fail, one more letter works.
    EXPECT_THROW(Encrypt::AesStr("x", "密钥键", kIv), std::invalid_argument);
    EXPECT_EQ(Encrypt::UnAesStr(Encrypt::AesStr("x", "密钥键a", kIv), "密钥键a", kIv), "x");
}

TEST(EncryptAesTest, EveryTextComesBackIncludingTheEmptyOne)
{
    std::string longText;
    for (int i = 0; i < 5000; ++i) longText += static_cast<char>('a' + i % 26);
    for (const std::string& text : {std::string(), std::string("a"), std::string(15, 'x'), std::string(16, 'y'),
                                    std::string(17, 'z'), std::string("存档 ✓ 🔑 \n\t\"{}\""), longText}) {
        const std::string cipher = Encrypt::AesStr(text, kKey, kIv);
        const std::size_t cipherBytes = (text.size() / 16 + 1) * 16;
        EXPECT_EQ(cipher.size(), (cipherBytes + 2) / 3 * 4);
        EXPECT_EQ(Encrypt::UnAesStr(cipher, kKey, kIv), text);
    }
    EXPECT_EQ(Encrypt::AesStr("", kKey, kIv).size(), 24u);
}

TEST(EncryptAesTest, UnAesStrAcceptsLineBreaksInTheBase64Text)
{
    EXPECT_EQ(Encrypt::UnAesStr("pjirlD9vVhy7sek4+rP6fQjB\r\nlWvCo+MBFN8lf6j+y0M=\n", kKey, kIv), "存档数据 ✓");
}

TEST(EncryptAesTest, UnAesStrThrowsForBadBase64WrongKeysAndDamagedTexts)
{
    const std::string cipher = Encrypt::AesStr("a save file", kKey, kIv);
    std::string flipped = cipher;
    flipped[flipped.size() - 4] = flipped[flipped.size() - 4] == 'A' ? 'B' : 'A';
    for (const std::string& bad : {std::string(""), std::string("not base64!"), std::string("SBhC4djfieZsPuiDaiq4Ig="),
                                   std::string("QUJD"), flipped}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(Encrypt::UnAesStr(bad, kKey, kIv), QuillborneFrameworkException);
    }
    EXPECT_THROW(Encrypt::UnAesStr(cipher, "abcdefghij654321", kIv), QuillborneFrameworkException);
}

// Large texts go through the cipher and Base64 in pieces of about 12 KiB.
std::string LongMixedText(std::size_t bytes)
{
    std::string text;
    while (text.size() < bytes) text += "存档✓a";  // characters of 3, 3, 3 and 1 bytes straddle every boundary
    text.resize(bytes - bytes % 10);
    return text;
}

TEST(EncryptAesTest, LongTextsAreEncryptedAsOneWholePassWouldBe)
{
    const Encrypt::Bytes key = Encrypt::FormatByte(kKey, TextEncoding::UTF8);
    const Encrypt::Bytes iv = Encrypt::FormatByte(kIv, TextEncoding::UTF8);
    for (std::size_t size : {12288u, 12290u, 40000u, 100003u}) {
        const std::string text = LongMixedText(size);
        const auto whole = OpenSslCipher::Run(CipherKind::Aes128Cbc, true, key, iv, BytesOf(text));
        ASSERT_TRUE(whole.has_value());
        const std::string cipher = Encrypt::AesStr(text, kKey, kIv);
        EXPECT_EQ(cipher, Base64Codec::Encode(*whole)) << size;
        EXPECT_EQ(Encrypt::UnAesStr(cipher, kKey, kIv), text) << size;
    }
}

TEST(EncryptAesTest, LongTextsBrokenIntoLinesOrDamagedInTheMiddleAreReadAsShortOnesAre)
{
    const std::string text = LongMixedText(50000);
    const std::string cipher = Encrypt::AesStr(text, kKey, kIv);
    std::string lines;
    for (std::size_t at = 0; at < cipher.size(); at += 76) lines += cipher.substr(at, 76) + "\r\n";
    EXPECT_EQ(Encrypt::UnAesStr(lines, kKey, kIv), text);

    std::string padded = cipher;  // padding where a later piece follows
    padded.replace(16384 - 2, 2, "==");
    EXPECT_THROW(Encrypt::UnAesStr(padded, kKey, kIv), QuillborneFrameworkException);
    std::string bad = cipher;
    bad[30000] = '*';
    EXPECT_THROW(Encrypt::UnAesStr(bad, kKey, kIv), QuillborneFrameworkException);
}

TEST(EncryptAesTest, IllFormedBytesDeepInALongTextAreReplacedWherePiecesMeet)
{
    std::string text(30000, 'x');
    text[12287] = '\xE5';  // a cut character at the end of the first piece
    text[20000] = '\xFF';
    std::string expected = text;
    expected.replace(20000, 1, "\xEF\xBF\xBD");
    expected.replace(12287, 1, "\xEF\xBF\xBD");
    EXPECT_EQ(Encrypt::UnAesStr(Encrypt::AesStr(text, kKey, kIv), kKey, kIv), expected);
}

TEST(EncryptAesTest, DecryptedBytesAreReadAsUtf8WithReplacement)
{
    const std::string cipher = Encrypt::AesStr(std::string("\xFF ok \xE5\xAD"), kKey, kIv);
    EXPECT_EQ(Encrypt::UnAesStr(cipher, kKey, kIv), "\xEF\xBF\xBD ok \xEF\xBF\xBD");
}

TEST(EncryptAesTest, AMissingTextRaisesTheArgumentErrorAndNoMessageShowsAKey)
{
    try {
        Encrypt::AesStr(std::nullopt, kKey, kIv);
        ADD_FAILURE() << "no exception";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "未将对象引用设置到对象的实例。");
    }
    EXPECT_THROW(Encrypt::AesStr("abc", nullptr, kIv), std::invalid_argument);
    EXPECT_THROW(Encrypt::UnAesStr(nullptr, kKey, kIv), std::invalid_argument);
    EXPECT_THROW(Encrypt::UnAesStr("SBhC4djfieZsPuiDaiq4Ig==", kKey, std::nullopt), std::invalid_argument);
    try {
        Encrypt::AesStr("abc", "topsecret", kIv);
        ADD_FAILURE() << "no exception";
    } catch (const std::exception& e) {
        EXPECT_EQ(std::string(e.what()).find("topsecret"), std::string::npos);
    }
}

// Produced by: python3 pads the key text with blanks to 32 UTF-16 units (IV: 16) and keeps the
// first 32 (16) UTF-8 bytes as K (IV); printf %s "$t" | openssl enc -aes-256-cbc -K $K -iv $IV | xxd -p
struct AesByteCase {
    const char* key;
    const char* iv;
    const char* text;
    const char* cipherHex;
};

constexpr AesByteCase kAesByteCases[] = {
    {"abcdefghij123456", "abcdefghi123456", "", "5fd7b8d72dd1e3f64703ce83554a8629"},
    {"abcdefghij123456", "abcdefghi123456", "abc", "1aaedae9f8d89ba4654428e3b37eb4e1"},
    {"abcdefghij123456", "abcdefghi123456", "存档数据 ✓", "ec707f58efcec03b0349c74d7b8d6dd6e6c05bb05d21a6e711e2aee33c1b10a6"},
    // Two characters of three bytes count as two: 30 blanks follow, and the 32 bytes end inside them.
    {"钥匙key", "iv", "", "be08235213a085f6c170aff47ef807ee"},
    {"钥匙key", "iv", "abc", "a55bf30d0e2340754519936c1e8f5214"},
    {"钥匙key", "iv", "存档数据 ✓", "c7ba22bc2f02437b7e2c1c1de542fde0b4c18341d535788dba6e0474f7c3cfbd"},
    // A character past U+FFFF counts as two.
    {"🔑key", "向量", "", "733cb47659b521f47d47619b38270789"},
    {"🔑key", "向量", "abc", "4599dcab33a464afdd959d43bbf3b624"},
    {"🔑key", "向量", "存档数据 ✓", "90c87acba11c6b9b86577c162fbfb4bec74466b022f58be7b86e181942c1322a"},
};

TEST(EncryptAesTest, AesByteMatchesOpenSslWithBlankPaddedKeys)
{
    for (const auto& c : kAesByteCases) {
        SCOPED_TRACE(std::string(c.key) + " / " + c.iv + " / " + c.text);
        const auto cipher = Encrypt::AesByte(BytesOf(c.text), c.key, c.iv);
        ASSERT_TRUE(cipher.has_value());
        EXPECT_EQ(*cipher, FromHex(c.cipherHex));
        EXPECT_EQ(Encrypt::UnAesByte(*cipher, c.key, c.iv), BytesOf(c.text));
    }
}

TEST(EncryptAesTest, AesByteKeepsOnlyTheFirstThirtyTwoKeyBytes)
{
    const std::string longKey(40, 'k');
    const auto cipher = Encrypt::AesByte(BytesOf("abc"), longKey, kIv);
    ASSERT_TRUE(cipher.has_value());
    EXPECT_EQ(Encrypt::UnAesByte(*cipher, std::string(32, 'k'), kIv), BytesOf("abc"));
}

TEST(EncryptAesTest, UnAesByteGivesNoneForDamagedBytesButThrowsForAMissingKey)
{
    EXPECT_FALSE(Encrypt::UnAesByte(BytesOf("short"), kKey, kIv).has_value());
    EXPECT_FALSE(Encrypt::UnAesByte(Encrypt::Bytes{}, kKey, kIv).has_value());
    EXPECT_FALSE(Encrypt::UnAesByte(FromHex("1aaedae9f8d89ba4654428e3b37eb4e1"), "another key", kIv).has_value());
    EXPECT_THROW(Encrypt::AesByte(BytesOf("abc"), std::nullopt, kIv), std::invalid_argument);
    EXPECT_THROW(Encrypt::UnAesByte(BytesOf("abc"), kKey, nullptr), std::invalid_argument);
}
