// The version manifest of the asset system: the content version, every asset with the bundle
// that holds it, every bundle with its length, CRC text and dependencies, the active variants
// and the named patches, in one little-endian file that is read and written the same way.
#pragma once

#include "assets/manifest/AssetRef.h"
#include "assets/manifest/BinaryReader.h"
#include "assets/manifest/BinaryWriter.h"
#include "assets/manifest/BundleRef.h"
#include "assets/manifest/DottedVersion.h"
#include "kernel/collections/NameIndex.h"
#include "assets/manifest/Patch.h"

#include <cstddef>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Quillborne::Framework::Assets {

struct VersionsReadResult;

class Versions {
public:
    std::string ver{DottedVersion::Default};
    std::vector<std::string> activeVariants;
    std::vector<std::string> dirs;
    // Set before reading: a manifest from the server, whose bundles all read as location 1.
    bool outside = false;

    // The entry lists, read-only: a read manifest's texts are slices of its file bytes, so
    // entries go in only through the Add calls and come out only as copies of their own.
    const std::vector<AssetRef>& assets = m_assets;
    const std::vector<BundleRef>& bundles = m_bundles;
    const std::vector<Patch>& patches = m_patches;

    Versions() = default;
    // A copy holds its own texts; it shares nothing with the original.
    Versions(const Versions& other) { CopyFrom(other); }
    Versions& operator=(const Versions& other);
    Versions(Versions&& other) noexcept { TakeFrom(other); }
    Versions& operator=(Versions&& other) noexcept;
    ~Versions() = default;

    void AddAsset(AssetRef asset) { m_assets.push_back(std::move(asset)); }
    // Sets the bundle's id to its position and enters it in the name lookup.
    void AddBundle(BundleRef bundle);
    void AddPatch(Patch patch);

    // File order: ver, dirs, activeVariants, assets, bundles, patches.
    void Serialize(BinaryWriter& writer) const;
    std::string Serialize() const;

    // Reads one manifest from the reader's position and checks it whole: counts the bytes left
    // can hold, directory, child and patch positions inside their lists, safe bundle names,
    // 8-digit CRC texts, a dotted version, UTF-8 texts. A fault throws
    // QuillborneFrameworkException naming the byte and the item and leaves this manifest as it
    // was. Sets each bundle's id and the lookups.
    void Deserialize(BinaryReader& reader);

    // A whole file's bytes (nothing may follow the last patch) or a file on disk. Never
    // throws: a refused manifest comes back as an error text, never as an empty manifest.
    static VersionsReadResult Read(std::string_view bytes, bool outside);
    static VersionsReadResult Load(const std::filesystem::path& path, bool outside);

    // Writes a temporary file beside `path`, flushes it and renames it over `path`, so that a
    // failed save leaves the previous file whole. A manifest that its own reader would refuse
    // is not written. False, with the reason in *error when given, on any failure.
    bool Save(const std::filesystem::path& path, std::string* error = nullptr) const;

    // The first rule the manifest breaks, or empty: the rules that reading applies.
    std::string Problem() const;

    // An entry of the bundle's name that Equals it (the later one for a repeated name).
    bool Contains(const BundleRef& bundle) const;
    // The entry of that name (the later one for a repeated name), or null.
    const BundleRef* GetBundle(std::string_view name) const;
    const Patch* GetPatch(std::string_view name) const;
    // The patch's bundles in its order; empty for an unknown patch. A position outside the
    // bundle list (only possible in a manifest built in code) throws QuillborneFrameworkException.
    std::vector<BundleRef> GetFiles(std::string_view patchName) const;
    // The bundles that ship in the installed package, in list order.
    std::vector<BundleRef> GetFilesInBuild() const;
    // "{dir}/{name}", the asset manager's key; empty when the directory position is not in the list.
    std::string GetAssetPath(const AssetRef& asset) const;

    std::string ToString() const;

private:
    void CopyFrom(const Versions& other);
    void TakeFrom(Versions& other) noexcept;
    // Parses m_textPool from its start; the texts become slices of it. Gives the bytes used.
    std::size_t ReadPool(std::size_t baseOffset);
    void ReadAssets(BinaryReader& reader);
    static VersionsReadResult ReadWhole(std::unique_ptr<char[]> bytes, std::size_t size, bool outside);
    std::size_t EncodedSize() const;

    // Declared before the lists that slice them, so they are freed after them.
    std::unique_ptr<char[]> m_textPool;
    std::size_t m_textPoolSize = 0;
    std::vector<std::int32_t> m_positionPool;
    std::vector<AssetRef> m_assets;
    std::vector<BundleRef> m_bundles;
    std::vector<Patch> m_patches;
    NameIndex m_bundleIndex;
    NameIndex m_patchIndex;
};

// Why reading gave no manifest.
enum class VersionsReadStatus {
    Ok,
    Missing,     // no file at the path
    Unreadable,  // the file could not be read
    Refused,     // the bytes are no valid manifest
};

struct VersionsReadResult {
    VersionsReadStatus status = VersionsReadStatus::Ok;
    // Present only when status is Ok.
    std::optional<Versions> versions;
    std::string error;

    explicit operator bool() const { return versions.has_value(); }
};

}  // namespace Quillborne::Framework::Assets
