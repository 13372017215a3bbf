// Both DES text forms and two-key triple DES, against openssl enc (DES through the legacy
// provider), and what happens when that provider is missing.
#include "services/crypto/Encrypt.h"

#include "kernel/base/QuillborneFrameworkException.h"
#include "services/config/BuildSettings.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

using namespace Quillborne::Framework;

// Produced by: printf %s "$t" | openssl enc -des-cbc -provider legacy -provider default
//   -K 3132333435363738 -iv 3837363534333231 | xxd -p -c1 | tr a-f A-F | paste -sd-
// (key text "12345678abc" cut to "12345678", IV text "87654321")
struct DesCase {
    const char* text;
    const char* cipher;
};

constexpr DesCase kDesCases[] = {
    {"", "CD-AC-C6-83-DA-B0-AF-BC"},
    {"abc", "D0-57-74-B5-E0-26-AA-4B"},
    {"存档数据 ✓", "4A-F1-30-EB-8F-3A-81-6F-A1-6D-64-2D-D6-57-0D-48-17-07-5D-43-66-A9-54-03"},
};

TEST(EncryptDesTest, DesMatchesOpenSslAndCutsLongTextsToEightCharacters)
{
    for (const auto& c : kDesCases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Encrypt::Des(c.text, "12345678abc", "87654321"), c.cipher);
        EXPECT_EQ(Encrypt::UnDes(c.cipher, "12345678", "87654321xyz"), c.text);
    }
    // Pieces of one digit and lower-case digits read as well.
    EXPECT_EQ(Encrypt::UnDes("cd-ac-c6-83-da-b0-af-bc", "12345678", "87654321"), "");
}

TEST(EncryptDesTest, DesFailuresReturnTheFixedTexts)
{
    EXPECT_EQ(Encrypt::Des("abc", "1234567", "87654321"), "转换出错！");
    EXPECT_EQ(Encrypt::Des("abc", "12345678", "7654321"), "转换出错！");
    EXPECT_EQ(Encrypt::Des(nullptr, "12345678", "87654321"), "转换出错！");
    // Eight characters, but the key character past U+FFFF gives one byte for two of them.
    EXPECT_EQ(Encrypt::Des("abc", "🔑345678", "87654321"), "转换出错！");
    for (const char* bad : {"", "CD-AC-C6-83-DA-B0-AF", "CD-AC-C6-83-DA-B0-AF-BD", "CD--AC", "CD-ACC-C6", "ZZ-00",
                            "CD-AC-C6-83-DA-B0-AF-BC-"}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(Encrypt::UnDes(bad, "12345678", "87654321"), "解密出错！");
    }
    EXPECT_EQ(Encrypt::UnDes("CD-AC-C6-83-DA-B0-AF-BC", std::nullopt, "87654321"), "解密出错！");
}

TEST(EncryptDesTest, TheTryFormsTellAFailureFromAResultThatLooksLikeOne)
{
    const std::string cipher = Encrypt::Des("解密出错！", "12345678", "87654321");
    EXPECT_EQ(Encrypt::TryUnDes(cipher, "12345678", "87654321"), std::optional<std::string>("解密出错！"));
    EXPECT_EQ(Encrypt::TryUnDes("00", "12345678", "87654321"), std::nullopt);
    EXPECT_EQ(Encrypt::TryDes("abc", "1234567", "87654321"), std::nullopt);
}

TEST(EncryptDesTest, WeakDesKeysAreRefusedWhateverTheirParityBits)
{
    EXPECT_EQ(Encrypt::Des("abc", std::string(8, '\x01'), "87654321"), "转换出错！");
    EXPECT_EQ(Encrypt::Des("abc", std::string(8, '\x00'), "87654321"), "转换出错！");
    EXPECT_EQ(Encrypt::Des("abc", std::string("\x1F\x1F\x1F\x1F\x0E\x0E\x0E\x0F", 8), "87654321"), "转换出错！");
    EXPECT_THROW(Encrypt::DESEnCode("abc", std::string("\x01\x1F\x01\x1F\x01\x0E\x01\x0E", 8)), std::invalid_argument);
}

