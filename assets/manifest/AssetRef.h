// One asset held in a bundle: its file name, the position of its bundle and of its directory
// in the manifest.
#pragma once

#include "assets/manifest/BinaryReader.h"
#include "assets/manifest/BinaryWriter.h"
#include "assets/manifest/ManifestText.h"

#include <cstdint>
#include <string>

namespace Quillborne::Framework::Assets {

struct AssetRef {
    ManifestText name;
    // A position outside the manifest's bundle list means the asset is in no bundle.
    std::int32_t bundle = 0;
    std::int32_t dir = 0;

    void Serialize(BinaryWriter& writer) const;
    void Deserialize(BinaryReader& reader);
    // "name={0}, bundle={1}, dir={2}"
    std::string ToString() const;

    bool operator==(const AssetRef&) const = default;

private:
    friend class Versions;
    // The name as a slice of the reader's bytes, which must be the manifest's own pool. Inline:
    // it runs once for each of tens of thousands of assets.
    static AssetRef ReadPooled(BinaryReader& reader)
    {
        const std::string_view text = reader.ReadStringView("asset name");
        const std::int32_t bundle = reader.ReadInt32("asset bundle");
        const std::int32_t dir = reader.ReadInt32("asset dir");
        return AssetRef{ManifestText::Slice(text), bundle, dir};
    }
};

}  // namespace Quillborne::Framework::Assets
