// Reading the bundle description, packing each bundle with the engine's bundle writer, and
// writing the manifest with each bundle's length, CRC-32 and content hash.
#include "tools/bundles/BundleBuilder.h"

#include "assets/download/Utility.h"
#include "platform/engine/PathCheck.h"
#include "platform/engine/UserDataFile.h"
#include "platform/engine/assets/AssetBundleWriter.h"
#include "platform/engine/assets/BundleArchive.h"
#include "platform/engine/assets/BundleFormat.h"
#include "platform/json/JsonDocument.h"

#include <nlohmann/json.hpp>
#include <openssl/evp.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <stdexcept>
#include <vector>

namespace Quillborne::Tools {

namespace {

namespace fs = std::filesystem;
using Framework::Assets::AssetRef;
using Framework::Assets::BundleRef;
using Framework::Assets::DottedVersion;
using Framework::Assets::ManifestText;
using Framework::Assets::Patch;
using Framework::Assets::Versions;
using nlohmann::json;

// A fault in the description: the whole run stops, nothing more is written.
struct BuildError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// One asset or scene of a bundle. Scenes have no "type" in the description, so theirs stays at
// Bytes and the scene flag decides how Pack adds them. For entries of a prebuilt bundle the file
// is empty, as they only supply names for the manifest.
struct SourceEntry {
    std::string path;
    Engine::AssetType type = Engine::AssetType::Bytes;
    fs::path file;
    bool scene = false;
};

// A bundle has one of two origins: entries whose files Pack reads, or a prebuiltFile whose bytes
// are used directly. An empty prebuiltFile is what marks the first kind.
struct BundleSource {
    std::string name;
    bool inPackage = false;
    std::vector<std::string> dependencies;
    std::vector<SourceEntry> entries;
    // A bundle made by another tool: its bytes are taken as they are.
    fs::path prebuiltFile;
};

// Bundles are held by name here; Run turns the names into positions once Check has shown that they
// exist.
struct PatchSource {
    std::string name;
    std::vector<std::string> bundles;
};

// The order of bundles matters: an element's index is the number that manifest assets, children
// and patches use to refer to it. Nothing may be inserted or reordered after Check has filled the
// position map.
struct Description {
    std::string version;
    std::vector<std::string> activeVariants;
    std::vector<BundleSource> bundles;
    std::vector<PatchSource> patches;
};

// Fails both when the file cannot be opened and when reading breaks off, so a partly read file is
// not packed as if it were complete.
std::string ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) throw BuildError("cannot read " + path.string());
    std::string bytes{std::istreambuf_iterator<char>(in), {}};
    if (in.bad()) throw BuildError("cannot read " + path.string());
    return bytes;
}

// Looks up one field and checks its type. Passing null as the kind means the field is optional and
// may have any type, so the caller must check the type itself. The result refers into the object,
// which must outlive it.
const json& Member(const json& object, const char* key, json::value_t kind, const std::string& where)
{
    // Static, because a reference to it is returned for a missing optional field. Callers thus see
    // a missing field and one written as null in the same way.
    static const json none;
    const auto found = object.find(key);
    if (found == object.end()) {
        if (kind == json::value_t::null) return none;
        throw BuildError(where + " has no \"" + key + "\"");
    }
    // is_number_integer holds for signed and unsigned numbers alike, so the unsigned kind accepts
    // either; other kinds must match exactly.
    const bool fits = kind == json::value_t::null || found->type() == kind ||
                      (kind == json::value_t::number_unsigned && found->is_number_integer());
    if (!fits) throw BuildError(where + ": \"" + key + "\" has the wrong type");
    return *found;
}

// The field is required, but an empty text passes; rules about the content are left to the caller.
std::string Text(const json& object, const char* key, const std::string& where)
{
    return Member(object, key, json::value_t::string, where).get<std::string>();
}

