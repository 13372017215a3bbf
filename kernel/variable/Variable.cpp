// Names and texts of the value kinds: numbers as the composite formatter writes them, bools as
// "True"/"False", byte arrays as "01-A2-FF", dates as "MM/dd/yyyy HH:mm:ss" in UTC.
#include "kernel/variable/Variable.h"

#include "kernel/utility/Text.h"
#include "platform/engine/Utf8.h"
#include "platform/reflect/TypeName.h"

#include <array>

namespace Quillborne::Framework::Detail {

namespace {

// Gives every supported value kind its display name and its text through explicit specializations
// of VariableKind, and builds the error raised when a value of another type turns up. Numbers and
// composite values go through Fmt into the shared text formatter, UTF-16 kinds through
// Utf16ToUtf8, and handles are tested for null before they are asked for a name. The functions
// keep no state of their own. What they share is the text below, which stands for an empty object,
// a null handle and a null C string.
constexpr const char* NullText = "<Null>";

using Engine::AppendUtf8;

// High surrogates carry the upper ten bits of a code point beyond U+FFFF, low ones the lower ten.
// The two ranges do not overlap, so a unit's role is known without its neighbours.
bool IsHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLowSurrogate(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

// A surrogate without its partner cannot be written as UTF-8; it becomes U+FFFD.
std::string Utf16ToUtf8(std::u16string_view text)
{
    std::string out;
    // A lower bound, exact for ASCII: each UTF-16 unit yields at least one byte, and other text
    // makes the string grow.
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        // The length test comes before text[i + 1] is read, so a high surrogate at the very end
        // falls through to the replacement branch.
        if (IsHighSurrogate(c) && i + 1 < text.size() && IsLowSurrogate(text[i + 1])) {
            // For D83D DE00: 0x3D << 10 is 0xF400, plus 0x10000 is 0x1F400, plus 0x200 gives
            // U+1F600.
            AppendUtf8(out, 0x10000 + ((static_cast<char32_t>(c) - 0xD800) << 10) + (text[i + 1] - 0xDC00));
            // Steps over the low half; without this it would be met again as a lone surrogate and
            // add a U+FFFD.
            ++i;
        } else if (IsHighSurrogate(c) || IsLowSurrogate(c)) {
            // One unit is replaced and the next is judged by itself, so D83D 0041 gives U+FFFD
            // followed by "A".
            AppendUtf8(out, 0xFFFD);
        } else {
            AppendUtf8(out, c);
        }
    }
    return out;
}

// The arguments are inserted as they are and not scanned for items, so braces inside an object's
// name do no harm. Braces in the format itself must be doubled to be literal.
template <typename... Args>
std::string Fmt(const char* format, const Args&... args)
{
    return Utility::Text::Format(format, args...);
}

}  // namespace

// The result is a string of its own, built while the full name it is cut from still exists.
std::string ShortTypeName(const std::type_info& type)
{
    return std::string(Engine::Reflect::ShortNameOf(Engine::Reflect::FullNameOf(type)));
}

std::string FullTypeName(const std::type_info& type)
{
    return Engine::Reflect::FullNameOf(type);
}

// Does not return to its caller: it ends in an exception naming both types in full.
void ThrowWrongKind(const std::type_info& expected, const std::type_info& actual)
{
    // An empty std::any reports typeid(void) as its type, so that case is shown as a missing value
    // and not as a type name.
    const std::string given = actual == typeid(void) ? std::string(NullText) : FullTypeName(actual);
    throw QuillborneFrameworkException(
        Fmt("Value type is invalid, expected '{0}' but got '{1}'.", FullTypeName(expected), given));
}

// ---- Numbers, text and time ----

template <> std::string VariableKind<bool>::Name() { return "Boolean"; }
template <> std::string VariableKind<bool>::Text(const bool& v) { return v ? "True" : "False"; }
template <> std::string VariableKind<std::uint8_t>::Name() { return "Byte"; }
template <> std::string VariableKind<std::uint8_t>::Text(const std::uint8_t& v) { return Fmt("{0}", v); }
template <> std::string VariableKind<std::int8_t>::Name() { return "SByte"; }
template <> std::string VariableKind<std::int8_t>::Text(const std::int8_t& v) { return Fmt("{0}", v); }
template <> std::string VariableKind<char16_t>::Name() { return "Char"; }
// The view has an explicit length of 1 because no terminator follows a single char16_t. Half of a
// surrogate pair held here comes out as U+FFFD.
template <> std::string VariableKind<char16_t>::Text(const char16_t& v) { return Utf16ToUtf8(std::u16string_view(&v, 1)); }
template <> std::string VariableKind<std::int16_t>::Name() { return "Int16"; }
template <> std::string VariableKind<std::int16_t>::Text(const std::int16_t& v) { return Fmt("{0}", v); }
template <> std::string VariableKind<std::uint16_t>::Name() { return "UInt16"; }
template <> std::string VariableKind<std::uint16_t>::Text(const std::uint16_t& v) { return Fmt("{0}", v); }
template <> std::string VariableKind<std::int32_t>::Name() { return "Int32"; }
template <> std::string VariableKind<std::int32_t>::Text(const std::int32_t& v) { return Fmt("{0}", v); }
template <> std::string VariableKind<std::uint32_t>::Name() { return "UInt32"; }
template <> std::string VariableKind<std::uint32_t>::Text(const std::uint32_t& v) { return Fmt("{0}", v); }
template <> std::string VariableKind<std::int64_t>::Name() { return "Int64"; }
template <> std::string VariableKind<std::int64_t>::Text(const std::int64_t& v) { return Fmt("{0}", v); }
template <> std::string VariableKind<std::uint64_t>::Name() { return "UInt64"; }
template <> std::string VariableKind<std::uint64_t>::Text(const std::uint64_t& v) { return Fmt("{0}", v); }
template <> std::string VariableKind<float>::Name() { return "Single"; }
template <> std::string VariableKind<float>::Text(const float& v) { return Fmt("{0}", v); }
template <> std::string VariableKind<double>::Name() { return "Double"; }
template <> std::string VariableKind<double>::Text(const double& v) { return Fmt("{0}", v); }
template <> std::string VariableKind<Decimal>::Name() { return "Decimal"; }
// Keeps the written scale, so 1.5 and 1.50 compare equal yet print differently.
template <> std::string VariableKind<Decimal>::Text(const Decimal& v) { return v.ToString(); }
template <> std::string VariableKind<DateTime>::Name() { return "DateTime"; }

template <> std::string VariableKind<DateTime>::Text(const DateTime& v)
{
    using namespace std::chrono;
    // floor rounds towards the past, also before 1970: half a second before the epoch becomes -1
    // s, while truncation would give 0 and show the wrong day.
    const auto seconds = floor<std::chrono::seconds>(v);
    // Flooring again keeps seconds - day within 0 to 86399. For -1 s the day is -1 and the rest
    // 86399 s, giving 12/31/1969 23:59:59.
    const auto day = floor<days>(seconds);
    const year_month_day date(day);
    const hh_mm_ss time(seconds - day);
    // The month comes first: 5 March 2024 starts "03/05/2024". The chrono fields are class types,
    // hence the casts to plain numbers.
    return Fmt("{0:d2}/{1:d2}/{2:d4} {3:d2}:{4:d2}:{5:d2}", static_cast<unsigned>(date.month()),
               static_cast<unsigned>(date.day()), static_cast<int>(date.year()), time.hours().count(),
               time.minutes().count(), time.seconds().count());
}

template <> std::string VariableKind<std::string>::Name() { return "String"; }
template <> std::string VariableKind<std::string>::Text(const std::string& v) { return v; }
template <> std::string VariableKind<std::vector<std::uint8_t>>::Name() { return "Byte[]"; }

template <> std::string VariableKind<std::vector<std::uint8_t>>::Text(const std::vector<std::uint8_t>& v)
{
    constexpr std::array<char, 16> hex{'0', '1', '2', '3', '4', '5', '6', '7',
                                       '8', '9', 'A', 'B', 'C', 'D', 'E', 'F'};
    std::string out;
    // Two digits and a dash per byte, one character more than a non-empty array needs.
    out.reserve(v.size() * 3);
    for (const std::uint8_t b : v) {
        // Puts the dash before each byte but the first, so an empty array gives an empty text.
        if (!out.empty()) out += '-';
        // The high half goes first: 0xA2 gives index 10, "A", then index 2, "2".
        out += hex[b >> 4];
        out += hex[b & 0xF];
    }
    return out;
}

template <> std::string VariableKind<std::u16string>::Name() { return "Char[]"; }
// Sees the whole text at once, so surrogate pairs are joined, which the single Char kind cannot
// do.
template <> std::string VariableKind<std::u16string>::Text(const std::u16string& v) { return Utf16ToUtf8(v); }

// ---- Engine values ----

template <> std::string VariableKind<Engine::Color>::Name() { return "Color"; }
template <> std::string VariableKind<Engine::Color>::Text(const Engine::Color& v) { return Fmt("RGBA({0}, {1}, {2}, {3})", v.r, v.g, v.b, v.a); }
template <> std::string VariableKind<Engine::Color32>::Name() { return "Color32"; }
template <> std::string VariableKind<Engine::Color32>::Text(const Engine::Color32& v) { return Fmt("RGBA({0}, {1}, {2}, {3})", v.r, v.g, v.b, v.a); }
template <> std::string VariableKind<Engine::Vector2>::Name() { return "Vector2"; }
template <> std::string VariableKind<Engine::Vector2>::Text(const Engine::Vector2& v) { return Fmt("({0}, {1})", v.x, v.y); }
template <> std::string VariableKind<Engine::Vector3>::Name() { return "Vector3"; }
template <> std::string VariableKind<Engine::Vector3>::Text(const Engine::Vector3& v) { return Fmt("({0}, {1}, {2})", v.x, v.y, v.z); }
template <> std::string VariableKind<Engine::Vector4>::Name() { return "Vector4"; }
template <> std::string VariableKind<Engine::Vector4>::Text(const Engine::Vector4& v) { return Fmt("({0}, {1}, {2}, {3})", v.x, v.y, v.z, v.w); }
template <> std::string VariableKind<Engine::Quaternion>::Name() { return "Quaternion"; }
// Same form as Vector4; only Name() tells the two kinds apart.
template <> std::string VariableKind<Engine::Quaternion>::Text(const Engine::Quaternion& v) { return Fmt("({0}, {1}, {2}, {3})", v.x, v.y, v.z, v.w); }
template <> std::string VariableKind<Engine::Rect>::Name() { return "Rect"; }
template <> std::string VariableKind<Engine::Rect>::Text(const Engine::Rect& v) { return Fmt("(x:{0}, y:{1}, width:{2}, height:{3})", v.x, v.y, v.width, v.height); }

// ---- Objects ----

template <> std::string VariableKind<std::any>::Name() { return "Object"; }

// Held values the formatter knows print as themselves; any other object prints as its type's
// full name, as an object without a text of its own does.
template <> std::string VariableKind<std::any>::Text(const std::any& v)
{
    if (!v.has_value()) return NullText;
    // The pointer form of any_cast gives null on a mismatch instead of throwing, and it matches
    // the exact type without conversions. A held short therefore passes every test below and
    // prints as its type name.
    if (const auto* s = std::any_cast<std::string>(&v)) return *s;
    // A null pointer is caught here because building a std::string from it is undefined.
    if (const auto* s = std::any_cast<const char*>(&v)) return *s != nullptr ? std::string(*s) : NullText;
    if (const auto* b = std::any_cast<bool>(&v)) return VariableKind<bool>::Text(*b);
    if (const auto* n = std::any_cast<int>(&v)) return Fmt("{0}", *n);
    if (const auto* n = std::any_cast<unsigned>(&v)) return Fmt("{0}", *n);
    // long and long long are distinct types even where their sizes agree, and 64-bit integers may
    // be either, so both are tested.
    if (const auto* n = std::any_cast<long>(&v)) return Fmt("{0}", *n);
    if (const auto* n = std::any_cast<unsigned long>(&v)) return Fmt("{0}", *n);
    if (const auto* n = std::any_cast<long long>(&v)) return Fmt("{0}", *n);
    if (const auto* n = std::any_cast<unsigned long long>(&v)) return Fmt("{0}", *n);
    if (const auto* n = std::any_cast<float>(&v)) return Fmt("{0}", *n);
    if (const auto* n = std::any_cast<double>(&v)) return Fmt("{0}", *n);
    return FullTypeName(v.type());
}

template <> std::string VariableKind<EngineObject>::Name() { return "Trackable"; }

template <> std::string VariableKind<EngineObject>::Text(const EngineObject& v)
{
    // Names the static type Trackable whatever object is held, so all non-null handles print
    // alike.
    return v ? FullTypeName(typeid(Engine::Trackable)) : std::string(NullText);
}

template <> std::string VariableKind<SceneObjectHandle>::Name() { return "SceneObject"; }

template <> std::string VariableKind<SceneObjectHandle>::Text(const SceneObjectHandle& v)
{
    // Only the chosen arm is evaluated, so a null handle is not dereferenced.
    return v ? Fmt("{0} (SceneObject)", v->name()) : std::string(NullText);
}

template <> std::string VariableKind<TransformHandle>::Name() { return "Transform"; }

template <> std::string VariableKind<TransformHandle>::Text(const TransformHandle& v)
{
    // The name is taken from the scene object reached through the transform.
    return v ? Fmt("{0} (Transform)", v->sceneObject().name()) : std::string(NullText);
}

template <> std::string VariableKind<TextureHandle>::Name() { return "Texture2D"; }

template <> std::string VariableKind<TextureHandle>::Text(const TextureHandle& v)
{
    return v ? Fmt("{0} (Texture2D)", v->name()) : std::string(NullText);
}

template <> std::string VariableKind<MaterialHandle>::Name() { return "Material"; }

template <> std::string VariableKind<MaterialHandle>::Text(const MaterialHandle& v)
{
    // The suffix keeps a material apart from a texture of the same name, and one named "<Null>"
    // apart from a null handle.
    return v ? Fmt("{0} (Material)", v->name()) : std::string(NullText);
}

}  // namespace Quillborne::Framework::Detail
