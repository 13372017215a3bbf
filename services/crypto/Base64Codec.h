// Standard Base64 ("=" padding, no line breaks) for the cipher texts: written once, fast, and as
// strict on reading as the peers that exchange these texts with us.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Quillborne::Framework {

class Base64Codec {
public:
    Base64Codec() = delete;

    static constexpr std::size_t EncodedLength(std::size_t bytes) { return (bytes + 2) / 3 * 4; }

    static std::string Encode(std::span<const std::uint8_t> bytes);
    static void AppendEncoded(std::span<const std::uint8_t> bytes, std::string& out);
    // Writes EncodedLength(bytes.size()) characters at `out`.
    static void EncodeTo(std::span<const std::uint8_t> bytes, char* out);

    // Blanks, tabs, CR and LF are skipped; anything else outside the alphabet, a length that is not
    // a multiple of four, or "=" anywhere but the last two places is refused (nullopt).
    static std::optional<std::vector<std::uint8_t>> Decode(std::string_view text);
    // The same into a buffer of at least text.size() / 4 * 3 bytes; the decoded length, or nullopt.
    static std::optional<std::size_t> DecodeTo(std::string_view text, std::uint8_t* out);

    // One piece of a longer text read piece by piece: a multiple of four characters, nothing
    // skipped, padding only in the last piece. `out` needs piece.size() / 4 * 3 bytes.
    static std::optional<std::size_t> DecodePieceTo(std::string_view piece, bool last, std::uint8_t* out);
    // Whether the text holds a character that reading skips, and the text without them.
    static bool HasSkipped(std::string_view text);
    static std::string WithoutSkipped(std::string_view text);
};

}  // namespace Quillborne::Framework
