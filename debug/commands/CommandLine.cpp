/*
 * Splits, trims, joins and compares UTF-8 text by walking it from the front. WhiteSpaceAt and
 * CharacterAt give the byte length of the next character, and the loops advance by that length so
 * that they do not stop inside a valid multi-byte character. Trim and Split return views into
 * their input, so the caller must keep that text alive.
 */
#include "debug/commands/CommandLine.h"

#include <cstddef>

namespace Quillborne::DebugConsole::CommandLine {

namespace {

// The length in bytes of the white-space character at `at`, or 0.
std::size_t WhiteSpaceAt(std::string_view text, std::size_t at)
{
    // Reads past the end give 0, which matches no white-space byte, so a sequence cut off at the
    // end counts as no white space.
    const auto byte = [&](std::size_t i) { return at + i < text.size() ? static_cast<unsigned char>(text[at + i]) : 0u; };
    const unsigned char first = byte(0);
    // The range from tab to carriage return also covers line feed, vertical tab and form feed.
    if (first == ' ' || (first >= '\t' && first <= '\r')) return 1;
    // U+0085 (next line) and U+00A0 (no-break space).
    if (first == 0xC2) return byte(1) == 0x85 || byte(1) == 0xA0 ? 2 : 0;
    if (first == 0xE1) return byte(1) == 0x9A && byte(2) == 0x80 ? 3 : 0;  // U+1680
    if (first == 0xE2) {
        const unsigned char second = byte(1), third = byte(2);
        if (second == 0x80 && ((third >= 0x80 && third <= 0x8A) || third == 0xA8 || third == 0xA9 || third == 0xAF))
            return 3;  // U+2000..U+200A, U+2028, U+2029, U+202F
        return second == 0x81 && third == 0x9F ? 3 : 0;  // U+205F
    }
    if (first == 0xE3) return byte(1) == 0x80 && byte(2) == 0x80 ? 3 : 0;  // U+3000
    return 0;
}

// The length in bytes of the character at `at` (a stray byte counts as one).
std::size_t CharacterAt(std::string_view text, std::size_t at)
{
    const unsigned char first = static_cast<unsigned char>(text[at]);
    std::size_t length = first < 0xC0 ? 1 : first < 0xE0 ? 2 : first < 0xF0 ? 3 : 4;
    // Cut to what is left, so a truncated last character cannot move the position past the end.
    return at + length <= text.size() ? length : text.size() - at;
}

// The end of the white-space run that starts at `at` (`at` itself when there is none).
std::size_t SkipWhiteSpace(std::string_view text, std::size_t at)
{
    while (at < text.size()) {
        const std::size_t length = WhiteSpaceAt(text, at);
        if (length == 0) break;
        at += length;
    }
    return at;
}

// Bytes outside A to Z pass unchanged, so UTF-8 sequences stay intact.
char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

std::string_view Trim(std::string_view text)
{
    const std::size_t begin = SkipWhiteSpace(text, 0);
    // The end moves only after a character that is not white space, which keeps inner spaces and
    // drops trailing ones: "  a b " gives begin 2, end 5 and "a b". White space alone leaves both
    // at the text's end, an empty view.
    std::size_t end = begin;
    for (std::size_t at = begin; at < text.size();) {
        const std::size_t space = WhiteSpaceAt(text, at);
        at += space != 0 ? space : CharacterAt(text, at);
        if (space == 0) end = at;
    }
    return text.substr(begin, end - begin);
}

std::vector<std::string_view> Split(std::string_view text)
{
    std::vector<std::string_view> parts;
    // Skipping white space here and after each part means that no empty part is produced.
    std::size_t at = SkipWhiteSpace(text, 0);
    while (at < text.size()) {
        const std::size_t begin = at;
        while (at < text.size() && WhiteSpaceAt(text, at) == 0) at += CharacterAt(text, at);
        parts.push_back(text.substr(begin, at - begin));
        at = SkipWhiteSpace(text, at);
    }
    return parts;
}

std::string JoinWhiteSpaceRuns(std::string_view text, std::string_view joint)
{
    std::string joined;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t next = SkipWhiteSpace(text, at);
        // Runs at either end become a joint too, as nothing is trimmed: " a  b" with "_" gives
        // "_a_b".
        if (next != at) {
            joined += joint;
            at = next;
            continue;
        }
        const std::size_t length = CharacterAt(text, at);
        joined += text.substr(at, length);
        at += length;
    }
    return joined;
}

bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix)
{
    // Must come before the loop, which indexes the text by the prefix's length. An empty prefix
    // matches any text.
    if (prefix.size() > text.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (Lower(text[i]) != Lower(prefix[i])) return false;
    return true;
}

}  // namespace Quillborne::DebugConsole::CommandLine
