// Encoding and decoding of the binary object form.
#include "services/json/BinaryObjectFormat.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <limits>

namespace Quillborne::Framework {

namespace {

// Stores a JSON value as a binary record and reads it back. Encode writes Magic, a version byte,
// the type name and then the value tree; BinaryObjectFormat::Read takes the same parts in the same
// order through a Reader, which pulls only the bytes it needs from the stream. PutValue and
// Reader::Value mirror each other: one tag byte, then a payload whose shape the tag fixes, with
// recursion for arrays and objects. The numbers of this enum are therefore part of the stored form
// and must keep their meaning. Input that breaks the form ends in Fail, which throws.
enum Tag : unsigned char {
    TagNull = 0,
    TagFalse = 1,
    TagTrue = 2,
    TagInt = 3,
    TagUInt = 4,
    TagDouble = 5,
    TagText = 6,
    TagArray = 7,
    TagObject = 8,
};

// [[noreturn]] lets the switch in Reader::Value end in this call without a value to return.
[[noreturn]] void Fail(const std::string& why)
{
    throw QuillborneFrameworkException("Bad binary object: " + why + ".");
}

void PutInteger(std::string& out, std::uint64_t value, int bytes)
{
    // Least significant byte first, whatever the machine's own order: 258 in 4 bytes is 02 01 00
    // 00.
    for (int i = 0; i < bytes; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFFu);
}

void PutText(std::string& out, std::string_view text)
{
    if (text.size() > std::numeric_limits<std::uint32_t>::max()) Fail("a text longer than 4 GiB");
    PutInteger(out, text.size(), 4);
    out.append(text);
}

void PutCount(std::string& out, std::size_t count)
{
    if (count > std::numeric_limits<std::uint32_t>::max()) Fail("more than 2^32 elements");
    PutInteger(out, count, 4);
}

void PutValue(std::string& out, const nlohmann::ordered_json& value, int depth)
{
    // Reader::Value applies the same limit, so nesting that passes here also passes on reading.
    // The outermost value is at depth 0.
    if (depth > BinaryObjectFormat::MaxDepth) Fail("nesting too deep");
    switch (value.type()) {
    case nlohmann::json::value_t::null: out += static_cast<char>(TagNull); return;
    case nlohmann::json::value_t::boolean: out += static_cast<char>(value.get<bool>() ? TagTrue : TagFalse); return;
    case nlohmann::json::value_t::number_integer:
        out += static_cast<char>(TagInt);
        // A negative number goes out in two's complement: -2 is FE followed by seven FF. The cast
        // in Reader::Value turns it back.
        PutInteger(out, static_cast<std::uint64_t>(value.get<std::int64_t>()), 8);
        return;
    case nlohmann::json::value_t::number_unsigned:
        out += static_cast<char>(TagUInt);
        PutInteger(out, value.get<std::uint64_t>(), 8);
        return;
    case nlohmann::json::value_t::number_float:
        out += static_cast<char>(TagDouble);
        // The bit pattern is copied, so no digits are lost and -0.0 stays distinct from 0.0.
        PutInteger(out, std::bit_cast<std::uint64_t>(value.get<double>()), 8);
        return;
    case nlohmann::json::value_t::string:
        out += static_cast<char>(TagText);
        PutText(out, value.get_ref<const std::string&>());
        return;
    case nlohmann::json::value_t::array:
        out += static_cast<char>(TagArray);
        PutCount(out, value.size());
        for (const auto& item : value) PutValue(out, item, depth + 1);
        return;
    case nlohmann::json::value_t::object:
        out += static_cast<char>(TagObject);
        PutCount(out, value.size());
        for (auto it = value.begin(); it != value.end(); ++it) {
            PutText(out, it.key());
            PutValue(out, it.value(), depth + 1);
        }
        return;
    // Binary and discarded values of nlohmann::json end here.
    default: Fail("a value of no JSON kind");
    }
}

class Reader {
public:
    explicit Reader(std::istream& stream) : m_stream(stream) {}

