// Reads a JSON text straight into a registered type, from the JSON reader's calls, without building
// the document first: table rows, settings and replies are read many at a time. Nested
// registered members are read the same way; every other member's value (a scalar, an array, a
// map, an optional, a type with a Converter) is collected on its own and converted by
// JsonCodec's ReadValue, so each member follows exactly the rules (kinds, ranges, null) and
// failure messages of the document form. Members are applied in the order the text gives them;
// a member given twice ends with its last value, as in the document form.
#pragma once

#include "services/json/JsonCodec.h"

#include <nlohmann/json.hpp>

#include <array>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Quillborne::Framework::Json {

// Registered types that the reader fills member by member.
template <typename T>
concept ReadableAsText = Registered<T> && !Detail::HasConverter<T>;

namespace Detail {

// What the reader knows of one registered type: its members by name, how each is read.
struct TextMember {
    std::string_view name;
    // Reads the member from a collected value; prepends the member's name to a JsonError.
    void (*read)(void* obj, const nlohmann::ordered_json& value, int depth);
    // The member itself when it is a registered data member read in place, else null.
    void* (*nested)(void* obj);
    const struct TextType* nestedType;
    // Moves a text into the member when it is a std::string data member, else null.
    void (*takeString)(void* obj, std::string& value);
    // Read an integer into the member when it is an integer data member, else null: the same
    // range check and message as reading it from a collected value.
    void (*readUnsigned)(void* obj, std::uint64_t value);
    void (*readSigned)(void* obj, std::int64_t value);
};

struct TextType {
    const TextMember* members;
    std::size_t count;
    void (*endInit)(void* obj);
};

template <ReadableAsText T>
const TextType& TextTypeOf();

template <typename T, std::size_t I, typename V>
void ReadIntegerMember(void* obj, V value)
{
    constexpr const auto& e = std::get<I>(FieldsOf<T>().entries);
    using Value = typename std::remove_cvref_t<decltype(e)>::Value;
    try {
        static_cast<T*>(obj)->*e.member = NarrowInteger<Value>(value);
    } catch (JsonError& error) {
        error.PrependMember(e.name);
        throw;
    }
}

template <typename T, std::size_t I>
constexpr TextMember MakeTextMember()
{
    constexpr const auto& entry = std::get<I>(FieldsOf<T>().entries);
    using Entry = std::remove_cvref_t<decltype(entry)>;
    using Value = typename Entry::Value;
    TextMember member{entry.name,
                      [](void* obj, const nlohmann::ordered_json& value, int depth) {
                          constexpr const auto& e = std::get<I>(FieldsOf<T>().entries);
                          try {
                              ReadEntry(e, value, *static_cast<T*>(obj), depth);
                          } catch (JsonError& error) {
                              error.PrependMember(e.name);
                              throw;
                          }
                      },
                      nullptr, nullptr, nullptr, nullptr, nullptr};
    if constexpr (requires { entry.member; } && std::same_as<Value, std::string>) {
        member.takeString = [](void* obj, std::string& value) {
            constexpr const auto& e = std::get<I>(FieldsOf<T>().entries);
            static_cast<T*>(obj)->*e.member = std::move(value);
        };
    }
    if constexpr (requires { entry.member; } && Integer<Value> && !HasConverter<Value>) {
        member.readUnsigned = [](void* obj, std::uint64_t value) { ReadIntegerMember<T, I>(obj, value); };
        member.readSigned = [](void* obj, std::int64_t value) { ReadIntegerMember<T, I>(obj, value); };
    }
    if constexpr (requires { entry.member; } && ReadableAsText<Value>) {
        member.nested = [](void* obj) -> void* {
            constexpr const auto& e = std::get<I>(FieldsOf<T>().entries);
            return &(static_cast<T*>(obj)->*e.member);
        };
        member.nestedType = &TextTypeOf<Value>();
    }
    return member;
}

template <typename T, std::size_t... I>
const TextType& MakeTextType(std::index_sequence<I...>)
{
    static const std::array<TextMember, sizeof...(I)> members{MakeTextMember<T, I>()...};
    static const TextType type{members.data(), members.size(), [](void* obj) {
                                   if constexpr (requires(T& t) { t.EndInit(); }) static_cast<T*>(obj)->EndInit();
                               }};
    return type;
}

template <ReadableAsText T>
const TextType& TextTypeOf()
{
    return MakeTextType<T>(std::make_index_sequence<std::remove_cvref_t<decltype(FieldsOf<T>())>::size>{});
}

// The reader's handler (platform/json/JsonReader.h). Three modes: filling an object member by member, collecting one
// member's value, or skipping a member the type does not have.
class TextSax {
public:
    using Json = nlohmann::ordered_json;