// A missing or null field gives an empty list. One item that is no text rejects the whole list, so
// no shortened list is returned.
std::vector<std::string> Texts(const json& object, const char* key, const std::string& where)
{
    std::vector<std::string> texts;
    const json& list = Member(object, key, json::value_t::null, where);
    if (list.is_null()) return texts;
    if (!list.is_array()) throw BuildError(where + ": \"" + key + "\" must be a list of texts");
    for (const json& item : list) {
        if (!item.is_string()) throw BuildError(where + ": \"" + key + "\" must be a list of texts");
        texts.push_back(item.get<std::string>());
    }
    return texts;
}

// A source file named in the description: relative, and inside the description's folder.
fs::path SourceFile(const fs::path& base, const std::string& source, const std::string& where)
{
    // A backslash separates folders on Windows but is an ordinary character elsewhere. Refusing it
    // gives a description the same meaning on both.
    if (!Engine::PathCheck::IsSafeRelative(source) || source.find('\\') != std::string::npos)
        throw BuildError(where + ": the source \"" + Engine::PathCheck::Printable(source) + "\" is no safe relative path");
    const fs::path file = base / source;
    // The text alone was judged above; this looks at the joined path. Both come before the file
    // system is asked whether the file exists.
    if (!Engine::PathCheck::StaysUnder(base, file)) throw BuildError(where + ": the source " + source + " leaves " + base.string());
    if (!fs::is_regular_file(file)) throw BuildError(where + ": the source " + file.string() + " does not exist");
    return file;
}

// Reads one item of "assets" or "scenes". The scene argument says which list it came from, and
// only an asset must name a type.
SourceEntry Entry(const json& item, const fs::path& base, const std::string& where, bool scene)
{
    if (!item.is_object()) throw BuildError(where + " must be an object");
    SourceEntry entry;
    entry.path = Text(item, "path", where);
    if (!Engine::BundleFormat::IsSafeEntryPath(entry.path))
        throw BuildError(where + ": the path \"" + Engine::PathCheck::Printable(entry.path) + "\" is no safe bundle entry path");
    entry.scene = scene;
    if (!scene) {
        const std::string type = Text(item, "type", where);
        // An unknown type name stops the run here instead of falling back to the Bytes default of
        // SourceEntry.
        const auto parsed = Engine::ParseIndexAssetType(type);
        if (!parsed) throw BuildError(where + ": \"" + type + "\" is no asset type a bundle can hold");
        entry.type = *parsed;
    }
    entry.file = SourceFile(base, Text(item, "source", where), where);
    return entry;
}

// The bundle names are not looked up here, because an update may still replace the patches; Check
// looks them up on the final list.
PatchSource PatchFrom(const json& item, const std::string& where)
{
    if (!item.is_object()) throw BuildError(where + " must be an object");
    return PatchSource{Text(item, "name", where), Texts(item, "bundles", where)};
}