    std::string Bytes(std::size_t count)
    {
        // Grown as bytes arrive, so a forged length cannot demand memory the stream lacks.
        std::string bytes;
        constexpr std::size_t Chunk = 64 * 1024;
        while (bytes.size() < count) {
            // A count of 150,000 is read in steps of 65,536, 65,536 and 18,928 bytes.
            const std::size_t step = std::min(Chunk, count - bytes.size());
            const std::size_t at = bytes.size();
            bytes.resize(at + step);
            m_stream.read(bytes.data() + at, static_cast<std::streamsize>(step));
            if (static_cast<std::size_t>(m_stream.gcount()) != step) Fail("the record is truncated");
        }
        return bytes;
    }

    std::uint64_t Integer(int bytes)
    {
        const std::string raw = Bytes(static_cast<std::size_t>(bytes));
        std::uint64_t value = 0;
        // Starts from the last byte, which is the most significant, and so undoes PutInteger;
        // bytes must not exceed 8.
        for (int i = bytes - 1; i >= 0; --i) value = (value << 8) | static_cast<unsigned char>(raw[static_cast<std::size_t>(i)]);
        return value;
    }

    std::string Text()
    {
        const auto length = Integer(4);
        if (length > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())) Fail("a text of 2 GiB or more");
        return Bytes(static_cast<std::size_t>(length));
    }

    nlohmann::ordered_json Value(int depth)
    {
        if (depth > BinaryObjectFormat::MaxDepth) Fail("nesting too deep");
        const auto tag = static_cast<unsigned char>(Bytes(1)[0]);
        switch (tag) {
        case TagNull: return nullptr;
        case TagFalse: return false;
        case TagTrue: return true;
        case TagInt: return static_cast<std::int64_t>(Integer(8));
        case TagUInt: return Integer(8);
        case TagDouble: return std::bit_cast<double>(Integer(8));
        case TagText: return Checked(Text());
        case TagArray: {
            const auto count = Integer(4);
            auto array = nlohmann::ordered_json::array();
            // The count is not used to reserve space. Each element takes at least its tag byte, so
            // a count beyond the data ends in the truncation failure.
            for (std::uint64_t i = 0; i < count; ++i) array.push_back(Value(depth + 1));
            return array;
        }
        case TagObject: {
            const auto count = Integer(4);
            auto object = nlohmann::ordered_json::object();
            for (std::uint64_t i = 0; i < count; ++i) {
                std::string key = Checked(Text());
                // Tested before the assignment, which would silently replace the earlier member.
                if (object.contains(key)) Fail("the member '" + key + "' appears twice");
                object[key] = Value(depth + 1);
            }
            return object;
        }
        default: Fail("unknown value tag " + std::to_string(tag));
        }
    }

private:
    // Texts reach the JSON writer and the game as UTF-8; a record must not smuggle in other bytes.
    static std::string Checked(std::string text)
    {
        if (!Json::JsonWriter::IsValidUtf8(text)) Fail("a text that is not UTF-8");
        return text;
    }

    std::istream& m_stream;
};

}  // namespace

std::string BinaryObjectFormat::Encode(std::string_view typeName, const nlohmann::ordered_json& value)
{
    std::string out(Magic);
    out += static_cast<char>(Version);
    PutText(out, typeName);
    // A failure throws from here and discards the text built so far, so the caller does not get
    // part of a record.
    PutValue(out, value, 0);
    return out;
}

BinaryObject BinaryObjectFormat::Read(std::istream& stream)
{
    Reader reader(stream);
    if (reader.Bytes(Magic.size()) != Magic) Fail("it does not start with " + std::string(Magic));
    const auto version = static_cast<unsigned char>(reader.Bytes(1)[0]);
    // The bytes after this one are read only for the one known version.
    if (version != Version) Fail("unknown version " + std::to_string(version));
    BinaryObject object;
    object.TypeName = reader.Text();
    object.Value = reader.Value(0);
    return object;
}

}  // namespace Quillborne::Framework
