// The bare-name routines: their results must be the keys the bundles use for scenes and templates.
#include "assets/startup/R.h"

#include "platform/engine/assets/BundleFormat.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using Quillborne::Framework::Assets::R;

TEST(RTest, ASceneNameGetsTheExtensionOfTheBundlesSceneEntries)
{
    EXPECT_EQ(R::GetScene("Splash"), "Splash.scene");
    // The engine names a scene entry by its file name less this extension: the two must agree.
    EXPECT_EQ(Engine::BundleFormat::SceneNameOf("Assets/Scenes/" + R::GetScene("Main")), "Main");
}

TEST(RTest, ATemplateNameGetsTheTemplateExtension)
{
    EXPECT_EQ(R::GetVorplat("ShopItem"), "ShopItem.vorplat");
    EXPECT_EQ(R::GetVorplat("UI/MainWindow"), "UI/MainWindow.vorplat");
}

TEST(RTest, NamesAreTakenAsTheyStandEvenWithBracesOrEmpty)
{
    EXPECT_EQ(R::GetVorplat("{0}{1}"), "{0}{1}.vorplat");
    EXPECT_EQ(R::GetScene("{1}"), "{1}.scene");
    EXPECT_EQ(R::GetScene(""), ".scene");
    EXPECT_EQ(R::GetVorplat(""), ".vorplat");
}

}  // namespace
