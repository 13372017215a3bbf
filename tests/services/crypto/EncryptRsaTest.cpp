// RSA-OAEP with a caller's key pair, against openssl pkeyutl.
#include "services/crypto/Encrypt.h"

#include "kernel/base/QuillborneFrameworkException.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

using namespace Quillborne::Framework;

namespace {

// A throw-away 1024-bit pair made for this test only (the client ships no private key):
// openssl genpkey -algorithm RSA -pkeyopt rsa_keygen_bits:1024 -out priv.pem;
// openssl pkey -in priv.pem -pubout -out pub.pem; the Base64 bodies joined by CR LF.
constexpr const char* kPublicKey =
    "MIGfMA0GCSqGSIb3DQEBAQUAA4GNADCBiQKBgQC9gB7FxigysxqsNlqpE8Zg+SPt\r\n"
    "VurOdFBktsvOZPTFFd+r3x3dXfWeBIVgVQG17YiGfiVDQcz0kAw2S5LblrMxsqry\r\n"
    "1SF1cSL9FciN0yD2kxjmStS5gKvRXDZORfZVCJqFG/Ea2iLtF1qEtdms3EWWNg3Y\r\n"
    "zSK+NxaWm4vPN1zBtQIDAQAB";

constexpr const char* kPrivateKey =
    "MIICeAIBADANBgkqhkiG9w0BAQEFAASCAmIwggJeAgEAAoGBAL2AHsXGKDKzGqw2\r\n"
    "WqkTxmD5I+1W6s50UGS2y85k9MUV36vfHd1d9Z4EhWBVAbXtiIZ+JUNBzPSQDDZL\r\n"
    "ktuWszGyqvLVIXVxIv0VyI3TIPaTGOZK1LmAq9FcNk5F9lUImoUb8RraIu0XWoS1\r\n"
    "2azcRZY2DdjNIr43Fpabi883XMG1AgMBAAECgYEAtYsFcBFrt06QsgUMi8hPF932\r\n"
    "xkyrfIg/8IyS6bMcL6fJ9X01vjpisTTBlk0561GZpsc46ZsjP/S0TlvOYKKaHc0V\r\n"
    "JkeiwzGk9sffqWv3Hdhd4OFRGW8sllQip6YIJJXcolFmNs3x+jngcbaR5vLPKArl\r\n"
    "h8fF1gCY8qalcWbTqMECQQD0/NATMqlrU7KzYNFdNsMCVQDxHAVhoBePZaf16B5j\r\n"
    "TOEOGMTmXrHCb6rrRPLwknCwI3y5C339zyTysjYrb+ExAkEAxgTKmtnGSLxTJseM\r\n"
    "ygFOBqC8RAaUOgetzz28y/wuPwl1LAL5+CaP0wdi2Fwux8X4+isMj0VWtoRPfQzT\r\n"
    "gNYnxQJAefjoy7YcfZAVV5OriUI7gwy5RFHUKA/hywYswpTHlF7xaehRF/UrgYfB\r\n"
    "TBNu9PGj4z432ZVsLBKW7bJmn+e68QJBAI9PDGpBTZV6Zhtcs/HGO/fkAByjPkc5\r\n"
    "I3smzSo72iRY7enqRYpoLhKl981p+ZkvF9/FpBNUNUtmOjjgPXmyg5kCQQD0EVj8\r\n"
    "JNbtFwE2sacEVVtOzLrCI8stvTiGfpwfKU2Cqi1ybGwyeccO+59nCCyZO4XLr7E8\r\n"
    "ZPp+wcsHYDjDkpV6";

// printf %s "存档数据 ✓ rsa" | openssl pkeyutl -encrypt -pubin -inkey pub.pem -pkeyopt rsa_padding_mode:oaep
//   -pkeyopt rsa_oaep_md:sha1 -pkeyopt rsa_mgf1_md:sha1 | base64 -w0
constexpr const char* kOpenSslCipher =
    "kWQ+GmnKgk3EnSQSnD5oJ3fCf6kCfc7kFlM5T0bfzLI0DIXRSYHXUVbkRTyumwqoTv+it/TBJwoNeFTG5AJ+nqJbGBRnufuLBCOgjOMJlnhnk4xVqR61QenU0gg+pCSlSBL93oCtEQcRLAPMxSb0b3OqNaKiwj2zmXNV5eWDohk=";

// openssl genpkey -algorithm EC -pkeyopt ec_paramgen_curve:P-256 | openssl pkey -pubout
constexpr const char* kEcPublicKey =
    "MFkwEwYHKoZIzj0CAQYIKoZIzj0DAQcDQgAEl4nd/I2svEg0eJaEIOyqKFK63HCc\r\n"
    "9f4ZOl2jWxZclyzLRd/hsotn5V/J/7hpDzsTIbJUXOIP7jbs2bQ9PwEH5w==";

}  // namespace

TEST(EncryptRsaTest, UnRsaReadsWhatOpenSslEncrypted)
{
    EXPECT_EQ(Encrypt::UnRsa(kOpenSslCipher, kPrivateKey), "存档数据 ✓ rsa");
}

TEST(EncryptRsaTest, RsaTextsComeBackAndDifferEachTime)
{
    for (const std::string& text : {std::string(), std::string("abc"), std::string(86, 'x')}) {
        const std::string cipher = Encrypt::Rsa(text, kPublicKey);
        EXPECT_EQ(cipher.size(), 172u);  // 128 bytes
        EXPECT_EQ(Encrypt::UnRsa(cipher, kPrivateKey), text);
        EXPECT_NE(Encrypt::Rsa(text, kPublicKey), cipher) << "OAEP is randomised";
    }
}

TEST(EncryptRsaTest, RsaRefusesLongTextsForeignKeysAndDamagedTexts)
{
    EXPECT_THROW(Encrypt::Rsa(std::string(87, 'x'), kPublicKey), QuillborneFrameworkException);
    EXPECT_THROW(Encrypt::Rsa("abc", kEcPublicKey), QuillborneFrameworkException);
    EXPECT_THROW(Encrypt::Rsa("abc", kPrivateKey), QuillborneFrameworkException);
    EXPECT_THROW(Encrypt::Rsa("abc", "not a key"), QuillborneFrameworkException);
    EXPECT_THROW(Encrypt::Rsa("abc", ""), QuillborneFrameworkException);
    EXPECT_THROW(Encrypt::UnRsa(kOpenSslCipher, kPublicKey), QuillborneFrameworkException);
    std::string damaged = kOpenSslCipher;
    damaged[10] = damaged[10] == 'A' ? 'B' : 'A';
    EXPECT_THROW(Encrypt::UnRsa(damaged, kPrivateKey), QuillborneFrameworkException);
    EXPECT_THROW(Encrypt::UnRsa("abc", kPrivateKey), QuillborneFrameworkException);
    EXPECT_THROW(Encrypt::Rsa(nullptr, kPublicKey), std::invalid_argument);
    EXPECT_THROW(Encrypt::UnRsa(kOpenSslCipher, std::nullopt), std::invalid_argument);
}
