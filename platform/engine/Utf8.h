// Writing code points as UTF-8, and counting and cutting UTF-8 texts by code point, shared by
// everything that builds or measures text that way.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace Engine {

// Appends one code point (at most U+10FFFF; callers replace surrogates first).
inline void AppendUtf8(std::string& out, char32_t code)
{
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

// The code points of a UTF-8 text: every byte but the continuation bytes (10xxxxxx).
inline std::size_t CountCodePoints(std::string_view text)
{
    std::size_t count = 0;
    for (unsigned char c : text)
        if ((c & 0xC0) != 0x80) ++count;
    return count;
}

// The bytes of the first `limit` code points (all of them when the text has fewer), so a cut
// there never lands inside a character.
inline std::size_t CodePointPrefixBytes(std::string_view text, std::size_t limit)
{
    std::size_t seen = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) continue;
        if (seen++ == limit) return i;
    }
    return text.size();
}

}  // namespace Engine
