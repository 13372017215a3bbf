// The JSON reader's colder steps: escapes, multi-byte UTF-8 and the failure text.
#include "platform/json/JsonReader.h"

#include "platform/engine/Utf8.h"

namespace Engine::Json {

bool JsonReader::ReadHex4(unsigned& value)
{
    value = 0;
    for (int i = 0; i < 4; ++i, ++m_p) {
        if (m_p == m_end) return Fail("unterminated \\u escape");
        const char c = *m_p;
        unsigned digit = 0;
        if (c >= '0' && c <= '9')
            digit = static_cast<unsigned>(c - '0');
        else if (c >= 'a' && c <= 'f')
            digit = static_cast<unsigned>(c - 'a' + 10);
        else if (c >= 'A' && c <= 'F')
            digit = static_cast<unsigned>(c - 'A' + 10);
        else
            return Fail("a \\u escape needs four hexadecimal digits");
        // Each digit shifts the earlier ones up four bits: 00e9 gives 0, 0, 14, then 14 * 16 + 9 =
        // 233.
        value = value * 16 + digit;
    }
    return true;
}

bool JsonReader::ReadEscape(std::string& out)
{
    ++m_p;  // the backslash
    if (m_p == m_end) return Fail("unterminated string");
    const char c = *m_p++;
    switch (c) {
    case '"': out += '"'; return true;
    case '\\': out += '\\'; return true;
    case '/': out += '/'; return true;
    case 'b': out += '\b'; return true;
    case 'f': out += '\f'; return true;
    case 'n': out += '\n'; return true;
    case 'r': out += '\r'; return true;
    case 't': out += '\t'; return true;
    case 'u': break;
    // The cursor is already past the character, so it steps back to make the failure point at it.
    default: --m_p; return Fail("invalid escape in a string");
    }
    unsigned code = 0;
    if (!ReadHex4(code)) return false;
    if (code >= 0xDC00 && code <= 0xDFFF) return Fail("a low surrogate \\u escape without a high one before it");
    if (code >= 0xD800 && code <= 0xDBFF) {
        if (m_end - m_p < 2 || m_p[0] != '\\' || m_p[1] != 'u') return Fail("a high surrogate \\u escape without a low one after it");
        m_p += 2;
        unsigned low = 0;
        if (!ReadHex4(low)) return false;
        if (low < 0xDC00 || low > 0xDFFF) return Fail("a high surrogate \\u escape without a low one after it");
        // Each half carries ten bits: D83D and DE00 give 0x10000 + 0xF400 + 0x200 = 0x1F600.
        code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
    }
    AppendUtf8(out, code);
    return true;
}

bool JsonReader::SkipUtf8()
{
    const auto lead = static_cast<unsigned char>(*m_p);
    int follow = 0;
    unsigned char low = 0x80, high = 0xBF;  // the range of the first continuation byte
    if (lead >= 0xC2 && lead <= 0xDF) {
        follow = 1;
    } else if (lead == 0xE0) {
        // A smaller second byte would be an overlong form of a code point that fits in two bytes.
        follow = 2, low = 0xA0;
    } else if ((lead >= 0xE1 && lead <= 0xEC) || lead == 0xEE || lead == 0xEF) {
        follow = 2;
    } else if (lead == 0xED) {
        follow = 2, high = 0x9F;  // no surrogates
    } else if (lead == 0xF0) {
        follow = 3, low = 0x90;
    } else if (lead >= 0xF1 && lead <= 0xF3) {
        follow = 3;
    } else if (lead == 0xF4) {
        follow = 3, high = 0x8F;  // nothing past U+10FFFF
    } else {
        return Fail("invalid UTF-8 in a string");
    }
    const char* at = m_p + 1;
    for (int i = 0; i < follow; ++i, ++at) {
        if (at == m_end) return Fail("invalid UTF-8 in a string");
        const auto c = static_cast<unsigned char>(*at);
        // Only the first continuation byte has a narrowed range; later ones may be anything from
        // 0x80 to 0xBF.
        if (c < (i == 0 ? low : 0x80) || c > (i == 0 ? high : 0xBF)) return Fail("invalid UTF-8 in a string");
    }
    // The cursor moves only once the sequence is whole, so a failure points at its lead byte.
    // Nothing is copied here: ReadString appends these bytes with the surrounding run.
    m_p = at;
    return true;
}

std::string JsonReader::Failure() const
{
    // Without a recorded reason, as after a handler's stop or the depth cap, the text is empty.
    if (m_reason == nullptr) return {};
    std::size_t line = 1, column = 1;
    for (const char* p = m_begin; p != m_failedAt; ++p) {
        if (*p == '\n') {
            ++line;
            column = 1;
        } else {
            // Columns count bytes, so a two-byte character advances the column by two.
            ++column;
        }
    }
    std::string text = "syntax error at line " + std::to_string(line) + ", column " + std::to_string(column) + ": " + m_reason;
    if (m_failedAt == m_end) return text + " (at the end of the text)";
    return text;
}

}  // namespace Engine::Json
