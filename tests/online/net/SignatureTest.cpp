// The signature, the query text and the time stamp of the game-server client, against the
// golden vectors the server's side checks too.
#include "online/net/HTTPNetMgr.h"
#include "platform/engine/Clock.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

namespace Quillborne::AppComponent {
namespace {

constexpr const char* kSecret = "0123456789abcdef0123456789abcdef";

// ParamMap sorts its entries, so the order written here has no effect on the signature or the
// query.
HTTPNetMgr::ParamMap GoldenMap()
{
    return {{"app_key", "12345678"}, {"ver_name", "1.0.0"},  {"ver_code", "1"},    {"channel", "test"},
            {"device_id", "dev-1"},  {"up", "ANDROID"},      {"app_ts", "1700028800"}, {"open_uid", ""},
            {"root", "0"},           {"sim_count", "1"},     {"dev_mode", "0"},    {"simulator", "0"}};
}

TEST(HTTPNetMgrSignature, TheGoldenTwelveKeyMapSignsAsTheServerExpects)
{
    EXPECT_EQ(HTTPNetMgr::GetSign(GoldenMap(), kSecret), "FDC9132AD50960696B32A26D0D734AE7");
}

TEST(HTTPNetMgrSignature, AContentWithQueryCharactersIsSignedRawAndSentEscaped)
{
    HTTPNetMgr::ParamMap map = GoldenMap();
    map["content"] = "a&b=c+d #e 中";
    const std::string sign = HTTPNetMgr::GetSign(map, kSecret);
    EXPECT_EQ(sign, "8857F86B9D5BE7CCF367185C2E8D7326");
    // Added only after signing, so the signature does not cover itself.
    map["app_sign"] = sign;
    const std::string query = HTTPNetMgr::GetParams(map);
    // The outer ampersands show content as one whole parameter; sent bare, its own '&' would end
    // the value after "a".
    EXPECT_NE(query.find("&content=a%26b%3Dc%2Bd%20%23e%20%E4%B8%AD&"), std::string::npos) << query;
    // rfind from position 0 tests the start of the query: app_sign has been sorted in between
    // app_key and app_ts.
    EXPECT_EQ(query.rfind("app_key=12345678&app_sign=8857F86B9D5BE7CCF367185C2E8D7326&app_ts=1700028800&channel=test&", 0), 0u)
        << query;
    EXPECT_NE(query.find("&open_uid=&"), std::string::npos) << "open_uid is sent empty before login: " << query;
}

TEST(HTTPNetMgrSignature, KeysStandInByteOrderWithTheUnderscoreBeforeLetters)
{
    HTTPNetMgr::ParamMap map = GoldenMap();
    map["app_sign"] = "S";
    map["Zeta"] = "z";    // upper case sorts before lower case
    map["appkey"] = "x";  // "app_" before "appk": '_' (0x5F) < 'k'
    std::vector<std::string> keys;
    // No sort is done here: the order comes from the map's own comparator.
    for (const auto& entry : map) keys.push_back(entry.first);
    const std::vector<std::string> expected{"Zeta",      "app_key", "app_sign", "app_ts",    "appkey", "channel", "dev_mode",
                                            "device_id", "open_uid", "root",    "sim_count", "simulator", "up", "ver_code",
                                            "ver_name"};
    EXPECT_EQ(keys, expected);
}

TEST(HTTPNetMgrSignature, ANullValueSignsAsNothingAndTravelsEmpty)
{
    // GetSign must not tell a missing value from an empty one, and GetParams still writes the key
    // with its equals sign.
    const HTTPNetMgr::ParamMap withNull{{"a", "1"}, {"b", std::nullopt}};
    const HTTPNetMgr::ParamMap withEmpty{{"a", "1"}, {"b", ""}};
    EXPECT_EQ(HTTPNetMgr::GetSign(withNull, "s"), HTTPNetMgr::GetSign(withEmpty, "s"));
    EXPECT_EQ(HTTPNetMgr::GetParams(withNull), "a=1&b=");
}

TEST(HTTPNetMgrSignature, QueryEscapingKeepsOnlyUnreservedCharacters)
{
    struct Case {
        std::string value;
        std::string sent;
    };
    // Escaping works on UTF-8 bytes, with upper-case hex digits: "é" is two bytes, C3 A9, and
    // becomes "%C3%A9", while the emoji gives four groups. A space becomes %20, not a plus sign.
    const std::vector<Case> cases{
        {"AZaz09-_.~", "AZaz09-_.~"},
        {"a b", "a%20b"},
        {"+&=#?/%", "%2B%26%3D%23%3F%2F%25"},
        {"!*'();:@$,[]", "%21%2A%27%28%29%3B%3A%40%24%2C%5B%5D"},
        {"é", "%C3%A9"},
        {"中", "%E4%B8%AD"},
        {"😀", "%F0%9F%98%80"},
        {std::string("\x01\x7F\n", 3), "%01%7F%0A"},
        {"", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(HTTPNetMgr::GetParams({{"k", c.value}}), "k=" + c.sent) << c.value;
        // An empty text is not tried as a key; that case falls back to "k" and expects "k=v".
        EXPECT_EQ(HTTPNetMgr::GetParams({{c.value.empty() ? "k" : c.value, "v"}}), (c.value.empty() ? "k" : c.sent) + "=v")
            << "keys are escaped like values: " << c.value;
    }
}

class HTTPNetMgrTime : public ::testing::Test {
protected:
    void TearDown() override
    {
        // The overrides are static and outlive the test object, so they are cleared here for the
        // next test.
        Engine::Clock::SetNowForTesting(std::nullopt);
        Engine::Clock::SetUtcNowForTesting(std::nullopt);
        if (m_tz) setenv("TZ", m_tz->c_str(), 1);
        else unsetenv("TZ");
        tzset();
    }
    void SetZone(const char* zone)
    {
        // Copied before setenv, which may overwrite the text getenv points to. A second call in
        // one test would save the zone set by the first, so call this once.
        if (const char* old = std::getenv("TZ")) m_tz = old;
        setenv("TZ", zone, 1);
        tzset();
    }

private:
    std::optional<std::string> m_tz;
};

TEST_F(HTTPNetMgrTime, TheTimeStampCountsTheLocalWallClockAsIfItWereUtc)
{
    struct Case {
        Engine::LocalDateTime local;
        std::int64_t seconds;
    };
    // Second row: 15 November 2023 is day 19676 from 1970, and 19676 * 86400 + 22400 (06:13:20) =
    // 1700028800. The last row is one past the 32-bit signed maximum, and the row before it lies
    // one second before 1970.
    const std::vector<Case> cases{
        {{1970, 1, 1, 0, 0, 0, 0}, 0},
        {{2023, 11, 15, 6, 13, 20, 999}, 1700028800},  // the fraction is cut off
        {{2024, 2, 29, 23, 59, 59, 0}, 1709251199},
        {{1969, 12, 31, 23, 59, 59, 0}, -1},
        {{2038, 1, 19, 3, 14, 8, 0}, 2147483648},
    };
    for (const Case& c : cases) {
        Engine::Clock::SetNowForTesting(c.local);
        EXPECT_EQ(HTTPNetMgr::GetCurrentTime(), c.seconds) << c.local.year << "-" << c.local.month << "-" << c.local.day;
        EXPECT_EQ(HTTPNetMgr::GetCurrentTimeStamp(), std::to_string(c.seconds));
    }
}

TEST_F(HTTPNetMgrTime, ADeviceAtUtcPlusEightIsAheadOfUnixTimeByTheOffset)
{
    SetZone("CST-8");  // POSIX form: eight hours east of UTC, no summer time
    const std::int64_t before = static_cast<std::int64_t>(std::time(nullptr));
    const std::int64_t stamp = HTTPNetMgr::GetCurrentTime();
    const std::int64_t after = static_cast<std::int64_t>(std::time(nullptr));
    // The stamp is taken between two readings of Unix time, so a second ticking over cannot fail
    // the test; 28800 is 8 * 3600.
    EXPECT_LE(before + 28800, stamp);
    EXPECT_LE(stamp, after + 28800);
}

}  // namespace
}  // namespace Quillborne::AppComponent
