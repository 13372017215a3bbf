// The JSON writer: escapes, number texts and the comma bookkeeping of compact output.
#include "services/json/JsonWriter.h"

#include "services/json/JsonError.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <system_error>
#include <utility>

namespace Quillborne::Framework::Json {

namespace {

// Turns typed values or a whole nlohmann document into JSON text appended to a string the caller
// owns. The value methods share a comma flag and a depth counter: each value first writes the
// comma the previous item left due, while the Begin methods and Key clear the flag so that nothing
// comes between a bracket or colon and the next item. Strings are decoded and escaped code point
// by code point; numbers go through to_chars, and floating ones are then marked as such. The
// caller pairs each Begin with its End and follows each Key with one value.
constexpr char32_t Replacement = 0xFFFD;

struct Decoded {
    char32_t code;
    std::size_t used;
    // A well-formed U+FFFD in the text has the same code as a replaced sequence, so only this flag
    // tells them apart.
    bool valid;
};

// One code point from `text` at `at`, with the number of bytes it took. An ill-formed sequence
// yields U+FFFD for its longest valid-looking start (at least one byte), the usual practice
// that keeps the following characters intact.
Decoded DecodeUtf8(std::string_view text, std::size_t at)
{
    // `at` must lie inside the text. The cast matters because plain char may be signed, and bytes
    // from 0x80 up would then compare as negative.
    const auto lead = static_cast<unsigned char>(text[at]);
    if (lead < 0x80) return {lead, 1, true};
    int follow = 0;
    char32_t code = 0;
    // Bounds for the next continuation byte. Some lead bytes narrow them, but only for the byte
    // right after the lead.
    unsigned char low = 0x80, high = 0xBF;
    // 0xC0 and 0xC1 could only start overlong forms of ASCII, so they fall through to the
    // ill-formed case.
    if (lead >= 0xC2 && lead <= 0xDF) {
        follow = 1;
        code = lead & 0x1Fu;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        follow = 2;
        code = lead & 0x0Fu;
        if (lead == 0xE0) low = 0xA0;   // overlong
        if (lead == 0xED) high = 0x9F;  // UTF-16 surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        follow = 3;
        code = lead & 0x07u;
        if (lead == 0xF0) low = 0x90;   // overlong
        if (lead == 0xF4) high = 0x8F;  // beyond U+10FFFF
    } else {
        return {Replacement, 1, false};
    }
    std::size_t used = 1;
    for (int i = 0; i < follow; ++i) {
        if (at + used >= text.size()) return {Replacement, used, false};
        const auto next = static_cast<unsigned char>(text[at + used]);
        // The offending byte is not counted, so it is decoded again as a lead: E2 41 gives one
        // U+FFFD for E2 and then keeps the A.
        if (next < low || next > high) return {Replacement, used, false};
        low = 0x80;
        high = 0xBF;
        // Each continuation byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
        code = (code << 6) | (next & 0x3Fu);
        ++used;
    }
    return {code, used, true};
}

void AppendUnit(std::string& out, unsigned unit)
{
    static constexpr char Hex[] = "0123456789ABCDEF";
    const char text[6] = {'\\', 'u', Hex[(unit >> 12) & 0xF], Hex[(unit >> 8) & 0xF], Hex[(unit >> 4) & 0xF], Hex[unit & 0xF]};
    out.append(text, sizeof text);
}

void AppendCodePoint(std::string& out, char32_t code)
{
    switch (code) {
    case '"': out += "\\\""; return;
    case '\\': out += "\\\\"; return;
    case '\n': out += "\\n"; return;
    case '\r': out += "\\r"; return;
    case '\t': out += "\\t"; return;
    case '\b': out += "\\b"; return;
    case '\f': out += "\\f"; return;
    default: break;
    }
    if (code >= 32 && code <= 126) {
        out += static_cast<char>(code);
    } else if (code <= 0xFFFF) {
        AppendUnit(out, static_cast<unsigned>(code));
    } else {
        // Beyond 16 bits JSON needs a UTF-16 surrogate pair: U+1F600 leaves 0xF600, whose upper
        // ten bits give D83D and lower ten DE00.
        const unsigned rest = static_cast<unsigned>(code) - 0x10000u;
        AppendUnit(out, 0xD800u + (rest >> 10));
        AppendUnit(out, 0xDC00u + (rest & 0x3FFu));
    }
}

void RefuseNonFinite(double value)
{
    if (std::isnan(value)) throw JsonError("NaN has no JSON form");
    if (std::isinf(value)) throw JsonError("an infinite number has no JSON form");
}

// JSON needs no decimal point, but the system's readers tell floats from ints by it.
void AppendFloating(std::string& out, const char* begin, const char* end)
{
    out.append(begin, end);
    // to_chars writes 1 for 1.0, which becomes 1.0 here, and -0 becomes -0.0; 1e+20 already has
    // its exponent and stays.
    if (std::string_view(begin, static_cast<std::size_t>(end - begin)).find_first_of(".e") == std::string_view::npos) out += ".0";
}

std::string MarkFloating(const char* begin, const char* end)
{
    std::string text;
    AppendFloating(text, begin, end);
    return text;
}

bool ReadsBackAsFloat(const char* begin, const char* end, float value)
{
    double parsed = 0;
    const auto result = std::from_chars(begin, end, parsed);
    if (result.ec != std::errc() || result.ptr != end) return false;
    const float narrowed = static_cast<float>(parsed);
    // Comparing the bytes rather than the values tells -0.0 from 0.0.
    return std::memcmp(&narrowed, &value, sizeof value) == 0;
}

}  // namespace

void JsonWriter::Separate()
{
    // Called once per item, before its text. The flag is left set for the item after it, so Key
    // and the Begin methods must clear it again afterwards.
    if (m_needComma) m_out += ',';
    m_needComma = true;
}

void JsonWriter::Enter()
{
    // Level 512 is still accepted; level 513 throws.
    if (++m_depth > MaxDepth) throw JsonError("nesting deeper than " + std::to_string(MaxDepth) + " levels");
}

void JsonWriter::Null()
{
    Separate();
    m_out += "null";
}

void JsonWriter::Bool(bool value)
{
    Separate();
    m_out += value ? "true" : "false";
}

void JsonWriter::Int(std::int64_t value)
{
    Separate();
    // The longest 64-bit values take 20 characters, sign included, so to_chars cannot run out of
    // room and its error code needs no check.
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    m_out.append(buffer, result.ptr);
}

void JsonWriter::UInt(std::uint64_t value)
{
    Separate();
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    m_out.append(buffer, result.ptr);
}

void JsonWriter::Float(float value)
{
    // Checked before Separate, so a refused number leaves no stray comma in the output.
    RefuseNonFinite(value);
    Separate();
    AppendFloat(m_out, value);
}

void JsonWriter::Double(double value)
{
    const std::string text = FormatDouble(value);
    Separate();
    m_out += text;
}

void JsonWriter::String(std::string_view utf8)
{
    Separate();
    m_out += '"';
    AppendEscaped(m_out, utf8);
    m_out += '"';
}

void JsonWriter::BeginObject()
{
    // The depth check comes first, so a refused level writes neither comma nor bracket.
    Enter();
    Separate();
    m_out += '{';
    m_needComma = false;
}

void JsonWriter::Key(std::string_view utf8)
{
    Separate();
    m_out += '"';
    AppendEscaped(m_out, utf8);
    m_out += "\":";
    m_needComma = false;
}

void JsonWriter::EndObject()
{
    --m_depth;
    m_out += '}';
    // The closed object is itself a finished item of its parent. Setting the flag here also covers
    // an empty object, where no member has set it.
    m_needComma = true;
}

void JsonWriter::BeginArray()
{
    Enter();
    Separate();
    m_out += '[';
    m_needComma = false;
}

void JsonWriter::EndArray()
{
    --m_depth;
    m_out += ']';
    m_needComma = true;
}

void JsonWriter::Value(const nlohmann::ordered_json& value) { WriteDynamic(value); }

void JsonWriter::Value(const nlohmann::json& value) { WriteDynamic(value); }

template <typename J>
void JsonWriter::WriteDynamic(const J& value)
{
    // Both document types share one value_t enum, so the same labels serve either instantiation.
    // Members come out in the document's own iteration order: insertion order for ordered_json,
    // sorted keys for json.
    switch (value.type()) {
    case nlohmann::json::value_t::null: Null(); return;
    case nlohmann::json::value_t::boolean: Bool(value.template get<bool>()); return;
    case nlohmann::json::value_t::number_integer: Int(value.template get<std::int64_t>()); return;
    case nlohmann::json::value_t::number_unsigned: UInt(value.template get<std::uint64_t>()); return;
    case nlohmann::json::value_t::number_float: Double(value.template get<double>()); return;
    case nlohmann::json::value_t::string: String(value.template get_ref<const std::string&>()); return;
    case nlohmann::json::value_t::array: {
        BeginArray();
        std::size_t index = 0;
        for (const auto& item : value) {
            // Each level adds its own step while the error unwinds, innermost first, so the
            // finished path reads from the outermost container inwards. Text appended before the
            // failure stays in the output.
            try {
                WriteDynamic(item);
            } catch (JsonError& error) {
                error.PrependIndex(index);
                throw;
            }
            ++index;
        }
        EndArray();
        return;
    }
    case nlohmann::json::value_t::object:
        BeginObject();
        for (auto it = value.begin(); it != value.end(); ++it) {
            Key(it.key());
            try {
                WriteDynamic(it.value());
            } catch (JsonError& error) {
                error.PrependKey(it.key());
                throw;
            }
        }
        EndObject();
        return;
    case nlohmann::json::value_t::binary: throw JsonError("a binary value has no JSON form");
    case nlohmann::json::value_t::discarded: break;
    }
    throw JsonError("a discarded value has no JSON form");
}

std::string JsonWriter::FormatDouble(double value)
{
    RefuseNonFinite(value);
    // The shortest text of a double takes at most 24 characters, as in -2.2250738585072014e-308,
    // so the buffer suffices.
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return MarkFloating(buffer, result.ptr);
}

std::string JsonWriter::FormatFloat(float value)
{
    std::string text;
    AppendFloat(text, value);
    return text;
}

void JsonWriter::AppendFloat(std::string& out, float value)
{
    RefuseNonFinite(value);
    char buffer[32];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    // The shortest text is exact for a float reader, but the readers parse into a double and
    // narrow; for a rare value (7.038531e-26) that double rounding lands on the neighbour.
    // Nine significant digits always survive it.
    if (!ReadsBackAsFloat(buffer, result.ptr, value)) {
        result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 9);
        // Last resort: widening a float to double is exact, and the shortest text of that double
        // parses back to it and narrows to the original float.
        if (!ReadsBackAsFloat(buffer, result.ptr, value))
            result = std::to_chars(buffer, buffer + sizeof buffer, static_cast<double>(value));
    }
    AppendFloating(out, buffer, result.ptr);
}

void JsonWriter::AppendEscaped(std::string& out, std::string_view utf8)
{
    std::size_t at = 0;
    while (at < utf8.size()) {
        // Copy runs of plain printable ASCII in one go: they are most of any text.
        std::size_t run = at;
        while (run < utf8.size()) {
            const auto c = static_cast<unsigned char>(utf8[run]);
            if (c < 32 || c > 126 || c == '"' || c == '\\') break;
            ++run;
        }
        out.append(utf8.data() + at, run - at);
        // The run may be empty, when the text starts with a character that needs decoding or two
        // such characters follow each other.
        at = run;
        if (at == utf8.size()) break;
        const Decoded next = DecodeUtf8(utf8, at);
        AppendCodePoint(out, next.code);
        // At least one byte is used even for ill-formed input, so the loop always ends.
        at += next.used;
    }
}

bool JsonWriter::IsValidUtf8(std::string_view text)
{
    std::size_t at = 0;
    while (at < text.size()) {
        const Decoded next = DecodeUtf8(text, at);
        // Tests the flag and not the code, so text that properly contains U+FFFD passes.
        if (!next.valid) return false;
        at += next.used;
    }
    return true;
}

}  // namespace Quillborne::Framework::Json
