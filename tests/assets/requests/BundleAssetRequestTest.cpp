// Bundle asset loads, with their bundle and the bundles it depends on.
#include "assets/requests/BundleAssetRequest.h"

#include "assets/manager/Assets.h"
#include "tests/assets/manager/AssetsFixture.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using namespace Quillborne::Framework::Assets;
using Quillborne::Testing::AssetsTest;
using Quillborne::Testing::BundleSpec;
using Quillborne::Testing::TemplateJson;

// The same text is the key inside the bundle, the entry in the manifest and the path asked for.
// The three must agree for a load to find the asset.
constexpr const char* MainPath = "Assets/Res/UI/Main.vorplat";

// Each test puts bundle files and a manifest in place, then loads through Assets by path. Because
// file and manifest are written separately, a test can make them disagree and so choose the stage
// at which a load fails.
class BundleAssetRequestTest : public AssetsTest {
protected:
    // The last field names the bundle this one depends on, which is why a load of Main also opens
    // common.bundle.
    const BundleSpec ui{"ui.bundle", {{MainPath, TemplateJson("Main"), Engine::AssetType::SceneObjectTemplate}}, {}, {"common.bundle"}};
    const BundleSpec common{"common.bundle", {{"Assets/Res/Common/Note.txt", "note", Engine::AssetType::Text}}, {}, {}};

    // Both bundles written to the built-in folder and listed in the manifest in force.
    void Install(bool writeCommon = true)
    {
        const std::string uiBytes = WriteBundle(ui, builtInFolder());
        // With an empty folder path WriteBundle still returns the bytes but leaves no file. The
        // manifest can then list a bundle that is not on disk.
        const std::string commonBytes = WriteBundle(common, writeCommon ? builtInFolder() : std::filesystem::path());
        // Specs and bytes are matched by position, so both lists must keep the same order.
        UseVersions(MakeVersions({ui, common}, {uiBytes, commonBytes}));
    }
};

// A bundle request whose progress the test sets.
class FixedBundle : public BundleRequest {
public:
    // The state is Loading whatever the number says, so even a bundle at 1.0 has not ended its
    // open.
    explicit FixedBundle(float fixed) : m_fixed(fixed) { SetLoadState(LoadState::Loading); }
    float progress() const override { return m_fixed; }

private:
    float m_fixed;
};

TEST(BundleAssetProgress, TheBundlesFillTheFirstThirtyPercent)
{
    BundleAssetAsyncRequest request("ui.bundle");
    // No bundle is set yet, so progress must not reach for it in the Init state.
    EXPECT_EQ(request.progress(), 0.0f);
    request.bundle = std::make_shared<FixedBundle>(1.0f);
    request.children = {std::make_shared<FixedBundle>(0.5f)};
    request.SetLoadState(LoadState::Loading);
    // The bundle and its children count equally: (1.0 + 0.5) / 2 = 0.75, and 0.75 * 0.3 = 0.225.
    EXPECT_FLOAT_EQ(request.progress(), 0.225f);
    request.children.clear();
    request.bundle = std::make_shared<FixedBundle>(0.5f);
    // Without children the bundle stands alone: 0.5 * 0.3 = 0.15.
    EXPECT_FLOAT_EQ(request.progress(), 0.15f);
    request.SetLoadState(LoadState::Loaded);
    // The bundle still reports 0.5, but a finished load is at 1 regardless of it.
    EXPECT_EQ(request.progress(), 1.0f);
}

TEST_F(BundleAssetRequestTest, AnAsynchronousLoadOpensTheBundlesThenLoadsTheAsset)
{
    Install();
    auto request = Assets::LoadAssetAsync(MainPath, Engine::AssetType::SceneObjectTemplate);
    // The caller gets the base type. The cast proves which kind of request was chosen and gives
    // access to its bundles.
    auto* typed = dynamic_cast<BundleAssetAsyncRequest*>(request.get());
    ASSERT_NE(typed, nullptr);
    EXPECT_EQ(typed->assetBundleName, "ui.bundle");
    // The bundle and its dependencies are attached before the first frame runs, so they can be
    // checked without a Step.
    ASSERT_NE(typed->bundle, nullptr);
    ASSERT_EQ(typed->children.size(), 1u);
    EXPECT_EQ(typed->children[0]->name, "common.bundle");
    // This one reference belongs to the asset load itself; unloading has to give it back.
    EXPECT_EQ(typed->bundle->refCount(), 1);

    float last = 0;
    ASSERT_TRUE(StepFramesUntil([&] {
        // Equal values are allowed, as a frame may bring no advance, but a fall is not. Progress
        // is read before isDone, so the last poll also covers the change from loading to done.
        EXPECT_GE(request->progress(), last);
        last = request->progress();
        return request->isDone();
    }));
    EXPECT_TRUE(request->error.empty()) << request->error;
    ASSERT_NE(request->GetAsset<Engine::SceneObjectTemplate>(), nullptr);
    EXPECT_EQ(request->asset->name(), "Main");
}

