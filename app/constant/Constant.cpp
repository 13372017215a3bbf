// The asset path formats and the layer numbers.
#include "app/constant/Constant.h"

#include "assets/hotfix/FrameworkConstant.h"
#include "assets/startup/R.h"
#include "kernel/utility/Text.h"

namespace Quillborne::App {

using Framework::Utility::Text;
using FrameworkPath = Framework::FrameworkConstant::AssetPath;
using FrameworkLayer = Framework::FrameworkConstant::Layer;

// ---- Layers ----

int Constant::Layer::LAYER_DEFAULT() { return FrameworkLayer::LAYER_DEFAULT; }
// These getters, like the one above, read the framework's number inside this source, so the header
// needs no framework include and its users do not depend on one.
int Constant::Layer::LAYER_TRANSPARENT_FX() { return FrameworkLayer::LAYER_TRANSPARENT_FX; }
int Constant::Layer::LAYER_IGNORE_RAYCAST() { return FrameworkLayer::LAYER_IGNORE_RAYCAST; }
int Constant::Layer::LAYER_WATER() { return FrameworkLayer::LAYER_WATER; }
int Constant::Layer::LAYER_UI() { return FrameworkLayer::LAYER_UI; }
int Constant::Layer::LAYER_POST_PROCESSING() { return FrameworkLayer::LAYER_POST_PROCESSING; }
int Constant::Layer::LAYER_UI_HIDE() { return FrameworkLayer::LAYER_UI_HIDE; }

// ---- Asset paths ----

std::string Constant::AssetPath::GetScene(std::string_view assetName)
{
    // Only the name goes through the format; the extension is appended afterwards. "Main" becomes
    // "Assets/Scenes/Main" and then "Assets/Scenes/Main.scene". The extension is turned into a
    // std::string first so that the + works on two strings.
    return Text::Format("Assets/Scenes/{0}", assetName) + std::string(Framework::Assets::R::SceneExtension);
}

std::string Constant::AssetPath::GetUserAvatar(std::string_view assetName)
{
    // The folder and ".png" are fixed here: "boy_1" gives a path that ends in "UI/head/boy_1.png".
    return Text::Format("Assets/Res/AssetBundle/FolderBundle/Sprite/UI/head/{0}.png", assetName);
}

std::string Constant::AssetPath::GetBgm(std::string_view assetName)
{
    // Unlike the image paths this one lies under FileBundle and gets no extension: "click" ends in
    // "Music/sound/click".
    return Text::Format("Assets/Res/AssetBundle/FileBundle/Music/sound/{0}", assetName);
}

// Delegates instead of repeating the folder, so moving the music folder moves the sounds with it.
std::string Constant::AssetPath::GetSound(std::string_view assetName) { return GetBgm(assetName); }

std::string Constant::AssetPath::GetMusicItemCoverPath(std::string_view coverShortPath)
{
    // A short path may hold folders of its own: "a/b" ends in "payUpgrade/a/b.png".
    return Text::Format("Assets/Res/AssetBundle/FolderBundle/Sprite/UI/payUpgrade/{0}.png", coverShortPath);
}

std::string Constant::AssetPath::GetRoomSingleItemCoverPath(std::string_view coverShortPath)
{
    // Room item covers share the music item folder, so equal short paths name the same picture.
    return GetMusicItemCoverPath(coverShortPath);
}

// From here to GetImageSprite the path format belongs to the framework; a change of folder is made
// there and not here.
std::string Constant::AssetPath::GetAssetBundleRoot(std::string_view assetName) { return FrameworkPath::GetAssetBundleRoot(assetName); }
std::string Constant::AssetPath::GetUIFromResources(std::string_view assetName) { return FrameworkPath::GetUIFromResources(assetName); }
std::string Constant::AssetPath::GetUI(std::string_view assetName) { return FrameworkPath::GetUI(assetName); }
std::string Constant::AssetPath::GetUIEffect(std::string_view assetName) { return FrameworkPath::GetUIEffect(assetName); }
std::string Constant::AssetPath::GetUIModelShow(std::string_view assetName) { return FrameworkPath::GetUIModelShow(assetName); }
std::string Constant::AssetPath::GetFont(std::string_view assetName) { return FrameworkPath::GetFont(assetName); }
std::string Constant::AssetPath::GetImageSprite(std::string_view assetNameWithFolder)
{
    return FrameworkPath::GetImageSprite(assetNameWithFolder);
}
std::string Constant::AssetPath::GetImageSprite(std::string_view folderName, std::string_view assetName)
{
    // Folder and name are passed on separately, and nothing is joined or checked here.
    return FrameworkPath::GetImageSprite(folderName, assetName);
}

// Copies the characters, so the result stays valid after the buffer behind the argument is gone.
std::string Constant::AssetPath::GetSkeletonAsset(std::string_view assetNameWithFolder) { return std::string(assetNameWithFolder); }

}  // namespace Quillborne::App
