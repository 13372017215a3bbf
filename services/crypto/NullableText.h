// A text argument that may be missing ("none"), as hot-update code and the save file pass it:
// std::nullopt, a null pointer and an empty optional all stand for none.
#pragma once

#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace Quillborne::Framework {

// A parameter type only: it views its text, so it must not outlive the argument it was made from.
class NullableText {
public:
    constexpr NullableText(std::nullopt_t) noexcept {}
    constexpr NullableText(std::nullptr_t) noexcept {}
    NullableText(const char* text) noexcept
    {
        if (text != nullptr) m_text = std::string_view(text);
    }
    constexpr NullableText(std::string_view text) noexcept : m_text(text) {}
    NullableText(const std::string& text) noexcept : m_text(std::string_view(text)) {}
    NullableText(const std::optional<std::string>& text) noexcept
    {
        if (text) m_text = std::string_view(*text);
    }
    constexpr NullableText(const std::optional<std::string_view>& text) noexcept : m_text(text) {}

    constexpr bool HasValue() const noexcept { return m_text.has_value(); }
    // The text; a missing one throws std::invalid_argument with the null-reference text.
    std::string_view Value() const
    {
        if (!m_text) throw std::invalid_argument(kMissingMessage);
        return *m_text;
    }
    constexpr std::optional<std::string_view> Get() const noexcept { return m_text; }

    static constexpr const char* kMissingMessage = "未将对象引用设置到对象的实例。";

private:
    std::optional<std::string_view> m_text;
};

}  // namespace Quillborne::Framework
