// The asset bundle file format, in one place for the reader, the writer and the build tools.
//
// A bundle is one zip archive. Its entry "bundle.json" is the index:
//   {"assets": [{"path": "Assets/Res/UI/MainWindow.vorplat", "type": "SceneObjectTemplate"}, ...],
//    "scenes": ["Assets/Scenes/Main.scene", ...]}
// and every asset and scene is stored as an entry under its own path. An asset's type says
// how its bytes are read:
//   "Text", "Bytes"        any bytes (a text asset)
//   "Config"               a JSON document
//   "SceneObjectTemplate"  a JSON object tree {"name", "active", "layer", "position",
//                          "rotation", "scale", "components": [{"type": "<component full
//                          name>", ...fields}], "children": [...]}
//   "Texture"              a PNG file (its size is read from the IHDR chunk)
//   "AudioClip"            a WAV file (PCM or float; its format from the RIFF header)
//   "Font"                 a JSON object {"advance": <cell width per unit of font size>}
// A scene entry holds a JSON list of top-level object trees in the template form; its name is
// the file name of its path without the extension ("Main").
// Entry paths are relative, "/"-separated, without empty, "." or ".." segments, drive or
// scheme parts, backslashes or control characters; a bundle whose index breaks any rule, names
// a path twice or names an entry that is not in the archive does not open.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

// Any: no type filter (loads what the entry or file is). AssetBundle: an opened bundle.
// Material is made in code only: no index lists one.
enum class AssetType { Any, Text, Bytes, Config, SceneObjectTemplate, Texture, AudioClip, Scene, AssetBundle, Material, Font };

// The index spelling ("Text", "SceneObjectTemplate", ...).
const char* ToString(AssetType type);
// The types an index may give an asset; none for anything else.
std::optional<AssetType> ParseIndexAssetType(std::string_view text);

struct BundleFormat {
    static constexpr std::string_view IndexEntry = "bundle.json";
    // The largest index and entry a bundle may hold: a hostile archive may declare any size.
    static constexpr std::size_t MaxIndexBytes = std::size_t{16} << 20;
    static constexpr std::size_t MaxEntryBytes = std::size_t{512} << 20;
    // Object trees deeper than this are refused instead of exhausting the stack.
    static constexpr int MaxTreeDepth = 128;

    static bool IsSafeEntryPath(std::string_view path);
    // "Assets/Scenes/Main.scene" -> "Main".
    static std::string SceneNameOf(std::string_view path);
};

struct BundleIndex {
    struct Entry {
        std::string path;
        AssetType type = AssetType::Bytes;
    };
    std::vector<Entry> assets;
    std::vector<std::string> scenes;

    // Checks every rule of the format except the presence of the entries; `error` tells why not.
    static std::optional<BundleIndex> Parse(std::string_view text, std::string& error);
    std::string ToJson() const;
};

}  // namespace Engine
