// The mapping between C++ values and JSON: which C++ types become which JSON kinds, written
// through JsonWriter and read from a parsed nlohmann value. JsonHelper is its public face.
//
// Writing: bool as true/false; every integer width and enums (their underlying value) as JSON
// integers; float and double as numbers with a decimal point or exponent; std::string as a
// string; std::vector and std::array as arrays; std::map and std::unordered_map with text,
// integer or enum keys as objects (keys in sorted order, so equal maps give equal texts);
// registered types (JsonFields.h) as objects in list order; std::optional, std::unique_ptr and
// std::shared_ptr as null when empty; nlohmann values as they are. Json::Converter<T> takes
// over any type it is specialised for.
//
// Reading: members are matched by exact name, unknown members are skipped and missing ones keep
// their values. A JSON kind that does not fit the member, or a number out of its range, throws a
// JsonError naming the member path. null empties optionals and pointers; for a text, container
// or object member it counts as missing (peers write null for an absent reference); for a bool,
// number or enum it is a kind error. A registered type with EndInit() has it called once its
// members are read.
#pragma once

#include "services/json/JsonError.h"
#include "services/json/JsonFields.h"
#include "services/json/JsonWriter.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <concepts>
#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Quillborne::Framework::Json {

// Specialise with `static void Write(JsonWriter&, const T&)` and
// `static void Read(const nlohmann::ordered_json&, T&)` to give a type a form of its own.
template <typename T>
struct Converter;

// Reading refuses values nested deeper than this (recursive types meet hostile input).
inline constexpr int MaxReadDepth = JsonWriter::MaxDepth;