// Checks each field by itself. Rules that span bundles, such as known dependencies and unique
// names, wait for Check, since a bundle may name one that is described further down.
Description Parse(const fs::path& file)
{
    std::string why;
    auto read = Engine::Json::JsonDocument<json>::Read(ReadFile(file), &why);
    if (!read) throw BuildError(file.string() + " is no JSON document: " + why);
    json root = std::move(*read);
    if (!root.is_object()) throw BuildError(file.string() + " must hold one JSON object");
    // A bare file name has no parent path, so sources are then looked for in the current folder:
    // "content/bundles.json" gives "content", "bundles.json" gives ".".
    const fs::path base = file.has_parent_path() ? file.parent_path() : fs::path(".");

    Description description;
    description.version = Text(root, "version", "the description");
    if (!DottedVersion::IsValid(description.version))
        throw BuildError("the version \"" + description.version + "\" is not a dotted version of two to four numbers");
    description.activeVariants = Texts(root, "activeVariants", "the description");

    for (const json& item : Member(root, "bundles", json::value_t::array, "the description")) {
        // Until the name has been read and accepted, messages call the bundle by its zero-based
        // position; after that they use the name.
        const std::string where = "bundle " + std::to_string(description.bundles.size());
        if (!item.is_object()) throw BuildError(where + " must be an object");
        BundleSource bundle;
        bundle.name = Text(item, "name", where);
        if (auto problem = BundleRef::NameProblem(bundle.name); !problem.empty())
            throw BuildError(where + ": the name \"" + Engine::PathCheck::Printable(bundle.name) + "\" " + std::string(problem));
        // Read as optional so that leaving it out means false; a value of another type is an error
        // and is not taken as false.
        const json& inPackage = Member(item, "inPackage", json::value_t::null, where);
        if (!inPackage.is_null() && !inPackage.is_boolean()) throw BuildError(where + ": \"inPackage\" must be true or false");
        bundle.inPackage = inPackage.is_boolean() && inPackage.get<bool>();
        bundle.dependencies = Texts(item, "dependencies", where);
        const std::string named = "bundle " + bundle.name;
        // Both keys fill the same entries list, assets first. The number in a message counts
        // across the two: after three assets, the first scene is reported as "scenes 3".
        for (const char* key : {"assets", "scenes"}) {
            const json& list = Member(item, key, json::value_t::null, named);
            if (list.is_null()) continue;
            if (!list.is_array()) throw BuildError(named + ": \"" + key + "\" must be a list");
            for (const json& entry : list)
                bundle.entries.push_back(Entry(entry, base, named + ", " + key + " " + std::to_string(bundle.entries.size()),
                                               std::string_view(key) == "scenes"));
        }
        description.bundles.push_back(std::move(bundle));
    }

    const json& patches = Member(root, "patches", json::value_t::null, "the description");
    // A description without patches is valid and leaves the list empty.
    if (!patches.is_null()) {
        if (!patches.is_array()) throw BuildError("\"patches\" must be a list");
        for (const json& item : patches) {
            const std::string where = "patch " + std::to_string(description.patches.size());
            description.patches.push_back(PatchFrom(item, where));
        }
    }
    return description;
}

// A later server version: new version, new sources for some assets, perhaps new patches.
void ApplyUpdate(Description& description, const fs::path& file)
{
    std::string why;
    auto read = Engine::Json::JsonDocument<json>::Read(ReadFile(file), &why);
    if (!read) throw BuildError(file.string() + " is no JSON document: " + why);
    const json root = std::move(*read);
    if (!root.is_object()) throw BuildError(file.string() + " must hold one JSON object");
    const fs::path base = file.has_parent_path() ? file.parent_path() : fs::path(".");

    const std::string version = Text(root, "version", "the update");
    if (!DottedVersion::IsValid(version))
        throw BuildError("the update's version \"" + version + "\" is not a dotted version of two to four numbers");
    // Compare may give no ordering at all, which is refused as well. An equal version does not
    // count as newer.
    const auto order = DottedVersion::Compare(version, description.version);
    if (!order || *order != std::strong_ordering::greater)
        throw BuildError("the update's version " + version + " is not newer than " + description.version);
    description.version = version;

    // "replace" is required, so an update that only changes patches still carries an empty object.
    // Each key is an asset path, each value the new source.
    for (const auto& [path, source] : Member(root, "replace", json::value_t::object, "the update").items()) {
        const std::string where = "the update of " + path;
        if (!source.is_string()) throw BuildError(where + " must name a source file");
        // The search covers described bundles only, since Run appends the prebuilt ones later;
        // their assets cannot be replaced this way. It does not stop at the first match, but two
        // entries with one path are refused by Check anyway.
        SourceEntry* found = nullptr;
        for (BundleSource& bundle : description.bundles)
            for (SourceEntry& entry : bundle.entries)
                if (entry.path == path) found = &entry;
        if (found == nullptr) throw BuildError(where + ": no bundle holds that asset");
        fs::path replacement = SourceFile(base, source.get<std::string>(), where);
        // An update that changes nothing would leave the bundle's CRC as it was.
        if (ReadFile(replacement) == ReadFile(found->file)) throw BuildError(where + " changes nothing");
        // Only the source changes. The path, the type and the owning bundle stay, so positions in
        // the manifest do not shift.
        found->file = std::move(replacement);
    }

    const json& patches = Member(root, "patches", json::value_t::null, "the update");
    // Without the field the description's patches stay in force, while an empty list removes them.
    if (patches.is_null()) return;
    if (!patches.is_array()) throw BuildError("the update's \"patches\" must be a list");
    // Cleared before the loop so that the new list replaces the old one and the numbers in
    // messages start at 0.
    description.patches.clear();
    for (const json& item : patches)
        description.patches.push_back(PatchFrom(item, "the update's patch " + std::to_string(description.patches.size())));
}

