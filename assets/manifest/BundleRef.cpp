// Comparison, file form and checks of one bundle entry.
#include "assets/manifest/BundleRef.h"

#include "kernel/utility/Text.h"
#include "platform/engine/PathCheck.h"

#include <array>
#include <cstdint>
#include <cstring>

namespace Quillborne::Framework::Assets {

namespace {

// Byte classes for the checks that run on every bundle of every manifest read: table lookups
// instead of chains of comparisons that random CRC digits would keep mispredicting.
enum : std::uint8_t { Hex = 1, Control = 2, Backslash = 4, Colon = 8, Dot = 16, Slash = 32 };

constexpr std::array<std::uint8_t, 256> MakeClasses()
{
    std::array<std::uint8_t, 256> classes{};
    for (int c = '0'; c <= '9'; ++c) classes[static_cast<std::size_t>(c)] = Hex;
    for (int c = 'a'; c <= 'f'; ++c) classes[static_cast<std::size_t>(c)] = Hex;
    for (int c = 'A'; c <= 'F'; ++c) classes[static_cast<std::size_t>(c)] = Hex;
    for (int c = 0; c < 0x20; ++c) classes[static_cast<std::size_t>(c)] = Control;
    classes[0x7f] = Control;
    classes['\\'] = Backslash;
    classes[':'] = Colon;
    classes['.'] = Dot;
    classes['/'] = Slash;
    return classes;
}

constexpr std::array<std::uint8_t, 256> Classes = MakeClasses();

std::uint8_t ClassOf(char c) { return Classes[static_cast<unsigned char>(c)]; }

// What one pass over a bundle name finds; every bundle of every manifest read goes through it.
struct NameScan {
    // A control character, backslash or colon anywhere.
    bool special = false;
    // A segment that begins with "/" or "." (the start counts as after a "/"): only such a
    // segment can be empty, "." or "..", and nearly no name has one.
    bool oddSegment = false;
};

// Sixteen bytes a step in the machine's vector registers (SSE2, NEON), through the compiler's
// generic vector types.
using Bytes16 = unsigned char __attribute__((vector_size(16)));

Bytes16 Load16(const char* at)
{
    Bytes16 bytes;
    std::memcpy(&bytes, at, 16);
    return bytes;
}

bool AnySet(Bytes16 mask)
{
    std::uint64_t halves[2];
    std::memcpy(halves, &mask, 16);
    return (halves[0] | halves[1]) != 0;
}

NameScan ScanName(std::string_view name)
{
    Bytes16 special{}, odd{};
    // `at` and `at + 1`: the bytes and the bytes after them, for the "/" pairs.
    auto scan = [&](const char* at) {
        const Bytes16 here = Load16(at), next = Load16(at + 1);
        special |= (here < 0x20) | (here == 0x7f) | (here == '\\') | (here == ':');
        special |= (next < 0x20) | (next == 0x7f) | (next == '\\') | (next == ':');
        odd |= (here == '/') & ((next == '/') | (next == '.'));
    };
    const std::size_t size = name.size();
    if (size < 17) {
        // Padded with a harmless letter.
        char padded[17];
        std::memset(padded, 'a', sizeof padded);
        std::memcpy(padded, name.data(), size);
        scan(padded);
    } else {
        for (std::size_t i = 0; i + 17 <= size; i += 16) scan(name.data() + i);
        // The last seventeen bytes again, overlapping.
        scan(name.data() + size - 17);
    }
    return NameScan{AnySet(special), AnySet(odd) || (size > 0 && name.front() == '.')};
}

char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool SameIgnoringCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (Lower(a[i]) != Lower(b[i])) return false;
    return true;
}

// Appended piece by piece: g++ 12 warns falsely about `"\"" + std::string` at -O3.
std::string Quoted(std::string_view text)
{
    std::string quoted(1, '"');
    quoted += Engine::PathCheck::Printable(text);
    quoted += '"';
    return quoted;
}

}  // namespace

bool BundleRef::Equals(const BundleRef& other) const
{
    return name.View() == other.name.View() && len == other.len && location == other.location && SameIgnoringCase(crc, other.crc);
}