namespace Detail {

// Depends on T so that a static_assert naming it fires when the branch holding it is instantiated,
// not when the template is merely parsed.
template <typename T>
inline constexpr bool AlwaysFalse = false;

// These traits match the exact library template. A class derived from std::vector, for one, does
// not count as a vector and needs a field list or a Converter.
template <typename T> struct IsVector : std::false_type {};
template <typename T, typename A> struct IsVector<std::vector<T, A>> : std::true_type {};
template <typename T> struct IsStdArray : std::false_type {};
template <typename T, std::size_t N> struct IsStdArray<std::array<T, N>> : std::true_type {};
template <typename T> struct IsMap : std::false_type {};
template <typename K, typename V, typename C, typename A> struct IsMap<std::map<K, V, C, A>> : std::true_type {
    // Tells WriteMap that iteration already follows the map's own comparator, so no sorting pass
    // is needed.
    static constexpr bool sorted = true;
};
template <typename K, typename V, typename H, typename E, typename A>
struct IsMap<std::unordered_map<K, V, H, E, A>> : std::true_type {
    static constexpr bool sorted = false;
};
template <typename T> struct IsOptional : std::false_type {};
template <typename T> struct IsOptional<std::optional<T>> : std::true_type {};
// Matches the default deleter alone, which is also what std::make_unique produces in ReadValue. A
// pointer with a custom deleter has no JSON form here unless a Converter supplies one.
template <typename T> struct IsUniquePtr : std::false_type {};
template <typename T> struct IsUniquePtr<std::unique_ptr<T>> : std::true_type {};
template <typename T> struct IsSharedPtr : std::false_type {};
template <typename T> struct IsSharedPtr<std::shared_ptr<T>> : std::true_type {};

template <typename T>
concept Dynamic = std::same_as<T, nlohmann::ordered_json> || std::same_as<T, nlohmann::json>;

// Character types are integral in C++, so without this exclusion a char would be written as its
// code number. std::in_range does not accept them either. signed char and unsigned char, and so
// the usual 8-bit integer types, stay integers.
template <typename T>
concept Character = std::same_as<T, char> || std::same_as<T, wchar_t> || std::same_as<T, char8_t> ||
                    std::same_as<T, char16_t> || std::same_as<T, char32_t>;

template <typename T>
concept Integer = std::integral<T> && !std::same_as<T, bool> && !Character<T>;

// Converter is declared but not defined, so this is false until someone specialises it. Write
// alone is probed, yet a match takes over reading as well, so a specialisation for a type that is
// read needs both functions.
template <typename T>
concept HasConverter = requires(JsonWriter& writer, const T& value) { Converter<T>::Write(writer, value); };

// Members for which a JSON null means "absent": they have no null of their own.
template <typename T>
constexpr bool NullCountsAsMissing()
{
    // A registered type with a Converter is left out, so its Read gets to see the null. Optionals,
    // pointers and nlohmann values are absent because they can hold a null themselves.
    return std::same_as<T, std::string> || IsVector<T>::value || IsStdArray<T>::value || IsMap<T>::value ||
           (Registered<T> && !HasConverter<T>);
}

inline std::string KindOf(const nlohmann::ordered_json& value)
{
    switch (value.type()) {
    case nlohmann::json::value_t::null: return "null";
    case nlohmann::json::value_t::boolean: return "a boolean";
    case nlohmann::json::value_t::number_integer:
    case nlohmann::json::value_t::number_unsigned: return "an integer";
    case nlohmann::json::value_t::number_float: return "a number with a fraction or exponent";
    case nlohmann::json::value_t::string: return "a string";
    case nlohmann::json::value_t::array: return "an array";
    case nlohmann::json::value_t::object: return "an object";
    default: return "a value of no JSON kind";
    }
}

// Being noreturn lets value-returning callers such as ReadInteger end on this call without a
// return statement.
[[noreturn]] inline void KindMismatch(const char* expected, const nlohmann::ordered_json& found)
{
    throw JsonError(std::string("expected ") + expected + ", found " + KindOf(found));
}

template <Integer I>
std::string IntegerName()
{
    // digits leaves out the sign bit, so it is added back for signed types: int32_t gives 31 + 1 =
    // 32, uint8_t gives 8 + 0 = 8.
    return std::string(std::is_signed_v<I> ? "a signed " : "an unsigned ") +
           std::to_string(std::numeric_limits<I>::digits + (std::is_signed_v<I> ? 1 : 0)) + "-bit integer";
}

template <Integer I, typename V>
I NarrowInteger(V value)
{
    // std::in_range compares by mathematical value, so -1 is refused for an unsigned type instead
    // of wrapping to a large number. 300 read into a uint8_t fails with "300 does not fit in an
    // unsigned 8-bit integer".
    if (!std::in_range<I>(value)) throw JsonError(std::to_string(value) + " does not fit in " + IntegerName<I>());
    return static_cast<I>(value);
}

template <Integer I>
I ReadInteger(const nlohmann::ordered_json& json)
{
    // The unsigned test has to come first: nlohmann's is_number_integer is also true for unsigned
    // values, and 18446744073709551615 fetched as int64_t would come out as -1.
    if (json.is_number_unsigned()) return NarrowInteger<I>(json.get<std::uint64_t>());
    if (json.is_number_integer()) return NarrowInteger<I>(json.get<std::int64_t>());
    if (json.is_number_float()) {
        // 1e3 is an integer written another way; 1.5 is not.
        const double value = json.get<double>();
        if (std::trunc(value) != value) KindMismatch("an integer", json);
        constexpr double low = static_cast<double>(std::numeric_limits<I>::min());  // 0 or -2^n: exact
        // The bound is exclusive because the maximum of a 64-bit type has no exact double:
        // INT64_MAX would round up to 2^63, and a "greater than max" test would let 2^63 through
        // to an undefined cast. For int32_t, high is 2147483648, so 2147483647.0 passes and
        // 2147483648.0 is refused.
        const double high = std::ldexp(1.0, std::numeric_limits<I>::digits);     // first value past max
        if (value < low || value >= high) throw JsonError(JsonWriter::FormatDouble(value) + " does not fit in " + IntegerName<I>());
        return static_cast<I>(value);
    }
    KindMismatch("an integer", json);
}

// The inverse of KeyFromText. An enum key becomes the number of its underlying type, not a name,
// so renumbering enumerators changes the meaning of stored texts.
template <typename Map>
std::string KeyText(const typename Map::key_type& key)
{
    using K = typename Map::key_type;
    if constexpr (std::same_as<K, std::string>) {
        return key;
    } else if constexpr (std::is_enum_v<K>) {
        return std::to_string(static_cast<std::underlying_type_t<K>>(key));
    } else if constexpr (Integer<K>) {
        return std::to_string(key);
    } else {
        static_assert(AlwaysFalse<K>, "JSON object keys are texts: use std::string, integer or enum keys");
    }
}

// Turns an object key back into the map's key type. Enums recurse once on their underlying type,
// so they get the same range check as plain integers.
template <typename K>
K KeyFromText(const std::string& text)
{
    if constexpr (std::same_as<K, std::string>) {
        return text;
    } else if constexpr (std::is_enum_v<K>) {
        return static_cast<K>(KeyFromText<std::underlying_type_t<K>>(text));
    } else {
        K key{};
        const char* end = text.data() + text.size();
        const auto result = std::from_chars(text.data(), end, key);
        // Range is tested before syntax so that "300" for a uint8_t is reported as too large, not
        // as malformed. The next test demands that the whole text was consumed: "12a" stops before
        // the end and is refused, as is an empty key. from_chars skips no white space and takes no
        // leading plus sign.
        if (result.ec == std::errc::result_out_of_range) throw JsonError("the key " + text + " does not fit in " + IntegerName<K>());
        if (result.ec != std::errc() || result.ptr != end || text.empty()) throw JsonError("the key '" + text + "' is not an integer");
        return key;
    }
}

// The outermost value has depth 0, and a depth equal to MaxReadDepth still passes. Arrays, maps
// and registered objects call this before descending and hand depth + 1 to their contents.
inline void CheckDepth(int depth)
{
    if (depth > MaxReadDepth) throw JsonError("nesting deeper than " + std::to_string(MaxReadDepth) + " levels");
}

}  // namespace Detail

