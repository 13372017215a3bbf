// Length prefixes and counts of the manifest writer.
#include "assets/manifest/BinaryWriter.h"

#include "kernel/base/QuillborneFrameworkException.h"

#include <limits>

namespace Quillborne::Framework::Assets {

namespace {

// Texts get a variable-length byte count, lists a fixed int32, and a size above MaxCount throws
// before a byte is appended.
constexpr auto MaxCount = static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max());

}  // namespace

void BinaryWriter::WriteString(std::string_view text)
{
    if (text.size() > MaxCount) throw QuillborneFrameworkException("A manifest text is too long to write.");
    auto length = static_cast<std::uint32_t>(text.size());
    // Seven bits per byte, lowest first, the top bit meaning that more follow: 300 becomes 0xAC
    // 0x02, and 127 still fits one byte.
    while (length >= 0x80) {
        m_bytes.push_back(static_cast<char>((length & 0x7f) | 0x80));
        length >>= 7;
    }
    m_bytes.push_back(static_cast<char>(length));
    m_bytes.append(text);
}

void BinaryWriter::WriteCount(std::size_t count)
{
    if (count > MaxCount) throw QuillborneFrameworkException("A manifest list is too long to write.");
    WriteInt32(static_cast<std::int32_t>(count));
}

}  // namespace Quillborne::Framework::Assets