TEST_F(BundleAssetRequestTest, AFailedDependencyEndsTheLoadWithItsError)
{
    // common.bundle is in the manifest but not on disk, so the asset's own bundle is fine and only
    // the dependency fails.
    Install(false);
    auto request = Assets::LoadAssetAsync(MainPath, Engine::AssetType::SceneObjectTemplate);
    const std::string dependency = (builtInFolder() / "common.bundle").string();
    std::string seen;
    // The callback copies the error at the moment of completion, which shows that the error is set
    // before the callbacks run.
    request->completed += [&](AssetRequest& done) { seen = done.error; };
    ASSERT_TRUE(StepUntilDone(*request));
    EXPECT_EQ(seen, "unable to load assetBundle:" + dependency);
    EXPECT_EQ(request->asset, nullptr);
}

TEST_F(BundleAssetRequestTest, ASynchronousLoadIsDoneAtOnce)
{
    Install();
    auto request = Assets::LoadAsset(MainPath, Engine::AssetType::SceneObjectTemplate);
    // No frame is stepped between the call and this check, so bundles and asset must have been
    // loaded inside LoadAsset.
    EXPECT_EQ(request->loadState(), LoadState::Loaded);
    EXPECT_TRUE(request->error.empty()) << request->error;
    EXPECT_NE(request->GetAsset<Engine::SceneObjectTemplate>(), nullptr);
}

TEST_F(BundleAssetRequestTest, ASynchronousLoadOfAnAssetTheBundleLacksIsAnErrorNotAnEmptySuccess)
{
    BundleSpec lying = ui;
    // The bytes are taken before Ghost is added to the copy. In the other order the bundle would
    // really hold the asset.
    const std::string bytes = WriteBundle(lying, builtInFolder());
    // The manifest lists an asset that the bundle file does not hold.
    lying.assets.emplace_back("Assets/Res/UI/Ghost.vorplat", TemplateJson("Ghost"), Engine::AssetType::SceneObjectTemplate);
    // common.bundle is neither written nor listed here, so the dependency has to go, or the load
    // could fail for that reason instead.
    lying.children.clear();
    UseVersions(MakeVersions({lying}, {bytes}));
    auto request = Assets::LoadAsset("Assets/Res/UI/Ghost.vorplat", Engine::AssetType::SceneObjectTemplate);
    EXPECT_TRUE(request->isDone());
    EXPECT_EQ(request->error, "asset == null");
}

TEST_F(BundleAssetRequestTest, ASynchronousLoadWhoseBundleDidNotOpenCarriesTheBundlesError)
{
    // The reverse of the failed dependency: here the asset's own bundle has no file, while the one
    // it depends on does.
    const std::string uiBytes = WriteBundle(ui, {});
    const std::string commonBytes = WriteBundle(common, builtInFolder());
    UseVersions(MakeVersions({ui, common}, {uiBytes, commonBytes}));
    std::shared_ptr<AssetRequest> request;
    // The variable is declared outside because the macro puts its statement in a scope of its own.
    EXPECT_NO_THROW(request = Assets::LoadAsset(MainPath, Engine::AssetType::SceneObjectTemplate));
    EXPECT_TRUE(request->isDone());
    // The text is the one a synchronous bundle open gives, passed on unchanged.
    EXPECT_EQ(request->error, (builtInFolder() / "ui.bundle").string() + " LoadFromFile failed.");
}

TEST_F(BundleAssetRequestTest, ASynchronousLoadFinishesARunningAsynchronousOneOfThePath)
{
    Install();
    auto async = Assets::LoadAssetAsync(MainPath, Engine::AssetType::SceneObjectTemplate);
    Step();
    auto sync = Assets::LoadAsset(MainPath, Engine::AssetType::SceneObjectTemplate);
    // A path has one request, shared by both kinds of load. The second caller gets the running
    // request, now brought to its end.
    EXPECT_EQ(sync, async);
    // Each of the two callers holds a reference of its own, and each has to release it.
    EXPECT_EQ(sync->refCount(), 2);
    EXPECT_TRUE(sync->isDone());
    EXPECT_TRUE(sync->error.empty()) << sync->error;
    EXPECT_NE(sync->asset, nullptr);
}

TEST_F(BundleAssetRequestTest, UnloadingGivesTheBundleReferencesBack)
{
    Install();
    auto request = Assets::LoadAsset(MainPath, Engine::AssetType::SceneObjectTemplate);
    auto* typed = dynamic_cast<BundleAssetRequest*>(request.get());
    ASSERT_NE(typed, nullptr);
    // These copies keep the bundle requests alive after Unload has dropped its own pointers, so
    // their counts can still be read.
    auto bundle = typed->bundle;
    auto child = typed->children.at(0);
    request->Unload();
    EXPECT_EQ(request->loadState(), LoadState::Unload);
    EXPECT_EQ(typed->bundle, nullptr);
    EXPECT_TRUE(typed->children.empty());
    // This load was the only holder of either bundle, so giving back one reference each brings
    // both counts to zero.
    EXPECT_TRUE(bundle->IsUnused());
    EXPECT_TRUE(child->IsUnused());
}

}  // namespace