bool BundleRef::EqualsWithContent(const BundleRef& other) const
{
    return len == other.len && SameIgnoringCase(crc, other.crc);
}

void BundleRef::Serialize(BinaryWriter& writer) const
{
    writer.WriteByte(location);
    writer.WriteInt64(len);
    writer.WriteString(name);
    writer.WriteString(hash);
    writer.WriteString(crc);
    writer.WriteCount(children.size());
    for (std::int32_t child : children) writer.WriteInt32(child);
}

void BundleRef::Deserialize(BinaryReader& reader) { Read(reader, false, nullptr); }

void BundleRef::Read(BinaryReader& reader, bool pooled, std::vector<std::int32_t>* positions)
{
    auto text = [&](std::string_view what) {
        const std::string_view view = reader.ReadStringView(what);
        return pooled ? ManifestText::Slice(view) : ManifestText(view);
    };
    location = reader.ReadByte("bundle location");
    len = reader.ReadInt64("bundle len");
    if (len < 0) reader.Fail("bundle len", "is negative");
    if (len > MaxLen) reader.Fail("bundle len", "is larger than any bundle can be");
    name = text("bundle name");
    if (auto problem = NameProblem(name); !problem.empty()) reader.Fail("bundle name " + Quoted(name), problem);
    hash = text("bundle hash");
    crc = text("bundle crc");
    if (!IsCrcText(crc)) reader.Fail("bundle crc " + Quoted(crc), "is not 8 hexadecimal digits");
    const std::size_t count = reader.ReadCount(4, "bundle child count");
    children = Positions::Filled(positions, count, [&](std::int32_t* out) { reader.ReadInt32s(out, count, "bundle child"); });
}

std::string BundleRef::ToString() const
{
    return Utility::Text::Format("id={0}, name={1}, len={2}, location={3}, hash={4}, crc={5}, children={6}", id,
                                 name.View(), len, location, hash.View(), crc.View(), JoinPositions(children));
}

std::string_view BundleRef::NameProblem(std::string_view name)
{
    if (name.empty()) return "is empty";
    if (name.front() == '/') return "is an absolute path";
    const NameScan scan = ScanName(name);
    if (scan.special) {
        // Rare: find which rule the name breaks.
        std::uint8_t seen = 0;
        for (char c : name) seen |= ClassOf(c);
        if (seen & Control) return name.find('\0') != std::string_view::npos ? "holds a NUL" : "holds a control character";
        if (seen & Backslash) return "holds a backslash";
        // A colon in the first segment is a drive ("C:") or a scheme ("file:").
        if ((seen & Colon) && name.find(':') < name.find('/')) return "has a drive or scheme part";
    }
    if (name.back() == '/') return "ends with \"/\"";
    // One spelling per file: "a//b", "./a" and "a/./b" would name the file of another entry.
    if (!scan.oddSegment) return {};
    for (std::size_t start = 0; start <= name.size();) {
        std::size_t end = name.find('/', start);
        if (end == std::string_view::npos) end = name.size();
        const std::string_view segment = name.substr(start, end - start);
        if (segment.empty()) return "has an empty segment";
        if (segment.size() <= 2 && segment.find_first_not_of('.') == std::string_view::npos)
            return segment.size() == 1 ? "has a \".\" segment" : "has a \"..\" segment";
        start = end + 1;
    }
    return {};
}

bool BundleRef::IsCrcText(std::string_view crc)
{
    if (crc.size() != 8) return false;
    std::uint8_t all = Hex;
    for (char c : crc) all &= ClassOf(c);
    return all == Hex;
}

std::string BundleRef::Problem() const
{
    if (len < 0) return "len is negative";
    if (len > MaxLen) return "len is larger than any bundle can be";
    if (auto problem = NameProblem(name); !problem.empty()) return "name " + Quoted(name) + " " + std::string(problem);
    if (!IsCrcText(crc)) return "crc " + Quoted(crc) + " is not 8 hexadecimal digits";
    return {};
}

}  // namespace Quillborne::Framework::Assets
