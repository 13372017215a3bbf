/*
 * Loads files below Resources::Root() and entries of bundles, then follows their life: shared
 * while loaded, unloaded by hand, swept when nobody holds them, or gone with their world. Resource
 * files are asked for without extension, and the wanted type picks among files of one name. The
 * fixture's error count tells a logged refusal from a plain miss. A shared_ptr keeps the object
 * but not its content, so IsAlive() can be false behind a pointer that is still held; ObjectHandle
 * watches an asset without holding it.
 */
#include "platform/engine/Resources.h"

#include "platform/engine/ObjectHandle.h"
#include "platform/engine/assets/AssetBundle.h"
#include "platform/engine/assets/AudioClip.h"
#include "platform/engine/assets/SceneObjectTemplate.h"
#include "platform/engine/assets/Texture2D.h"
#include "tests/platform/engine/assets/BundleTestKit.h"

#include <gtest/gtest.h>

namespace {

using namespace BundleTestKit;
using Engine::AssetType;
using Engine::Resources;

class ResourcesAssetTest : public BundleTest {
protected:
    // The path here includes the extension, which the loads then leave out.
    void Put(const std::string& relative, const std::string& content) { WriteAll(Resources::Root() / relative, content); }
};

TEST_F(ResourcesAssetTest, TypedAssetsLoadByPathWithoutExtension)
{
    Put("UI/UIManager.vorplat", R"({"name": "UIManager", "children": [{"name": "UIGroup"}]})");
    Put("Sprites/Logo.png", Png(64, 32));
    Put("Sounds/Tap.wav", Wav({}, 4000));
    Put("AppConfig.json", R"({"m_versionCode": 3})");
    Put("Config/UITextStyleConfig.txt", "styles");

    auto manager = Resources::Load<Engine::SceneObjectTemplate>("UI/UIManager");
    ASSERT_TRUE(manager);
    EXPECT_EQ(manager->name(), "UIManager");
    // Instantiate builds the whole tree in the world, so the child can be found there by name.
    ASSERT_NE(manager->Instantiate(), nullptr);
    EXPECT_NE(world().Find("UIGroup"), nullptr);
    auto logo = Resources::Load<Engine::Texture2D>("Sprites/Logo");
    ASSERT_TRUE(logo);
    EXPECT_EQ(logo->width(), 64);
    auto tap = Resources::Load<Engine::AudioClip>("Sounds/Tap");
    ASSERT_TRUE(tap);
    EXPECT_FLOAT_EQ(tap->length(), 0.5f);
    // By extension a .json file is Text; asking for ConfigAsset is what has it parsed.
    auto config = Resources::Load<Engine::ConfigAsset>("AppConfig");
    ASSERT_TRUE(config);
    EXPECT_EQ(config->document()["m_versionCode"], 3);
    auto style = Resources::Load<Engine::TextAsset>("Config/UITextStyleConfig");
    ASSERT_TRUE(style);
    EXPECT_EQ(style->text(), "styles");
    EXPECT_EQ(Resources::Load("AppConfig"), R"({"m_versionCode": 3})") << "the raw form still serves";
    EXPECT_EQ(Errors(), 0);
}

TEST_F(ResourcesAssetTest, TheTypeChoosesAmongFilesOfTheSameName)
{
    Put("Icons/Star.png", Png(2, 2));
    Put("Icons/Star.txt", "star");
    EXPECT_TRUE(Resources::Load<Engine::Texture2D>("Icons/Star"));
    auto text = Resources::Load<Engine::TextAsset>("Icons/Star");
    ASSERT_TRUE(text);
    EXPECT_EQ(text->text(), "star");
    auto any = Resources::Load("Icons/Star", AssetType::Any);
    ASSERT_TRUE(any);
    EXPECT_EQ(any->type(), AssetType::Texture) << "with no type, the first file by name";
    // Files of that name exist but none of the wanted type, which counts as a miss and logs
    // nothing.
    EXPECT_FALSE(Resources::Load<Engine::AudioClip>("Icons/Star"));
    EXPECT_EQ(Errors(), 0);
}

TEST_F(ResourcesAssetTest, LoadingAgainGivesTheSameObjectUntilItIsUnloaded)
{
    Put("Sprites/Logo.png", Png(4, 4));
    auto first = Resources::Load<Engine::Texture2D>("Sprites/Logo");
    EXPECT_EQ(Resources::Load<Engine::Texture2D>("Sprites/Logo"), first);
    const Engine::ObjectHandle<Engine::Asset> handle(first.get());

    // The asset dies although first still points to it: its width reads 0, and the next load reads
    // the file into another object.
    Resources::Unload(first);
    EXPECT_FALSE(handle.IsAlive());
    EXPECT_EQ(first->width(), 0);
    auto again = Resources::Load<Engine::Texture2D>("Sprites/Logo");
    ASSERT_TRUE(again);
    EXPECT_NE(again, first);
    EXPECT_EQ(again->width(), 4);
}

TEST_F(ResourcesAssetTest, TemplatesAndBundlesAreNotUnloadedOneByOne)
{
    Put("UI/UIManager.vorplat", R"({"name": "UIManager"})");
    auto manager = Resources::Load<Engine::SceneObjectTemplate>("UI/UIManager");
    // The request is refused with one logged error and the template stays usable. The bundle below
    // is treated alike, which brings the count to 2.
    Resources::Unload(manager);
    EXPECT_TRUE(manager->IsAlive());
    EXPECT_EQ(Errors(), 1);
    Engine::AssetBundleWriter writer;
    writer.AddText("a.txt", "a");
    auto bundle = Engine::AssetBundle::LoadFromFile(Write("b.bundle", writer).string());
    Resources::Unload(bundle);
    EXPECT_TRUE(bundle->IsAlive());
    EXPECT_EQ(Errors(), 2);
}

TEST_F(ResourcesAssetTest, AnAssetFromABundleMayBeUnloadedAndIsReadAgainAfterwards)
{
    Engine::AssetBundleWriter writer;
    writer.AddBytes("Icon.png", Png(4, 4), AssetType::Texture);
    auto bundle = Engine::AssetBundle::LoadFromFile(Write("b.bundle", writer).string());
    auto icon = bundle->LoadAsset<Engine::Texture2D>("Icon.png");
    // The bundle has to forget the unloaded icon, or the next LoadAsset would hand out the dead
    // object.
    Resources::Unload(icon);
    EXPECT_FALSE(icon->IsAlive());
    auto again = bundle->LoadAsset<Engine::Texture2D>("Icon.png");
    ASSERT_TRUE(again);
    EXPECT_TRUE(again->IsAlive());
    EXPECT_NE(again, icon);
}

TEST_F(ResourcesAssetTest, UnloadUnusedAssetsFreesWhatNobodyHolds)
{
    Put("A.txt", "a");
    Put("B.txt", "b");
    Engine::AssetBundleWriter writer;
    writer.AddText("c.txt", "c");
    writer.AddText("d.txt", "d");
    auto bundle = Engine::AssetBundle::LoadFromFile(Write("b.bundle", writer).string());

    auto held = Resources::Load<Engine::TextAsset>("A");
    // The temporary shared_ptr ends with this statement and a handle does not count as a holder,
    // so nothing in the test holds B from here on.
    const Engine::ObjectHandle<Engine::Asset> dropped(Resources::Load<Engine::TextAsset>("B").get());
    auto heldFromBundle = bundle->LoadAsset("c.txt");
    const Engine::ObjectHandle<Engine::Asset> droppedFromBundle(bundle->LoadAsset("d.txt").get());
    ASSERT_TRUE(dropped.IsAlive()) << "kept by the engine until unused assets are unloaded";

    // One sweep covers both sources: B from the resource folder and d.txt from the bundle make the
    // 2, while A and c.txt are saved by the local pointers.
    EXPECT_EQ(Resources::UnloadUnusedAssets(), 2);
    EXPECT_FALSE(dropped.IsAlive());
    EXPECT_FALSE(droppedFromBundle.IsAlive());
    EXPECT_TRUE(held->IsAlive());
    EXPECT_TRUE(heldFromBundle->IsAlive());
    EXPECT_EQ(Resources::UnloadUnusedAssets(), 0);
    EXPECT_EQ(Resources::Load<Engine::TextAsset>("A"), held);
}

TEST_F(ResourcesAssetTest, BadContentIsLoggedAndMissingFilesAreQuietlyNone)
{
    // The three files share one name, so the type decides which is read and each load logs an
    // error of its own.
    Put("Broken.png", "not a png");
    Put("Broken.vorplat", "{");
    Put("Broken.json", "{");
    EXPECT_FALSE(Resources::Load<Engine::Texture2D>("Broken"));
    EXPECT_FALSE(Resources::Load<Engine::SceneObjectTemplate>("Broken"));
    EXPECT_FALSE(Resources::Load<Engine::ConfigAsset>("Broken"));
    EXPECT_EQ(Errors(), 3);
    EXPECT_FALSE(Resources::Load<Engine::Texture2D>("Missing"));
    EXPECT_EQ(Errors(), 3);
    // A path that leads out of the resource root is logged, unlike a file that is missing.
    EXPECT_FALSE(Resources::Load<Engine::TextAsset>("../outside"));
    EXPECT_EQ(Errors(), 4);
}

TEST_F(ResourcesAssetTest, AnAsynchronousLoadCompletesOverFrames)
{
    Put("Sprites/Logo.png", Png(16, 16));
    auto request = Resources::LoadAsync("Sprites/Logo", AssetType::Texture);
    int completed = 0;
    request->AddCompleted([&](Engine::FrameOperation&) { ++completed; });
    Step();
    EXPECT_FALSE(request->isDone());
    // With the step above this makes LoadOperation::Frames steps in all, the number a load takes
    // when nobody reads it early.
    StepFrames(Engine::LoadOperation::Frames - 1);
    ASSERT_TRUE(request->isDone());
    EXPECT_EQ(completed, 1);
    auto logo = request->asset<Engine::Texture2D>();
    ASSERT_TRUE(logo);
    // Both ways of loading share one cache, so the direct load gives the same object.
    EXPECT_EQ(logo, Resources::Load<Engine::Texture2D>("Sprites/Logo"));

    auto missing = Resources::LoadAsync("Nothing");
    EXPECT_FALSE(missing->asset()) << "reading early completes at once";
    EXPECT_TRUE(missing->isDone());
    EXPECT_NE(missing->error().find("There is no resource \"Nothing\""), std::string::npos) << missing->error();
}

TEST_F(ResourcesAssetTest, ResourcesGoWithTheirWorld)
{
    Put("A.txt", "a");
    std::shared_ptr<Engine::TextAsset> kept;
    {
        Engine::WorldOptions options;
        options.dataRoot = dataRoot();
        // A second world over the same data folder. What is loaded while it lives belongs to it,
        // so its end kills the asset that kept still points to.
        Engine::World other(options);
        kept = Resources::Load<Engine::TextAsset>("A");
        ASSERT_TRUE(kept);
    }
    EXPECT_FALSE(kept->IsAlive());
}

}  // namespace
