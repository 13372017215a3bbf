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

constexpr std::uint64_t Ones = 0x0101010101010101ull;
constexpr std::uint64_t Highs = 0x8080808080808080ull;

// Some byte of the word is below n (n <= 128), eight bytes at a time.
constexpr std::uint64_t AnyBelow(std::uint64_t word, std::uint64_t n) { return (word - Ones * n) & ~word & Highs; }
constexpr std::uint64_t AnyEqual(std::uint64_t word, std::uint8_t c) { return AnyBelow(word ^ (Ones * c), 1); }

std::uint64_t Word(const char* at)
{
    std::uint64_t word;
    std::memcpy(&word, at, 8);
    return word;
}

// A control character, backslash or colon anywhere in the text; the check every bundle name
// of every manifest read goes through, so it looks at eight bytes per step.
bool HasSpecialByte(std::string_view text)
{
    auto special = [](std::uint64_t word) {
        return AnyBelow(word, 0x20) | AnyEqual(word, 0x7f) | AnyEqual(word, '\\') | AnyEqual(word, ':');
    };
    std::size_t i = 0;
    std::uint64_t found = 0;
    for (; i + 8 <= text.size(); i += 8) found |= special(Word(text.data() + i));
    if (i < text.size() && text.size() >= 8) {
        // The last eight bytes again, overlapping: no byte-wise copy to reload.
        found |= special(Word(text.data() + text.size() - 8));
    } else if (i < text.size()) {
        // The tail padded with a harmless letter.
        char tail[8] = {'a', 'a', 'a', 'a', 'a', 'a', 'a', 'a'};
        std::memcpy(tail, text.data() + i, text.size() - i);
        found |= special(Word(tail));
    }
    return found != 0;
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
    return name == other.name && len == other.len && location == other.location && SameIgnoringCase(crc, other.crc);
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
    if (HasSpecialByte(name)) {
        // Rare: find which rule the name breaks.
        std::uint8_t seen = 0;
        for (char c : name) seen |= ClassOf(c);
        if (seen & Control) return name.find('\0') != std::string_view::npos ? "holds a NUL" : "holds a control character";
        if (seen & Backslash) return "holds a backslash";
        // A colon in the first segment is a drive ("C:") or a scheme ("file:").
        if ((seen & Colon) && name.find(':') < name.find('/')) return "has a drive or scheme part";
    }
    for (std::size_t at = name.find(".."); at != std::string_view::npos; at = name.find("..", at + 1)) {
        const bool startsSegment = at == 0 || name[at - 1] == '/';
        const bool endsSegment = at + 2 == name.size() || name[at + 2] == '/';
        if (startsSegment && endsSegment) return "has a \"..\" segment";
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
    if (auto problem = NameProblem(name); !problem.empty()) return "name " + Quoted(name) + " " + std::string(problem);
    if (!IsCrcText(crc)) return "crc " + Quoted(crc) + " is not 8 hexadecimal digits";
    return {};
}

}  // namespace Quillborne::Framework::Assets
