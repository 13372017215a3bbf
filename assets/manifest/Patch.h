// A named group of bundles that is downloaded as a unit, held as bundle positions.
#pragma once

#include "assets/manifest/BinaryReader.h"
#include "assets/manifest/BinaryWriter.h"
#include "assets/manifest/ManifestText.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Quillborne::Framework::Assets {

struct Patch {
    ManifestText name;
    Positions files;

    void Serialize(BinaryWriter& writer) const;
    // The positions are checked against the bundle list by the manifest that reads them.
    void Deserialize(BinaryReader& reader);
    // "name={0}, files={1}", the positions joined by ","
    std::string ToString() const;

    bool operator==(const Patch&) const = default;

private:
    friend class Versions;
    // Slices of the reader's bytes (the manifest's pool) and of the manifest's position pool.
    void Read(BinaryReader& reader, bool pooled, std::vector<std::int32_t>* positions);
};

}  // namespace Quillborne::Framework::Assets