// Declared ahead because the helpers below and these two functions call each other recursively.
// The default depth is given here and cannot be repeated at the definition.
template <typename T>
void WriteValue(JsonWriter& writer, const T& value);
template <typename T>
void ReadValue(const nlohmann::ordered_json& json, T& value, int depth = 0);

namespace Detail {

template <typename Entry, typename T>
decltype(auto) EntryValue(const Entry& entry, const T& obj)
{
    // The parentheses matter: with decltype(auto) they make the result a reference to the member,
    // so a large container is not copied just to be written. A getter's result is passed on
    // exactly as it returns it, by value or by reference.
    if constexpr (requires { entry.member; })
        return (obj.*entry.member);
    else
        return (obj.*entry.getter)();
}

template <Registered T>
void WriteObject(JsonWriter& writer, const T& obj)
{
    writer.BeginObject();
    ForEachField<T>([&](const auto& entry) {
        writer.Key(entry.name);
        try {
            WriteValue(writer, EntryValue(entry, obj));
        } catch (JsonError& error) {
            // Catching by reference and rethrowing with a bare throw keeps the same exception
            // object, so each level's step adds to one path. After a failure the object is left
            // unclosed in the writer's text, which JsonHelper::ToJson discards.
            error.PrependMember(entry.name);
            throw;
        }
    });
    writer.EndObject();
}

// A field is read in place, so a nested object keeps whatever its JSON leaves out. A property is
// read into a fresh Value first, so there the omitted parts take their defaults. A property
// without a setter ignores its JSON altogether, whatever its kind.
template <typename Entry, typename T>
void ReadEntry(const Entry& entry, const nlohmann::ordered_json& json, T& obj, int depth)
{
    using Value = typename Entry::Value;
    if constexpr (requires { entry.member; }) {
        ReadValue(json, obj.*entry.member, depth);
    } else if constexpr (!std::is_same_v<std::remove_cv_t<decltype(entry.setter)>, std::nullptr_t>) {
        // Without this return, ReadValue would leave the fresh value untouched and the setter
        // would then overwrite the present one with a default.
        if (json.is_null() && NullCountsAsMissing<Value>()) return;
        Value value{};
        ReadValue(json, value, depth);
        (obj.*entry.setter)(std::move(value));
    }
}

template <Registered T>
void ReadObject(const nlohmann::ordered_json& json, T& obj, int depth)
{
    if (!json.is_object()) KindMismatch("an object", json);
    // Walks the field list and looks each name up, so members are read in list order whatever
    // their order in the text. Setters that depend on one another can rely on that.
    ForEachField<T>([&](const auto& entry) {
        const auto found = json.find(entry.name);
        if (found == json.end()) return;
        try {
            ReadEntry(entry, *found, obj, depth + 1);
        } catch (JsonError& error) {
            error.PrependMember(entry.name);
            throw;
        }
    });
    // Runs after the whole list has been read without failure, and nested objects finish theirs
    // before the outer one. A member that is missing or null never gets here, so its EndInit is
    // not called.
    if constexpr (requires { obj.EndInit(); }) obj.EndInit();
}

template <typename Range>
void WriteArray(JsonWriter& writer, const Range& range)
{
    writer.BeginArray();
    std::size_t index = 0;
    for (const auto& item : range) {
        try {
            WriteValue(writer, item);
        } catch (JsonError& error) {
            error.PrependIndex(index);
            throw;
        }
        ++index;
    }
    writer.EndArray();
}

template <typename Map>
void WriteMap(JsonWriter& writer, const Map& map)
{
    using Entry = const typename Map::value_type*;
    // Sorts pointers to the entries, not copies, which also works when the mapped type cannot be
    // copied. They stay valid because the map is not changed while it is written.
    std::vector<Entry> entries;
    entries.reserve(map.size());
    for (const auto& entry : map) entries.push_back(&entry);
    // Orders by key value, not by key text: integer keys 2 and 10 are written in that order,
    // although "10" sorts before "2" as text.
    if constexpr (!IsMap<Map>::sorted)
        std::sort(entries.begin(), entries.end(), [](Entry a, Entry b) { return a->first < b->first; });
    writer.BeginObject();
    for (Entry entry : entries) {
        const std::string key = KeyText<Map>(entry->first);
        writer.Key(key);
        try {
            WriteValue(writer, entry->second);
        } catch (JsonError& error) {
            error.PrependKey(key);
            throw;
        }
    }
    writer.EndObject();
}

template <typename T>
void ReadElement(const nlohmann::ordered_json& item, T& target, std::size_t index, int depth)
{
    try {
        ReadValue(item, target, depth);
    } catch (JsonError& error) {
        // Paths grow from the inside out. If "name" fails in the third element of "items", the
        // path goes from "name" to "[2].name" here, then to "items[2].name" in ReadObject.
        error.PrependIndex(index);
        throw;
    }
}

}  // namespace Detail

