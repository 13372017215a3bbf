// Digests, HMACs and the hex helpers of Encrypt, checked against the system's own tools.
#include "services/crypto/Encrypt.h"

#include "kernel/base/QuillborneFrameworkException.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <functional>
#include <stdexcept>
#include <string>

using namespace Quillborne::Framework;

namespace {

// Takes its argument by value and folds that copy, so expected digests can be written in the lower
// case the command-line tools print while Encrypt answers in upper case. The lambda takes unsigned
// char because std::toupper is undefined for a negative value other than EOF, which a signed char
// above 0x7F would become.
std::string Upper(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

// Passes only if the call throws std::invalid_argument with exactly this message. An exception of
// another type is not caught here: it leaves the helper and ends the whole test as failed, so the
// checks after it do not run.
template <typename Call>
void ExpectMissingTextError(Call call)
{
    try {
        call();
        ADD_FAILURE() << "no exception";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "未将对象引用设置到对象的实例。");
    }
}

}  // namespace

// Produced by: printf %s "$t" | md5sum; ... | sha1sum; ... | sha256sum; ... | sha512sum
struct DigestCase {
    // Read as a C string, so a case's text ends at its first NUL.
    const char* text;
    // The digests are lower-case hex of 32, 40, 64 and 128 digits, in field order; the test raises
    // them to upper case before comparing.
    const char* md5;
    const char* sha1;
    const char* sha256;
    const char* sha512;
};

// The empty row shows that empty text is hashed and not refused as missing. The last row shows
// that the UTF-8 bytes of a text are what gets hashed.
constexpr DigestCase kDigestCases[] = {
    {"", "d41d8cd98f00b204e9800998ecf8427e", "da39a3ee5e6b4b0d3255bfef95601890afd80709",
     "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855",
     "cf83e1357eefb8bdf1542850d66d8007d620e4050b5715dc83f4a921d36ce9ce47d0d13c5d85f2b0ff8318d2877eec2f63b931bd47417a81a538327af927da3e"},
    {"abc", "900150983cd24fb0d6963f7d28e17f72", "a9993e364706816aba3e25717850c26c9cd0d89d",
     "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad",
     "ddaf35a193617abacc417349ae20413112e6fa4e89a97ea20a9eeee64b55d39a2192992a274fc1a836ba3c23a3feebbd454d4423643ce80e2a9ac94fa54ca49f"},
    {"存档数据 ✓", "37a8a341c1ed0255d5992d61d3f41c9e", "c33cc32e27d364389561460b0841429cbd9840c5",
     "6dc8e5cd1575adb5094a7b6cebe625c08e786b4c5a0c6063c69e74b113d84656",
     "3200f6570a2ae3fb0543621d5885ad3b696afc6d43ab2ba68d2adb8f470447b8f9258885fdf26b12c490f1512bd011b9feb70531619c286b06e4b8f4156336b2"},
};

TEST(EncryptDigestTest, DigestsAreTheUpperCaseHexOfTheCoreutilsDigests)
{
    for (const auto& c : kDigestCases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Encrypt::Md532(c.text), Upper(c.md5));
        EXPECT_EQ(Encrypt::Sha1(c.text), Upper(c.sha1));
        EXPECT_EQ(Encrypt::Sha256(c.text), Upper(c.sha256));
        EXPECT_EQ(Encrypt::Sha512(c.text), Upper(c.sha512));
    }
    // Written out in upper case, so the letter case of the result is also checked without relying
    // on Upper.
    EXPECT_EQ(Encrypt::Md532(""), "D41D8CD98F00B204E9800998ECF8427E");
}

TEST(EncryptDigestTest, SaltedMd5WrapsTheSaltInCornerBrackets)
{
    // printf %s 'abc『s』' | md5sum
    EXPECT_EQ(Encrypt::Md532("abc", "s"), Upper("80644cf4b6eca7f331c752e0a0173626"));
    // The brackets are hashed along with the salt: "abc" salted with "s" gives the plain digest of
    // abc『s』.
    EXPECT_EQ(Encrypt::Md532("abc", "s"), Encrypt::Md532("abc『s』"));
    // A missing salt adds nothing, while an empty one still adds the bracket pair, so the two give
    // different digests.
    EXPECT_EQ(Encrypt::Md532("abc", std::nullopt), Encrypt::Md532("abc"));
    EXPECT_EQ(Encrypt::Md532("abc", ""), Encrypt::Md532("abc『』"));
}