    TextSax(void* root, const TextType& type) : m_root(root), m_rootType(&type) {}

    bool null() { return Guarded([&] { Value(Json(nullptr)); }); }
    bool boolean(bool value) { return Guarded([&] { Value(Json(value)); }); }
    bool number_integer(Json::number_integer_t value)
    {
        return Guarded([&] {
            if (const TextMember* member = DirectMember(); member != nullptr && member->readSigned != nullptr)
                member->readSigned(m_frames.back().obj, value);
            else
                Value(Json(value));
        });
    }
    bool number_unsigned(Json::number_unsigned_t value)
    {
        return Guarded([&] {
            if (const TextMember* member = DirectMember(); member != nullptr && member->readUnsigned != nullptr)
                member->readUnsigned(m_frames.back().obj, value);
            else
                Value(Json(value));
        });
    }
    bool number_float(Json::number_float_t value) { return Guarded([&] { Value(Json(value)); }); }
    bool string(Json::string_t& value) { return Guarded([&] { String(value); }); }

    bool start_object() { return Guarded([&] { Start(Json::object()); }); }
    bool start_array() { return Guarded([&] { Start(Json::array()); }); }
    bool end_object() { return Guarded([&] { End(); }); }
    bool end_array() { return Guarded([&] { End(); }); }

    bool key(Json::string_t& name)
    {
        if (m_failure || m_skip > 0) return true;
        if (!m_collect.empty()) {
            m_key = std::move(name);
            return true;
        }
        Frame& frame = m_frames.back();
        frame.member = nullptr;
        for (std::size_t i = 0; i < frame.type->count; ++i)
            if (frame.type->members[i].name == name) {
                frame.member = &frame.type->members[i];
                // The document keeps only the last of a repeated member; reading each one as it
                // comes would let an earlier one fail the read or leave its values behind. The
                // parse stops here and the caller reads the document instead.
                if (!MarkSeen(frame, i)) {
                    m_repeated = true;
                    return false;
                }
                break;
            }
        return true;
    }

    // True when an object named one member twice: only the document form reads that as the
    // document does (the last one counts).
    bool Repeated() const { return m_repeated; }
    bool Failed() const { return static_cast<bool>(m_failure); }
    // True when the text was the literal null (no object).
    bool WasNull() const { return m_null; }
    // Raises the first failure of reading the members, once the whole text has parsed: a text
    // that is not JSON is reported as such first, as the document form does.
    void RethrowFailure() const
    {
        if (m_failure) std::rethrow_exception(m_failure);
    }

private:
    struct Frame {
        void* obj;
        const TextType* type;
        int depth;
        const TextMember* member;  // the member whose value comes next; null: none or unknown
        std::uint64_t seen = 0;            // the members met so far, the first 64 by bit
        std::vector<bool> seenBeyond;      // and any beyond, made only for types that have them
    };

    // The open objects: the first few in place, deeper ones on the heap (most texts are flat,
    // and a row read costs no allocation here).
    class FrameStack {
    public:
        bool empty() const { return m_size == 0; }
        std::size_t size() const { return m_size; }
        Frame& operator[](std::size_t i) { return i < kInline ? m_inline[i] : m_more[i - kInline]; }
        Frame& back() { return (*this)[m_size - 1]; }
        void push_back(Frame frame)
        {
            if (m_size < kInline)
                m_inline[m_size] = std::move(frame);
            else
                m_more.push_back(std::move(frame));
            ++m_size;
        }
        void pop_back()
        {
            --m_size;
            if (m_size >= kInline)
                m_more.pop_back();
            else
                m_inline[m_size] = Frame{};
        }

    private:
        static constexpr std::size_t kInline = 4;
        std::array<Frame, kInline> m_inline{};
        std::vector<Frame> m_more;
        std::size_t m_size = 0;
    };

