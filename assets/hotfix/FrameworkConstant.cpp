// The asset path formats.
#include "assets/hotfix/FrameworkConstant.h"

#include "kernel/utility/Text.h"

namespace Quillborne::Framework::FrameworkConstant {

using Utility::Text;

// Builds asset paths by putting the caller's names into fixed patterns, with no state and no check
// that the asset exists. Folder and ending come from the pattern, so callers pass bare names.
std::string AssetPath::GetAssetBundleRoot(std::string_view assetName)
{
    return Text::Format("Assets/Res/AssetBundle/{0}", assetName);
}

std::string AssetPath::GetUIFromResources(std::string_view windowName)
{
    return Text::Format("Assets/Resources/UI/Window/{0}/{1}", windowName, windowName);
}

// The name is used twice, as folder and as file: "Bag" gives
// "Assets/Res/AssetBundle/FolderBundle/UI/Bag/Bag.vorplat".
std::string AssetPath::GetUI(std::string_view windowName)
{
    return Text::Format("Assets/Res/AssetBundle/FolderBundle/UI/{0}/{1}.vorplat", windowName, windowName);
}

std::string AssetPath::GetUIEffect(std::string_view effectName)
{
    return Text::Format("Assets/Res/AssetBundle/FolderBundle/Effects/{0}.vorplat", effectName);
}

std::string AssetPath::GetUIModelShow(std::string_view modelName)
{
    return Text::Format("Assets/Res/AssetBundle/FolderBundle/UIModelShow/{0}.vorplat", modelName);
}

std::string AssetPath::GetUIItemTemplate(std::string_view templateName)
{
    return Text::Format("Assets/Res/AssetBundle/FolderBundle/Vorplat/{0}.vorplat", templateName);
}

std::string AssetPath::GetFont(std::string_view fontName)
{
    return Text::Format("Assets/Res/AssetBundle/FolderBundle/Font/{0}.vorplat", fontName);
}

// The ".png" is added here: "Icons/sword" ends in "Sprite/Icons/sword.png", the same path the
// two-part overload gives for "Icons" and "sword".
std::string AssetPath::GetImageSprite(std::string_view folderAndName)
{
    return Text::Format("Assets/Res/AssetBundle/FolderBundle/Sprite/{0}.png", folderAndName);
}

std::string AssetPath::GetImageSprite(std::string_view folder, std::string_view name)
{
    return Text::Format("Assets/Res/AssetBundle/FolderBundle/Sprite/{0}/{1}.png", folder, name);
}

// The name goes in without its ending: "Game" ends in "HotfixDLL/Game.bytes", while "Game.bytes"
// would carry the ending twice.
std::string AssetPath::GetHotfixDLL(std::string_view packageName)
{
    return Text::Format("Assets/Res/AssetBundle/FileBundle/HotfixDLL/{0}.bytes", packageName);
}

}  // namespace Quillborne::Framework::FrameworkConstant
