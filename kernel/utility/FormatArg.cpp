// Text of one formatting argument: the standard numeric format strings (D, X, G, F, N, E, P, C, R)
// in the invariant culture, with the digit reduction and rounding of the engine's runtime.
#include "kernel/utility/FormatArg.h"

#include "kernel/base/QuillborneFrameworkException.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace Quillborne::Framework::Utility {

namespace {

[[noreturn]] void ThrowBadFormat()
{
    throw QuillborneFrameworkException("Input string was not in a correct format.");
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
char ToUpper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// A standard format string is one letter and an optional precision of at most two digits; anything
// else is a custom pattern, which this formatter does not take.
struct Specifier {
    char letter = 'G';
    int digits = -1;
    bool standard = true;
};

Specifier ParseSpecifier(std::string_view format)
{
    Specifier spec;
    if (format.empty()) return spec;
    if (!IsLetter(format[0])) return {0, -1, false};
    std::size_t i = 1;
    int digits = -1;
    if (i < format.size() && IsDigit(format[i])) {
        digits = format[i++] - '0';
        while (i < format.size() && IsDigit(format[i])) {
            digits = digits * 10 + (format[i++] - '0');
            if (digits >= 10) break;
        }
    }
    if (i != format.size()) return {0, -1, false};
    spec.letter = format[0];
    spec.digits = digits;
    return spec;
}

// value = 0.d1d2d3... * 10^scale. Digits carry no trailing zeros; zero has none.
struct Number {
    char digits[32] = {};
    int scale = 0;
    int precision = 0;  // significant digits the value was reduced to
    bool negative = false;
};

// Keeps `pos` digits, rounding half away from zero on the decimal digits. A value that rounds to
// zero loses its sign, so -0.001 prints "0.00".
void RoundNumber(Number& n, int pos)
{
    char* dig = n.digits;
    int i = 0;
    while (i < pos && dig[i] != '\0') ++i;
    if (i == pos && dig[i] >= '5') {
        while (i > 0 && dig[i - 1] == '9') --i;
        if (i > 0) {
            ++dig[i - 1];
        } else {
            ++n.scale;
            dig[0] = '1';
            i = 1;
        }
    } else {
        while (i > 0 && dig[i - 1] == '0') --i;
    }
    if (i == 0) {
        n.scale = 0;
        n.negative = false;
    }
    dig[i] = '\0';
}

void StripTrailingZeros(Number& n, int count)
{
    while (count > 0 && n.digits[count - 1] == '0') --count;
    n.digits[count] = '\0';
}

Number IntegerNumber(bool negative, std::uint64_t magnitude, int precision)
{
    Number n;
    n.precision = precision;
    if (magnitude == 0) return n;
    n.negative = negative;
    char* end = std::to_chars(n.digits, n.digits + sizeof n.digits - 1, magnitude).ptr;
    n.scale = static_cast<int>(end - n.digits);
    StripTrailingZeros(n, n.scale);
    return n;
}

// Reads "d.ddde+XX" into digits and the decimal exponent; returns the digit count.
int ReadScientific(const char* text, const char* end, char* digits, int& exponent)
{
    int count = 0;
    const char* p = text;
    while (p != end && *p != 'e') {
        if (*p != '.') digits[count++] = *p;
        ++p;
    }
    ++p;  // 'e'
    if (p != end && *p == '+') ++p;
    std::from_chars(p, end, exponent);
    return count;
}

// True when `a` is exactly the decimal number of `text`, a digit string ending in 5: the binary
// value then lies halfway between two shorter candidates.
bool IsExactTie(double a, const char* text, const char* end, int significant)
{
    double back = 0;
    std::from_chars(text, end, back);
    if (back != a) return false;
    // Every double's exact decimal expansion has fewer than 800 significant digits.
    char full[832];
    const auto result = std::to_chars(full, full + sizeof full, a, std::chars_format::scientific, 800);
    if (result.ec != std::errc()) return false;
    int seen = 0;
    for (const char* p = full; p != result.ptr && *p != 'e'; ++p) {
        if (*p == '.') continue;
        if (++seen > significant && *p != '0') return false;
    }
    return true;
}

// The value reduced to `precision` significant digits, ties of the binary value away from zero.
Number FloatingNumber(double value, int precision)
{
    Number n;
    n.precision = precision;
    n.negative = std::signbit(value);
    const double a = std::fabs(value);
    if (a == 0) return n;

    // One digit more than kept: unless that digit reads 5, rounding it is exact. A 5 may stand for
    // a value above or below the midpoint, or exactly on it; only the exact value can tell.
    char text[48];
    const auto wide = std::to_chars(text, text + sizeof text, a, std::chars_format::scientific, precision);
    int exponent = 0;
    ReadScientific(text, wide.ptr, n.digits, exponent);
    const char extra = n.digits[precision];
    bool up = extra > '5';
    if (extra == '5') {
        if (IsExactTie(a, text, wide.ptr, precision + 1)) {
            up = true;
        } else {
            const auto narrow =
                std::to_chars(text, text + sizeof text, a, std::chars_format::scientific, precision - 1);
            ReadScientific(text, narrow.ptr, n.digits, exponent);
        }
    }
    n.digits[precision] = '\0';
    if (up) {
        int i = precision;
        while (i > 0 && n.digits[i - 1] == '9') n.digits[--i] = '0';
        if (i > 0) {
            ++n.digits[i - 1];
        } else {
            n.digits[0] = '1';
            ++exponent;
        }
    }
    n.scale = exponent + 1;
    StripTrailingZeros(n, precision);
    return n;
}

bool RoundTrips(const Number& n, double value, bool single)
{
    char text[48];
    int count = 0;
    for (; n.digits[count] != '\0'; ++count) text[count] = n.digits[count];
    if (count == 0) return value == 0;
    char* end = text + count;
    *end++ = 'e';
    end = std::to_chars(end, text + sizeof text, n.scale - count).ptr;
    double back = 0;
    std::from_chars(text, end, back);
    const double a = std::fabs(value);
    return single ? static_cast<float>(back) == static_cast<float>(a) : back == a;
}

void AppendDigits(std::string& out, std::uint64_t value, int minDigits, int base, bool upper)
{
    char text[24];
    char* end = std::to_chars(text, text + sizeof text, value, base).ptr;
    if (upper)
        for (char* p = text; p != end; ++p) *p = ToUpper(*p);
    const auto length = static_cast<int>(end - text);
    if (minDigits > length) out.append(static_cast<std::size_t>(minDigits - length), '0');
    out.append(text, end);
}

void AppendExponent(std::string& out, int value, char expChar, int minDigits)
{
    out += expChar;
    if (value < 0) {
        out += '-';
        value = -value;
    } else {
        out += '+';
    }
    AppendDigits(out, static_cast<std::uint64_t>(value), minDigits, 10, false);
}

// Integer part (grouped by three with "," when asked), then `decimals` digits after a point.
void AppendFixed(std::string& out, const Number& n, int decimals, bool group)
{
    const char* dig = n.digits;
    int digPos = n.scale;
    if (digPos > 0) {
        for (int k = 0; k < digPos; ++k) {
            if (group && k > 0 && (digPos - k) % 3 == 0) out += ',';
            out += *dig != '\0' ? *dig++ : '0';
        }
    } else {
        out += '0';
    }
    if (decimals > 0) {
        out += '.';
        if (digPos < 0) {
            const int zeros = std::min(-digPos, decimals);
            out.append(static_cast<std::size_t>(zeros), '0');
            decimals -= zeros;
        }
        for (; decimals > 0; --decimals) out += *dig != '\0' ? *dig++ : '0';
    }
}

void AppendScientific(std::string& out, const Number& n, int digits, char expChar)
{
    const char* dig = n.digits;
    out += *dig != '\0' ? *dig++ : '0';
    if (digits != 1) out += '.';
    while (--digits > 0) out += *dig != '\0' ? *dig++ : '0';
    AppendExponent(out, n.digits[0] == '\0' ? 0 : n.scale - 1, expChar, 3);
}

void AppendGeneral(std::string& out, const Number& n, int digits, char expChar)
{
    int digPos = n.scale;
    const bool scientific = digPos > digits || digPos < -3;
    if (scientific) digPos = 1;
    const char* dig = n.digits;
    if (digPos > 0) {
        do {
            out += *dig != '\0' ? *dig++ : '0';
        } while (--digPos > 0);
    } else {
        out += '0';
    }
    if (*dig != '\0' || digPos < 0) {
        out += '.';
        for (; digPos < 0; ++digPos) out += '0';
        while (*dig != '\0') out += *dig++;
    }
    if (scientific) AppendExponent(out, n.scale - 1, expChar, 2);
}

void AppendNumber(std::string& out, Number& n, char letter, int digits)
{
    switch (letter) {
    case 'C':
    case 'c':
        if (digits < 0) digits = 2;
        RoundNumber(n, n.scale + digits);
        if (n.negative) out += '(';
        out += "\xC2\xA4";  // the invariant culture's currency sign
        AppendFixed(out, n, digits, true);
        if (n.negative) out += ')';
        return;
    case 'F':
    case 'f':
    case 'N':
    case 'n':
        if (digits < 0) digits = 2;
        RoundNumber(n, n.scale + digits);
        if (n.negative) out += '-';
        AppendFixed(out, n, digits, ToUpper(letter) == 'N');
        return;
    case 'E':
    case 'e':
        if (digits < 0) digits = 6;
        ++digits;
        RoundNumber(n, digits);
        if (n.negative) out += '-';
        AppendScientific(out, n, digits, letter);
        return;
    case 'G':
    case 'g':
        if (digits < 1) digits = n.precision;
        RoundNumber(n, digits);
        if (n.negative) out += '-';
        AppendGeneral(out, n, digits, letter == 'G' ? 'E' : 'e');
        return;
    case 'P':
    case 'p':
        if (digits < 0) digits = 2;
        n.scale += 2;
        RoundNumber(n, n.scale + digits);
        if (n.negative) out += '-';
        AppendFixed(out, n, digits, true);
        out += " %";
        return;
    default:
        ThrowBadFormat();
    }
}

void AppendInteger(std::string& out, bool negative, std::uint64_t magnitude, std::uint64_t bits, int precision,
                   std::string_view format)
{
    const Specifier spec = ParseSpecifier(format);
    if (!spec.standard) ThrowBadFormat();
    switch (spec.letter) {
    case 'G':
    case 'g':
        if (spec.digits > 0) break;
        [[fallthrough]];
    case 'D':
    case 'd':
        if (negative) out += '-';
        AppendDigits(out, magnitude, spec.digits, 10, false);
        return;
    case 'X':
    case 'x':
        AppendDigits(out, bits, spec.digits, 16, spec.letter == 'X');
        return;
    default:
        break;
    }
    Number n = IntegerNumber(negative, magnitude, precision);
    AppendNumber(out, n, spec.letter, spec.digits);
}

// A float keeps 7 significant digits and a double 15 before any rounding to the requested form;
// wider general or scientific forms and the round-trip form use 9 and 17.
void AppendFloating(std::string& out, double value, bool single, std::string_view format)
{
    const Specifier spec = ParseSpecifier(format);
    if (std::isnan(value)) {
        out += "NaN";
        return;
    }
    if (std::isinf(value)) {
        out += value < 0 ? "-Infinity" : "Infinity";
        return;
    }
    if (!spec.standard) ThrowBadFormat();
    const int shortPrecision = single ? 7 : 15;
    const int longPrecision = single ? 9 : 17;
    const char upper = ToUpper(spec.letter);
    if (upper == 'R') {
        Number n = FloatingNumber(value, shortPrecision);
        if (!RoundTrips(n, value, single)) n = FloatingNumber(value, longPrecision);
        AppendNumber(out, n, 'G', n.precision);
        return;
    }
    int precision = shortPrecision;
    if ((upper == 'E' && spec.digits > shortPrecision - 1) || (upper == 'G' && spec.digits > shortPrecision))
        precision = longPrecision;
    Number n = FloatingNumber(value, precision);
    AppendNumber(out, n, spec.letter, spec.digits);
}

}  // namespace

void FormatArg::AppendTo(std::string& out, std::string_view formatString) const
{
    switch (m_Kind) {
    case Kind::Null:
        return;
    case Kind::Signed: {
        const bool negative = m_Signed < 0;
        const auto bits = static_cast<std::uint64_t>(m_Signed);
        const std::uint64_t magnitude = negative ? 0 - bits : bits;
        const std::uint64_t mask = m_Width >= 8 ? ~std::uint64_t{0} : (std::uint64_t{1} << (8 * m_Width)) - 1;
        AppendInteger(out, negative, magnitude, bits & mask, m_Width >= 8 ? 19 : 10, formatString);
        return;
    }
    case Kind::Unsigned:
        AppendInteger(out, false, m_Unsigned, m_Unsigned, m_Width >= 8 ? 20 : 10, formatString);
        return;
    case Kind::Single:
        AppendFloating(out, static_cast<double>(m_Single), true, formatString);
        return;
    case Kind::Double:
        AppendFloating(out, m_Double, false, formatString);
        return;
    case Kind::Bool:
        out += m_Bool ? "True" : "False";
        return;
    case Kind::Char:
        out += m_Char;
        return;
    case Kind::Text:
        out.append(m_Text.data, m_Text.size);
        return;
    case Kind::Object:
        m_Object.append(m_Object.object, out);
        return;
    }
}

}  // namespace Quillborne::Framework::Utility
