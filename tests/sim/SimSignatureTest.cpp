// The simulator's own signature check and strict query decoding.
#include "sim/SimSignature.h"

#include <gtest/gtest.h>

namespace Quillborne::Sim {
namespace {

// Every call builds a fresh map, so a test may add keys without touching another's. The values are
// plain text, before any escaping.
std::map<std::string, std::string> GoldenCommonMap()
{
    return {{"app_key", "12345678"}, {"ver_name", "1.0.0"}, {"ver_code", "1"},        {"channel", "test"},
            {"device_id", "dev-1"},  {"up", "ANDROID"},     {"app_ts", "1700028800"}, {"open_uid", ""},
            {"root", "0"},           {"sim_count", "1"},    {"dev_mode", "0"},        {"simulator", "0"}};
}

constexpr std::string_view kSecret = "0123456789abcdef0123456789abcdef";

TEST(SimSignature, GoldenVectorsSignAsTheClientDoes)
{
    auto map = GoldenCommonMap();
    EXPECT_EQ(SignatureOf(map, kSecret), "FDC9132AD50960696B32A26D0D734AE7");
    map["app_sign"] = "ANYTHING";  // the signature key itself is never signed
    EXPECT_EQ(SignatureOf(map, kSecret), "FDC9132AD50960696B32A26D0D734AE7");
    // The digest covers the plain text, not its escaped form. This is the value the escaped
    // content of the next test decodes to, and the digest is the app_sign of the whole query
    // further down.
    map["content"] = "a&b=c+d #e 中";
    EXPECT_EQ(SignatureOf(map, kSecret), "88D5D89E16F77ADFB228B3602B117E1D");
}

TEST(SimSignature, TheEscapedContentDecodesToTheSignedValue)
{
    QueryPairs pairs;
    std::string error;
    // The three escapes %E4%B8%AD are the UTF-8 bytes of one character. A key with nothing after
    // "=" must still give a pair, here the second one, with an empty value.
    ASSERT_TRUE(DecodeQuery("content=a%26b%3Dc%2Bd%20%23e%20%E4%B8%AD&open_uid=", pairs, error)) << error;
    ASSERT_EQ(pairs.size(), 2u);
    EXPECT_EQ(pairs[0].second, "a&b=c+d #e 中");
    EXPECT_EQ(pairs[1].first, "open_uid");
    EXPECT_EQ(pairs[1].second, "");
}

TEST(SimSignature, DecodingIsStrict)
{
    struct Case {
        std::string_view query;
        bool ok;
        std::string_view value;
    };
    const Case cases[] = {
        {"k=a+b", true, "a+b"},    // a raw "+" is a plus, not a space
        {"k=%41%62", true, "Ab"},  // either hex case
        {"k=%4", false, ""},       // short escape
        {"k=%G1", false, ""},      // not hex
        {"k=100%", false, ""},     // dangling "%"
        {"%6B=v", true, "v"},      // keys are decoded too
        {"=v", false, ""},         // empty key
    };
    for (const auto& c : cases) {
        QueryPairs pairs;
        std::string error;
        EXPECT_EQ(DecodeQuery(c.query, pairs, error), c.ok) << c.query;
        if (c.ok) {
            ASSERT_EQ(pairs.size(), 1u) << c.query;
            EXPECT_EQ(pairs[0].second, c.value) << c.query;
        } else {
            EXPECT_FALSE(error.empty()) << c.query;
        }
    }
}

TEST(SimSignature, AWholeQueryVerifiesOnlyAsSigned)
{
    // The common map plus content, escaped and with its digest as app_sign, so a change to any one
    // of these values needs a new digest.
    const std::string golden =
        "app_key=12345678&app_sign=88D5D89E16F77ADFB228B3602B117E1D&app_ts=1700028800&channel=test"
        "&content=a%26b%3Dc%2Bd%20%23e%20%E4%B8%AD&dev_mode=0&device_id=dev-1&open_uid=&root=0&sim_count=1"
        "&simulator=0&up=ANDROID&ver_code=1&ver_name=1.0.0";
    std::string error;
    EXPECT_TRUE(VerifyQuerySignature(golden, kSecret, error)) << error;
    struct Case {
        std::string query;
        std::string_view reason;
    };
    // Each row spoils one thing. "&x=1" is well formed and new, so only the digest can object; the
    // substr row cuts out the app_sign pair and keeps the rest from "&app_ts" on.
    const Case cases[] = {
        {golden + "&x=1", "signature mismatch"},
        {"app_key=12345678" + golden.substr(golden.find("&app_ts")), "missing query key app_sign"},
        {golden + "&channel=test", "duplicate query key"},
        {golden + "&x=%zz", "bad percent escape"},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(VerifyQuerySignature(c.query, kSecret, error)) << c.reason;
        // The reason is looked for as a part of the message, which may say more.
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
    // The query that passed above fails once the secret differs.
    EXPECT_FALSE(VerifyQuerySignature(golden, "another secret", error));
}

}  // namespace
}  // namespace Quillborne::Sim
