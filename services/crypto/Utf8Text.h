// The text conversions the ciphers rely on: reading bytes as UTF-8 the way the peers' decoders do,
// counting characters as UTF-16 code units (key padding and cutting), and ASCII bytes of a text.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace Quillborne::Framework {

class Utf8Text {
public:
    Utf8Text() = delete;

    static constexpr std::size_t npos = static_cast<std::size_t>(-1);

    static bool IsValid(std::string_view bytes);
    // The length of the longest start made of whole well-formed characters: it stops before an
    // ill-formed sequence and before a character cut off by the end.
    static std::size_t ValidLength(std::string_view bytes);
    // The bytes as UTF-8 text: each ill-formed sequence (its longest valid start, or one byte)
    // becomes U+FFFD. Well-formed bytes come back as they are, without a copy. The first
    // `knownValid` bytes are taken as checked already (a ValidLength of them).
    static std::string FromBytes(std::string bytes, std::size_t knownValid = 0);

    // Characters counted as UTF-16 code units: two for a character past U+FFFF, one for each
    // ill-formed byte (it reads as U+FFFD).
    static std::size_t Utf16Length(std::string_view text);
    // Blanks appended until the text is `units` UTF-16 code units long.
    static std::string PadRight(std::string_view text, std::size_t units);
    // One byte per character of the first `maxUnits` UTF-16 code units: the character itself when
    // it is ASCII, else "?" (a character past U+FFFF gives one "?"; cut in half, it gives one too).
    static std::string AsciiBytes(std::string_view text, std::size_t maxUnits = npos);
};

}  // namespace Quillborne::Framework