// Produced by: printf %s "$v" | openssl dgst -<digest> -hmac "$k"
struct HmacCase {
    const char* value;
    const char* key;
    // Lets a row name the Encrypt function itself; the value and key convert to NullableText when
    // the test calls it.
    std::function<std::string(NullableText, NullableText)> hmac;
    const char* expected;
};

TEST(EncryptDigestTest, HmacsMatchOpenSslDgst)
{
    // The second group of rows has multi-byte text in both value and key, so it fails if either is
    // hashed in an encoding other than UTF-8.
    const HmacCase cases[] = {
        {"abc", "key", Encrypt::HmacSha1, "4fd0b215276ef12f2b3e4c8ecac2811498b656fc"},
        {"abc", "key", Encrypt::HmacSha256, "9c196e32dc0175f86f4b1cb89289d6619de6bee699e4c378e68309ed97a1a6ab"},
        {"abc", "key", Encrypt::HmacSha384, "30ddb9c8f347cffbfb44e519d814f074cf4047a55d6f563324f1c6a33920e5edfb2a34bac60bdc96cd33a95623d7d638"},
        {"abc", "key", Encrypt::HmacSha512, "3926a207c8c42b0c41792cbd3e1a1aaaf5f7a25704f62dfc939c4987dd7ce060009c5bb1c2447355b3216f10b537e9afa7b64a4e5391b0d631172d07939e087a"},
        {"abc", "key", Encrypt::HmacMd5, "d2fe98063f876b03193afb49b4979591"},
        {"abc", "key", Encrypt::HmacRipeMd160, "67fdce738ebfc7372bcd38f03c023b5746724d18"},
        {"存档数据 ✓", "密钥", Encrypt::HmacSha1, "f619407bfc738323a6f4a58dd6ddd5a26c31a8b5"},
        {"存档数据 ✓", "密钥", Encrypt::HmacSha256, "c1bffba02af0a0de56a5919254dc73ae23f79946ada1164d64495e971e315598"},
        {"存档数据 ✓", "密钥", Encrypt::HmacSha384, "eca74f9d72165acfc29fac7a71f366a0076fa08f39ed817c6d4ae99c290a85e45832297a2a7c715261d5b42a412bc1e7"},
        {"存档数据 ✓", "密钥", Encrypt::HmacSha512, "00df0530693e317d4d741ee7ecd53f0ca2f282818058c0b57f3dff5277855822bd49dd181f562f28dd03e852676c81ed5adf15e06fda8afdc6d9b1cc7a42e354"},
        {"存档数据 ✓", "密钥", Encrypt::HmacMd5, "433982e2ab9d827a0e5acb53440306df"},
        {"存档数据 ✓", "密钥", Encrypt::HmacRipeMd160, "29354e905637924b71215ce67ebb62d2c262f083"},
        // An empty key is a key.
        {"abc", "", Encrypt::HmacSha1, "9b4a918f398d74d3e367970aba3cbe54e4d2b5d9"},
        {"abc", "", Encrypt::HmacSha256, "fd7adb152c05ef80dccf50a1fa4c05d5a3ec6da95575fc312ae7c5d091836351"},
        {"abc", "", Encrypt::HmacMd5, "dd2701993d29fdd0b032c233cec63403"},
        {"abc", "", Encrypt::HmacRipeMd160, "cf402f47ae89744c54ee3d8333677b26aaf3d8e2"},
    };
    for (const auto& c : cases) {
        // The stored function has no printable name, so the expected digest is what tells rows
        // with the same value and key apart.
        SCOPED_TRACE(std::string(c.value) + " / " + c.key + " / " + c.expected);
        EXPECT_EQ(c.hmac(c.value, c.key), Upper(c.expected));
    }
}