template <typename T>
void WriteValue(JsonWriter& writer, const T& value)
{
    using namespace Detail;
    // The Converter test leads so that a specialisation can override a built-in form or a field
    // list.
    if constexpr (HasConverter<T>) {
        Converter<T>::Write(writer, value);
    } else if constexpr (std::same_as<T, bool>) {
        writer.Bool(value);
    } else if constexpr (Integer<T>) {
        if constexpr (std::is_signed_v<T>)
            writer.Int(value);
        else
            writer.UInt(value);
    } else if constexpr (std::is_enum_v<T>) {
        WriteValue(writer, static_cast<std::underlying_type_t<T>>(value));
    } else if constexpr (std::same_as<T, float>) {
        writer.Float(value);
    } else if constexpr (std::same_as<T, double>) {
        writer.Double(value);
    } else if constexpr (std::same_as<T, std::string> || std::same_as<T, std::string_view>) {
        writer.String(value);
    } else if constexpr (std::same_as<T, const char*> || std::same_as<T, char*>) {
        // Text pointers are handled before the general pointer branch, which would write just the
        // first character's type, and a null one must not reach String.
        if (value == nullptr)
            writer.Null();
        else
            writer.String(value);
    } else if constexpr (Dynamic<T>) {
        writer.Value(value);
    } else if constexpr (IsVector<T>::value || IsStdArray<T>::value) {
        WriteArray(writer, value);
    } else if constexpr (IsMap<T>::value) {
        // The pointee is written in place with no mark of sharing, so two shared_ptrs to one
        // object give two copies in the text and read back as two separate objects.
        WriteMap(writer, value);
    } else if constexpr (IsOptional<T>::value || IsUniquePtr<T>::value || IsSharedPtr<T>::value || std::is_pointer_v<T>) {
        if (value)
            WriteValue(writer, *value);
        else
            writer.Null();
    } else if constexpr (Registered<T>) {
        WriteObject(writer, value);
    } else {
        static_assert(AlwaysFalse<T>, "this type has no JSON form: give it a JsonFields list or a Json::Converter");
    }
}

