// The framework's fixed numbers and texts: render layers, the language preference key, and the
// asset path formats under which the manifest lists windows, effects, fonts, sprites and code.
#pragma once

#include <string>
#include <string_view>

namespace Quillborne::Framework::FrameworkConstant {

struct Layer {
    static constexpr int LAYER_DEFAULT = 0;
    static constexpr int LAYER_TRANSPARENT_FX = 1;
    static constexpr int LAYER_IGNORE_RAYCAST = 2;
    static constexpr int LAYER_WATER = 4;
    static constexpr int LAYER_UI = 5;
    static constexpr int LAYER_POST_PROCESSING = 8;
    static constexpr int LAYER_UI_HIDE = 9;
};

struct PrefsKey {
    static constexpr std::string_view LANGUAGE_SET = "quillborne_language_key";
};

// The names are put in as they are: a name holding braces is not read as a format.
class AssetPath {
public:
    AssetPath() = delete;

    static std::string GetAssetBundleRoot(std::string_view assetName);
    // Windows live under a folder of their own name.
    static std::string GetUIFromResources(std::string_view windowName);
    static std::string GetUI(std::string_view windowName);
    static std::string GetUIEffect(std::string_view effectName);
    static std::string GetUIModelShow(std::string_view modelName);
    static std::string GetUIItemTemplate(std::string_view templateName);
    static std::string GetFont(std::string_view fontName);
    // `folderAndName` is the folder, "/" and the name in one text.
    static std::string GetImageSprite(std::string_view folderAndName);
    static std::string GetImageSprite(std::string_view folder, std::string_view name);
    static std::string GetHotfixDLL(std::string_view packageName);
};

}  // namespace Quillborne::Framework::FrameworkConstant
