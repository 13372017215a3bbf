// Little-endian writer of manifest bytes into one growing buffer, texts behind their 7-bit
// encoded byte count: the mirror of BinaryReader.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace Quillborne::Framework::Assets {

class BinaryWriter {
public:
    BinaryWriter() = default;
    explicit BinaryWriter(std::size_t expectedBytes) { m_bytes.reserve(expectedBytes); }

    void WriteByte(std::uint8_t value) { m_bytes.push_back(static_cast<char>(value)); }
    void WriteInt32(std::int32_t value) { Fixed(static_cast<std::uint32_t>(value)); }
    void WriteInt64(std::int64_t value) { Fixed(static_cast<std::uint64_t>(value)); }

    // Throws QuillborneFrameworkException for a text longer than an int32 count can say.
    void WriteString(std::string_view text);
    // A list's size as an int32 count, with the same limit.
    void WriteCount(std::size_t count);

    const std::string& Bytes() const { return m_bytes; }
    std::string Take() { return std::move(m_bytes); }

private:
    template <typename Unsigned>
    void Fixed(Unsigned value)
    {
        char out[sizeof(Unsigned)];
        for (std::size_t i = 0; i < sizeof(Unsigned); ++i) out[i] = static_cast<char>((value >> (8 * i)) & 0xff);
        m_bytes.append(out, sizeof(Unsigned));
    }

    std::string m_bytes;
};

}  // namespace Quillborne::Framework::Assets
