// An exact decimal number: a 64-bit mantissa and a count of digits after the point, so
// 1.50 keeps both its value and its written form.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace Quillborne::Framework {

class Decimal {
public:
    static constexpr int MaxScale = 18;

    constexpr Decimal() = default;
    // The whole number `mantissa`; implicit so that a VarDecimal can be set from an integer.
    constexpr Decimal(std::int64_t mantissa) : m_Mantissa(mantissa) {}
    // mantissa / 10^scale; a scale outside 0..18 throws QuillborneFrameworkException.
    Decimal(std::int64_t mantissa, int scale);

    // "-12.50", "3", ".5": an optional sign, digits and one optional point. Anything else
    // throws std::invalid_argument; more than 18 digits after the point or a mantissa past 64
    // bits throws std::out_of_range.
    static Decimal Parse(std::string_view text);

    std::int64_t Mantissa() const { return m_Mantissa; }
    int Scale() const { return m_Scale; }

    // Exact, with the scale's digits kept: Decimal(150, 2) is "1.50".
    std::string ToString() const;

    // Equal in value: 1.5 == 1.50.
    bool operator==(const Decimal& other) const;

private:
    std::int64_t m_Mantissa = 0;
    std::uint8_t m_Scale = 0;
};

}  // namespace Quillborne::Framework
