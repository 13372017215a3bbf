// Writing and reading the XML form of SerializeHelper.
#include "services/json/XmlObjectFormat.h"

#include "kernel/base/QuillborneFrameworkException.h"
#include "platform/engine/Utf8.h"
#include "platform/json/JsonDocument.h"
#include "services/json/JsonWriter.h"

#include <algorithm>
#include <charconv>
#include <iterator>
#include <cstdint>
#include <optional>
#include <system_error>
#include <utility>
#include <vector>

namespace Quillborne::Framework {

namespace {

// Turns a JSON value into XML text and back. ToXml writes the declaration and lets WriteElement
// recurse, one element per value, with map keys passed down to become attributes. FromXml checks
// the encoding and hands the text to an XmlReader, whose methods share one forward-moving cursor:
// Element opens a tag, then recurses for a map or array or takes a leaf's text. Both directions
// stop at the same depth limit and throw on the first problem, so no partial result comes back.
[[noreturn]] void Fail(const std::string& why)
{
    throw QuillborneFrameworkException("Bad XML object: " + why + ".");
}

// ---- Writing ----

// Characters XML 1.0 cannot hold even as references: the controls (tab, line feed and
// carriage return survive only in element text, and are normalised there), U+FFFE, U+FFFF.
bool NeedsJsonEscapes(std::string_view text)
{
    for (std::size_t i = 0; i < text.size(); ++i) {
        // The cast matters where char is signed: UTF-8 bytes from 0x80 up would be negative and
        // pass for controls below 0x20.
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x20 || c == 0x7F) return true;
        // U+FFFE and U+FFFF are EF BF BE and EF BF BF.
        if (c == 0xEF && i + 2 < text.size() && static_cast<unsigned char>(text[i + 1]) == 0xBF &&
            (static_cast<unsigned char>(text[i + 2]) & 0xFEu) == 0xBE)
            return true;
    }
    return false;
}

// Replaces the characters that would be read as markup. A double quote matters only inside an
// attribute, which WriteElement delimits with double quotes: a"b< becomes a&quot;b&lt; there and
// a"b&lt; in element text. Replacing '>' also keeps "]]>", which XML forbids in character data,
// out of the text.
void AppendMarkup(std::string& out, std::string_view text, bool inAttribute)
{
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"':
            if (inAttribute) {
                out += "&quot;";
                break;
            }
            [[fallthrough]];
        default: out += c;
        }
    }
}

// The text as written, and whether it took JSON escapes.
std::pair<std::string, bool> Carried(std::string_view text)
{
    if (!NeedsJsonEscapes(text)) return {std::string(text), false};
    std::string escaped;
    Json::JsonWriter::AppendEscaped(escaped, text);
    return {std::move(escaped), true};
}

// Starts a new line two spaces deeper per level, so depth 2 gives four spaces. It is called only
// between the tags of maps and arrays, where the reader skips white space, never inside a string's
// text.
void Indent(std::string& out, int depth)
{
    out += '\n';
    out.append(static_cast<std::size_t>(depth) * 2, ' ');
}

