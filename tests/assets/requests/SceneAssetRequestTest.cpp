// Scene loads through the manager: bundles first, then the scene, single or additive.
#include "assets/requests/SceneAssetRequest.h"

#include "assets/manager/Assets.h"
#include "platform/engine/assets/SceneLoader.h"
#include "tests/assets/manager/AssetsFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace Quillborne::Framework::Assets;
using Quillborne::Testing::AssetsTest;
using Quillborne::Testing::BundleSpec;
using Quillborne::Testing::SceneJson;
using Quillborne::Testing::TemplateJson;

// The fixture ships scenes.bundle with three scenes, depending on common.bundle with one text.
// Paths reported by the manager's unload callback are collected in order.
class SceneAssetRequestTest : public AssetsTest {
protected:
    void SetUp() override
    {
        AssetsTest::SetUp();
        const BundleSpec scenes{"scenes.bundle",
                                {},
                                {{"Assets/Scenes/Main.scene", SceneJson("MainRoot")},
                                 {"Assets/Scenes/Battle.scene", SceneJson("BattleRoot")},
                                 {"Assets/Scenes/Hud.scene", SceneJson("HudRoot")}},
                                {"common.bundle"}};
        const BundleSpec common{"common.bundle", {{"Assets/Res/Common/Note.txt", "note", Engine::AssetType::Text}}, {}, {}};
        // Listed in the manifest, but its bundle holds no such scene.
        BundleSpec listed = scenes;
        listed.scenes.emplace_back("Assets/Scenes/Ghost.scene", SceneJson("GhostRoot"));
        const std::string scenesBytes = WriteBundle(scenes, builtInFolder());
        const std::string commonBytes = WriteBundle(common, builtInFolder());
        // Specs and bytes are matched by position, so the manifest entry that lists Ghost is
        // paired with the file written without it. A Ghost load therefore finds its bundle and
        // fails only at the scene itself.
        UseVersions(MakeVersions({listed, common}, {scenesBytes, commonBytes}));
        // The callback captures the fixture, so it is valid only while this test object lives.
        Assets::Current().onAssetUnloaded = [this](const std::string& path) { unloaded.push_back(path); };
    }

    // Loads a scene to its end and then runs one more frame, so the manager has handled the
    // finished request before the caller looks at its lists. A failed load is also done, and the
    // request is returned either way.
    std::shared_ptr<SceneAssetAsyncRequest> Load(const std::string& path, bool additive = false)
    {
        auto request = Assets::LoadSceneAsync(path, additive);
        EXPECT_TRUE(StepUntilDone(*request));
        Step();
        return request;
    }

    std::vector<std::string> unloaded;
};

TEST_F(SceneAssetRequestTest, ASceneInABundleLoadsOnceItsBundlesAreOpen)
{
    auto request = Assets::LoadSceneAsync("Assets/Scenes/Main.scene", false);
    EXPECT_EQ(request->sceneName, "Main");
    EXPECT_EQ(request->assetBundleName, "scenes.bundle");
    EXPECT_EQ(request->loadSceneMode, Engine::SceneLoadMode::Single);
    EXPECT_EQ(request->refCount(), 1);
    // The request becomes the running scene inside the call, before a bundle has opened or a frame
    // has passed.
    EXPECT_EQ(Assets::runningScene(), request);
    float last = 0;
    // Progress is sampled in every stepped frame and compared with the sample before it. It may
    // stand still between bundle opening and scene loading, but must not fall back.
    ASSERT_TRUE(StepFramesUntil([&] {
        EXPECT_GE(request->progress(), last);
        last = request->progress();
        return request->isDone();
    }));
    EXPECT_TRUE(request->error.empty()) << request->error;
    EXPECT_NE(world().Find("MainRoot"), nullptr);
    Step();
    // This check is fatal because the next line indexes the first element.
    ASSERT_EQ(Assets::SceneRequests().size(), 1u);
    EXPECT_EQ(Assets::SceneRequests()[0], request);
}

TEST_F(SceneAssetRequestTest, ASingleLoadReleasesTheRunningSceneWhichIsThenUnloadedWithAGatheringPass)
{
    auto main = Load("Assets/Scenes/Main.scene");
    auto note = Assets::LoadAsset("Assets/Res/Common/Note.txt", Engine::AssetType::Text);
    // Giving the reference back does not unload the text at once. It waits for a gathering pass,
    // and this test asks for none itself.
    Assets::UnloadAsset(note);
    auto battle = Assets::LoadSceneAsync("Assets/Scenes/Battle.scene", false);
    EXPECT_EQ(Assets::runningScene(), battle);
    // Starting the single load has already returned the manager's hold on Main, so it is unused
    // before the next frame. The step that follows unloads it, and the note takes one step more.
    EXPECT_TRUE(main->IsUnused());
    Step();
    EXPECT_EQ(main->loadState(), LoadState::Unload);
    EXPECT_EQ(unloaded, (std::vector<std::string>{"Assets/Scenes/Main.scene"}));
    // The pass the scene unload asked for takes the released asset.
    Step();
    EXPECT_EQ(note->loadState(), LoadState::Unload);
    EXPECT_TRUE(StepUntilDone(*battle));
}

