// The checksum and digest routines of the asset system: CRC-32 and MD5 texts of texts, bytes
// and streams, and the case-blind comparison of such texts.
#pragma once

#include <cstdint>
#include <istream>
#include <span>
#include <string>
#include <string_view>

namespace Quillborne::Framework::Assets {

// Every call keeps its own hash state, so the routines may run on any thread at once.
class Utility {
public:
    Utility() = delete;

    // 8 lower-case hexadecimal digits, most significant byte first. Text is hashed as its
    // UTF-8 bytes. A stream is read from where it stands to its end.
    static std::string GetCRC32Hash(std::string_view text);
    static std::string GetCRC32Hash(std::span<const std::uint8_t> bytes);
    static std::string GetCRC32Hash(std::istream& stream);
    static std::uint32_t GetCrc(std::span<const std::uint8_t> bytes);
    // The text of a CRC value, as GetCRC32Hash gives it.
    static std::string CrcText(std::uint32_t crc);

    // 32 lower-case hexadecimal digits.
    static std::string GetMD5Hash(std::string_view text);
    static std::string GetMD5Hash(std::istream& stream);

    static std::string ToHash(std::span<const std::uint8_t> bytes);

    // Equal ignoring case (ordinal).
    static bool VerifyCrc32Hash(std::string_view a, std::string_view b);
    static bool VerifyMd5Hash(std::string_view a, std::string_view b);
};

}  // namespace Quillborne::Framework::Assets