// Writes one value and, by recursion, its children. The key is given for a map's entry and null
// for the root and for array items.
void WriteElement(std::string& out, const nlohmann::ordered_json& value, const std::string* key, int depth)
{
    if (depth > XmlObjectFormat::MaxDepth) Fail("nesting too deep");
    const char* name = "null";
    switch (value.type()) {
    case nlohmann::json::value_t::null: break;
    case nlohmann::json::value_t::boolean: name = "boolean"; break;
    case nlohmann::json::value_t::number_integer:
    case nlohmann::json::value_t::number_unsigned:
    case nlohmann::json::value_t::number_float: name = "number"; break;
    case nlohmann::json::value_t::string: name = "string"; break;
    case nlohmann::json::value_t::array: name = "array"; break;
    case nlohmann::json::value_t::object: name = "map"; break;
    // Binary and discarded values end here, as the form has no element for them.
    default: Fail("a value of no JSON kind");
    }
    // The root needs no line break because the XML declaration already ends with one.
    if (depth > 0) Indent(out, depth);
    out += '<';
    out += name;
    // Child elements inherit the default namespace, so the root alone declares it.
    if (depth == 0) {
        out += " xmlns=\"";
        out += XmlObjectFormat::Namespace;
        out += '"';
    }
    if (key) {
        // A tab in a key must take this path: read back raw from an attribute, it would be
        // normalised to a space.
        auto [text, escaped] = Carried(*key);
        if (escaped) out += " escaped-key=\"true\"";
        out += " key=\"";
        AppendMarkup(out, text, true);
        out += '"';
    }

    // The body is kept apart from the output because the start tag is still open: a string may yet
    // add its escaped attribute, which has to come before the '>'.
    std::string body;
    switch (value.type()) {
    case nlohmann::json::value_t::boolean: body = value.get<bool>() ? "true" : "false"; break;
    case nlohmann::json::value_t::number_integer: body = std::to_string(value.get<std::int64_t>()); break;
    case nlohmann::json::value_t::number_unsigned: body = std::to_string(value.get<std::uint64_t>()); break;
    case nlohmann::json::value_t::number_float: body = Json::JsonWriter::FormatDouble(value.get<double>()); break;
    case nlohmann::json::value_t::string: {
        auto [text, escaped] = Carried(value.get_ref<const std::string&>());
        if (escaped) out += " escaped=\"true\"";
        AppendMarkup(body, text, false);
        break;
    }
    case nlohmann::json::value_t::array:
    case nlohmann::json::value_t::object: {
        if (value.empty()) {
            out += "/>";
            return;
        }
        out += '>';
        if (value.is_array()) {
            for (const auto& item : value) WriteElement(out, item, nullptr, depth + 1);
        } else {
            for (auto it = value.begin(); it != value.end(); ++it) WriteElement(out, it.value(), &it.key(), depth + 1);
        }
        Indent(out, depth);
        out += "</";
        out += name;
        out += '>';
        return;
    }
    default: break;
    }
    // Null leaves the body empty and closes as <null/>. An empty string is kept out of this branch
    // and is written as a start and end tag with nothing between.
    if (body.empty() && !value.is_string()) {
        out += "/>";
        return;
    }
    out += '>';
    out += body;
    out += "</";
    out += name;
    out += '>';
}

// ---- Reading ----

bool IsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Names are limited to ASCII. The colon counts as a name character, so xmlns:x is read as one
// attribute name, and a prefixed element name is read whole and then refused by Element.
bool IsNameStart(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == ':';
}

bool IsNameChar(char c)
{
    return IsNameStart(c) || (c >= '0' && c <= '9') || c == '-' || c == '.';
}

using Engine::AppendUtf8;

// Tests the code point of a character reference. The gap from D800 to DFFF leaves out the
// surrogates, so &#xD800; is refused, as is &#0;.
bool IsXmlChar(char32_t code)
{
    return code == 0x9 || code == 0xA || code == 0xD || (code >= 0x20 && code <= 0xD7FF) || (code >= 0xE000 && code <= 0xFFFD) ||
           (code >= 0x10000 && code <= 0x10FFFF);
}

// One start tag as OpenTag read it. When empty is set the tag closed itself with "/>", so no
// content or closing tag may be looked for.
struct Tag {
    std::string name;
    std::vector<std::pair<std::string, std::string>> attributes;
    bool empty = false;

    // The pointer leads into the attributes vector, so it holds only while the tag lives and gains
    // no attribute.
    const std::string* Attribute(std::string_view attribute) const
    {
        for (const auto& [n, v] : attributes)
            if (n == attribute) return &v;
        return nullptr;
    }
    // An absent attribute counts as false. Any text other than true, 1, false or 0 throws instead
    // of being taken as false.
    bool Flag(std::string_view attribute) const
    {
        const std::string* text = Attribute(attribute);
        if (!text) return false;
        if (*text == "true" || *text == "1") return true;
        if (*text == "false" || *text == "0") return false;
        Fail("the attribute " + std::string(attribute) + " is not a boolean");
    }
};

