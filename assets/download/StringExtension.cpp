// Integer parsing that never throws.
#include "assets/download/StringExtension.h"

#include <charconv>
#include <string>

namespace Quillborne::Framework::Assets {

namespace {

bool IsSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

template <typename T>
T Parse(std::string_view text)
{
    while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text.empty() || text.front() == '+' || text.front() == '-') return 0;
    // The sign goes back on as text, so the most negative value still fits.
    std::string digits = negative ? "-" + std::string(text) : std::string(text);
    T value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // An unsigned reading refuses every "-" text, which also gives "-0" its right value.
    if (error != std::errc() || end != digits.data() + digits.size()) return 0;
    return value;
}

}  // namespace

std::int32_t StringExtension::IntValue(std::string_view text) { return Parse<std::int32_t>(text); }
std::uint32_t StringExtension::UIntValue(std::string_view text) { return Parse<std::uint32_t>(text); }
std::int64_t StringExtension::Int64Value(std::string_view text) { return Parse<std::int64_t>(text); }

}  // namespace Quillborne::Framework::Assets
