// Content version texts such as "1.0.3": two to four non-negative integers joined by dots,
// compared part by part from the left, a missing part ranking below 0 (1.2 < 1.2.0).
#pragma once

#include <array>
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Quillborne::Framework::Assets {

struct DottedVersion {
    static constexpr std::string_view Default = "0.0.0";

    // -1 stands for a missing part, which is what makes the plain array order the version order.
    std::array<std::int64_t, 4> parts{-1, -1, -1, -1};

    // None unless the whole text is 2 to 4 dot-separated runs of decimal digits, each at most
    // 2147483647: no sign, space, empty part or trailing dot.
    static std::optional<DottedVersion> Parse(std::string_view text);
    static bool IsValid(std::string_view text) { return Parse(text).has_value(); }

    // The order of two texts; none when either is not a dotted version, so a caller decides
    // what a bad text means instead of receiving a made-up answer.
    static std::optional<std::strong_ordering> Compare(std::string_view left, std::string_view right);

    int Count() const;
    std::string ToString() const;

    auto operator<=>(const DottedVersion&) const = default;
};

}  // namespace Quillborne::Framework::Assets