// A recursive-descent reader used for one document. Each method starts at the cursor and leaves it
// just past what it consumed. The text is only viewed, so it must outlive the reader.
class XmlReader {
public:
    explicit XmlReader(std::string_view text) : m_text(text) {}

    nlohmann::ordered_json Document()
    {
        // A UTF-8 byte order mark is three bytes and is stepped over only at the very start.
        if (m_text.substr(0, 3) == "\xEF\xBB\xBF") m_at = 3;
        // The declaration is skipped unread, so an encoding named in it has no effect.
        if (Peek("<?xml")) SkipPast("?>");
        SkipMisc();
        if (!Peek("<")) Fail("no root element");
        // The null key tells Element that no map encloses the root, so a key attribute on it
        // throws.
        auto value = Element(0, nullptr);
        SkipMisc();
        if (m_at != m_text.size()) Fail("text after the root element");
        return value;
    }

private:
    // Near the end substr gives a shorter view, which simply compares unequal. The cursor must not
    // exceed the text size, or substr would throw.
    bool Peek(std::string_view what) const { return m_text.substr(m_at, what.size()) == what; }

    void SkipPast(std::string_view end)
    {
        const auto found = m_text.find(end, m_at);
        if (found == std::string_view::npos) Fail("'" + std::string(end) + "' is missing");
        m_at = found + end.size();
    }

    void SkipSpace()
    {
        while (m_at < m_text.size() && IsSpace(m_text[m_at])) ++m_at;
    }

    // White space, comments and processing instructions, where markup may stand.
    void SkipMisc()
    {
        for (;;) {
            SkipSpace();
            if (Peek("<!--"))
                SkipPast("-->");
            else if (Peek("<?"))
                SkipPast("?>");
            else if (Peek("<!"))
                Fail("declarations (DOCTYPE) are not accepted");
            else
                return;
        }
    }

    std::string Name()
    {
        const std::size_t start = m_at;
        if (m_at >= m_text.size() || !IsNameStart(m_text[m_at])) Fail("a name is expected");
        while (m_at < m_text.size() && IsNameChar(m_text[m_at])) ++m_at;
        return std::string(m_text.substr(start, m_at - start));
    }

    void Expect(char c)
    {
        if (m_at >= m_text.size() || m_text[m_at] != c) Fail(std::string("'") + c + "' is expected");
        ++m_at;
    }

    // Character data up to the next '<', with references replaced and line ends normalised.
    void CharacterData(std::string& out, char stop, bool attribute)
    {
        // Stops at the stop character without consuming it, or at the end of the text. The callers
        // tell the two apart.
        while (m_at < m_text.size() && m_text[m_at] != stop) {
            const char c = m_text[m_at];
            // Reached for attribute values only, since in element text '<' is itself the stop
            // character.
            if (c == '<') Fail("'<' inside a value");
            if (c == '&') {
                // The replaced character goes straight to the output, so &#10; in an attribute
                // stays a line feed while a raw one becomes a space.
                Reference(out);
                continue;
            }
            if (c == '\r') {
                out += attribute ? ' ' : '\n';
                ++m_at;
                // Taking the line feed along makes a CR LF pair count as one line end.
                if (m_at < m_text.size() && m_text[m_at] == '\n') ++m_at;
                continue;
            }
            out += attribute && (c == '\n' || c == '\t') ? ' ' : c;
            ++m_at;
        }
    }