// Produced by: h=$(printf %s "$t" | openssl enc -des-cbc -provider legacy -provider default
//   -K $(printf %s Qb7xK2pw | xxd -p) -iv $(printf %s Qb7xK2pw | xxd -p) | xxd -p | tr -d '\n' | tr a-f A-F);
//   printf %s "$h" | base64 -w0
constexpr DesCase kDesFieldCases[] = {
    {"", "Njg2ODM5RjkzQkMwNTM5Ng=="},
    {"13800138000", "NzAxRENFRTlEMTFDQTg3NDhBREQxMjdFMUZCN0Y3QTE="},
    {"存档数据 ✓", "NkUxRUJBRDBFNzREN0YwNDNDQkQ2QTQ2NjE2RURGNTlFMjVDQzY3NDMyNzE1MDE2"},
};

TEST(EncryptDesTest, DESEnCodeMatchesOpenSslAndDESDeCodeReadsItBack)
{
    for (const auto& c : kDesFieldCases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Encrypt::DESEnCode(c.text, "Qb7xK2pw"), c.cipher);
        EXPECT_EQ(Encrypt::DESDeCode(c.cipher, "Qb7xK2pw"), c.text);
    }
}

TEST(EncryptDesTest, DESDeCodeIgnoresATrailingSingleHexDigit)
{
    // printf %s 686839F93BC053960 | base64 -w0: the cipher of the empty text and one digit more.
    EXPECT_EQ(Encrypt::DESDeCode("Njg2ODM5RjkzQkMwNTM5NjA=", "Qb7xK2pw"), "");
    // printf %s 701DCEE9D11CA8748ADD127E1FB7F7A1F | base64 -w0
    EXPECT_EQ(Encrypt::DESDeCode("NzAxRENFRTlEMTFDQTg3NDhBREQxMjdFMUZCN0Y3QTFG", "Qb7xK2pw"), "13800138000");
    // A lone digit is an empty cipher text, which the padding check refuses.
    EXPECT_THROW(Encrypt::DESDeCode("Nw==", "Qb7xK2pw"), QuillborneFrameworkException);
}

TEST(EncryptDesTest, TheBuildsDesFieldKeyEncodesPersonalFields)
{
    ASSERT_TRUE(BuildSettings::Load(BuildSettings::DefaultPath()));
    const std::string key = BuildSettings::Instance().Get("DesFieldKey");
    ASSERT_EQ(key.size(), 8u);
    const std::string code = Encrypt::DESEnCode("110101199003071234", key);
    EXPECT_EQ(code.size(), 64u);  // 24 cipher bytes, 48 hex digits, 64 Base64 characters
    EXPECT_EQ(Encrypt::DESDeCode(code, key), "110101199003071234");
}

TEST(EncryptDesTest, DESEnCodeAndDESDeCodeThrowForBadKeysAndDamagedTexts)
{
    EXPECT_THROW(Encrypt::DESEnCode("abc", "1234567"), std::invalid_argument);
    EXPECT_THROW(Encrypt::DESEnCode("abc", "123456789"), std::invalid_argument);
    EXPECT_THROW(Encrypt::DESDeCode("Njg2ODM5RjkzQkMwNTM5Ng==", "1234567"), std::invalid_argument);
    try {
        Encrypt::DESEnCode(nullptr, "Qb7xK2pw");
        ADD_FAILURE() << "no exception";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "未将对象引用设置到对象的实例。");
    }
    // printf %s ZZ00000000000000 | base64 -w0
    EXPECT_THROW(Encrypt::DESDeCode("WlowMDAwMDAwMDAwMDAwMA==", "Qb7xK2pw"), QuillborneFrameworkException);
    EXPECT_THROW(Encrypt::DESDeCode("not base64", "Qb7xK2pw"), QuillborneFrameworkException);
    EXPECT_THROW(Encrypt::DESDeCode("Njg2ODM5RjkzQkMwNTM5Ng==", "Qb7xK2pX"), QuillborneFrameworkException);  // wrong key
}

