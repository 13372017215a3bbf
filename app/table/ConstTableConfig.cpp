// The constant row's locale-free number parsing.
#include "app/table/ConstTableConfig.h"

#include <charconv>
#include <cmath>
#include <system_error>

namespace Quillborne::App {

namespace {

const std::string kEmpty;

// from_chars takes no leading "+"; the table texts may carry one, as a decimal reader would.
std::string_view WithoutPlus(std::string_view text)
{
    if (text.size() > 1 && text.front() == '+' && text[1] != '-' && text[1] != '+') text.remove_prefix(1);
    return text;
}

}  // namespace

const std::string& ConstTableConfig::StringVal() const { return Value ? *Value : kEmpty; }

void ConstTableConfig::Reset()
{
    IntVal = String2Int(StringVal());
    FloatVal = String2Float(StringVal());
}

int ConstTableConfig::String2Int(std::string_view value)
{
    value = WithoutPlus(value);
    int result = 0;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), result, 10);
    // The whole text must be the number: "2.5" and "12abc" are not integers; one beyond the
    // 32-bit range (result_out_of_range) reads as 0 too.
    if (error != std::errc() || end != value.data() + value.size()) return 0;
    return result;
}

float ConstTableConfig::String2Float(std::string_view value)
{
    value = WithoutPlus(value);
    float result = 0;
    const auto [end, error] =
        std::from_chars(value.data(), value.data() + value.size(), result, std::chars_format::general);
    if (error != std::errc() || end != value.data() + value.size() || !std::isfinite(result)) return 0;
    return result;
}

}  // namespace Quillborne::App
