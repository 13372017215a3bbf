// The start-up component against real built-in bundles: its settings reach the asset manager,
// the manager starts and the first scene comes from a bundle; a failed start is logged.
#include "assets/startup/Initializer.h"

#include "assets/manager/Assets.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/World.h"
#include "tests/assets/manager/AssetsFixture.h"
#include "tests/support/LogRecorder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace Quillborne::Framework::Assets;
using Quillborne::Testing::AssetsTest;
using Quillborne::Testing::BundleSpec;
using Quillborne::Testing::SceneJson;

class InitializerTest : public AssetsTest {
protected:
    // The package: one bundle with the splash and the main scene, and its manifest.
    void ShipScenes()
    {
        const BundleSpec scenes{"scenes.bundle",
                                {},
                                {{"Assets/Scenes/Splash.scene", SceneJson("SplashRoot")},
                                 {"Assets/Scenes/Main.scene", SceneJson("MainRoot")}},
                                {}};
        const std::string bytes = WriteBundle(scenes, builtInFolder());
        ASSERT_TRUE(MakeVersions({scenes}, {bytes}, "1.0.0").Save(builtInFolder() / "versions.bundle"));
    }

    Initializer* AddInitializer(bool splash)
    {
        Engine::SceneObject* object = world().CreateObject("Initializer");
        auto* init = object->AddComponent<Initializer>();
        init->splash = splash;
        init->launchScene = "Main";
        init->searchPaths = {"Assets/Scenes"};
        init->downloadURL = "http://127.0.0.1:1/";
        init->patches4Init = {"base", "extra"};
        init->updateAll = true;
        init->verifyBy = VerifyBy::Size;
        return init;
    }

    Quillborne::Testing::LogRecorder log;
};

TEST_F(InitializerTest, StartHandsTheSettingsOverAndLoadsTheLaunchSceneFromItsBundle)
{
    ShipScenes();
    Initializer* init = AddInitializer(false);
    Engine::SceneObject& object = init->sceneObject();
    Step();
    EXPECT_TRUE(object.IsDontDestroyOnLoad());
    EXPECT_EQ(Assets::Current().downloadURL, "http://127.0.0.1:1/");
    EXPECT_EQ(Assets::Current().searchPaths, std::vector<std::string>{"Assets/Scenes"});
    EXPECT_EQ(Assets::Current().patches4Init, (std::vector<std::string>{"base", "extra"}));
    EXPECT_TRUE(Assets::Current().updateAll);
    EXPECT_EQ(Assets::Current().verifyBy, VerifyBy::Size);

    ASSERT_TRUE(StepUntil([&] { return world().Find("MainRoot") != nullptr; }));
    ASSERT_NE(Assets::runningScene(), nullptr);
    EXPECT_EQ(Assets::runningScene()->assetBundleName, "scenes.bundle");
    EXPECT_EQ(Assets::runningScene()->name, "Assets/Scenes/Main.scene");
    EXPECT_EQ(world().Find("SplashRoot"), nullptr);
    // The start-up object outlives the single-mode load of the first scene.
    EXPECT_EQ(world().Find("Initializer"), &object);
    EXPECT_EQ(Engine::PlayerPrefs::GetString(Assets::VersionKey), "1.0.0");
    EXPECT_TRUE(log.Errors().empty());
}

TEST_F(InitializerTest, WithSplashSetTheSplashSceneComesFirst)
{
    ShipScenes();
    AddInitializer(true)->dontDestroyOnLoad = false;
    ASSERT_TRUE(StepUntil([&] { return world().Find("SplashRoot") != nullptr; }));
    EXPECT_EQ(Assets::runningScene()->name, "Assets/Scenes/Splash.scene");
    EXPECT_EQ(world().Find("MainRoot"), nullptr);
    // Not kept: the scene load took the start-up object with the old scene.
    EXPECT_EQ(world().Find("Initializer"), nullptr);
}

TEST_F(InitializerTest, AFailedStartIsLoggedAndNoSceneIsLoaded)
{
    // No built-in manifest to copy: the start fails with the request's error.
    AddInitializer(false);
    ASSERT_TRUE(StepUntil([&] { return !log.Errors().empty(); }));
    StepNetFrames(5);
    EXPECT_FALSE(log.Errors().front().empty());
    EXPECT_EQ(Assets::runningScene(), nullptr);
    EXPECT_TRUE(Assets::LoadingScenes().empty());
    EXPECT_FALSE(Assets::Current().currentVersions.has_value());
    EXPECT_EQ(world().Find("MainRoot"), nullptr);
}

TEST_F(InitializerTest, EditorInitCopiesOnlyTheDevelopmentFlag)
{
    Initializer* init = AddInitializer(false);
    init->development = true;
    init->EditorInit();
    EXPECT_TRUE(Assets::Current().development);
    EXPECT_TRUE(Assets::Current().downloadURL.empty());
    init->development = false;
    init->EditorInit();
    EXPECT_FALSE(Assets::Current().development);
}

}  // namespace
