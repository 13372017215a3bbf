// The file form and log text of one patch.
#include "assets/manifest/Patch.h"

#include "kernel/utility/Text.h"

namespace Quillborne::Framework::Assets {

// Writes a patch as its name, a count and that many int32 positions, and reads the same order
// back. Deserialize gives the patch its own copies, while a pooled Read may leave slices that need
// the manifest's pools alive.
void Patch::Serialize(BinaryWriter& writer) const
{
    writer.WriteString(name);
    writer.WriteCount(files.size());
    for (std::int32_t file : files) writer.WriteInt32(file);
}

void Patch::Deserialize(BinaryReader& reader) { Read(reader, false, nullptr); }

void Patch::Read(BinaryReader& reader, bool pooled, std::vector<std::int32_t>* positions)
{
    const std::string_view text = reader.ReadStringView("patch name");
    name = pooled ? ManifestText::Slice(text) : ManifestText(text);
    // Each position takes 4 bytes in the file, which limits the count before room is made for it.
    const std::size_t count = reader.ReadCount(4, "patch file count");
    files = Positions::Filled(positions, count, [&](std::int32_t* out) { reader.ReadInt32s(out, count, "patch file"); });
}

std::string Patch::ToString() const
{
    return Utility::Text::Format("name={0}, files={1}", name.View(), JoinPositions(files));
}

}  // namespace Quillborne::Framework::Assets
