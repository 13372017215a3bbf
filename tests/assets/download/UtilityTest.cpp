// CRC-32 and MD5 texts of texts, bytes and streams.
#include "assets/download/Utility.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

using Quillborne::Framework::Assets::Utility;

namespace {

// Compares Utility's checksum texts with known values and with each other. The same content must
// hash alike whether it comes as text, as a byte vector or from a stream, and the hash texts are
// lower case with leading zeros kept. Verification compares two such texts and does no hashing
// itself.
TEST(AssetUtility, CrcTextsAreEightLowerCaseDigitsMostSignificantFirst)
{
    EXPECT_EQ(Utility::GetCRC32Hash("123456789"), "cbf43926");
    // The value has only five significant digits, so this catches a lost zero padding.
    EXPECT_EQ(Utility::GetCRC32Hash("k25"), "00006d81");
    EXPECT_EQ(Utility::GetCRC32Hash(""), "00000000");
    EXPECT_EQ(Utility::GetCRC32Hash("中文"), "5a09ed37");  // hashed as UTF-8
}

TEST(AssetUtility, TextBytesAndStreamsGiveOneCrc)
{
    std::string text(3 << 20, '\0');
    // i * 13 alone would repeat every 256 bytes; i / 1000 shifts the pattern, so a chunk read
    // twice or out of order changes the CRC.
    for (std::size_t i = 0; i < text.size(); ++i) text[i] = static_cast<char>(i * 13 + i / 1000);
    const std::vector<std::uint8_t> bytes(text.begin(), text.end());
    std::istringstream stream(text);
    const std::string crc = Utility::GetCRC32Hash(text);
    EXPECT_EQ(Utility::GetCRC32Hash(bytes), crc);
    EXPECT_EQ(Utility::GetCRC32Hash(stream), crc);
    // Eight digits and the terminating null.
    char digits[9];
    std::snprintf(digits, sizeof digits, "%08x", Utility::GetCrc(bytes));
    EXPECT_EQ(digits, crc);
}

TEST(AssetUtility, AStreamIsHashedFromWhereItStands)
{
    std::istringstream stream("xx123456789");
    // With the two leading characters consumed, the rest must give the CRC of "123456789" alone; a
    // rewind to the start would change it.
    stream.ignore(2);
    EXPECT_EQ(Utility::GetCRC32Hash(stream), "cbf43926");
}

TEST(AssetUtility, Md5TextsAreThirtyTwoLowerCaseDigits)
{
    EXPECT_EQ(Utility::GetMD5Hash(""), "d47674ac2c7e54972b55dccb0338e717");
    EXPECT_EQ(Utility::GetMD5Hash("abc"), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(Utility::GetMD5Hash("中文"), "a7bac2239fcdcb3a067903d8077c4a07");
    // 5 MiB, so that reading the stream in several blocks must give the same digest as hashing the
    // text in one go.
    const std::string large(5 << 20, 'q');
    std::istringstream stream(large);
    EXPECT_EQ(Utility::GetMD5Hash(stream), Utility::GetMD5Hash(large));
}

TEST(AssetUtility, ToHashWritesEachByteAsTwoLowerCaseDigits)
{
    const std::vector<std::uint8_t> bytes{0x00, 0x0f, 0xa0, 0xff};
    EXPECT_EQ(Utility::ToHash(bytes), "000fa0ff");
    EXPECT_EQ(Utility::ToHash({}), "");
}

TEST(AssetUtility, VerifyingIgnoresCaseButNothingElse)
{
    EXPECT_TRUE(Utility::VerifyCrc32Hash("CBF43926", "cbf43926"));
    EXPECT_TRUE(Utility::VerifyMd5Hash("D41D8CD98F00B204E9800998ECF8427E", "d47674ac2c7e54972b55dccb0338e717"));
    EXPECT_FALSE(Utility::VerifyCrc32Hash("cbf43926", "cbf43927"));
    // A text one digit short is no match, even though all its digits agree.
    EXPECT_FALSE(Utility::VerifyCrc32Hash("cbf43926", "cbf4392"));
    // A trailing space counts as a difference; nothing is trimmed.
    EXPECT_FALSE(Utility::VerifyCrc32Hash("cbf43926 ", "cbf43926"));
}

}  // namespace
