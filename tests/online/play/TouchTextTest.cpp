// The touch texts of a play end: three floats as C's "%.7G" writes them in the C locale, and
// their encryption under the shared field key (the vectors the server checks against).
#include "online/net/HTTPNetMgr.h"
#include "services/crypto/Encrypt.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <locale>
#include <string>

namespace Quillborne::Online::Testing {
namespace {

using AppComponent::HTTPNetMgr;


std::string PrintfText(float value)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.7G", static_cast<double>(value));
    return buffer;
}

TEST(TouchTextTest, EachComponentReadsAsTheSevenDigitGeneralForm)
{
    struct Case {
        float x, y, z;
        const char* text;
    };
    const Case cases[] = {
        {1234.5f, 1.2345678e7f, 1e-5f, "1234.5;1.234568E+07;1E-05"},
        {0.0f, 0.0f, 0.0f, "0;0;0"},
        {1.0f, 1.0f, 1.0f, "1;1;1"},
        {-0.5f, -1234567.0f, -1e-5f, "-0.5;-1234567;-1E-05"},
        {12345678.0f, 1e7f, 100.0f, "1.234568E+07;1E+07;100"},
        {0.0001f, 0.1f, 3.4028235e38f, "0.0001;0.1;3.402823E+38"},
        {-0.0f, 1.5f, 999999.94f, "-0;1.5;999999.9"},
        {std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(), 2.5e-45f, "INF;-INF;2.802597E-45"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const std::string text = HTTPNetMgr::TouchText(c.x, c.y, c.z);
        EXPECT_EQ(text, c.text);
        // The C library's own "%.7G" in the C locale agrees, component by component.
        EXPECT_EQ(text, PrintfText(c.x) + ";" + PrintfText(c.y) + ";" + PrintfText(c.z));
    }
}

// A global C++ locale with a decimal comma and digit grouping, as a German phone might set.
class CommaPoint : public std::numpunct<char> {
public:
    using std::numpunct<char>::numpunct;

protected:
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    std::string do_grouping() const override { return "\3"; }
};

TEST(TouchTextTest, AGlobalLocaleWithADecimalCommaDoesNotReachTheText)
{
    static CommaPoint commaPoint(1);  // one reference held here: no locale deletes it
    const std::locale previous = std::locale::global(std::locale(std::locale::classic(), &commaPoint));
    const std::string text = HTTPNetMgr::TouchText(1234.5f, -0.25f, 1.2345678e7f);
    std::locale::global(previous);
    EXPECT_EQ(text, "1234.5;-0.25;1.234568E+07");
}

TEST(TouchTextTest, TheSumsEncryptToTheVectorsTheServerChecks)
{
    struct Case {
        float value;
        const char* field;
    };
    // Key "abcdefgh" (key and IV): the zero sums of a play without touches, and the level pass's plus one.
    const Case cases[] = {{0.0f, "QzA4N0FEODYwN0NCNjYzNQ=="}, {1.0f, "QTYwNDRERjIyQzY3QjZCOQ=="}};
    for (const Case& c : cases) {
        const std::string text = HTTPNetMgr::TouchText(c.value, c.value, c.value);
        EXPECT_EQ(Framework::Encrypt::DESEnCode(text, "abcdefgh"), c.field) << text;
        // Fixed key and IV: the same sums give the same field every time.
        EXPECT_EQ(Framework::Encrypt::DESEnCode(text, "abcdefgh"), c.field) << text;
    }
}

}  // namespace
}  // namespace Quillborne::Online::Testing