// Names unique, dependencies known, acyclic and not on themselves, asset paths held once: the
// rules the asset manager relies on when it follows dependencies and maps paths to bundles.
void Check(const Description& description, std::map<std::string, std::int32_t>& positions)
{
    for (const BundleSource& bundle : description.bundles) {
        // The map's size before the insertion equals the bundle's index, because a repeated name
        // throws: three bundles get 0, 1 and 2. The map must therefore be empty when passed in.
        const auto position = static_cast<std::int32_t>(positions.size());
        if (!positions.emplace(bundle.name, position).second) throw BuildError("the bundle " + bundle.name + " is named twice");
    }
    // One set for the whole content: two bundles cannot hold the same path, nor can an asset and a
    // scene.
    std::set<std::string> paths;
    for (const BundleSource& bundle : description.bundles) {
        for (const std::string& dependency : bundle.dependencies) {
            // The first loop has already registered all names, so a dependency may stand later in
            // the list. This test must come before the walk below, which looks names up with at().
            if (!positions.count(dependency))
                throw BuildError("the bundle " + bundle.name + " depends on " + dependency + ", which is not described");
            // The walk would catch this too, but would report it as a cycle; here the message is
            // more exact.
            if (dependency == bundle.name) throw BuildError("the bundle " + bundle.name + " depends on itself");
        }
        for (const SourceEntry& entry : bundle.entries)
            if (!paths.insert(entry.path).second) throw BuildError("the asset path " + entry.path + " is held by two entries");
    }
    // Depth-first walk: a bundle met again while its own dependencies are open closes a cycle.
    enum class Mark { None, Open, Done };
    std::vector<Mark> marks(description.bundles.size(), Mark::None);
    // Held in a std::function because the lambda calls itself. If A needs B and B needs A,
    // visiting A opens it, visiting B opens that, and the second visit to A finds it still Open
    // and throws. The recursion goes as deep as the longest dependency chain.
    std::function<void(std::size_t)> visit = [&](std::size_t i) {
        // A dependency shared by several bundles is walked once, and meeting it again when it is
        // finished is no cycle.
        if (marks[i] == Mark::Done) return;
        if (marks[i] == Mark::Open) throw BuildError("the dependencies of " + description.bundles[i].name + " form a cycle");
        marks[i] = Mark::Open;
        for (const std::string& dependency : description.bundles[i].dependencies)
            visit(static_cast<std::size_t>(positions.at(dependency)));
        marks[i] = Mark::Done;
    };
    // Started from each bundle in turn, since no single one needs to lead to all the others;
    // finished ones return at once.
    for (std::size_t i = 0; i < description.bundles.size(); ++i) visit(i);

    // Patch names have a set of their own, so a patch may carry the name of a bundle.
    std::set<std::string> patchNames;
    for (const PatchSource& patch : description.patches) {
        if (!patchNames.insert(patch.name).second) throw BuildError("the patch " + patch.name + " is named twice");
        for (const std::string& name : patch.bundles)
            if (!positions.count(name)) throw BuildError("the patch " + patch.name + " names " + name + ", which is not described");
    }
}

// Writes two lowercase digits per byte, the high half first: the byte 0x3f becomes "3f".
std::string Hex(const unsigned char* bytes, std::size_t count)
{
    static const char digits[] = "0123456789abcdef";
    std::string text;
    for (std::size_t i = 0; i < count; ++i) {
        text += digits[bytes[i] >> 4];
        text += digits[bytes[i] & 0x0f];
    }
    return text;
}

// The content hash the manifest keeps beside the CRC (32 hexadecimal digits).
std::string ContentHash(const std::string& bytes)
{
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    // EVP_Digest returns 1 on success and sets length to the digest's real size. For MD5 that is
    // 16 bytes, which gives the 32 digits; the rest of the buffer is not used.
    if (EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_md5(), nullptr) != 1)
        throw BuildError("cannot hash a bundle");
    return Hex(digest, length);
}