TEST_F(SceneAssetRequestTest, AFailedSceneLoadGivesItsBundlesBackAndIsNoLongerTheRunningScene)
{
    // The manifest names scenes.bundle for this path, so the bundles open normally and the failure
    // comes from the scene load after them.
    auto request = Assets::LoadSceneAsync("Assets/Scenes/Ghost.scene", false);
    ASSERT_TRUE(StepUntilDone(*request));
    EXPECT_FALSE(request->error.empty());
    Step();
    EXPECT_EQ(Assets::runningScene(), nullptr);
    EXPECT_EQ(request->bundle, nullptr);
    EXPECT_TRUE(Assets::SceneRequests().empty());
    // The scene request leaves its list in the first step. The bundles it gave back are gone only
    // after this second one.
    Step();
    EXPECT_TRUE(Assets::BundleRequests().empty());
    // The holder's reference is still its own to give back, without a count below zero.
    EXPECT_EQ(request->refCount(), 1);
    // The failure did not use up the caller's reference, so the count goes from 1 to 0 here. A
    // load that had already released it would end below zero and log the text searched for below.
    Assets::UnloadScene(request);
    EXPECT_EQ(request->refCount(), 0);
    for (const auto& line : Logged()) EXPECT_EQ(line.text.find("refCount < 0"), std::string::npos);
}

TEST_F(SceneAssetRequestTest, AnAdditiveSceneGoesWithTheRunningScene)
{
    auto main = Load("Assets/Scenes/Main.scene");
    // Main has to be running first, since an additive scene is attached to the scene that is
    // running when it is loaded.
    auto hud = Load("Assets/Scenes/Hud.scene", true);
    EXPECT_EQ(hud->loadSceneMode, Engine::SceneLoadMode::Additive);
    ASSERT_EQ(main->additives.size(), 1u);
    EXPECT_NE(Assets::DumpAssets().find("Additive:1\n\tAssets/Scenes/Hud.scene\n"), std::string::npos);
    EXPECT_TRUE(Engine::SceneLoader::FindLoadedScene("Hud").IsValid());

    // Only Main is released. Hud has no release of its own in this test, so its unload shows that
    // the running scene takes its additives along.
    Assets::UnloadScene(main);
    StepFrames(4);
    EXPECT_EQ(main->loadState(), LoadState::Unload);
    EXPECT_EQ(hud->loadState(), LoadState::Unload);
    EXPECT_FALSE(Engine::SceneLoader::FindLoadedScene("Hud").IsValid());
    EXPECT_EQ(Assets::runningScene(), nullptr);
}

TEST_F(SceneAssetRequestTest, ASynchronousSceneLoadIsDoneInsideLoad)
{
    // The request is built by hand and not through the manager, so the bundle name that the
    // manager would look up has to be set before Load.
    auto request = std::make_shared<SceneAssetRequest>("Assets/Scenes/Main.scene", false);
    request->assetBundleName = "scenes.bundle";
    request->Load();
    EXPECT_EQ(request->loadState(), LoadState::Loaded);
    EXPECT_TRUE(request->error.empty()) << request->error;
    EXPECT_NE(world().Find("MainRoot"), nullptr);
    // With no manager involved, Unload is called directly too, and it must drop the request's hold
    // on the bundle.
    request->Unload();
    EXPECT_EQ(request->bundle, nullptr);
}

TEST_F(SceneAssetRequestTest, ASynchronousLoadOfAnUnknownSceneIsAnError)
{
    auto request = std::make_shared<SceneAssetRequest>("Assets/Scenes/Nowhere.scene", false);
    EXPECT_NO_THROW(request->Load());
    // Loaded means that the load has ended, not that it succeeded; the error text tells the two
    // apart. It carries the scene name without folder and extension, so
    // "Assets/Scenes/Nowhere.scene" gives "Nowhere".
    EXPECT_EQ(request->loadState(), LoadState::Loaded);
    EXPECT_EQ(request->error, "unable to load scene:Nowhere");
}

}  // namespace
