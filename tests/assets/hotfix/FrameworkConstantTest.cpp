// The asset path formats: the exact keys under which the manifest lists the assets.
#include "assets/hotfix/FrameworkConstant.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using Quillborne::Framework::FrameworkConstant::AssetPath;
using Quillborne::Framework::FrameworkConstant::Layer;
using Quillborne::Framework::FrameworkConstant::PrefsKey;

// Compares the paths built from short names with the full texts expected of them, character by
// character. A changed folder, suffix or letter case fails here, before a lookup by that key
// would. The layer numbers and the language key are pinned in the same way.
TEST(FrameworkConstantAssetPath, EachFormatGivesItsManifestKey)
{
    struct Case {
        std::string made;
        const char* expected;
    };
    // Some builders use the name twice: "MainWindow" gives UI/MainWindow/MainWindow.vorplat.
    // GetAssetBundleRoot adds no suffix, so its caller passes one, and the two-argument
    // GetImageSprite joins folder and name with a slash to the same key as the one-argument form.
    const Case cases[] = {
        {AssetPath::GetAssetBundleRoot("FileBundle/x.bytes"), "Assets/Res/AssetBundle/FileBundle/x.bytes"},
        {AssetPath::GetUIFromResources("LoadingWindow"), "Assets/Resources/UI/Window/LoadingWindow/LoadingWindow"},
        {AssetPath::GetUI("MainWindow"), "Assets/Res/AssetBundle/FolderBundle/UI/MainWindow/MainWindow.vorplat"},
        {AssetPath::GetUIEffect("Glow"), "Assets/Res/AssetBundle/FolderBundle/Effects/Glow.vorplat"},
        {AssetPath::GetUIModelShow("Hero"), "Assets/Res/AssetBundle/FolderBundle/UIModelShow/Hero.vorplat"},
        {AssetPath::GetUIItemTemplate("ShopItem"), "Assets/Res/AssetBundle/FolderBundle/Vorplat/ShopItem.vorplat"},
        {AssetPath::GetFont("Title"), "Assets/Res/AssetBundle/FolderBundle/Font/Title.vorplat"},
        {AssetPath::GetImageSprite("Icons/coin"), "Assets/Res/AssetBundle/FolderBundle/Sprite/Icons/coin.png"},
        {AssetPath::GetImageSprite("Icons", "coin"), "Assets/Res/AssetBundle/FolderBundle/Sprite/Icons/coin.png"},
        {AssetPath::GetHotfixDLL("Game"), "Assets/Res/AssetBundle/FileBundle/HotfixDLL/Game.bytes"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.made, c.expected);
}

TEST(FrameworkConstantAssetPath, BracesInANameAreKeptAsText)
{
    // The name fills two places and itself looks like a placeholder; it must be inserted as it is
    // and not expanded again.
    EXPECT_EQ(AssetPath::GetUI("{0}"), "Assets/Res/AssetBundle/FolderBundle/UI/{0}/{0}.vorplat");
    // Unbalanced braces must not be taken for format syntax either.
    EXPECT_EQ(AssetPath::GetFont("a}{b"), "Assets/Res/AssetBundle/FolderBundle/Font/a}{b.vorplat");
}

TEST(FrameworkConstantAssetPath, LayersAndTheLanguageKey)
{
    // Checked while compiling, so a renumbered layer stops the build instead of failing a run.
    static_assert(Layer::LAYER_DEFAULT == 0 && Layer::LAYER_TRANSPARENT_FX == 1 && Layer::LAYER_IGNORE_RAYCAST == 2 &&
                  Layer::LAYER_WATER == 4 && Layer::LAYER_UI == 5 && Layer::LAYER_POST_PROCESSING == 8 &&
                  Layer::LAYER_UI_HIDE == 9);
    EXPECT_EQ(PrefsKey::LANGUAGE_SET, "quillborne_language_key");
}

}  // namespace
