// The sample content the bundle builder makes at build time, loaded the way the player loads
// it: shipped bundles from the built-in folder, the patch bundle fetched from the server.
#include "assets/manager/Assets.h"

#include "assets/download/Downloader.h"
#include "assets/requests/BundleAssetRequest.h"
#include "platform/engine/assets/AudioClip.h"
#include "platform/engine/assets/SceneObjectTemplate.h"
#include "platform/engine/assets/Texture2D.h"
#include "tests/assets/manager/BuiltContentFixture.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using namespace Quillborne::Framework::Assets;
using Quillborne::Testing::BuiltContentAssetsTest;

// Sample content is loaded here through the manager that the base fixture has already initialized,
// with frames stepped until each request is done. The tests downcast finished requests to see
// which bundle, and from which folder, served an asset. The patch test depends on its order: fetch
// the server's manifest, collect the patch's downloads, run the batch, and only then load the
// asset from the update folder.
class BuiltContentTest : public BuiltContentAssetsTest {
protected:
    // Returns the request even when it failed: the EXPECT checks record the failure without ending
    // the test, so callers still compare the asset with null.
    std::shared_ptr<AssetRequest> Load(const std::string& path, Engine::AssetType type)
    {
        auto request = Assets::LoadAssetAsync(path, type);
        EXPECT_TRUE(StepUntil([&] { return request->isDone(); }));
        EXPECT_TRUE(request->error.empty()) << path << ": " << request->error;
        return request;
    }
};

TEST_F(BuiltContentTest, TheShippedWindowTemplateLoadsWithItsDependency)
{
    auto request = Load("Assets/Res/AssetBundle/FolderBundle/UI/MainWindow/MainWindow.vorplat", Engine::AssetType::SceneObjectTemplate);
    auto made = request->GetAsset<Engine::SceneObjectTemplate>();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->root().name, "MainWindow");
    // Casting a reference throws std::bad_cast for another request type, which fails the test.
    auto& typed = dynamic_cast<BundleAssetAsyncRequest&>(*request);
    // basePath ends in a slash, so the bundle's name is appended directly.
    EXPECT_EQ(typed.bundle->url, Assets::Current().basePath + "ui/main.bundle");
    ASSERT_EQ(typed.children.size(), 1u);
    EXPECT_EQ(typed.children[0]->name, "common.bundle");
}

TEST_F(BuiltContentTest, TheShippedMediaAndSceneLoad)
{
    EXPECT_NE(Load("Assets/Res/AssetBundle/Texture/Coin.png", Engine::AssetType::Texture)->GetAsset<Engine::Texture2D>(), nullptr);
    EXPECT_NE(Load("Assets/Res/AssetBundle/Sound/Click.wav", Engine::AssetType::AudioClip)->GetAsset<Engine::AudioClip>(), nullptr);
    auto scene = Assets::LoadSceneAsync("Assets/Scenes/Main.scene", false);
    ASSERT_TRUE(StepUntilDone(*scene));
    EXPECT_TRUE(scene->error.empty()) << scene->error;
    EXPECT_NE(world().Find("Canvas"), nullptr);
}

TEST_F(BuiltContentTest, ThePatchBundleIsFetchedAndThenLoadsFromTheUpdateFolder)
{
    std::optional<std::string> fetched;
    Assets::DownloadVersions([&](const std::string& error) { fetched = error; });
    ASSERT_TRUE(StepUntil([&] { return fetched.has_value(); }));
    ASSERT_EQ(*fetched, "");
    const BundleRef* common = Assets::Current().currentVersions->GetBundle("common.bundle");
    ASSERT_NE(common, nullptr);
    // This bundle ships in the package, so having no downloaded copy does not make it new.
    EXPECT_FALSE(Assets::IsNew(*common));

    std::shared_ptr<Downloader> batch;
    // With no patches named for initialization, the patch called extra is asked for instead; it
    // holds the one bundle that does not ship.
    ASSERT_TRUE(Assets::DownloadAll(Assets::Current().patches4Init.empty() ? std::vector<std::string>{"extra"} : Assets::Current().patches4Init, batch));
    ASSERT_EQ(batch->downloads().size(), 1u);
    bool finished = false;
    // Subscribed before Start, so that even a batch that ends at once is noticed.
    batch->onFinished += [&] { finished = true; };
    batch->Start();
    ASSERT_TRUE(StepUntil([&] { return finished; }));

    auto request = Load("Assets/Res/AssetBundle/Prefab/Coin.vorplat", Engine::AssetType::SceneObjectTemplate);
    EXPECT_EQ(dynamic_cast<BundleAssetAsyncRequest&>(*request).bundle->url, Assets::Current().updatePath + "extra.bundle");
    EXPECT_NE(request->GetAsset<Engine::SceneObjectTemplate>(), nullptr);
}

}  // namespace
