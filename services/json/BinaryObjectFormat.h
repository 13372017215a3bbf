// The binary object form of SerializeHelper: one self-describing record per object, holding
// the type's full name and the value the JSON mapping gives it, so it reads back through the
// same field lists. Little-endian throughout:
//
//   record := "QBOF" version(u8 = 1) text(type name) value
//   text   := u32 byte count, UTF-8 bytes
//   value  := tag(u8) then: 0 null | 1 false | 2 true | 3 i64 | 4 u64 | 5 IEEE-754 double |
//             6 text | 7 array: u32 count, values | 8 object: u32 count, (text key, value) pairs
//
// A record ends where its value ends, so one stream may hold several.
#pragma once

#include "kernel/base/QuillborneFrameworkException.h"
#include "platform/reflect/TypeName.h"
#include "services/json/JsonHelper.h"

#include <nlohmann/json.hpp>

#include <istream>
#include <string>
#include <string_view>

namespace Quillborne::Framework {

// One object read back from the binary form.
struct BinaryObject {
    std::string TypeName;
    nlohmann::ordered_json Value;

    // The object as a T. A record of another type throws QuillborneFrameworkException: the name
    // in the file never picks the type, the caller does.
    template <typename T>
    T As() const
    {
        const std::string& expected = Engine::Reflect::FullName<T>();
        if (TypeName != expected)
            throw QuillborneFrameworkException("The binary object is a " + TypeName + ", not a " + expected + ".");
        auto value = JsonHelper::FromJsonValue<T>(Value);
        return value ? std::move(*value) : T{};
    }
};

class BinaryObjectFormat {
public:
    BinaryObjectFormat() = delete;

    static constexpr std::string_view Magic = "QBOF";
    static constexpr unsigned char Version = 1;
    static constexpr int MaxDepth = 512;

    // The bytes of one record.
    static std::string Encode(std::string_view typeName, const nlohmann::ordered_json& value);
    // Reads one record from the stream's position. A bad or truncated record throws
    // QuillborneFrameworkException.
    static BinaryObject Read(std::istream& stream);
};

}  // namespace Quillborne::Framework
