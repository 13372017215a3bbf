// Exact decimal text and value comparison.
#include "kernel/variable/Decimal.h"

#include "kernel/base/QuillborneFrameworkException.h"

#include <cstdlib>
#include <limits>
#include <stdexcept>

namespace Quillborne::Framework {

namespace {

// Strips zeros after the point so equal values compare field by field.
void Normalize(std::int64_t& mantissa, int& scale)
{
    while (scale > 0 && mantissa % 10 == 0) {
        mantissa /= 10;
        --scale;
    }
}

}  // namespace

Decimal::Decimal(std::int64_t mantissa, int scale) : m_Mantissa(mantissa)
{
    if (scale < 0 || scale > MaxScale) throw QuillborneFrameworkException("Scale of decimal is invalid.");
    m_Scale = static_cast<std::uint8_t>(scale);
}

Decimal Decimal::Parse(std::string_view text)
{
    // A text that is no number is a format failure; a number past the digits a decimal holds
    // is out of range.
    const std::invalid_argument invalid("Decimal text is invalid.");
    const std::out_of_range tooLarge("Decimal text is out of range.");
    std::size_t at = 0;
    bool negative = false;
    if (at < text.size() && (text[at] == '-' || text[at] == '+')) negative = text[at++] == '-';

    // Accumulated as a negative number so the most negative mantissa fits too.
    std::int64_t value = 0;
    int scale = 0;
    bool point = false;
    bool digits = false;
    constexpr std::int64_t lowest = std::numeric_limits<std::int64_t>::min();
    for (; at < text.size(); ++at) {
        const char c = text[at];
        if (c == '.') {
            if (point) throw invalid;
            point = true;
            continue;
        }
        if (c < '0' || c > '9') throw invalid;
        const int digit = c - '0';
        if (value < (lowest + digit) / 10) throw tooLarge;
        value = value * 10 - digit;
        digits = true;
        if (point && ++scale > MaxScale) throw tooLarge;
    }
    if (!digits) throw invalid;
    if (!negative) {
        if (value == lowest) throw tooLarge;
        value = -value;
    }
    return Decimal(value, scale);
}

std::string Decimal::ToString() const
{
    // The magnitude as unsigned text, so the lowest mantissa needs no special case.
    const std::uint64_t magnitude = m_Mantissa < 0 ? 0 - static_cast<std::uint64_t>(m_Mantissa)
                                                   : static_cast<std::uint64_t>(m_Mantissa);
    std::string digits = std::to_string(magnitude);
    if (digits.size() <= m_Scale) digits.insert(0, m_Scale + 1 - digits.size(), '0');
    if (m_Scale > 0) digits.insert(digits.size() - m_Scale, 1, '.');
    if (m_Mantissa < 0) digits.insert(0, 1, '-');
    return digits;
}

bool Decimal::operator==(const Decimal& other) const
{
    std::int64_t a = m_Mantissa;
    std::int64_t b = other.m_Mantissa;
    int sa = m_Scale;
    int sb = other.m_Scale;
    Normalize(a, sa);
    Normalize(b, sb);
    return a == b && sa == sb;
}

}  // namespace Quillborne::Framework
