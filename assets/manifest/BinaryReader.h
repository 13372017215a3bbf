// Bounded little-endian reader of manifest bytes: every read checks what is left first, so a
// truncated or hostile file fails with the offset of the fault instead of reading past its end.
#pragma once

#include "kernel/base/QuillborneFrameworkException.h"
#include "kernel/utility/Unaligned.h"

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace Quillborne::Framework::Assets {

class BinaryReader {
public:
    // `baseOffset` is where `bytes` start in the file, for the offsets named in faults.
    explicit BinaryReader(std::string_view bytes, std::size_t baseOffset = 0)
        : m_data(bytes.data()), m_size(bytes.size()), m_base(baseOffset)
    {
    }

    std::size_t Position() const { return m_position; }
    // Back to a position already read up to, for a loop that read ahead without the reader.
    void SetPosition(std::size_t position)
    {
        Need(position > m_position ? position - m_position : 0, "position");
        m_position = position;
    }
    std::string_view Rest() const { return {m_data + m_position, Remaining()}; }
    void Skip(std::size_t count, std::string_view what)
    {
        Need(count, what);
        m_position += count;
    }
    // Names the item being read ("bundle", 3) in the text of any fault; the section must
    // outlive the reads.
    void SetContext(std::string_view section, std::size_t index)
    {
        m_section = section;
        m_index = index;
    }
    void SetIndex(std::size_t index) { m_index = index; }
    std::size_t Remaining() const { return m_size - m_position; }

    std::uint8_t ReadByte(std::string_view what)
    {
        Need(1, what);
        return static_cast<std::uint8_t>(m_data[m_position++]);
    }

    std::int32_t ReadInt32(std::string_view what) { return Fixed<std::int32_t, std::uint32_t>(what); }
    std::int64_t ReadInt64(std::string_view what) { return Fixed<std::int64_t, std::uint64_t>(what); }

    // `count` int32 values into `out`, one bounds check for all.
    void ReadInt32s(std::int32_t* out, std::size_t count, std::string_view what)
    {
        if (count > Remaining() / 4) Fail(what, "runs past the end of the file");
        const char* at = m_data + m_position;
        for (std::size_t i = 0; i < count; ++i, at += 4) out[i] = static_cast<std::int32_t>(LoadLittle<std::uint32_t>(at));
        m_position += 4 * count;
    }

    // An int32 count of items that take at least `minItemBytes` each: a negative count, or one
    // the bytes left cannot hold, is refused before anything is reserved for it.
    std::size_t ReadCount(std::size_t minItemBytes, std::string_view what);

    // A UTF-8 text behind its 7-bit encoded byte count.
    std::string ReadString(std::string_view what) { return std::string(ReadStringView(what)); }

    // The same text as a view of the reader's bytes.
    std::string_view ReadStringView(std::string_view what)
    {
        const std::size_t length = ReadStringLength(what);
        Need(length, what);
        const std::string_view text(m_data + m_position, length);
        if (!IsUtf8(text)) Fail(what, "is not UTF-8");
        m_position += length;
        return text;
    }

    // The little-endian value at `at`, whatever the machine's order.
    template <typename Unsigned>
    static Unsigned LoadLittle(const char* at)
    {
        Unsigned value = 0;
        if constexpr (std::endian::native == std::endian::little) {
            std::memcpy(&value, at, sizeof(Unsigned));
        } else {
            for (std::size_t i = 0; i < sizeof(Unsigned); ++i)
                value |= static_cast<Unsigned>(static_cast<unsigned char>(at[i])) << (8 * i);
        }
        return value;
    }

    // Throws the manifest fault at the current offset.
    [[noreturn]] void Fail(std::string_view what, std::string_view problem) const;

    // Always inline: the manifest reader checks every one of tens of thousands of names.
    [[gnu::always_inline]] static bool IsUtf8(std::string_view text)
    {
        // Names are nearly always ASCII: or all bytes together, sixteen at a time in a vector
        // register (the last sixteen overlapping), or as two overlapping words for a short
        // text, and leave the full check to texts that have a high bit anywhere.
        const char* data = text.data();
        const std::size_t size = text.size();
        std::uint64_t high = 0;
        if (size >= 16) {
            Bytes16 all = Load16(data + size - 16);
            for (std::size_t i = 0; i + 16 < size; i += 16) all |= Load16(data + i);
            std::uint64_t halves[2];
            std::memcpy(halves, &all, 16);
            high = halves[0] | halves[1];
        } else if (size >= 8) {
            high = Load64(data) | Load64(data + size - 8);
        } else if (size >= 4) {
            high = Load32(data) | Load32(data + size - 4);
        } else {
            for (std::size_t i = 0; i < size; ++i) high |= static_cast<unsigned char>(data[i]);
        }
        return (high & 0x8080808080808080ull) == 0 || IsUtf8Slow(text);
    }

private:
    void Need(std::size_t count, std::string_view what) const
    {
        if (count > Remaining()) Fail(what, "runs past the end of the file");
    }

    // The compiler's generic vector type: SSE2 or NEON registers.
    using Bytes16 = unsigned char __attribute__((vector_size(16)));

    static Bytes16 Load16(const char* at) { return Framework::Utility::LoadUnaligned<Bytes16>(at); }
    static std::uint64_t Load64(const char* at) { return Framework::Utility::LoadUnaligned<std::uint64_t>(at); }
    static std::uint32_t Load32(const char* at) { return Framework::Utility::LoadUnaligned<std::uint32_t>(at); }

    template <typename Signed, typename Unsigned>
    Signed Fixed(std::string_view what)
    {
        Need(sizeof(Unsigned), what);
        const auto value = LoadLittle<Unsigned>(m_data + m_position);
        m_position += sizeof(Unsigned);
        return static_cast<Signed>(value);
    }

    std::size_t ReadStringLength(std::string_view what)
    {
        if (m_position < m_size) {
            const auto first = static_cast<unsigned char>(m_data[m_position]);
            if (first < 0x80) {
                ++m_position;
                return first;
            }
        }
        return ReadLongStringLength(what);
    }

    std::size_t ReadLongStringLength(std::string_view what);
    static bool IsUtf8Slow(std::string_view text);

    const char* m_data;
    std::size_t m_size;
    std::size_t m_base;
    std::size_t m_position = 0;
    std::string_view m_section;
    std::size_t m_index = 0;
};

}  // namespace Quillborne::Framework::Assets