template <typename T>
void ReadValue(const nlohmann::ordered_json& json, T& value, int depth)
{
    using namespace Detail;
    if constexpr (NullCountsAsMissing<T>()) {
        // Returns before a container is cleared: for a vector member, null keeps the present
        // elements while [] empties it.
        if (json.is_null()) return;
    }
    if constexpr (HasConverter<T>) {
        Converter<T>::Read(json, value);
    } else if constexpr (std::same_as<T, bool>) {
        if (!json.is_boolean()) KindMismatch("a boolean", json);
        value = json.get<bool>();
    } else if constexpr (Integer<T>) {
        value = ReadInteger<T>(json);
    } else if constexpr (std::is_enum_v<T>) {
        // The number is checked against the underlying type's range but not against the
        // enumerators, so code that switches on the result must expect unnamed values.
        value = static_cast<T>(ReadInteger<std::underlying_type_t<T>>(json));
    } else if constexpr (std::floating_point<T>) {
        // Integers are accepted too, so 3 reads as 3.0.
        if (!json.is_number()) KindMismatch("a number", json);
        const double number = json.get<double>();
        // Texts that round to the largest float (its shortest text does) still fit.
        if (!std::isfinite(static_cast<T>(number)))
            throw JsonError(JsonWriter::FormatDouble(number) + " does not fit in a " + (sizeof(T) == 4 ? "float" : "double"));
        value = static_cast<T>(number);
    } else if constexpr (std::same_as<T, std::string>) {
        if (!json.is_string()) KindMismatch("a string", json);
        value = json.get_ref<const std::string&>();
    } else if constexpr (std::same_as<T, nlohmann::ordered_json>) {
        value = json;
    } else if constexpr (std::same_as<T, nlohmann::json>) {
        // Rebuilds the value in nlohmann's default object type, which sorts members by key, so the
        // order of the text is lost here but kept in the ordered_json branch.
        value = nlohmann::json(json);
    } else if constexpr (IsVector<T>::value) {
        CheckDepth(depth);
        if (!json.is_array()) KindMismatch("an array", json);
        // The array replaces the old contents and is not appended to them. If an element fails,
        // the vector is left with those read before it.
        value.clear();
        value.reserve(json.size());
        std::size_t index = 0;
        for (const auto& item : json) {
            // A local is used because the elements of std::vector<bool> cannot be bound as bool&.
            // A null text element leaves it at its default and still takes its place: ["a", null]
            // gives "a" and an empty string.
            typename T::value_type element{};
            ReadElement(item, element, index++, depth + 1);
            value.push_back(std::move(element));
        }
    } else if constexpr (IsStdArray<T>::value) {
        CheckDepth(depth);
        if (!json.is_array()) KindMismatch("an array", json);
        // The size is fixed by the type, so a shorter or longer array is refused before any
        // element is touched.
        if (json.size() != value.size())
            throw JsonError("expected an array of " + std::to_string(value.size()) + " elements, found " + std::to_string(json.size()));
        // Elements are read in place, so a null text or object element keeps the value already
        // there.
        for (std::size_t index = 0; index < value.size(); ++index) ReadElement(json[index], value[index], index, depth + 1);
    } else if constexpr (IsMap<T>::value) {
        CheckDepth(depth);
        if (!json.is_object()) KindMismatch("an object", json);
        value.clear();
        for (auto it = json.begin(); it != json.end(); ++it) {
            typename T::mapped_type item{};
            try {
                // Converted inside the try so that a malformed key is reported under its own path
                // step.
                auto key = KeyFromText<typename T::key_type>(it.key());
                ReadValue(it.value(), item, depth + 1);
                // Different key texts may give one key: "1" and "01" both read as the integer 1,
                // and the later one wins.
                value.insert_or_assign(std::move(key), std::move(item));
            } catch (JsonError& error) {
                error.PrependKey(it.key());
                throw;
            }
        }
    } else if constexpr (IsOptional<T>::value) {
        if (json.is_null()) {
            value.reset();
        } else {
            // Read into a fresh object so nothing of the old value is merged in, and a failure
            // leaves the old one in place. The depth is passed on unchanged because an optional
            // adds no JSON nesting.
            typename T::value_type held{};
            ReadValue(json, held, depth);
            value = std::move(held);
        }
    } else if constexpr (IsUniquePtr<T>::value || IsSharedPtr<T>::value) {
        using Held = typename T::element_type;
        static_assert(!std::is_abstract_v<Held>, "a pointer to an abstract type cannot be read: the JSON names no concrete type");
        if (json.is_null()) {
            value.reset();
        } else {
            // Builds a new object and does not write through the old pointer, so other shared_ptr
            // owners of the previous object see no change. Assigning the unique_ptr hands over
            // ownership for both pointer kinds.
            auto held = std::make_unique<Held>();
            ReadValue(json, *held, depth);
            value = std::move(held);
        }
    } else if constexpr (Registered<T>) {
        CheckDepth(depth);
        ReadObject(json, value, depth);
    } else if constexpr (std::is_pointer_v<T>) {
        static_assert(AlwaysFalse<T>, "a raw pointer owns nothing to read into: use std::unique_ptr or std::shared_ptr");
    } else {
        static_assert(AlwaysFalse<T>, "this type has no JSON form: give it a JsonFields list or a Json::Converter");
    }
}

}  // namespace Quillborne::Framework::Json
