// Decoding by asset type.
#include "platform/engine/assets/AssetDecoder.h"

#include "platform/engine/assets/AudioClip.h"
#include "platform/engine/assets/Font.h"
#include "platform/engine/assets/SceneObjectTemplate.h"
#include "platform/engine/assets/Texture2D.h"

#include <algorithm>
#include <cctype>

namespace Engine {

namespace {

// Maps an asset type to the factory that builds it from bytes, guesses a type from a file's
// extension, and decides whether a stored type satisfies a requested one. The functions keep no
// state, and Text and Bytes are treated as one kind when matching.
bool IsText(AssetType type) { return type == AssetType::Text || type == AssetType::Bytes; }

// Takes the part from the last dot on: "Icon.PNG" gives ".png", "a.tar.gz" gives ".gz", and a name
// without a dot gives an empty string. The unsigned char parameter matters because tolower is
// undefined for negative values.
std::string LowerExtension(std::string_view fileName)
{
    const std::size_t dot = fileName.rfind('.');
    if (dot == std::string_view::npos) return {};
    std::string extension(fileName.substr(dot));
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension;
}

}  // namespace

DecodedAsset AssetDecoder::Decode(AssetType type, std::string name, std::string bytes)
{
    DecodedAsset out;
    switch (type) {
    case AssetType::Text:
    // The type is passed on, so the asset remembers whether it was stored as Text or Bytes.
    case AssetType::Bytes: out.asset = std::make_shared<TextAsset>(std::move(name), std::move(bytes), type); break;
    case AssetType::Config: out.asset = ConfigAsset::FromJson(std::move(name), bytes, out.error); break;
    case AssetType::SceneObjectTemplate: out.asset = SceneObjectTemplate::FromJson(std::move(name), bytes, out.error); break;
    case AssetType::Texture: out.asset = Texture2D::FromPng(std::move(name), bytes, out.error); break;
    case AssetType::AudioClip: out.asset = AudioClip::FromWav(std::move(name), bytes, out.error); break;
    case AssetType::Font: out.asset = Font::FromJson(std::move(name), bytes, out.error); break;
    // The asset stays null here and only the error is set.
    default: out.error = std::string("assets of type ") + ToString(type) + " are not loaded this way"; break;
    }
    return out;
}

AssetType AssetDecoder::TypeOfFile(std::string_view fileName)
{
    const std::string extension = LowerExtension(fileName);
    if (extension == ".png") return AssetType::Texture;
    if (extension == ".wav") return AssetType::AudioClip;
    if (extension == ".vorplat") return AssetType::SceneObjectTemplate;
    return AssetType::Text;
}

// Symmetric for Text and Bytes, but Any counts only as a wanted type.
bool AssetDecoder::Answers(AssetType stored, AssetType wanted)
{
    if (wanted == AssetType::Any || stored == wanted) return true;
    return IsText(stored) && IsText(wanted);
}

}  // namespace Engine
