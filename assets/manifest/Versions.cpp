// Reading, checking, writing and lookups of the version manifest.
#include "assets/manifest/Versions.h"

#include "kernel/base/QuillborneFrameworkException.h"
#include "platform/engine/UserDataFile.h"

#include <cstdio>
#include <memory>
#include <system_error>
#include <utility>

namespace Quillborne::Framework::Assets {

namespace {

// The fewest bytes one item can take in the file, which bounds what a count may claim.
constexpr std::size_t MinStringBytes = 1;
// An empty name's length byte and the two int32 positions: 9 bytes.
constexpr std::size_t MinAssetBytes = 1 + 4 + 4;
// Location, len, the length bytes of three empty texts and the child count: 16 bytes. A lower
// bound only, since a valid crc alone needs 8 more.
constexpr std::size_t MinBundleBytes = 1 + 8 + 1 + 1 + 1 + 4;
constexpr std::size_t MinPatchBytes = 1 + 4;

// Must agree with the loop in BinaryWriter::WriteString: 127 takes one byte, 128 takes two, 16384
// takes three.
std::size_t LengthPrefixBytes(std::size_t length)
{
    std::size_t bytes = 1;
    while (length >= 0x80) {
        length >>= 7;
        ++bytes;
    }
    return bytes;
}

std::size_t TextBytes(std::string_view text) { return LengthPrefixBytes(text.size()) + text.size(); }

// Positions are signed in the file, so a negative one is refused before the cast. With an empty
// list no position is in range.
bool InRange(std::int32_t position, std::size_t size)
{
    return position >= 0 && static_cast<std::size_t>(position) < size;
}

// Strings go in as they are, other items through their ToString. The separator stands only between
// items, so an empty list gives an empty text.
template <typename List>
std::string Joined(const List& items, std::string_view separator)
{
    std::string text;
    bool first = true;
    for (const auto& item : items) {
        if (!first) text += separator;
        first = false;
        if constexpr (std::is_same_v<std::decay_t<decltype(item)>, std::string>)
            text += item;
        else
            text += item.ToString();
    }
    return text;
}

// The index counts from 0: "bundle 3: len is negative" is about the fourth bundle.
std::string Item(std::string_view section, std::size_t index, const std::string& problem)
{
    return std::string(section) + " " + std::to_string(index) + ": " + problem;
}

VersionsReadResult Failed(VersionsReadStatus status, std::string error)
{
    VersionsReadResult result;
    result.status = status;
    result.error = std::move(error);
    return result;
}

// unique_ptr does not call its deleter for a null pointer, so a failed fopen never reaches fclose.
struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

}  // namespace

// ---- Building ----

void Versions::CopyFrom(const Versions& other)
{
    // The pools stay behind: every copied entry owns its values.
    ver = other.ver;
    activeVariants = other.activeVariants;
    dirs = other.dirs;
    outside = other.outside;
    // Copying an entry runs PooledArray's copy operations, which allocate, so the new entries stay
    // valid after the other manifest and its pools are gone.
    m_assets = other.m_assets;
    m_bundles = other.m_bundles;
    m_patches = other.m_patches;
    // Entries keep their positions in the copy, so the index fits it unchanged. The names come
    // from callbacks that each call makes anew for its own manifest.
    m_bundleIndex = other.m_bundleIndex;
    m_patchIndex = other.m_patchIndex;
}

// The source must be another object: the clears at the end would otherwise empty the manifest that
// was just filled.
void Versions::TakeFrom(Versions& other) noexcept
{
    // The lists go before the pools they slice are released.
    ver = std::move(other.ver);
    activeVariants = std::move(other.activeVariants);
    dirs = std::move(other.dirs);
    outside = other.outside;
    m_assets = std::move(other.m_assets);
    m_bundles = std::move(other.m_bundles);
    m_patches = std::move(other.m_patches);
    // Moving the pools hands over their heap blocks at the same addresses, so the slices in the
    // lists moved above still point at the right bytes.
    m_textPool = std::move(other.m_textPool);
    m_textPoolSize = std::exchange(other.m_textPoolSize, 0);
    m_positionPool = std::move(other.m_positionPool);
    m_bundleIndex = std::move(other.m_bundleIndex);
    m_patchIndex = std::move(other.m_patchIndex);
    // A moved-from list may hold anything the library leaves in it. Clearing the lists and the
    // indexes together leaves the source an empty manifest whose lookups cannot reach a missing
    // entry.
    other.m_assets.clear();
    other.m_bundles.clear();
    other.m_patches.clear();
    other.m_bundleIndex.Clear();
    other.m_patchIndex.Clear();
}

Versions& Versions::operator=(const Versions& other)
{
    if (this != &other) {
        // The copy is finished before anything here changes, so a failed allocation leaves this
        // manifest as it was. TakeFrom itself cannot throw.
        Versions copy(other);
        TakeFrom(copy);
    }
    return *this;
}

Versions& Versions::operator=(Versions&& other) noexcept
{
    if (this != &other) TakeFrom(other);
    return *this;
}

// Nothing is checked here: a bad name or child position is only reported by Problem, which Save
// asks before writing.
void Versions::AddBundle(BundleRef bundle)
{
    const std::size_t position = m_bundles.size();
    // Replaces whatever id the caller had set, as the id must equal the position in the list.
    bundle.id = static_cast<std::int32_t>(position);
    m_bundles.push_back(std::move(bundle));
    // The name is taken from the stored entry because the parameter has been moved from by now.
    m_bundleIndex.Assign(m_bundles.back().name, position, [this](std::size_t i) { return m_bundles[i].name.View(); });
}

// The file positions are not checked on adding, so a patch may be added before its bundles.
// Problem and GetFiles check them later.
void Versions::AddPatch(Patch patch)
{
    const std::size_t position = m_patches.size();
    m_patches.push_back(std::move(patch));
    m_patchIndex.Assign(m_patches.back().name, position, [this](std::size_t i) { return m_patches[i].name.View(); });
}

// ---- File form ----

void Versions::Serialize(BinaryWriter& writer) const
{
    // The order of the sections is the file format, and ReadPool reads them in the same order.
    // Bundle ids and the outside flag are not written.
    writer.WriteString(ver);
    writer.WriteCount(dirs.size());
    for (const auto& dir : dirs) writer.WriteString(dir);
    writer.WriteCount(activeVariants.size());
    for (const auto& variant : activeVariants) writer.WriteString(variant);
    writer.WriteCount(m_assets.size());
    for (const auto& asset : m_assets) asset.Serialize(writer);
    writer.WriteCount(m_bundles.size());
    for (const auto& bundle : m_bundles) bundle.Serialize(writer);
    writer.WriteCount(m_patches.size());
    for (const auto& patch : m_patches) patch.Serialize(writer);
}

std::string Versions::Serialize() const
{
    // The buffer gets its full size at once instead of growing in steps, and Take moves it out
    // without a copy.
    BinaryWriter writer(EncodedSize());
    Serialize(writer);
    return writer.Take();
}

// Has to follow every change to what Serialize writes. It only sizes a reservation, so a wrong sum
// would cost memory or a reallocation and not change the bytes.
std::size_t Versions::EncodedSize() const
{
    // The 5 * 4 are the counts of the five lists. A manifest with ver "1.0.3" and empty lists
    // takes 1 + 5 + 20 = 26 bytes.
    std::size_t size = TextBytes(ver) + 5 * 4;
    for (const auto& dir : dirs) size += TextBytes(dir);
    for (const auto& variant : activeVariants) size += TextBytes(variant);
    for (const auto& asset : m_assets) size += TextBytes(asset.name) + 8;
    // A bundle with a one-byte name, an empty hash, an 8-digit crc and no children comes to 1 + 8
    // + 2 + 1 + 9 + 4 = 25 bytes.
    for (const auto& bundle : m_bundles)
        size += 1 + 8 + TextBytes(bundle.name) + TextBytes(bundle.hash) + TextBytes(bundle.crc) + 4 +
                4 * bundle.children.size();
    for (const auto& patch : m_patches) size += TextBytes(patch.name) + 4 + 4 * patch.files.size();
    return size;
}

void Versions::Deserialize(BinaryReader& reader)
{
    // Read into a fresh manifest that owns a copy of the bytes, so a refused file changes
    // nothing here and the texts can be slices of that copy.
    const std::string_view rest = reader.Rest();
    Versions read;
    // The flag is not in the file, and ReadPool needs it to set the bundle locations, so it is
    // carried over before the reading starts.
    read.outside = outside;
    read.m_textPool = std::make_unique_for_overwrite<char[]>(rest.size());
    read.m_textPoolSize = rest.size();
    std::copy(rest.begin(), rest.end(), read.m_textPool.get());
    const std::size_t used = read.ReadPool(reader.Position());
    // Moves on by what the manifest used and not by all that was copied, so data behind it can
    // still be read from the same reader.
    reader.Skip(used, "manifest");
    *this = std::move(read);
}

// Expects a fresh manifest whose text pool and outside flag are set, since entries are appended
// and their positions counted from 0. A failure leaves it half filled, which is why both callers
// read into a local one. Returns how many bytes were used and leaves trailing bytes to the caller:
// ReadWhole refuses them, Deserialize does not.
std::size_t Versions::ReadPool(std::size_t baseOffset)
{
    BinaryReader reader(std::string_view(m_textPool.get(), m_textPoolSize), baseOffset);

    ver = reader.ReadString("ver");
    if (!DottedVersion::IsValid(ver)) reader.Fail("ver", "is not a dotted version of two to four numbers");

    dirs.resize(reader.ReadCount(MinStringBytes, "directory count"));
    for (std::size_t i = 0; i < dirs.size(); ++i) {
        reader.SetContext("directory", i);
        dirs[i] = reader.ReadString("directory");
    }
    // Clears the item, so that a bad count is not reported as part of the last directory.
    reader.SetContext({}, 0);
    activeVariants.resize(reader.ReadCount(MinStringBytes, "active variant count"));
    for (std::size_t i = 0; i < activeVariants.size(); ++i) {
        reader.SetContext("active variant", i);
        activeVariants[i] = reader.ReadString("active variant");
    }

    reader.SetContext({}, 0);
    // Has to come after the directories, because each asset's dir is checked against their number.
    ReadAssets(reader);

    reader.SetContext({}, 0);
    const std::size_t bundleCount = reader.ReadCount(MinBundleBytes, "bundle count");
    // Every child and patch position comes from the bytes left, so this never has to grow and
    // the slices into it stay valid.
    m_positionPool.reserve(reader.Remaining() / 4);
    m_bundles.reserve(bundleCount);
    m_bundleIndex.Reserve(bundleCount);
    // Looks into m_bundles at the time of each call, so it also sees entries added after this
    // line.
    auto bundleName = [this](std::size_t i) { return m_bundles[i].name.View(); };
    // Each name is entered one bundle late, so that its slot is fetched while the next bundle
    // is read; the order of entering, and so which repeated name wins, stays the list order.
    NameIndex::Prepared previous{};
    for (std::size_t i = 0; i < bundleCount; ++i) {
        reader.SetContext("bundle", i);
        BundleRef& bundle = m_bundles.emplace_back();
        // The name, hash and crc become slices of m_textPool, and the children are placed in
        // m_positionPool.
        bundle.Read(reader, true, &m_positionPool);
        // Compared with the announced count and not with the entries read so far, because a child
        // may stand later in the list.
        for (std::int32_t child : bundle.children)
            if (!InRange(child, bundleCount)) reader.Fail("bundle child " + std::to_string(child), "is outside the bundle list");
        bundle.id = static_cast<std::int32_t>(i);
        // Overrides the location from the file, so GetFilesInBuild returns the whole list of such
        // a manifest.
        if (outside) bundle.location = BundleRef::InBuild;
        const NameIndex::Prepared prepared = m_bundleIndex.Prepare(bundle.name);
        // With three bundles, the first name is entered at i = 1 and the second at i = 2, each
        // with the slot prepared one turn earlier.
        if (i > 0) m_bundleIndex.Assign(m_bundles[i - 1].name, previous, i - 1, bundleName);
        previous = prepared;
    }
    // The loop always leaves the last name waiting, and without this step GetBundle would not find
    // it. With no bundles there is nothing prepared to enter.
    if (bundleCount > 0) m_bundleIndex.Assign(m_bundles.back().name, previous, bundleCount - 1, bundleName);

    reader.SetContext({}, 0);
    const std::size_t patchCount = reader.ReadCount(MinPatchBytes, "patch count");
    m_patches.reserve(patchCount);
    m_patchIndex.Reserve(patchCount);
    auto patchName = [this](std::size_t i) { return m_patches[i].name.View(); };
    for (std::size_t i = 0; i < patchCount; ++i) {
        reader.SetContext("patch", i);
        Patch& patch = m_patches.emplace_back();
        patch.Read(reader, true, &m_positionPool);
        for (std::int32_t file : patch.files)
            if (!InRange(file, bundleCount)) reader.Fail("patch file " + std::to_string(file), "is outside the bundle list");
        // Patch names are entered at once, without the one-step delay used for bundles.
        m_patchIndex.Assign(patch.name, i, patchName);
    }
    reader.SetContext({}, 0);
    return reader.Position();
}

// Starts with the reader at the asset count and leaves it right behind the last asset, where
// ReadPool goes on with the bundles. In between, `at` is the true position, and the reader's own
// is only brought up to date when it is needed.
void Versions::ReadAssets(BinaryReader& reader)
{
    // The longest list: filled through locals the compiler can keep in registers.
    const std::size_t assetCount = reader.ReadCount(MinAssetBytes, "asset count");
    const std::size_t dirCount = dirs.size();
    std::vector<AssetRef> assets;
    assets.reserve(assetCount);
    reader.SetContext("asset", 0);
    // Nearly every entry has a name under 128 bytes, so a one-byte length, and is far from the
    // end: those are read here without a bounds check per field. Any other entry, and one that
    // fails a check, goes through the checked reader, which refuses it at the same byte with
    // the same words.
    constexpr std::size_t LongestShortEntry = 1 + 0x7f + 8;
    const char* const pool = m_textPool.get();
    const std::size_t poolSize = m_textPoolSize;
    std::size_t at = reader.Position();
    for (std::size_t i = 0; i < assetCount; ++i) {
        if (poolSize - at >= LongestShortEntry) {
            // The walk depends on each length it reads, so ask for the bytes a few entries ahead.
            __builtin_prefetch(pool + at + 512);
            const auto length = static_cast<unsigned char>(pool[at]);
            const std::string_view name(pool + at + 1, length);
            const char* const numbers = pool + at + 1 + length;
            const auto dir = static_cast<std::int32_t>(BinaryReader::LoadLittle<std::uint32_t>(numbers + 4));
            if (length < 0x80 && InRange(dir, dirCount) && BinaryReader::IsUtf8(name)) {
                const auto bundle = static_cast<std::int32_t>(BinaryReader::LoadLittle<std::uint32_t>(numbers));
                assets.push_back(AssetRef{ManifestText::Slice(name), bundle, dir});
                // The length byte, the name and two int32 values: a name of 20 bytes moves on by
                // 29.
                at += 1 + length + 8;
                continue;
            }
        }
        // Entries read above do not move the reader. Without these two calls it would read from an
        // old place and report the wrong entry.
        reader.SetPosition(at);
        reader.SetIndex(i);
        const AssetRef& asset = assets.emplace_back(AssetRef::ReadPooled(reader));
        if (!InRange(asset.dir, dirCount)) reader.Fail("asset dir", "is outside the directory list");
        // Takes over where the checked reader stopped, so the next entry can go either way again.
        at = reader.Position();
    }
    // The last entries may have been read without the reader, which would otherwise still stand
    // before them.
    reader.SetPosition(at);
    m_assets = std::move(assets);
}

// Takes over the buffer as the text pool, so the entries slice it without a second copy. Any
// standard exception from the reading becomes a Refused result, and the half-read manifest goes
// away with the try block.
VersionsReadResult Versions::ReadWhole(std::unique_ptr<char[]> bytes, std::size_t size, bool outside)
{
    VersionsReadResult result;
    try {
        Versions versions;
        versions.outside = outside;
        versions.m_textPool = std::move(bytes);
        versions.m_textPoolSize = size;
        const std::size_t used = versions.ReadPool(0);
        // The manifest has to fill the buffer exactly: if the last patch ends at byte 96 of 100,
        // the file is refused for 4 more bytes.
        if (used != size)
            throw QuillborneFrameworkException("Bad manifest at byte " + std::to_string(used) +
                                               ": the last patch is followed by " + std::to_string(size - used) +
                                               " more bytes.");
        result.versions = std::move(versions);
    } catch (const std::exception& error) {
        // Out of memory for an absurd but well-formed file lands here too.
        return Failed(VersionsReadStatus::Refused, error.what());
    }
    return result;
}

// The manifest keeps slices of its bytes, so it gets a copy of its own and the caller's buffer may
// go once this returns.
VersionsReadResult Versions::Read(std::string_view bytes, bool outside)
{
    auto copy = std::make_unique_for_overwrite<char[]>(bytes.size());
    std::copy(bytes.begin(), bytes.end(), copy.get());
    return ReadWhole(std::move(copy), bytes.size(), outside);
}

VersionsReadResult Versions::Load(const std::filesystem::path& path, bool outside)
{
    std::error_code code;
    // Asked before opening, so that a missing file is told apart from one that cannot be read.
    // This overload reports through the status and the code instead of throwing.
    const auto status = std::filesystem::status(path, code);
    if (status.type() == std::filesystem::file_type::not_found)
        return Failed(VersionsReadStatus::Missing, "No manifest file at " + path.string());
    if (status.type() != std::filesystem::file_type::regular)
        return Failed(VersionsReadStatus::Unreadable, "The manifest path is no readable file: " + path.string());

    const std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
    const auto size = std::filesystem::file_size(path, code);
    // The code now holds the outcome of file_size. On an error the size is the largest uintmax_t,
    // so this check must come before the size is used for the allocation.
    if (!file || code) return Failed(VersionsReadStatus::Unreadable, "The manifest file cannot be opened: " + path.string());
    const auto length = static_cast<std::size_t>(size);
    auto bytes = std::make_unique_for_overwrite<char[]>(length);
    // A file that shrank gives fewer bytes than asked and fails the check below. An empty file
    // passes it and is refused by ReadPool for its ver.
    const std::size_t got = std::fread(bytes.get(), 1, length, file.get());
    // A byte past the size it had means the file is changing under us: no whole manifest.
    if (got != length || std::fgetc(file.get()) != EOF || std::ferror(file.get()))
        return Failed(VersionsReadStatus::Unreadable, "The manifest file cannot be read whole: " + path.string());

    VersionsReadResult result = ReadWhole(std::move(bytes), length, outside);
    // ReadWhole sees only bytes, so the path is added to its message here.
    if (!result) result.error += " (" + path.string() + ")";
    return result;
}

bool Versions::Save(const std::filesystem::path& path, std::string* error) const
{
    // Returns false so that each exit can return it directly. A null error pointer means the
    // caller wants no reason.
    auto fail = [&](const std::string& reason) {
        if (error) *error = "The manifest is not saved to " + path.string() + ": " + reason;
        return false;
    };
    std::string bytes;
    // Covers the encoding as well as the checks, because WriteString and WriteCount throw for
    // sizes above the int32 limit.
    try {
        if (auto problem = Problem(); !problem.empty()) return fail(problem);
        bytes = Serialize();
    } catch (const std::exception& thrown) {
        return fail(thrown.what());
    }
    std::string reason;
    // By now the manifest is checked and encoded in memory, so a failure in either step has left
    // the file on disk untouched.
    if (!Engine::UserDataFile::WriteAtomically(path, bytes, &reason)) return fail(reason);
    return true;
}

// Walks the lists in file order and returns the first broken rule, or an empty text. It repeats
// for entries built in code the range rules that ReadPool and ReadAssets apply to a file.
std::string Versions::Problem() const
{
    auto notUtf8 = [](std::string_view text) { return !BinaryReader::IsUtf8(text); };
    if (!DottedVersion::IsValid(ver)) return "ver \"" + ver + "\" is not a dotted version of two to four numbers";
    for (std::size_t i = 0; i < dirs.size(); ++i)
        if (notUtf8(dirs[i])) return Item("directory", i, "is not UTF-8");
    for (std::size_t i = 0; i < activeVariants.size(); ++i)
        if (notUtf8(activeVariants[i])) return Item("active variant", i, "is not UTF-8");
    for (std::size_t i = 0; i < m_assets.size(); ++i) {
        if (notUtf8(m_assets[i].name)) return Item("asset", i, "name is not UTF-8");
        if (!InRange(m_assets[i].dir, dirs.size())) return Item("asset", i, "dir is outside the directory list");
    }
    for (std::size_t i = 0; i < m_bundles.size(); ++i) {
        const BundleRef& bundle = m_bundles[i];
        // BundleRef::Problem looks neither at the encoding nor at the hash, so all three texts are
        // tested here.
        if (notUtf8(bundle.name) || notUtf8(bundle.hash) || notUtf8(bundle.crc))
            return Item("bundle", i, "holds a text that is not UTF-8");
        if (auto problem = bundle.Problem(); !problem.empty()) return Item("bundle", i, problem);
        for (std::int32_t child : bundle.children)
            if (!InRange(child, m_bundles.size()))
                return Item("bundle", i, "child " + std::to_string(child) + " is outside the bundle list");
    }
    for (std::size_t i = 0; i < m_patches.size(); ++i) {
        if (notUtf8(m_patches[i].name)) return Item("patch", i, "name is not UTF-8");
        for (std::int32_t file : m_patches[i].files)
            if (!InRange(file, m_bundles.size()))
                return Item("patch", i, "file " + std::to_string(file) + " is outside the bundle list");
    }
    return {};
}

// ---- Lookups ----

bool Versions::Contains(const BundleRef& bundle) const
{
    // The name only finds the entry. A bundle of that name with another len, location or crc is
    // not contained, while a different hash makes no difference.
    const BundleRef* entry = GetBundle(bundle.name);
    return entry != nullptr && entry->Equals(bundle);
}

// The pointer leads into the bundle list, so adding a bundle or assigning to the manifest may
// leave it dangling. Null when the name is unknown.
const BundleRef* Versions::GetBundle(std::string_view name) const
{
    const auto found = m_bundleIndex.Find(name, [this](std::size_t i) { return m_bundles[i].name.View(); });
    return found ? &m_bundles[*found] : nullptr;
}

// Null for an unknown name. The pointer lasts only until the patch list changes.
const Patch* Versions::GetPatch(std::string_view name) const
{
    const auto found = m_patchIndex.Find(name, [this](std::size_t i) { return m_patches[i].name.View(); });
    return found ? &m_patches[*found] : nullptr;
}

// An unknown patch and a patch without files both give an empty list. The bundles come in the
// patch's order as copies that own their values, so they may outlive the manifest.
std::vector<BundleRef> Versions::GetFiles(std::string_view patchName) const
{
    std::vector<BundleRef> files;
    const Patch* patch = GetPatch(patchName);
    if (patch == nullptr) return files;
    files.reserve(patch->files.size());
    for (std::int32_t file : patch->files) {
        // Patches added in code have not been checked against the bundle list, so a bad position
        // throws here instead of indexing past the end.
        if (!InRange(file, m_bundles.size()))
            throw QuillborneFrameworkException("Patch " + patch->name.Str() + " names bundle position " +
                                               std::to_string(file) + ", which is outside the bundle list.");
        files.push_back(m_bundles[static_cast<std::size_t>(file)]);
    }
    return files;
}

// Returns copies in list order, so changing them does not touch the manifest.
std::vector<BundleRef> Versions::GetFilesInBuild() const
{
    std::vector<BundleRef> files;
    for (const auto& bundle : m_bundles)
        if (bundle.location == BundleRef::InBuild) files.push_back(bundle);
    return files;
}

std::string Versions::GetAssetPath(const AssetRef& asset) const
{
    // A dir outside the list gives an empty path and no exception. Otherwise a dir of "b/c" and a
    // name of "x.png" give "b/c/x.png".
    if (!InRange(asset.dir, dirs.size())) return {};
    std::string path = dirs[static_cast<std::size_t>(asset.dir)];
    path += '/';
    path += asset.name.View();
    return path;
}

// A text for logs that cannot be read back. Each list follows its own heading line, and an empty
// list leaves a blank line there.
std::string Versions::ToString() const
{
    std::string text;
    text += "ver:\n" + ver + "\n";
    text += "activeVariants:\n" + Joined(activeVariants, ",") + "\n";
    text += "dirs:\n" + Joined(dirs, "\n") + "\n";
    text += "assets:\n" + Joined(m_assets, "\n") + "\n";
    text += "bundles:\n" + Joined(m_bundles, "\n") + "\n";
    text += "patches:\n" + Joined(m_patches, "\n") + "\n";
    return text;
}

}  // namespace Quillborne::Framework::Assets