// A bundle another tool made, read through its own index; the entries only name its content.
BundleSource Prebuilt(const BundleBuildOptions::Prebuilt& made)
{
    const std::string where = "the prebuilt bundle " + made.name;
    if (auto problem = BundleRef::NameProblem(made.name); !problem.empty())
        throw BuildError(where + ": the name " + std::string(problem));
    std::string why;
    std::unique_ptr<Engine::BundleArchive> archive = Engine::BundleArchive::OpenFile(made.file, why);
    if (!archive) throw BuildError(where + " (" + made.file.string() + ") cannot be opened: " + why);
    // The read is capped at MaxIndexBytes. Failures to open, read or parse each get a message of
    // their own, ending in the reason the engine gave.
    std::optional<std::string> text = archive->Read(Engine::BundleFormat::IndexEntry, Engine::BundleFormat::MaxIndexBytes, why);
    if (!text) throw BuildError(where + " has no index: " + why);
    std::optional<Engine::BundleIndex> index = Engine::BundleIndex::Parse(*text, why);
    if (!index) throw BuildError(where + " has a bad index: " + why);
    BundleSource bundle;
    bundle.name = made.name;
    // Prebuilt bundles count as part of the package, so a run without an update puts them in the
    // built-in folder. Their dependencies stay empty.
    bundle.inPackage = true;
    bundle.prebuiltFile = made.file;
    // The file stays empty in these entries. That works because Pack returns the prebuilt bytes
    // before it looks at entries.
    for (const Engine::BundleIndex::Entry& entry : index->assets) bundle.entries.push_back({entry.path, entry.type, {}, false});
    for (const std::string& scene : index->scenes) bundle.entries.push_back({scene, Engine::AssetType::Bytes, {}, true});
    return bundle;
}

// Returns the finished bundle in memory and writes nothing, which lets Run pack the whole set
// before it touches an output folder.
std::string Pack(const BundleSource& bundle)
{
    if (!bundle.prebuiltFile.empty()) return ReadFile(bundle.prebuiltFile);
    Engine::AssetBundleWriter writer;
    for (const SourceEntry& entry : bundle.entries) {
        // The writer takes a scene as content but an asset as a file path plus its type, hence the
        // two calls. Both report failure through lastError.
        const bool added = entry.scene ? writer.AddScene(entry.path, ReadFile(entry.file)) : writer.AddFile(entry.path, entry.file, entry.type);
        if (!added) throw BuildError("bundle " + bundle.name + ": " + writer.lastError());
    }
    auto bytes = writer.ToBytes();
    if (!bytes) throw BuildError("bundle " + bundle.name + ": " + writer.lastError());
    return std::move(*bytes);
}

// Turns a failed write into an exception, so that it ends the run through the same catch as a bad
// description.
void WriteOut(const fs::path& file, const std::string& bytes)
{
    std::string reason;
    if (!Engine::UserDataFile::WriteAtomically(file, bytes, &reason)) throw BuildError("cannot write " + file.string() + ": " + reason);
}

}  // namespace