// Produced by: K=$(printf %s abcdefghij123456 | base64 -w0 | cut -c1-16 | tr -d '\n' | tr a-z A-Z | xxd -p);
//   printf %s "$t" | openssl enc -des-ede -K $K | xxd -p | tr -d '\n' | tr a-f A-F
constexpr DesCase kDes3Cases[] = {
    {"a", "3EAEA1CE0CD3353F"},
    {"abcdefg", "89AA16F75AA0ADC7"},
    {"abcdefgh", "CF42D9DEE741CDEB00C3B433D5DEB563"},
    {"abcdefghijklmno", "CF42D9DEE741CDEB5234B451A563B1DC"},
    {"存档数据 ✓", "44371A03255A491D7C279D629AF81F7B00C3B433D5DEB563"},
};

TEST(EncryptDesTest, Des3MatchesOpenSslTwoKeyTripleDesInEcbMode)
{
    for (const auto& c : kDes3Cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Encrypt::Des3(c.text, "abcdefghij123456"), c.cipher);
        EXPECT_EQ(Encrypt::UnDes3(c.cipher, "abcdefghij123456"), c.text);
    }
    EXPECT_EQ(Encrypt::UnDes3("CF42D9DE E741CDEB 00C3B433 D5DEB563", "abcdefghij123456"), "abcdefgh");
}

TEST(EncryptDesTest, Des3OutputHasOneBlockPerStartedEightBytes)
{
    for (std::size_t length = 1; length <= 15; ++length) {
        SCOPED_TRACE(length);
        EXPECT_EQ(Encrypt::Des3(std::string(length, 'q'), "abcdefghij123456").size(), length < 8 ? 16u : 32u);
    }
}

TEST(EncryptDesTest, Des3FailuresReturnTheFixedTexts)
{
    EXPECT_EQ(Encrypt::Des3("abc", "abcdefghi"), "TripleDES加密出现错误");
    EXPECT_EQ(Encrypt::Des3(nullptr, "abcdefghij123456"), "TripleDES加密出现错误");
    // Both halves of the derived key are "QUFBQUFB": that would be single DES, and is refused.
    EXPECT_EQ(Encrypt::Des3("abc", "AAAAAAAAAAAA"), "TripleDES加密出现错误");
    for (const char* bad : {"3EAEA1CE0CD3353", "3EAEA1CE0CD3353G", "3EAEA1CE0CD3353E", ""}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(Encrypt::UnDes3(bad, "abcdefghij123456"), "TripleDES解密出现错误");
    }
    EXPECT_EQ(Encrypt::TryUnDes3("3EAEA1CE0CD3353F", "abcdefghij123456"), std::optional<std::string>("a"));
    EXPECT_EQ(Encrypt::TryDes3("abc", "short"), std::nullopt);
}

TEST(EncryptDesTest, WithoutTheLegacyProviderDesReportsAClearError)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");  // a fresh process: nothing loaded yet
    EXPECT_EXIT(
        {
            bool clear = false;
            {
                // Removed before _Exit, which runs no destructors.
                const Quillborne::Testing::TemporaryFolder empty("quill-no-ossl-modules");
                ::setenv("OPENSSL_MODULES", empty.path().c_str(), 1);
                clear = !Encrypt::IsDesAvailable() && Encrypt::Des("abc", "12345678", "87654321") == "转换出错！";
                try {
                    Encrypt::DESEnCode("abc", "Qb7xK2pw");
                    clear = false;
                } catch (const QuillborneFrameworkException& e) {
                    clear = clear && std::string(e.what()).find("legacy provider") != std::string::npos;
                }
                // The other ciphers live in the default provider and go on working.
                clear = clear && Encrypt::Des3("a", "abcdefghij123456") == "3EAEA1CE0CD3353F";
            }
            std::_Exit(clear ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
    EXPECT_TRUE(Encrypt::IsDesAvailable());
}
