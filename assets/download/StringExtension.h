// Number readings of texts for the asset system's data: the parsed value, or 0 when the text
// is no number of that kind.
#pragma once

#include <cstdint>
#include <string_view>

namespace Quillborne::Framework::Assets {

// Leading and trailing white space and a leading sign are allowed; anything else, or a value
// out of range, reads as 0.
class StringExtension {
public:
    StringExtension() = delete;

    static std::int32_t IntValue(std::string_view text);
    static std::uint32_t UIntValue(std::string_view text);
    static std::int64_t Int64Value(std::string_view text);
};

}  // namespace Quillborne::Framework::Assets