    void Reference(std::string& out)
    {
        const auto end = m_text.find(';', m_at);
        // The length limit keeps a stray '&' from pairing with a semicolon far away. The longest
        // plain code point, &#x10FFFF;, has its semicolon 9 characters on, within the 12 allowed.
        if (end == std::string_view::npos || end - m_at > 12) Fail("an unterminated reference");
        const std::string_view name = m_text.substr(m_at + 1, end - m_at - 1);
        m_at = end + 1;
        if (name == "lt") out += '<';
        else if (name == "gt") out += '>';
        else if (name == "amp") out += '&';
        else if (name == "quot") out += '"';
        else if (name == "apos") out += '\'';
        else if (name.size() > 1 && name[0] == '#') {
            const bool hex = name[1] == 'x';
            const std::string_view digits = name.substr(hex ? 2 : 1);
            std::uint32_t code = 0;
            const auto result = std::from_chars(digits.data(), digits.data() + digits.size(), code, hex ? 16 : 10);
            // The whole digit run must be consumed: &#x41; gives 65, the letter A, while &#4x;
            // stops at the x and fails.
            if (digits.empty() || result.ec != std::errc() || result.ptr != digits.data() + digits.size() || !IsXmlChar(code))
                Fail("a bad character reference &" + std::string(name) + ";");
            AppendUtf8(out, code);
        } else {
            Fail("the unknown entity &" + std::string(name) + ";");
        }
    }

    Tag OpenTag()
    {
        Expect('<');
        Tag tag;
        tag.name = Name();
        for (;;) {
            // Compared after SkipSpace to learn whether any space was passed, so a="1"b="2" is
            // refused.
            const std::size_t before = m_at;
            SkipSpace();
            if (Peek("/>")) {
                m_at += 2;
                tag.empty = true;
                return tag;
            }
            if (Peek(">")) {
                ++m_at;
                return tag;
            }
            if (m_at == before) Fail("white space is expected between attributes");
            std::string name = Name();
            SkipSpace();
            Expect('=');
            SkipSpace();
            if (m_at >= m_text.size() || (m_text[m_at] != '"' && m_text[m_at] != '\'')) Fail("an attribute value is expected");
            const char quote = m_text[m_at++];
            std::string value;
            CharacterData(value, quote, true);
            Expect(quote);
            // Refusing duplicates lets Attribute return its first match as the only one.
            if (tag.Attribute(name)) Fail("the attribute " + name + " appears twice");
            tag.attributes.emplace_back(std::move(name), std::move(value));
        }
    }

    void CloseTag(const std::string& name)
    {
        if (!Peek("</")) Fail("</" + name + "> is expected");
        m_at += 2;
        // Comparing names enforces nesting: <map> closed by </array> throws.
        if (Name() != name) Fail("</" + name + "> is expected");
        SkipSpace();
        Expect('>');
    }

    // The text content of a leaf element, through its closing tag.
    std::string LeafText(const Tag& tag)
    {
        std::string text;
        if (tag.empty) return text;
        for (;;) {
            CharacterData(text, '<', false);
            if (Peek("<![CDATA[")) {
                const std::size_t start = m_at + 9;
                SkipPast("]]>");
                // The content lies between the 9-character opening and the 3-character "]]>". For
                // <![CDATA[ab]]> at position 0, start is 9 and the cursor ends at 14, giving a
                // length of 2.
                text.append(m_text.substr(start, m_at - 3 - start));
            } else if (Peek("<!--")) {
                // Text on both sides of a comment joins up: a<!-- x -->b reads as ab.
                SkipPast("-->");
            } else if (Peek("</")) {
                CloseTag(tag.name);
                return text;
            } else if (m_at >= m_text.size()) {
                Fail("<" + tag.name + "> is not closed");
            } else {
                Fail("<" + tag.name + "> holds an element");
            }
        }
    }

    static std::string Trimmed(const std::string& text)
    {
        std::size_t start = 0, end = text.size();
        while (start < end && IsSpace(text[start])) ++start;
        while (end > start && IsSpace(text[end - 1])) --end;
        return text.substr(start, end - start);
    }

