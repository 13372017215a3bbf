// The system's JSON writer: compact, pure ASCII text with a fixed escape set, ints as integers
// and floating-point numbers that always show a decimal point or an exponent and read back
// to the same value. Every JSON text the system writes comes out of here.
#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>
#include <string_view>

namespace Quillborne::Framework::Json {

class JsonWriter {
public:
    // Objects and arrays nested deeper than this are refused, so that a hostile or cyclic
    // value cannot exhaust the stack.
    static constexpr int MaxDepth = 512;

    explicit JsonWriter(std::string& out) : m_out(out) {}

    void Null();
    void Bool(bool value);
    void Int(std::int64_t value);
    void UInt(std::uint64_t value);
    // NaN and the infinities have no JSON form: both throw a JsonError.
    void Float(float value);
    void Double(double value);
    void String(std::string_view utf8);

    void BeginObject();
    void Key(std::string_view utf8);
    void EndObject();
    void BeginArray();
    void EndArray();

    // A dynamic value, through the same rules as typed ones.
    void Value(const nlohmann::ordered_json& value);
    void Value(const nlohmann::json& value);

    // The texts the writer uses, for callers that need a single item.
    // Shortest text that reads back as the same float, also when read as a double and narrowed.
    static std::string FormatFloat(float value);
    static std::string FormatDouble(double value);
    // Appends FormatFloat's text; a non-finite value throws a JsonError and appends nothing.
    static void AppendFloat(std::string& out, float value);
    // Appends `utf8` as the body of a JSON string (no quotes). Invalid UTF-8 bytes become U+FFFD.
    static void AppendEscaped(std::string& out, std::string_view utf8);
    static bool IsValidUtf8(std::string_view text);

private:
    void Separate();
    void Enter();
    template <typename J>
    void WriteDynamic(const J& value);

    std::string& m_out;
    bool m_needComma = false;
    int m_depth = 0;
};

}  // namespace Quillborne::Framework::Json
