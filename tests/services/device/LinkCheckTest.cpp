// The checks of what goes into store and update links, as tables of accepted and refused values.
#include "services/device/LinkCheck.h"

#include <gtest/gtest.h>

#include <string>

namespace Quillborne::Framework {
namespace {

struct Case {
    std::string text;
    bool accepted;
};

TEST(LinkCheckTest, PackageNamesArePlainTokens)
{
    const Case cases[] = {
        {"com.quillborne.game", true}, {"com.taptap", true}, {"a_b.C9", true}, {"x", true},
        {"", false}, {"com.game&id=evil", false}, {"com.game/../x", false}, {"com game", false},
        {"com.game\n", false}, {std::string("com.game\0x", 10), false}, {"com.gäme", false},
        {"id=1;rm -rf /", false}, {std::string(256, 'a'), false}, {std::string(255, 'a'), true},
    };
    for (const Case& c : cases) EXPECT_EQ(LinkCheck::IsPackageName(c.text), c.accepted) << c.text;
}

TEST(LinkCheckTest, AppIdsAreDigits)
{
    const Case cases[] = {
        {"123456", true}, {"0", true}, {"12345678901234567890", true}, {"123456789012345678901", false},
        {"", false}, {"12a", false}, {"-1", false}, {"1 2", false}, {"1&tab_name=x", false}, {"１２", false},
    };
    for (const Case& c : cases) EXPECT_EQ(LinkCheck::IsAppId(c.text), c.accepted) << c.text;
}

TEST(LinkCheckTest, PercentEncodingKeepsOnlyUnreservedBytes)
{
    EXPECT_EQ(LinkCheck::PercentEncode("aZ0-._~"), "aZ0-._~");
    EXPECT_EQ(LinkCheck::PercentEncode("a b&c=d/e?f#g"), "a%20b%26c%3Dd%2Fe%3Ff%23g");
    EXPECT_EQ(LinkCheck::PercentEncode("\xC3\xA4\n"), "%C3%A4%0A");
    EXPECT_EQ(LinkCheck::PercentEncode(std::string("\0", 1)), "%00");
    EXPECT_EQ(LinkCheck::PercentEncode(""), "");
}

TEST(LinkCheckTest, UpdateAddressesMustBeHttps)
{
    const Case cases[] = {
        {"https://cdn.example.com/game.apk", true},
        {"HTTPS://cdn.example.com/game.apk", true},
        {"https://cdn.example.com", true},
        {"https://cdn.example.com:8443/a/b.apk?v=2&x=y#top", true},
        {"https://10.0.0.1/x.apk", true},
        {"http://cdn.example.com/game.apk", false},
        {"ftp://cdn.example.com/game.apk", false},
        {"file:///sdcard/game.apk", false},
        {"javascript:alert(1)", false},
        {"intent://scan/#Intent;scheme=zxing;end", false},
        {"https://", false},
        {"https:///path", false},
        {"https://user:pw@cdn.example.com/", false},
        {"https://cdn.example.com/a b", false},
        {"https://cdn.example.com/a\nb", false},
        {"https://cdn.example.com/a\\b", false},
        {"https://cdn.example.com/\"; rm -rf /", false},
        {"https://cdn.example.com:/x", false},
        {"https://cdn.example.com:123456/x", false},
        {"https://.example.com/", false},
        {"https://a..b/", false},
        {" https://cdn.example.com/", false},
        {"", false},
    };
    for (const Case& c : cases) EXPECT_EQ(LinkCheck::IsHttpsUrl(c.text), c.accepted) << c.text;
}

}  // namespace
}  // namespace Quillborne::Framework