TEST(EncryptDigestTest, AMissingTextRaisesTheArgumentErrorWithItsText)
{
    // The calls below spell a missing text in several ways: a bare nullptr, std::nullopt, a typed
    // null char pointer and an empty optional string. Each has to end in the same error.
    ExpectMissingTextError([] { Encrypt::Md532(nullptr); });
    // A salt does not make up for a missing text.
    ExpectMissingTextError([] { Encrypt::Md532(std::nullopt, "salt"); });
    ExpectMissingTextError([] { Encrypt::Sha1(static_cast<const char*>(nullptr)); });
    ExpectMissingTextError([] { Encrypt::Sha256(std::optional<std::string>()); });
    ExpectMissingTextError([] { Encrypt::Sha512(std::nullopt); });
    // For an HMAC either argument may be the missing one. A missing key is an error, whereas
    // HmacsMatchOpenSslDgst accepts an empty key.
    ExpectMissingTextError([] { Encrypt::HmacSha256(std::nullopt, "key"); });
    ExpectMissingTextError([] { Encrypt::HmacSha256("abc", std::nullopt); });
    ExpectMissingTextError([] { Encrypt::HmacRipeMd160("abc", nullptr); });
}

TEST(EncryptDigestTest, AsciiHashingTurnsEveryOtherCharacterIntoAQuestionMark)
{
    // 存 takes three bytes in UTF-8 but counts as one character, so the hashed text is "a?b" with a
    // single question mark.
    EXPECT_EQ(Encrypt::HashAlgorithmBase(HashAlgorithm::MD5, "a存b", TextEncoding::ASCII), Encrypt::Md532("a?b"));
    // Under UTF8 the same text keeps its own bytes, so the result matches the plain Sha256 call.
    EXPECT_EQ(Encrypt::HashAlgorithmBase(HashAlgorithm::SHA256, "a存b", TextEncoding::UTF8), Encrypt::Sha256("a存b"));
    // printf %s abc | sha384sum
    EXPECT_EQ(Encrypt::HashAlgorithmBase(HashAlgorithm::SHA384, "abc", TextEncoding::UTF8),
              Upper("cb00753f45a35e8bb5a03d699ac65007272c32ab0eded1631a8b605a43ff5bed8086072ba1e7cc2358baeca134c825a7"));
}

TEST(EncryptDigestTest, Bytes2StrFormatsEachByteAndStr2BytesReadsPairsPastBlanks)
{
    // 0x00 and 0x0A show that the leading zero is kept; 0xAB and 0xFF show the letter case that X2
    // or x2 selects.
    const Encrypt::Bytes bytes = {0x00, 0x0A, 0xAB, 0xFF};
    EXPECT_EQ(Encrypt::Bytes2Str(bytes, "{0:X2}"), "000AABFF");
    EXPECT_EQ(Encrypt::Bytes2Str(bytes, "{0:x2}"), "000aabff");
    // The whole format is applied once per byte, so text after the placeholder also follows the
    // last byte and leaves a trailing hyphen.
    EXPECT_EQ(Encrypt::Bytes2Str(bytes, "{0:X2}-"), "00-0A-AB-FF-");
    // Blanks between pairs are skipped and both letter cases are read, so this gives back the four
    // bytes above.
    EXPECT_EQ(Encrypt::Str2Bytes("00 0a AB ff"), bytes);
    EXPECT_EQ(Encrypt::Str2Bytes(""), Encrypt::Bytes{});
}

TEST(EncryptDigestTest, Str2BytesRefusesAnOddDigitAndNonHexCharacters)
{
    // "ABC" and "0A 1" each leave a digit without a partner, the second one after a blank. "0x1A"
    // and "-1" are spellings a general number parser may accept, but here x and the minus sign are
    // simply not hex digits.
    for (const char* bad : {"ABC", "0A 1", "0G", "0x1A", "-1"}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(Encrypt::Str2Bytes(bad), QuillborneFrameworkException);
    }
    // A null text counts as a missing argument and not as bad hex, so it raises the other
    // exception type.
    ExpectMissingTextError([] { Encrypt::Str2Bytes(nullptr); });
}
