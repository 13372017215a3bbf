// The one JSON reader of the system: a strict reading of JSON texts (RFC 8259) that calls a
// handler for each value as it meets it, with no document built on the way. Table rows and
// records are read from its calls straight into their members; JsonDocument.h builds a document
// from them where one is wanted.
//
// What it refuses: anything but one value with white space around it (a UTF-8 byte order mark
// may open the text), trailing commas, comments, leading zeros, control characters and invalid
// UTF-8 in strings, escapes other than JSON's, a \u surrogate without its pair, numbers too large
// for a double. Integers come as unsigned when not negative and signed when negative; those that
// fit neither, and every number with a fraction or exponent, come as doubles. Nesting is
// iterative, so a deep text costs memory, not stack; a depth cap is the caller's choice.
//
// The handler has, each returning false to stop the reading:
//   null() boolean(bool) number_integer(int64_t) number_unsigned(uint64_t) number_float(double)
//   string(std::string&) key(std::string&) start_object() end_object() start_array() end_array()
// The string passed to string() and key() may be moved from.
#pragma once

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace Engine::Json {

class JsonReader {
public:
    enum class Status {
        Done,      // one whole value read, nothing after it
        Stopped,   // the handler returned false
        NotJson,   // Failure() says where and why
        TooDeep,   // nesting went past the cap
    };

    static constexpr int NoDepthCap = std::numeric_limits<int>::max();

    explicit JsonReader(std::string_view text) : m_begin(text.data()), m_p(text.data()), m_end(text.data() + text.size()) {}

    // Reads the text through `handler`; containers may nest `maxDepth` deep (the outermost is 1).
    template <typename Handler>
    Status Read(Handler& handler, int maxDepth = NoDepthCap);

    // Why the text is not JSON, with the line and column it went wrong at (1-based).
    std::string Failure() const;
    // The deepest nesting met so far.
    int Deepest() const { return m_deepest; }

private:
    enum class Next { Value, Member, AfterValue };

    static bool IsSpace(char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t'; }
    static bool IsDigit(char c) { return c >= '0' && c <= '9'; }
    void SkipSpace()
    {
        while (m_p != m_end && IsSpace(*m_p)) ++m_p;
    }
    bool Fail(const char* reason)
    {
        if (m_reason == nullptr) {
            m_reason = reason;
            m_failedAt = m_p;
        }
        return false;
    }

    bool ReadString(std::string& out);
    bool ReadEscape(std::string& out);
    bool ReadHex4(unsigned& value);
    bool SkipUtf8();
    bool ReadLiteral(std::string_view word);

    template <typename Handler>
    bool ReadNumber(Handler& handler, bool& stopped);

    const char* m_begin;
    const char* m_p;
    const char* m_end;
    const char* m_failedAt = nullptr;
    const char* m_reason = nullptr;
    int m_deepest = 0;
    std::string m_open;  // '{' or '[' per open container (in place while shallow)
    std::string m_string;
    std::string m_key;
};

// ---- Inline parts: the reading loop and its hot steps ----

namespace Detail {

// Bytes that end a plain run inside a string: the quote, the backslash, control characters and
// every byte of a multi-byte UTF-8 sequence.
struct StringStops {
    bool stop[256]{};
    constexpr StringStops()
    {
        for (int c = 0; c < 0x20; ++c) stop[c] = true;
        for (int c = 0x80; c < 0x100; ++c) stop[c] = true;
        stop[static_cast<unsigned char>('"')] = true;
        stop[static_cast<unsigned char>('\\')] = true;
    }
};
inline constexpr StringStops kStringStops{};

}  // namespace Detail

inline bool JsonReader::ReadLiteral(std::string_view word)
{
    if (static_cast<std::size_t>(m_end - m_p) < word.size() || std::string_view(m_p, word.size()) != word) {
        // Point at the first byte that differs.
        std::size_t same = 0;
        while (m_p + same != m_end && same < word.size() && m_p[same] == word[same]) ++same;
        m_p += same;
        return Fail("invalid literal");
    }
    m_p += word.size();
    return true;
}

inline bool JsonReader::ReadString(std::string& out)
{
    ++m_p;  // the opening quote
    const char* run = m_p;
    while (m_p != m_end && !Detail::kStringStops.stop[static_cast<unsigned char>(*m_p)]) ++m_p;
    if (m_p != m_end && *m_p == '"') {
        out.assign(run, m_p);
        ++m_p;
        return true;
    }
    out.clear();
    for (;;) {
        while (m_p != m_end && !Detail::kStringStops.stop[static_cast<unsigned char>(*m_p)]) ++m_p;
        if (m_p == m_end) return Fail("unterminated string");
        const auto c = static_cast<unsigned char>(*m_p);
        if (c == '"') {
            out.append(run, m_p);
            ++m_p;
            return true;
        }
        if (c == '\\') {
            out.append(run, m_p);
            if (!ReadEscape(out)) return false;
            run = m_p;
        } else if (c < 0x20) {
            return Fail("control character in a string (it must be escaped)");
        } else if (!SkipUtf8()) {
            return false;
        }
    }
}

template <typename Handler>
bool JsonReader::ReadNumber(Handler& handler, bool& stopped)
{
    const char* start = m_p;
    const bool negative = *m_p == '-';
    if (negative) ++m_p;
    if (m_p == m_end || !IsDigit(*m_p)) return Fail("invalid number: expected a digit");
    std::uint64_t magnitude = 0;
    bool fits = true;
    if (*m_p == '0') {
        ++m_p;
    } else {
        while (m_p != m_end && IsDigit(*m_p)) {
            const auto digit = static_cast<std::uint64_t>(*m_p - '0');
            if (magnitude > (std::numeric_limits<std::uint64_t>::max() - digit) / 10) fits = false;
            magnitude = magnitude * 10 + digit;
            ++m_p;
        }
    }
    bool integer = true;
    if (m_p != m_end && *m_p == '.') {
        integer = false;
        ++m_p;
        if (m_p == m_end || !IsDigit(*m_p)) return Fail("invalid number: expected a digit after the decimal point");
        while (m_p != m_end && IsDigit(*m_p)) ++m_p;
    }
    if (m_p != m_end && (*m_p == 'e' || *m_p == 'E')) {
        integer = false;
        ++m_p;
        if (m_p != m_end && (*m_p == '+' || *m_p == '-')) ++m_p;
        if (m_p == m_end || !IsDigit(*m_p)) return Fail("invalid number: expected a digit in the exponent");
        while (m_p != m_end && IsDigit(*m_p)) ++m_p;
    }
    if (integer && fits) {
        constexpr auto lowest = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()) + 1;
        if (!negative) {
            stopped = !handler.number_unsigned(magnitude);
            return true;
        }
        if (magnitude <= lowest) {
            const std::int64_t value = magnitude == lowest ? std::numeric_limits<std::int64_t>::min() : -static_cast<std::int64_t>(magnitude);
            stopped = !handler.number_integer(value);
            return true;
        }
    }
    double value = 0;
    const auto result = std::from_chars(start, m_p, value);
    if (result.ec == std::errc::result_out_of_range) {
        // Past a double's range, or below its smallest: the C reading tells which (a tiny
        // number rounds to zero or a subnormal and is kept).
        const std::string copy(start, m_p);
        value = std::strtod(copy.c_str(), nullptr);
        if (!std::isfinite(value)) {
            m_p = start;
            return Fail("number overflow: too large for a double");
        }
    }
    stopped = !handler.number_float(value);
    return true;
}

template <typename Handler>
JsonReader::Status JsonReader::Read(Handler& handler, int maxDepth)
{
    // A UTF-8 byte order mark may open the text.
    if (m_p != m_end && static_cast<unsigned char>(*m_p) == 0xEF) {
        if (m_end - m_p < 3 || static_cast<unsigned char>(m_p[1]) != 0xBB || static_cast<unsigned char>(m_p[2]) != 0xBF) {
            Fail("invalid byte order mark");
            return Status::NotJson;
        }
        m_p += 3;
    }
    Next next = Next::Value;
    bool stopped = false;
    for (;;) {
        if (next == Next::Value) {
            SkipSpace();
            if (m_p == m_end) {
                Fail("unexpected end of text: expected a value");
                return Status::NotJson;
            }
            switch (*m_p) {
            case '{':
            case '[': {
                const bool object = *m_p == '{';
                ++m_p;
                if (static_cast<int>(m_open.size()) >= maxDepth) return Status::TooDeep;
                m_open.push_back(object ? '{' : '[');
                if (static_cast<int>(m_open.size()) > m_deepest) m_deepest = static_cast<int>(m_open.size());
                stopped = !(object ? handler.start_object() : handler.start_array());
                SkipSpace();
                if (m_p != m_end && *m_p == (object ? '}' : ']')) {
                    ++m_p;
                    m_open.pop_back();
                    if (!stopped) stopped = !(object ? handler.end_object() : handler.end_array());
                    next = Next::AfterValue;
                } else {
                    next = object ? Next::Member : Next::Value;
                }
                break;
            }
            case '"':
                if (!ReadString(m_string)) return Status::NotJson;
                stopped = !handler.string(m_string);
                next = Next::AfterValue;
                break;
            case 't':
                if (!ReadLiteral("true")) return Status::NotJson;
                stopped = !handler.boolean(true);
                next = Next::AfterValue;
                break;
            case 'f':
                if (!ReadLiteral("false")) return Status::NotJson;
                stopped = !handler.boolean(false);
                next = Next::AfterValue;
                break;
            case 'n':
                if (!ReadLiteral("null")) return Status::NotJson;
                stopped = !handler.null();
                next = Next::AfterValue;
                break;
            default:
                if (*m_p != '-' && !IsDigit(*m_p)) {
                    Fail("unexpected character: expected a value");
                    return Status::NotJson;
                }
                if (!ReadNumber(handler, stopped)) return Status::NotJson;
                next = Next::AfterValue;
                break;
            }
        } else if (next == Next::Member) {
            // After '{' or ',' inside an object: a member name, a colon.
            SkipSpace();
            if (m_p == m_end || *m_p != '"') {
                Fail(m_p == m_end ? "unexpected end of text: expected a member name" : "expected a member name");
                return Status::NotJson;
            }
            if (!ReadString(m_key)) return Status::NotJson;
            stopped = !handler.key(m_key);
            SkipSpace();
            if (m_p == m_end || *m_p != ':') {
                Fail("expected ':' after a member name");
                return Status::NotJson;
            }
            ++m_p;
            next = Next::Value;
        } else {
            SkipSpace();
            if (m_open.empty()) {
                if (m_p != m_end) {
                    Fail("unexpected text after the value");
                    return Status::NotJson;
                }
                return Status::Done;
            }
            const bool object = m_open.back() == '{';
            if (m_p != m_end && *m_p == ',') {
                ++m_p;
                next = object ? Next::Member : Next::Value;
            } else if (m_p != m_end && *m_p == (object ? '}' : ']')) {
                ++m_p;
                m_open.pop_back();
                stopped = !(object ? handler.end_object() : handler.end_array());
            } else {
                Fail(object ? "expected ',' or '}' in an object" : "expected ',' or ']' in an array");
                return Status::NotJson;
            }
        }
        if (stopped) return Status::Stopped;
    }
}

}  // namespace Engine::Json
