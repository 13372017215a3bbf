// The checks of what goes into store and update links, as tables of accepted and refused values.
#include "services/device/LinkCheck.h"

#include <gtest/gtest.h>

#include <string>

namespace Quillborne::Framework {
namespace {

// The text is a std::string and not a character pointer, so a row can hold a zero byte in its
// middle or be built by length.
struct Case {
    std::string text;
    bool accepted;
};

TEST(LinkCheckTest, PackageNamesArePlainTokens)
{
    // The rows fix the edges of the rule. A name of 255 characters passes and one of 256 is
    // refused, and so is an empty one. The name with the zero byte is built with its length, 10,
    // because a plain literal would end at the zero and reach the check as the valid "com.game".
    const Case cases[] = {
        {"com.quillborne.game", true}, {"com.taptap", true}, {"a_b.C9", true}, {"x", true},
        {"", false}, {"com.game&id=evil", false}, {"com.game/../x", false}, {"com game", false},
        {"com.game\n", false}, {std::string("com.game\0x", 10), false}, {"com.gäme", false},
        {"id=1;rm -rf /", false}, {std::string(256, 'a'), false}, {std::string(255, 'a'), true},
    };
    // EXPECT_EQ does not stop the loop, so one run reports each failing row, and the streamed text
    // tells which row it was.
    for (const Case& c : cases) EXPECT_EQ(LinkCheck::IsPackageName(c.text), c.accepted) << c.text;
}

TEST(LinkCheckTest, AppIdsAreDigits)
{
    // The length limit is 20 digits: the 20-digit row passes and the 21-digit row fails. The last
    // row holds full-width digits, which are several bytes each in UTF-8 and must not count as
    // digits.
    const Case cases[] = {
        {"123456", true}, {"0", true}, {"12345678901234567890", true}, {"123456789012345678901", false},
        {"", false}, {"12a", false}, {"-1", false}, {"1 2", false}, {"1&tab_name=x", false}, {"１２", false},
    };
    for (const Case& c : cases) EXPECT_EQ(LinkCheck::IsAppId(c.text), c.accepted) << c.text;
}

TEST(LinkCheckTest, PercentEncodingKeepsOnlyUnreservedBytes)
{
    EXPECT_EQ(LinkCheck::PercentEncode("aZ0-._~"), "aZ0-._~");
    // Separators become data: the space turns into %20, & into %26, = into %3D, / into %2F, ? into
    // %3F and # into %23. Left as they are, they could start a new parameter, path or fragment in
    // the link.
    EXPECT_EQ(LinkCheck::PercentEncode("a b&c=d/e?f#g"), "a%20b%26c%3Dd%2Fe%3Ff%23g");
    // Encoding works byte by byte, so the two UTF-8 bytes of one letter give two escapes. The hex
    // digits are upper case, and the newline keeps its leading zero as %0A.
    EXPECT_EQ(LinkCheck::PercentEncode("\xC3\xA4\n"), "%C3%A4%0A");
    // The length argument is needed, since a string made from the literal alone would be empty.
    EXPECT_EQ(LinkCheck::PercentEncode(std::string("\0", 1)), "%00");
    EXPECT_EQ(LinkCheck::PercentEncode(""), "");
}

TEST(LinkCheckTest, UpdateAddressesMustBeHttps)
{
    // The scheme is matched without regard to case, but nothing is trimmed, so a leading space is
    // refused. A colon after the host must be followed by a port: 8443 passes, while an empty one
    // and the six-digit 123456 fail. User information, empty host labels, spaces, quotes and
    // backslashes are refused even under https.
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

TEST(LinkCheckTest, PageAddressesMustLieOnTheirHost)
{
    struct HostCase {
        std::string url, host;
        bool accepted;
    };
    const std::string web = "https://h5.quillborne.example";
    const std::string loop = "http://127.0.0.1:8080";
    // Scheme, host and port are compared as parts, because two refused rows begin with the full
    // text of the web host and would pass a prefix comparison. Letter case in scheme and host is
    // ignored, and a host may end in one slash.
    const HostCase cases[] = {
        {"https://h5.quillborne.example/Tovu/yinsi.html", web, true},
        {"HTTPS://H5.Quillborne.Example/Tovu/rank.html?open_uid=a%20b", web, true},
        {"https://h5.quillborne.example", web, true},
        {"https://h5.quillborne.example/x", web + "/", true},
        {"http://127.0.0.1:8080/Tovu/download.html", loop, true},
        {"http://localhost:9/x", "http://localhost:9", true},
        {"http://[::1]:9/x", "http://[::1]:9", true},
        // Another scheme, host or port than the host's.
        {"http://h5.quillborne.example/Tovu/yinsi.html", web, false},
        {"https://evil.example/Tovu/yinsi.html", web, false},
        {"https://h5.quillborne.example.evil.example/", web, false},
        {"https://h5.quillborne.example:444/", web, false},
        {"https://h5.quillborne.example@evil.example/", web, false},
        {"https://127.0.0.1:8080/x", loop, false},
        {"http://127.0.0.1:8081/x", loop, false},
        // Plain http only for a loopback host.
        {"http://h5.quillborne.example/x", "http://h5.quillborne.example", false},
        {"http://127.0.0.1.evil.example/x", "http://127.0.0.1.evil.example", false},
        {"http://128.0.0.1/x", "http://128.0.0.1", false},
        {"http://127.0.0.256/x", "http://127.0.0.256", false},
        // Not an address on any host, or a host address with a path of its own.
        {"javascript:alert(1)", web, false},
        {"file:///etc/passwd", "file:///etc", false},
        {"https://h5.quillborne.example/a b", web, false},
        {"https://h5.quillborne.example/a\"b", web, false},
        {"https://h5.quillborne.example/Tovu/x", web + "/Tovu", false},
        {"", web, false},
        {"https://h5.quillborne.example/", "", false},
    };
    for (const HostCase& c : cases) EXPECT_EQ(LinkCheck::IsUrlOnHost(c.url, c.host), c.accepted) << c.url << " on " << c.host;
}

}  // namespace
}  // namespace Quillborne::Framework
