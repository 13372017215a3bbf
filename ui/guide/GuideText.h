// The reading of the numbers and words a guide row writes as text: blanks around them
// allowed, a leading "+" taken, nothing else beside the value, whatever the process's locale.
#pragma once

#include <charconv>
#include <optional>
#include <string_view>
#include <system_error>

namespace Quillborne::Framework::UI::GuideText {

inline std::string_view Trim(std::string_view text)
{
    constexpr std::string_view blanks = " \t\r\n";
    const std::size_t first = text.find_first_not_of(blanks);
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

// None when the text is not one number of type N.
template <typename N>
std::optional<N> ParseNumber(std::string_view text)
{
    text = Trim(text);
    // from_chars takes no "+"; a sign after it ("+-1") is still refused below.
    if (text.size() > 1 && text.front() == '+' && text[1] != '-' && text[1] != '+') text.remove_prefix(1);
    N value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

}  // namespace Quillborne::Framework::UI::GuideText