// The steps depend on their order: parse, update, append prebuilt bundles, check, pack, build the
// manifest, write. Faults in any step arrive as exceptions and become the error text, and
// m_versions keeps the last successful result.
bool BundleBuilder::Run()
{
    // Without this, a run that succeeds after a failed one would still show the old message.
    m_error.clear();
    try {
        Description description = Parse(m_options.description);
        if (!m_options.update.empty()) ApplyUpdate(description, m_options.update);
        // After the update, so "replace" cannot reach these bundles, and before Check, so their
        // names and paths are tested with the rest and described bundles may depend on them.
        for (const BundleBuildOptions::Prebuilt& made : m_options.prebuilt) description.bundles.push_back(Prebuilt(made));
        const bool package = m_options.update.empty();
        std::map<std::string, std::int32_t> positions;
        Check(description, positions);

        // Everything is packed and the manifest checked before the first file is written.
        std::vector<std::string> packed;
        // packed[b] belongs to description.bundles[b]; the loops below rely on this matching
        // index. The bytes of the whole set are in memory until the run ends.
        for (const BundleSource& bundle : description.bundles) packed.push_back(Pack(bundle));

        Versions versions;
        versions.ver = description.version;
        versions.activeVariants = description.activeVariants;
        // Folders are stored once and assets refer to them by position. "ui/icons/a" and
        // "ui/icons/b" as the first two entries give one folder, "ui/icons" at 0, and two assets
        // named "a" and "b" that both point to 0.
        std::map<std::string, std::int32_t> dirPositions;
        for (std::size_t b = 0; b < description.bundles.size(); ++b) {
            const BundleSource& source = description.bundles[b];
            for (const SourceEntry& entry : source.entries) {
                // A path without a slash belongs to the folder with the empty name and keeps its
                // whole text as the asset name.
                const std::size_t slash = entry.path.rfind('/');
                const std::string dir = slash == std::string::npos ? std::string() : entry.path.substr(0, slash);
                // emplace offers the next free position but keeps the existing one for a known
                // folder, so found->second is right in both cases and the folder is appended only
                // when new.
                auto [found, added] = dirPositions.emplace(dir, static_cast<std::int32_t>(versions.dirs.size()));
                if (added) versions.dirs.push_back(dir);
                versions.AddAsset(AssetRef{ManifestText(entry.path.substr(slash == std::string::npos ? 0 : slash + 1)),
                                           static_cast<std::int32_t>(b), found->second});
            }
            BundleRef bundle;
            bundle.name = source.name;
            // Length, hash and CRC are taken from the very bytes that are written below, so the
            // manifest and the files agree.
            bundle.len = static_cast<std::int64_t>(packed[b].size());
            bundle.hash = ContentHash(packed[b]);
            bundle.crc = Framework::Assets::Utility::GetCRC32Hash(std::string_view(packed[b]));
            // Taken from the description in an update as well, although such a run does not write
            // the built-in folder.
            bundle.location = source.inPackage ? BundleRef::InBuild : 0;
            // Only direct dependencies are listed, as bundle positions. Check has proved that the
            // names exist, so at() does not throw here.
            std::vector<std::int32_t> children;
            for (const std::string& dependency : source.dependencies) children.push_back(positions.at(dependency));
            bundle.children = children;
            versions.AddBundle(std::move(bundle));
        }
        for (const PatchSource& source : description.patches) {
            Patch patch;
            patch.name = source.name;
            std::vector<std::int32_t> files;
            // Patch files are bundle positions in the order the patch names them.
            for (const std::string& name : source.bundles) files.push_back(positions.at(name));
            patch.files = files;
            versions.AddPatch(std::move(patch));
        }
        // The last test before anything is written; an empty text means that the manifest has no
        // problem.
        if (auto problem = versions.Problem(); !problem.empty()) throw BuildError("the manifest would be refused: " + problem);

        for (std::size_t b = 0; b < description.bundles.size(); ++b) {
            const BundleSource& source = description.bundles[b];
            // The built-in folder gets only in-package bundles, and only without an update, while
            // the server folder gets the full set. Both manifests come from the same object, so
            // the built-in one also lists bundles that are not in its folder.
            if (package && source.inPackage) WriteOut(m_options.builtInFolder / source.name, packed[b]);
            if (!m_options.serverFolder.empty()) WriteOut(m_options.serverFolder / source.name, packed[b]);
        }
        // The manifests last: a reader never finds one that names a bundle not written yet.
        std::string error;
        if (package && !versions.Save(m_options.builtInFolder / "versions.bundle", &error)) throw BuildError(error);
        if (!m_options.serverFolder.empty() && !versions.Save(m_options.serverFolder / "versions.bundle", &error))
            throw BuildError(error);
        // Set only after the last write has succeeded. The local object is not used after the
        // move.
        m_versions = std::move(versions);
        return true;
    } catch (const std::exception& error) {
        // Catching std::exception also covers errors thrown by the file system, the JSON library
        // and at(), not just BuildError.
        m_error = error.what();
        return false;
    }
}

}  // namespace Quillborne::Tools
