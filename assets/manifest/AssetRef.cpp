// The file form and log text of one asset entry.
#include "assets/manifest/AssetRef.h"

#include "kernel/utility/Text.h"

namespace Quillborne::Framework::Assets {

// Writes, reads and prints one asset entry. The bytes carry no field tags, so Serialize,
// Deserialize and the header's ReadPooled must agree on the order: name, then bundle, then dir.
void AssetRef::Serialize(BinaryWriter& writer) const
{
    writer.WriteString(name);
    writer.WriteInt32(bundle);
    writer.WriteInt32(dir);
}

void AssetRef::Deserialize(BinaryReader& reader)
{
    name = ManifestText(reader.ReadStringView("asset name"));
    bundle = reader.ReadInt32("asset bundle");
    dir = reader.ReadInt32("asset dir");
}

std::string AssetRef::ToString() const
{
    return Utility::Text::Format("name={0}, bundle={1}, dir={2}", name.View(), bundle, dir);
}

}  // namespace Quillborne::Framework::Assets
