// The strict reader of the game server's replies: one pass over the text, straight into the
// reply records, walking the records' JSON member lists.
//
// The rules: the body is one JSON object; keys match members exactly (letter case counts) and
// unknown keys are skipped with their whole value; an int takes an integer without fraction or
// exponent in the 32-bit range, a long one in the 64-bit range; a bool takes true or false; a
// text takes a string, and null leaves it unset; a record takes an object (null: unset); a list
// takes an array of objects (null: unset; [] is an empty list, not unset). Everything else fails
// the whole read. A key given twice counts with its last value only (a repeated record member
// is read into a fresh record), so an earlier value that would fail does not fail the read.
//
// The reason of a failure names the member path and the kind expected, never the body's text.
#pragma once

#include "platform/reflect/TypeName.h"
#include "services/json/JsonFields.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace Quillborne::AppComponent::Replies {

namespace Detail {

enum class Kind : std::uint8_t { Int, Long, Bool, Text, Record, List };

struct RecordType;

// One member of a record, type-erased so that one reading loop serves every record.
struct Member {
    std::string_view name;
    Kind kind;
    void* (*address)(void* record);
    // Record: puts a new record in the member and returns it. List: a new, empty list.
    void* (*fresh)(void* member);
    // List: appends a new element and returns it.
    void* (*append)(void* list);
    // Text, record and list: leaves the member unset.
    void (*unset)(void* member);
    // Record and list: the type of the record or of the list's elements.
    const RecordType* nested;
};

struct RecordType {
    std::string_view name;
    const Member* members;
    std::size_t count;
};

template <typename T> struct IsSharedPtr : std::false_type {};
template <typename T> struct IsSharedPtr<std::shared_ptr<T>> : std::true_type {
    using Element = T;
};
template <typename T> struct IsVector : std::false_type {};
template <typename T> struct IsVector<std::vector<T>> : std::true_type {
    using Element = T;
};

template <typename T>
const RecordType& RecordTypeOf();

template <typename T, std::size_t I>
constexpr Member MakeMember()
{
    constexpr const auto& entry = std::get<I>(Framework::Json::FieldsOf<T>().entries);
    using Value = typename std::remove_cvref_t<decltype(entry)>::Value;
    Member member{entry.name, Kind::Int,
                  [](void* record) -> void* {
                      constexpr const auto& e = std::get<I>(Framework::Json::FieldsOf<T>().entries);
                      return &(static_cast<T*>(record)->*e.member);
                  },
                  nullptr, nullptr, nullptr, nullptr};
    if constexpr (std::is_same_v<Value, int>) {
        member.kind = Kind::Int;
    } else if constexpr (std::is_same_v<Value, std::int64_t>) {
        member.kind = Kind::Long;
    } else if constexpr (std::is_same_v<Value, bool>) {
        member.kind = Kind::Bool;
    } else if constexpr (std::is_same_v<Value, std::optional<std::string>>) {
        member.kind = Kind::Text;
        member.unset = [](void* slot) { static_cast<Value*>(slot)->reset(); };
    } else if constexpr (IsSharedPtr<Value>::value && IsVector<typename IsSharedPtr<Value>::Element>::value) {
        using Element = typename IsVector<typename IsSharedPtr<Value>::Element>::Element;
        member.kind = Kind::List;
        member.fresh = [](void* slot) -> void* {
            auto& list = *static_cast<Value*>(slot);
            list = std::make_shared<std::vector<Element>>();
            return list.get();
        };
        member.unset = [](void* slot) { static_cast<Value*>(slot)->reset(); };
        member.append = [](void* list) -> void* { return &static_cast<std::vector<Element>*>(list)->emplace_back(); };
        member.nested = &RecordTypeOf<Element>();
    } else if constexpr (IsSharedPtr<Value>::value) {
        using Element = typename IsSharedPtr<Value>::Element;
        member.kind = Kind::Record;
        member.fresh = [](void* slot) -> void* {
            auto& record = *static_cast<Value*>(slot);
            record = std::make_shared<Element>();
            return record.get();
        };
        member.unset = [](void* slot) { static_cast<Value*>(slot)->reset(); };
        member.nested = &RecordTypeOf<Element>();
    } else {
        static_assert(sizeof(Value) == 0,
                      "a reply member is int, int64_t, bool, optional<string>, shared_ptr<record> or "
                      "shared_ptr<vector<record>>");
    }
    return member;
}

template <typename T, std::size_t... I>
const RecordType& MakeRecordType(std::index_sequence<I...>)
{
    static const Member members[] = {MakeMember<T, I>()...};
    static const RecordType type{Engine::Reflect::ShortName<T>(), members, sizeof...(I)};
    return type;
}

template <typename T>
const RecordType& RecordTypeOf()
{
    return MakeRecordType<T>(std::make_index_sequence<std::remove_cvref_t<decltype(Framework::Json::FieldsOf<T>())>::size>{});
}

// Reads `body` into the record at `out` (every member at its default); false with `error` set.
bool ReadRecord(std::string_view body, void* out, const RecordType& type, std::string& error);

}  // namespace Detail

class ReplyReader {
public:
    ReplyReader() = delete;

    // Containers may nest this deep in a reply (the outermost object is 1), known or not.
    static constexpr int MaxDepth = 64;

    // Reads `body` into a new T and moves it into `out`. On failure `out` is left as it was and
    // `error` holds a one-line reason (member path and kind).
    template <typename T>
    [[nodiscard]] static bool Read(std::string_view body, T& out, std::string& error)
    {
        T fresh{};
        if (!Detail::ReadRecord(body, &fresh, Detail::RecordTypeOf<T>(), error)) return false;
        out = std::move(fresh);
        return true;
    }
};

}  // namespace Quillborne::AppComponent::Replies
