// The slow paths of the manifest reader: long length prefixes, non-ASCII texts and faults.
#include "assets/manifest/BinaryReader.h"

#include <limits>

namespace Quillborne::Framework::Assets {

// Handles what the header's inline reads leave aside: item counts, length prefixes beyond one
// byte, the full UTF-8 check and the fault itself. ReadStringView gets here when the first length
// byte has its high bit set or no bytes are left, and when a text has a non-ASCII byte. Fail
// throws, so code after a failed check never runs.
std::size_t BinaryReader::ReadCount(std::size_t minItemBytes, std::string_view what)
{
    const std::int32_t count = ReadInt32(what);
    if (count < 0) Fail(what, "is negative (" + std::to_string(count) + ")");
    const auto wanted = static_cast<std::size_t>(count);
    // Dividing avoids the overflow a multiplication could cause: with 10 bytes left and 4 per
    // item, 2 items fit and 3 are refused. A zero minimum skips the check and the division.
    if (minItemBytes > 0 && wanted > Remaining() / minItemBytes)
        Fail(what, "(" + std::to_string(count) + ") is more than the " + std::to_string(Remaining()) + " bytes left can hold");
    return wanted;
}

std::size_t BinaryReader::ReadLongStringLength(std::string_view what)
{
    // Five groups of seven bits cover every int32; a longer prefix or a larger value is no
    // length a writer could have produced.
    std::uint64_t value = 0;
    for (int shift = 0; shift < 35; shift += 7) {
        if (m_position >= m_size) Fail(what, "length runs past the end of the file");
        const auto byte = static_cast<unsigned char>(m_data[m_position++]);
        // The lowest group comes first: bytes 0xAC 0x02 give 44 + (2 << 7) = 300.
        value |= static_cast<std::uint64_t>(byte & 0x7f) << shift;
        if ((byte & 0x80) == 0) {
            if (value > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())) break;
            return static_cast<std::size_t>(value);
        }
    }
    Fail(what, "has a bad length prefix");
}

bool BinaryReader::IsUtf8Slow(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        if (lead < 0x80) {
            ++i;
            continue;
        }
        std::size_t extra;
        std::uint32_t code;
        // 0xC0 and 0xC1 could only start overlong forms, so two-byte codes need no later range
        // check.
        if (lead >= 0xc2 && lead <= 0xdf) {
            extra = 1;
            code = lead & 0x1f;
        } else if (lead >= 0xe0 && lead <= 0xef) {
            extra = 2;
            code = lead & 0x0f;
        } else if (lead >= 0xf0 && lead <= 0xf4) {
            extra = 3;
            code = lead & 0x07;
        } else {
            return false;
        }
        if (text.size() - i <= extra) return false;
        for (std::size_t k = 1; k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xc0) != 0x80) return false;
            // 0xE2 0x82 0xAC builds 0x2, then 0x82, then 0x20AC.
            code = (code << 6) | (next & 0x3f);
        }
        // Overlong forms, surrogates and code points past U+10FFFF.
        if ((extra == 2 && code < 0x800) || (extra == 3 && code < 0x10000)) return false;
        if ((code >= 0xd800 && code <= 0xdfff) || code > 0x10ffff) return false;
        i += extra + 1;
    }
    return true;
}

void BinaryReader::Fail(std::string_view what, std::string_view problem) const
{
    std::string message = "Bad manifest at byte ";
    // The offset is where reading stands, so a UTF-8 fault names the start of the text, not the
    // bad byte.
    message += std::to_string(m_base + m_position);
    if (!m_section.empty()) {
        message += " (";
        message += m_section;
        message += ' ';
        message += std::to_string(m_index);
        message += ')';
    }
    message += ": ";
    message += what;
    message += ' ';
    message += problem;
    message += '.';
    throw QuillborneFrameworkException(message);
}

}  // namespace Quillborne::Framework::Assets
