// Parsing and ordering of content version texts.
#include "assets/manifest/DottedVersion.h"

#include <limits>

namespace Quillborne::Framework::Assets {

// Parse walks the text once, filling parts from the left and refusing the whole text at the first
// character that does not fit. Compare parses both sides and leaves the ordering to the array,
// while Count and ToString stop at the first part still at -1.
std::optional<DottedVersion> DottedVersion::Parse(std::string_view text)
{
    DottedVersion version;
    std::size_t part = 0;
    std::size_t i = 0;
    while (true) {
        if (part == version.parts.size()) return std::nullopt;
        std::int64_t value = 0;
        const std::size_t start = i;
        for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
            value = value * 10 + (text[i] - '0');
            // Tested after each digit, so value never passes 21474836479 and the int64 cannot
            // overflow, however long the run.
            if (value > std::numeric_limits<std::int32_t>::max()) return std::nullopt;
        }
        // No digit was read: an empty text, "1..2" or "1." ends here.
        if (i == start) return std::nullopt;
        version.parts[part++] = value;
        if (i == text.size()) break;
        if (text[i] != '.') return std::nullopt;
        ++i;
    }
    if (part < 2) return std::nullopt;
    return version;
}

std::optional<std::strong_ordering> DottedVersion::Compare(std::string_view left, std::string_view right)
{
    const auto a = Parse(left);
    const auto b = Parse(right);
    if (!a || !b) return std::nullopt;
    return *a <=> *b;
}

int DottedVersion::Count() const
{
    int count = 0;
    while (count < static_cast<int>(parts.size()) && parts[static_cast<std::size_t>(count)] >= 0) ++count;
    return count;
}

std::string DottedVersion::ToString() const
{
    std::string text;
    for (int i = 0; i < Count(); ++i) {
        if (i > 0) text += '.';
        text += std::to_string(parts[static_cast<std::size_t>(i)]);
    }
    return text;
}

}  // namespace Quillborne::Framework::Assets
