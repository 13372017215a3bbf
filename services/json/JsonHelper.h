// The one way the system writes and reads JSON: settings objects, the save file, table rows,
// input events and server replies all pass through here. The type mapping is JsonCodec.h's.
//
// Failures throw QuillborneFrameworkException: a text that is not JSON, a member of the wrong
// kind or out of range (the message names the member path), a number with no JSON form (NaN,
// infinities) on writing. Callers that must not throw (the file forms) catch and log.
#pragma once

#include "kernel/base/QuillborneFrameworkException.h"
#include "platform/json/JsonReader.h"
#include "platform/reflect/TypeName.h"
#include "services/json/JsonCodec.h"
#include "services/json/JsonTextReader.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

namespace Quillborne::Framework {

class JsonHelper {
public:
    JsonHelper() = delete;

    // The compact JSON text of `obj`; an empty pointer or optional gives "null".
    template <typename T>
        requires(!std::is_array_v<T>)
    static std::string ToJson(const T& obj)
    {
        std::string text;
        Json::JsonWriter writer(text);
        try {
            Json::WriteValue(writer, obj);
        } catch (const Json::JsonError& error) {
            ThrowWriteError(Engine::Reflect::FullName<T>(), error);
        }
        return text;
    }

    static std::string ToJson(std::string_view text)
    {
        std::string json;
        Json::JsonWriter(json).String(text);
        return json;
    }

    // A T read from `str`; an empty (or blank) text and the text "null" give no object.
    template <typename T>
    static std::optional<T> FromJson(std::string_view str)
    {
        if constexpr (Json::ReadableAsText<T>)
            return ReadText<T>(str);
        else
            return FromJsonValue<T>(Parse(str, Engine::Reflect::FullName<T>()));
    }

    // The same for a value already parsed (a member of a larger reply, say).
    template <typename T>
    static std::optional<T> FromJsonValue(const nlohmann::ordered_json& json)
    {
        if (json.is_null()) return std::nullopt;
        std::optional<T> result(std::in_place);
        try {
            Json::ReadValue(json, *result);
        } catch (const Json::JsonError& error) {
            ThrowReadError(Engine::Reflect::FullName<T>(), error);
        }
        return result;
    }

    // A deep copy through JSON, so EndInit() runs on the copy. An empty pointer copies as empty.
    template <typename T>
    static T Clone(const T& t)
    {
        auto copy = FromJson<T>(ToJson(t));
        return copy ? std::move(*copy) : T{};
    }

    // Parses `text` keeping member order; a blank text gives null. `typeName` names the target
    // in the failure message.
    static nlohmann::ordered_json Parse(std::string_view text, std::string_view typeName = "a value");

private:
    // A record read from the reader's calls, member by member, with the same checks and
    // failures as parsing the document and reading from it.
    template <Json::ReadableAsText T>
    static std::optional<T> ReadText(std::string_view str)
    {
        const std::string_view typeName = Engine::Reflect::FullName<T>();
        if (IsBlank(str)) return std::nullopt;
        std::optional<T> result(std::in_place);
        Json::Detail::TextSax sax(&*result, Json::Detail::TextTypeOf<T>());
        ::Engine::Json::JsonReader reader(str);
        const auto status = reader.Read(sax, Json::MaxReadDepth);
        if (status == ::Engine::Json::JsonReader::Status::NotJson || status == ::Engine::Json::JsonReader::Status::TooDeep)
            CheckNesting(str, typeName, status == ::Engine::Json::JsonReader::Status::TooDeep);
        const bool read = status == ::Engine::Json::JsonReader::Status::Done;
        // A repeated member, or a failure that a later repeat of its member might have undone:
        // the document form decides, so both readings of a text always agree.
        if (sax.Repeated() || (read && sax.Failed())) return FromJsonValue<T>(Parse(str, typeName));
        if (!read) ThrowNotJson(typeName, reader.Failure());
        try {
            sax.RethrowFailure();
        } catch (const Json::JsonError& error) {
            ThrowReadError(typeName, error);
        }
        if (sax.WasNull()) return std::nullopt;
        return result;
    }

    // True for a text of white space alone (no value).
    static bool IsBlank(std::string_view text);
    // Throws for a text nested deeper than reading allows. The reader stops at the cap
    // (`reachedCap`); a text that fails to read before it is still counted whole, so a deep text
    // is refused as deep wherever it goes wrong.
    static void CheckNesting(std::string_view text, std::string_view typeName, bool reachedCap);
    [[noreturn]] static void ThrowNotJson(std::string_view typeName, std::string_view why);
    [[noreturn]] static void ThrowWriteError(std::string_view typeName, const Json::JsonError& error);
    [[noreturn]] static void ThrowReadError(std::string_view typeName, const Json::JsonError& error);
};

}  // namespace Quillborne::Framework
