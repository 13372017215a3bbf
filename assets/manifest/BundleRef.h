// One bundle of the manifest: its file name, length, CRC text, dependencies and whether it
// ships in the installed package.
#pragma once

#include "assets/manifest/BinaryReader.h"
#include "assets/manifest/BinaryWriter.h"
#include "assets/manifest/ManifestText.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Quillborne::Framework::Assets {

struct BundleRef {
    // The location of a bundle that ships in the installed package.
    static constexpr std::uint8_t InBuild = 1;
    // The largest length a manifest may give a bundle (1 TiB). Far above any real bundle, and
    // low enough that the sizes of millions of bundles add up without overflow.
    static constexpr std::int64_t MaxLen = std::int64_t{1} << 40;

    // Relative to the bundle folders.
    ManifestText name;
    // Positions of the bundles it depends on.
    Positions children;
    std::int64_t len = 0;
    // Kept and written back; nothing checks it.
    ManifestText hash;
    // CRC-32 of the file as 8 hexadecimal digits, compared ignoring case.
    ManifestText crc;
    // Its position in the bundle list, set when read or added; never stored.
    std::int32_t id = 0;
    std::uint8_t location = 0;

    // Same name, length, location and CRC text (ignoring case).
    bool Equals(const BundleRef& other) const;
    // Same length and CRC text (ignoring case), whatever the names and locations.
    bool EqualsWithContent(const BundleRef& other) const;

    void Serialize(BinaryWriter& writer) const;
    // Refuses an unsafe name, a bad CRC text or a length below 0 or above MaxLen; the child positions are
    // checked against the bundle list by the manifest.
    void Deserialize(BinaryReader& reader);
    // "id={0}, name={1}, len={2}, location={3}, hash={4}, crc={5}, children={6}"
    std::string ToString() const;

    // Why a bundle name cannot stand as a file name under the bundle folders, or empty when it
    // can: it is joined to folder paths and URLs, so it must be relative, without a ".."
    // segment, a drive or scheme part, a backslash, a NUL or another control character; and
    // it must be the one spelling of its file, without "." or empty segments or a trailing "/".
    static std::string_view NameProblem(std::string_view name);
    // Exactly 8 hexadecimal digits: the text also names the download's temporary file.
    static bool IsCrcText(std::string_view crc);
    // The first rule a single entry breaks, or empty.
    std::string Problem() const;

private:
    friend class Versions;
    // Slices of the reader's bytes (the manifest's pool) and of the manifest's position pool.
    void Read(BinaryReader& reader, bool pooled, std::vector<std::int32_t>* positions);
};

}  // namespace Quillborne::Framework::Assets