    // The added quotes make the text a JSON string literal, so the JSON reader undoes the escapes
    // that Carried made.
    static std::string Unescaped(const std::string& text)
    {
        auto value = ::Engine::Json::JsonDocument<nlohmann::ordered_json>::Read("\"" + text + "\"");
        if (!value || !value->is_string()) Fail("an escaped text with bad escapes");
        return value->get<std::string>();
    }

    // Reads one element through its closing tag. A non-null key means the parent is a map: a key
    // attribute is then required and stored there, and it is refused otherwise.
    nlohmann::ordered_json Element(int depth, std::string* key)
    {
        if (depth > XmlObjectFormat::MaxDepth) Fail("nesting too deep");
        const Tag tag = OpenTag();
        static constexpr std::string_view Known[] = {"map", "array", "string", "number", "boolean", "null"};
        if (std::find(std::begin(Known), std::end(Known), tag.name) == std::end(Known)) Fail("the unknown element <" + tag.name + ">");
        if (const std::string* keyText = tag.Attribute("key")) {
            if (!key) Fail("<" + tag.name + "> has a key outside a map");
            *key = tag.Flag("escaped-key") ? Unescaped(*keyText) : *keyText;
        } else if (key) {
            Fail("<" + tag.name + "> in a map has no key");
        }

        if (tag.name == "map" || tag.name == "array") {
            const bool isMap = tag.name == "map";
            auto value = isMap ? nlohmann::ordered_json::object() : nlohmann::ordered_json::array();
            // A self-closed container has no closing tag, so it must return before the loop looks
            // for one.
            if (tag.empty) return value;
            for (;;) {
                SkipMisc();
                if (Peek("</")) break;
                if (!Peek("<")) Fail("<" + tag.name + "> holds text");
                if (isMap) {
                    std::string childKey;
                    auto child = Element(depth + 1, &childKey);
                    // Checked before the assignment, which would silently replace the earlier
                    // entry.
                    if (value.contains(childKey)) Fail("the key '" + childKey + "' appears twice");
                    value[childKey] = std::move(child);
                } else {
                    value.push_back(Element(depth + 1, nullptr));
                }
            }
            CloseTag(tag.name);
            return value;
        }

        const std::string text = LeafText(tag);
        // White space belongs to a string's value, so only the other leaf kinds are trimmed.
        if (tag.name == "string") return tag.Flag("escaped") ? Unescaped(text) : text;
        const std::string trimmed = Trimmed(text);
        if (tag.name == "null") {
            if (!trimmed.empty()) Fail("<null> holds text");
            return nullptr;
        }
        if (tag.name == "boolean") {
            if (trimmed == "true" || trimmed == "1") return true;
            if (trimmed == "false" || trimmed == "0") return false;
            Fail("<boolean> holds '" + trimmed + "'");
        }
        if (tag.name == "number") {
            // Parsing through the JSON reader keeps the number's kind, so 3 stays an integer and
            // 3.5 a float. A text such as true parses but fails the is_number test.
            auto number = ::Engine::Json::JsonDocument<nlohmann::ordered_json>::Read(trimmed);
            if (!number || !number->is_number()) Fail("<number> holds '" + trimmed + "'");
            return std::move(*number);
        }
        return nullptr;  // not reached: the names were checked above
    }

    std::string_view m_text;
    // Byte offset of the next unread character, at most the text size.
    std::size_t m_at = 0;
};

}  // namespace

// Throws for a value nested too deeply or of no JSON kind. The number 3 gives the declaration line
// and then a single number element carrying the namespace.
std::string XmlObjectFormat::ToXml(const nlohmann::ordered_json& value)
{
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    WriteElement(out, value, nullptr, 0);
    out += '\n';
    return out;
}

nlohmann::ordered_json XmlObjectFormat::FromXml(std::string_view text)
{
    // Checked once up front so the reader can work bytewise: markup characters are ASCII and never
    // occur inside a multi-byte UTF-8 sequence.
    if (!Json::JsonWriter::IsValidUtf8(text)) Fail("the text is not UTF-8");
    return XmlReader(text).Document();
}

}  // namespace Quillborne::Framework
