// Turns stored bytes into an asset of a given type; shared by bundles, built-in resources and
// the build tools (which may check content before they pack it).
#pragma once

#include "platform/engine/assets/Asset.h"

#include <memory>
#include <string>
#include <string_view>

namespace Engine {

struct DecodedAsset {
    std::shared_ptr<Asset> asset;  // null on failure
    std::string error;
};

class AssetDecoder {
public:
    AssetDecoder() = delete;

    // `type` is one that an index may give (Text, Bytes, Config, SceneObjectTemplate,
    // Texture, AudioClip, Font); any other fails.
    static DecodedAsset Decode(AssetType type, std::string name, std::string bytes);

    // What a built-in resource file holds, by its extension (".png", ".wav", ".vorplat");
    // every other file is text.
    static AssetType TypeOfFile(std::string_view fileName);

    // Whether an asset stored as `stored` answers a load that asks for `wanted`: Any takes
    // everything, Text and Bytes are one content; otherwise the types match exactly.
    static bool Answers(AssetType stored, AssetType wanted);
};

}  // namespace Engine