    static bool MarkSeen(Frame& frame, std::size_t index)
    {
        if (index < 64) {
            const std::uint64_t bit = std::uint64_t{1} << index;
            if ((frame.seen & bit) != 0) return false;
            frame.seen |= bit;
            return true;
        }
        if (frame.seenBeyond.empty()) frame.seenBeyond.resize(frame.type->count);
        if (frame.seenBeyond[index]) return false;
        frame.seenBeyond[index] = true;
        return true;
    }

    // Runs one event's work; the first failure is kept (with the member path that leads to it)
    // and every later event only goes through the reader.
    template <typename Fn>
    bool Guarded(Fn&& fn)
    {
        if (m_failure) return true;
        try {
            fn();
        } catch (JsonError& error) {
            for (std::size_t i = m_frames.size(); i-- > 1;) error.PrependMember(m_frames[i - 1].member->name);
            m_failure = std::current_exception();
        } catch (...) {
            m_failure = std::current_exception();
        }
        return true;
    }

    // The member of the open object whose value comes next, when the value goes straight into
    // it (not skipped, not part of a collected value); else null.
    const TextMember* DirectMember()
    {
        if (m_skip != 0 || !m_collect.empty() || m_frames.empty()) return nullptr;
        return m_frames.back().member;
    }

    void String(std::string& value)
    {
        if (const TextMember* member = DirectMember(); member != nullptr && member->takeString != nullptr) {
            member->takeString(m_frames.back().obj, value);
            return;
        }
        Value(Json(std::move(value)));
    }

    void Value(Json&& value)
    {
        if (m_skip > 0) return;
        if (!m_collect.empty()) {
            Place(std::move(value));
        } else if (m_frames.empty()) {
            // The text is one scalar: null is no object; anything else is not a record.
            if (value.is_null())
                m_null = true;
            else
                KindMismatch("an object", value);
        } else if (const Frame& frame = m_frames.back(); frame.member != nullptr) {
            frame.member->read(frame.obj, value, frame.depth + 1);
        }
    }

    void Start(Json&& container)
    {
        if (m_skip > 0) {
            ++m_skip;
            return;
        }
        if (!m_collect.empty()) {
            m_collect.push_back(Place(std::move(container)));
            return;
        }
        const bool isObject = container.is_object();
        if (m_frames.empty()) {
            if (isObject)
                m_frames.push_back({m_root, m_rootType, 0, nullptr, 0, {}});
            else
                StartCollect(std::move(container));
            return;
        }
        const Frame& frame = m_frames.back();
        if (frame.member == nullptr) {
            m_skip = 1;
        } else if (isObject && frame.member->nested != nullptr) {
            try {
                CheckDepth(frame.depth + 1);
            } catch (JsonError& error) {
                error.PrependMember(frame.member->name);
                throw;
            }
            m_frames.push_back({frame.member->nested(frame.obj), frame.member->nestedType, frame.depth + 1, nullptr, 0, {}});
        } else {
            StartCollect(std::move(container));
        }
    }

    void End()
    {
        if (m_skip > 0) {
            --m_skip;
        } else if (!m_collect.empty()) {
            m_collect.pop_back();
            if (m_collect.empty()) FinishCollect();
        } else {
            const Frame frame = m_frames.back();
            frame.type->endInit(frame.obj);
            m_frames.pop_back();
            if (!m_frames.empty()) m_frames.back().member = nullptr;
        }
    }

    void StartCollect(Json&& container)
    {
        m_collected = std::move(container);
        m_collect.push_back(&m_collected);
    }

    // Puts a value into the container being collected; returns where it now lives.
    Json* Place(Json&& value)
    {
        Json& top = *m_collect.back();
        if (top.is_array()) {
            top.push_back(std::move(value));
            return &top.back();
        }
        Json& slot = top[m_key];
        slot = std::move(value);
        return &slot;
    }

    void FinishCollect()
    {
        Json value = std::move(m_collected);
        m_collected = nullptr;
        if (m_frames.empty()) KindMismatch("an object", value);  // the text is an array
        const Frame& frame = m_frames.back();
        frame.member->read(frame.obj, value, frame.depth + 1);
    }

    void* m_root;
    const TextType* m_rootType;
    FrameStack m_frames;
    std::vector<Json*> m_collect;
    Json m_collected;
    Json::string_t m_key;
    int m_skip = 0;
    bool m_null = false;
    bool m_repeated = false;
    std::exception_ptr m_failure;
};

}  // namespace Detail

}  // namespace Quillborne::Framework::Json
