// The manager's caches, counts, gathering passes, bundle queue and failure rules.
#include "assets/manager/Assets.h"

#include "assets/download/Downloader.h"
#include "assets/requests/BundleAssetRequest.h"
#include "assets/requests/ResourcesRequest.h"
#include "platform/engine/Resources.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/assets/SceneObjectTemplate.h"
#include "tests/assets/manager/AssetsFixture.h"
#include "tests/support/LogRecorder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using namespace Quillborne::Framework::Assets;
using Quillborne::Testing::AssetsTest;
using Quillborne::Testing::BundleSpec;
using Quillborne::Testing::TemplateJson;

// ui.bundle names common.bundle as its child, so loading this path brings in both bundles, while
// the note lives in common.bundle alone.
constexpr const char* MainPath = "Assets/Res/UI/Main.vorplat";
constexpr const char* NotePath = "Assets/Res/Common/Note.txt";

// Puts a two-bundle manifest in force directly, without going through Initialize, and records the
// load and unload notices. A test can therefore load at once and check which paths were announced,
// and in what order.
class AssetManagerTest : public AssetsTest {
protected:
    void SetUp() override
    {
        AssetsTest::SetUp();
        const std::string uiBytes = WriteBundle(ui, builtInFolder());
        const std::string commonBytes = WriteBundle(common, builtInFolder());
        // MakeVersions pairs specs and bytes by index, so both lists must keep the same order.
        // Swapping one of them would give each bundle the other's length and CRC.
        UseVersions(MakeVersions({ui, common}, {uiBytes, commonBytes}));
        // The hooks capture the fixture and append to its vectors. The base TearDown drops the
        // manager before those vectors are destroyed.
        Assets::Current().onAssetLoaded = [this](const std::string& path) { loaded.push_back(path); };
        Assets::Current().onAssetUnloaded = [this](const std::string& path) { unloaded.push_back(path); };
    }

    // Finds a substring in the recorded lines, so it shows that a message was logged but not how
    // often. The begin and end iterators come from two calls, which relies on Logged() returning a
    // reference to one container.
    bool LoggedContaining(const std::string& part) const
    {
        return std::any_of(Logged().begin(), Logged().end(), [&](const LogLine& line) { return line.text.find(part) != std::string::npos; });
    }

    const BundleSpec ui{"ui.bundle", {{MainPath, TemplateJson("Main"), Engine::AssetType::SceneObjectTemplate}}, {}, {"common.bundle"}};
    const BundleSpec common{"common.bundle", {{NotePath, "note", Engine::AssetType::Text}}, {}, {}};
    std::vector<std::string> loaded;
    std::vector<std::string> unloaded;
};

// Follows one reference count through 2, 1 and 0, with a gathering pass at 1 and another at 0. The
// shared pointers held here let the state be read even after the cache has dropped the request.
TEST_F(AssetManagerTest, LoadingAPathTwiceSharesOneRequestUntilTheLastHolderGivesItBack)
{
    auto first = Assets::LoadAsset(MainPath, Engine::AssetType::SceneObjectTemplate);
    auto second = Assets::LoadAsset(MainPath, Engine::AssetType::SceneObjectTemplate);
    EXPECT_EQ(first, second);
    EXPECT_EQ(first->refCount(), 2);
    Step();
    EXPECT_EQ(loaded, (std::vector<std::string>{MainPath}));

    Assets::UnloadAsset(first);
    // One holder is left, so this pass has to pass the request over.
    Assets::RemoveUnusedAssets();
    Step();
    EXPECT_EQ(first->loadState(), LoadState::Loaded);

    Assets::UnloadAsset(second);
    Step();
    // Released assets wait for a gathering pass.
    EXPECT_EQ(first->loadState(), LoadState::Loaded);
    Assets::RemoveUnusedAssets();
    Step();
    EXPECT_EQ(first->loadState(), LoadState::Unload);
    EXPECT_EQ(unloaded, (std::vector<std::string>{MainPath}));
    EXPECT_FALSE(Assets::AssetRequests().contains(MainPath));
}

// The count goes 1, 0, 1 before the pass runs. The pass must judge the count it finds then, not
// the fact that the request was once released.
TEST_F(AssetManagerTest, AnAssetReleasedAndLoadedAgainBeforeThePassKeepsItsRequest)
{
    auto first = Assets::LoadAsset(MainPath, Engine::AssetType::SceneObjectTemplate);
    Step();
    Assets::UnloadAsset(first);
    auto again = Assets::LoadAsset(MainPath, Engine::AssetType::SceneObjectTemplate);
    Assets::RemoveUnusedAssets();
    Step();
    EXPECT_EQ(again, first);
    EXPECT_EQ(again->loadState(), LoadState::Loaded);
    // Handed out again, the request is stepped again, and its load is announced again.
    EXPECT_EQ(loaded, (std::vector<std::string>{MainPath, MainPath}));
}

// The asset request is what holds the bundles: ui.bundle and, through the manifest, common.bundle.
// Once it unloads, both must go within the same Step, with no second gathering pass for them.
TEST_F(AssetManagerTest, AnAssetRequestKeepsItsBundlesUntilItIsUnloadedThenTheBundlesGoAtOnce)
{
    auto request = Assets::LoadAsset(MainPath, Engine::AssetType::SceneObjectTemplate);
    auto bundle = dynamic_cast<BundleAssetRequest&>(*request).bundle;
    // Taken now, because the opened bundle is asked whether it is alive after its request has been
    // unloaded.
    auto opened = bundle->assetBundle();
    // An unused bundle goes in the first frame, so surviving several frames shows that the asset
    // request counts as a user of both.
    StepFrames(3);
    EXPECT_EQ(Assets::BundleRequests().size(), 2u);
    EXPECT_TRUE(opened->IsAlive());

    Assets::UnloadAsset(request);
    Assets::RemoveUnusedAssets();
    Step();
    EXPECT_TRUE(Assets::BundleRequests().empty());
    EXPECT_EQ(bundle->loadState(), LoadState::Unload);
    EXPECT_FALSE(opened->IsAlive());
}

// Bundles are counted like assets, but no RemoveUnusedAssets call is needed: a plain Step at count
// 0 unloads them. The first release leaves the count at 1, so the frame after it must keep the
// bundle.
TEST_F(AssetManagerTest, ABundleIsUnloadedInTheFirstFrameNobodyUsesIt)
{
    auto bundle = Assets::LoadBundle("common.bundle");
    ASSERT_NE(bundle, nullptr);
    EXPECT_EQ(Assets::LoadBundle("common.bundle"), bundle);
    EXPECT_EQ(bundle->refCount(), 2);
    Assets::UnloadBundle(bundle);
    Step();
    EXPECT_TRUE(Assets::BundleRequests().contains("common.bundle"));
    Assets::UnloadBundle(bundle);
    Step();
    EXPECT_FALSE(Assets::BundleRequests().contains("common.bundle"));
    EXPECT_EQ(bundle->loadState(), LoadState::Unload);
}

TEST_F(AssetManagerTest, ABundleLeftUnusedWhileOpeningIsUnloadedOnceOpen)
{
    auto bundle = Assets::LoadBundleAsync("common.bundle");
    Step();
    Assets::UnloadBundle(bundle);
    // The release comes while the bundle may still be opening, so the unload can't be expected in
    // a fixed frame. The loop steps until the opening has ended and the unload has followed.
    ASSERT_TRUE(StepFramesUntil([&] { return bundle->loadState() == LoadState::Unload; }));
    EXPECT_TRUE(Assets::BundleRequests().empty());
}

// Queues twelve bundles against a limit of ten open at a time. The first frame takes ten from the
// front and leaves 12 - 10 = 2, which have to be requests 10 and 11 in that order.
TEST_F(AssetManagerTest, TwelveAsynchronousBundlesOpenTenAtATimeInQueueOrder)
{
    std::vector<BundleSpec> specs;
    std::vector<std::string> bytes;
    for (int i = 0; i < 12; ++i) {
        // Each bundle gets an asset in a folder of its own, such as Assets/B3/x.txt in b3.bundle,
        // so that no two bundles claim the same path.
        specs.push_back({"b" + std::to_string(i) + ".bundle", {{"Assets/B" + std::to_string(i) + "/x.txt", "x", Engine::AssetType::Text}}, {}, {}});
        bytes.push_back(WriteBundle(specs.back(), builtInFolder()));
    }
    // Replaces the manifest from SetUp, so for the rest of this test the manager knows just these
    // twelve bundles.
    UseVersions(MakeVersions(specs, bytes));
    std::vector<std::shared_ptr<BundleRequest>> requests;
    for (const auto& spec : specs) requests.push_back(Assets::LoadBundleAsync(spec.name));
    // Asking for a bundle asynchronously just queues it; no file is opened before the next frame.
    EXPECT_EQ(Assets::ToloadBundles().size(), 12u);

    Step();
    EXPECT_EQ(Assets::LoadingBundles().size(), 10u);
    ASSERT_EQ(Assets::ToloadBundles().size(), 2u);
    EXPECT_EQ(Assets::ToloadBundles()[0], requests[10]);
    EXPECT_EQ(requests[10]->loadState(), LoadState::Init);

    ASSERT_TRUE(StepFramesUntil([&] { return requests[0]->isDone(); }));
    // A place freed during a frame isn't filled in that same frame, so request 10 still waits
    // here. The next Step starts both leftovers, which means at least two of the ten places are
    // free by then.
    EXPECT_EQ(requests[10]->loadState(), LoadState::Init);
    Step();
    EXPECT_EQ(requests[10]->loadState(), LoadState::Loading);
    EXPECT_EQ(requests[11]->loadState(), LoadState::Loading);
    EXPECT_TRUE(Assets::ToloadBundles().empty());
    for (const auto& request : requests) ASSERT_TRUE(StepUntilDone(*request));
}

// A synchronous load of a queued bundle must finish the request already handed out instead of
// making a second one, so both callers end up with the same open bundle.
TEST_F(AssetManagerTest, ASynchronousLoadOpensABundleWaitingInTheQueue)
{
    auto queued = Assets::LoadBundleAsync("common.bundle");
    EXPECT_EQ(queued->loadState(), LoadState::Init);
    auto now = Assets::LoadBundle("common.bundle");
    EXPECT_EQ(now, queued);
    EXPECT_TRUE(now->isDone());
    EXPECT_NE(now->assetBundle(), nullptr);
    // The queue is checked after a frame, which gives the manager the chance to drop the entry
    // that was opened out of turn.
    Step();
    EXPECT_TRUE(Assets::ToloadBundles().empty());
}

TEST_F(AssetManagerTest, AFailedAssetLoadLeavesTheCallersReferenceToTheCallerAndStartsAfreshNextTime)
{
    // The manifest still lists the bundle, so the path resolves and the failure comes from opening
    // the missing file.
    std::filesystem::remove(builtInFolder() / "ui.bundle");
    auto failed = Assets::LoadAssetAsync(MainPath, Engine::AssetType::SceneObjectTemplate);
    ASSERT_TRUE(StepUntilDone(*failed));
    Step();
    EXPECT_FALSE(failed->error.empty());
    // The logged line is the prefix, the asset path and then the request's own error in
    // parentheses.
    EXPECT_TRUE(LoggedContaining("加载失败：" + std::string(MainPath) + "(" + failed->error + ")"));
    EXPECT_TRUE(loaded.empty());
    // Out of the cache at once, its bundles given back; the holder's count is its own.
    EXPECT_FALSE(Assets::AssetRequests().contains(MainPath));
    // The manager must not take back the count that the caller got from LoadAssetAsync. If it did,
    // the caller's own UnloadAsset below would bring the count to -1 and log the "refCount < 0"
    // line.
    EXPECT_EQ(failed->refCount(), 1);
    // The failed request gives its bundles back first; they are unloaded in a later frame, once
    // their count is 0.
    Step();
    EXPECT_TRUE(Assets::BundleRequests().empty());

    Assets::UnloadAsset(failed);
    EXPECT_EQ(failed->refCount(), 0);
    EXPECT_FALSE(LoggedContaining("refCount < 0"));

    // The file is back: a new load starts afresh and succeeds.
    WriteBundle(ui, builtInFolder());
    auto retried = Assets::LoadAsset(MainPath, Engine::AssetType::SceneObjectTemplate);
    // The failed request has left the cache, so the same path yields a new object with a count of
    // its own, starting from 1.
    EXPECT_NE(retried, failed);
    EXPECT_TRUE(retried->error.empty()) << retried->error;
    EXPECT_EQ(retried->refCount(), 1);
}

// Both callers share one request, so a single failure has two holders. It must be reported per
// request, not per holder, and leave the count at 2.
TEST_F(AssetManagerTest, AFailureWithSeveralHoldersIsLoggedOnceAndCountsNoneOfThemOff)
{
    std::filesystem::remove(builtInFolder() / "ui.bundle");
    auto first = Assets::LoadAssetAsync(MainPath, Engine::AssetType::SceneObjectTemplate);
    auto second = Assets::LoadAssetAsync(MainPath, Engine::AssetType::SceneObjectTemplate);
    ASSERT_TRUE(StepUntilDone(*first));
    // Extra frames after the failure would bring out a line that was logged again on each step.
    StepFrames(3);
    int failures = 0;
    for (const auto& line : Logged()) failures += line.text.starts_with("加载失败：") ? 1 : 0;
    EXPECT_EQ(failures, 1);
    EXPECT_EQ(first->refCount(), 2);
}

TEST_F(AssetManagerTest, LoadsNeverThrowToTheirCallers)
{
    std::ofstream(dataRoot() / "Plain.txt") << "x";
    Assets::Current().development = true;
    // Replaces the loading hook with one that throws. The exception has to end up as the error
    // text of a finished request, and the later frames must not raise it again.
    Assets::Current().assetLoader = [](const std::string&, Engine::AssetType) -> std::shared_ptr<Engine::Asset> {
        throw std::runtime_error("loader broke");
    };
    std::shared_ptr<AssetRequest> request;
    EXPECT_NO_THROW(request = Assets::LoadAsset((dataRoot() / "Plain.txt").string(), Engine::AssetType::Text));
    EXPECT_TRUE(request->isDone());
    EXPECT_FALSE(request->error.empty());
    EXPECT_NO_THROW(StepFrames(2));
}

TEST_F(AssetManagerTest, BadBundleNamesYieldNoRequest)
{
    struct Case {
        const char* name;
        const char* logged;
    };
    // Three kinds of refused name: an empty one, one that climbs out of the folder with "..", and
    // an absolute path. The empty name has a message of its own.
    for (const Case& c : {Case{"", "bundle == null"}, Case{"../outside.bundle", "bundle name refused"},
                          Case{"/etc/passwd", "bundle name refused"}}) {
        // A new recorder for each case starts the error count afresh. Two errors are then
        // expected, one from the synchronous call and one from the asynchronous call.
        Quillborne::Testing::LogRecorder recorder;
        EXPECT_EQ(Assets::LoadBundle(c.name), nullptr) << c.name;
        EXPECT_EQ(Assets::LoadBundleAsync(c.name), nullptr) << c.name;
        const auto errors = recorder.Errors();
        ASSERT_EQ(errors.size(), 2u) << c.name;
        EXPECT_TRUE(errors[0].starts_with(c.logged)) << errors[0];
    }
    EXPECT_TRUE(Assets::BundleRequests().empty());
}

TEST_F(AssetManagerTest, APathFoundOnlyThroughTheSecondSearchPathLoadsFromThatEntry)
{
    const BundleSpec deep{"deep.bundle", {{"Assets/Second/Res/UI/Main.vorplat", TemplateJson("Deep"), Engine::AssetType::SceneObjectTemplate}}, {}, {}};
    const std::string bytes = WriteBundle(deep, builtInFolder());
    UseVersions(MakeVersions({deep}, {bytes}));
    // Search paths are tried in order. Assets/First/Res/UI/Main.vorplat is not in the manifest, so
    // the lookup goes on to Assets/Second, where the path exists.
    Assets::Current().searchPaths = {"Assets/First", "Assets/Second"};
    std::string bundleName;
    EXPECT_EQ(Assets::GetSearchPath("Res/UI/Main.vorplat", bundleName), "Assets/Second/Res/UI/Main.vorplat");
    EXPECT_EQ(bundleName, "deep.bundle");
    // A miss returns the path as given and also clears bundleName, which still holds "deep.bundle"
    // from the call before.
    EXPECT_EQ(Assets::GetSearchPath("Res/UI/None.vorplat", bundleName), "Res/UI/None.vorplat");
    EXPECT_EQ(bundleName, "");

    auto request = Assets::LoadAsset("Res/UI/Main.vorplat", Engine::AssetType::SceneObjectTemplate);
    // The request carries the full path that was found, not the short one the caller passed.
    EXPECT_EQ(request->name, "Assets/Second/Res/UI/Main.vorplat");
    ASSERT_NE(request->GetAsset<Engine::SceneObjectTemplate>(), nullptr);
    EXPECT_EQ(request->GetAsset<Engine::SceneObjectTemplate>()->root().name, "Deep");
}

// UnloadAsset isn't called here. Once an object requires the asset, the life of that object
// decides: after it is destroyed the request may be gathered, but it still waits for a pass.
TEST_F(AssetManagerTest, ObjectsThatRequireAnAssetKeepItUntilTheyAreGone)
{
    auto request = Assets::LoadAsset(NotePath, Engine::AssetType::Text);
    Engine::SceneObject* holder = world().CreateObject("Holder");
    request->Require(holder);
    Step();
    Assets::RemoveUnusedAssets();
    Step();
    EXPECT_EQ(request->loadState(), LoadState::Loaded);
    world().Destroy(holder);
    Step();
    EXPECT_EQ(request->loadState(), LoadState::Loaded);
    Assets::RemoveUnusedAssets();
    Step();
    EXPECT_EQ(request->loadState(), LoadState::Unload);
}

// Shows two other ways to start a gathering pass. Neither half calls RemoveUnusedAssets: the first
// relies on the low memory notice, the second on the flag that makes a Step enough.
TEST_F(AssetManagerTest, GatheringRunsOnLowMemoryAndEveryFrameWhenAskedTo)
{
    auto note = Assets::LoadAsset(NotePath, Engine::AssetType::Text);
    Step();
    Assets::UnloadAsset(note);
    world().LowMemory();
    Step();
    EXPECT_EQ(note->loadState(), LoadState::Unload);

    Assets::Current().updateUnusedAssetsImmediate = true;
    auto again = Assets::LoadAsset(NotePath, Engine::AssetType::Text);
    Step();
    Assets::UnloadAsset(again);
    Step();
    EXPECT_EQ(again->loadState(), LoadState::Unload);
}

TEST_F(AssetManagerTest, ALoadStartedByANotificationDuringThePassIsKept)
{
    Assets::Current().onAssetLoaded = [](const std::string& path) {
        // The path test keeps the note's own notice from asking for the note again. A request
        // handed out again is announced again, so without the test one load would lead to the next
        // without end.
        if (path == MainPath) Assets::LoadAssetAsync(NotePath, Engine::AssetType::Text);
    };
    auto main = Assets::LoadAsset(MainPath, Engine::AssetType::SceneObjectTemplate);
    Step();
    ASSERT_TRUE(Assets::AssetRequests().contains(NotePath));
    // Keeps a shared pointer of its own, because the hook threw away the one that LoadAssetAsync
    // returned.
    auto note = Assets::AssetRequests().at(NotePath);
    EXPECT_TRUE(StepUntilDone(*note));
}

TEST_F(AssetManagerTest, DumpAssetsListsTheSceneAssetsAndBundles)
{
    auto main = Assets::LoadAsset(MainPath, Engine::AssetType::SceneObjectTemplate);
    auto note = Assets::LoadAsset(NotePath, Engine::AssetType::Text);
    // The names are listed in sorted order, not load order: the note was loaded second but comes
    // first. common.bundle appears once although both assets need it.
    EXPECT_EQ(Assets::DumpAssets(), "Scene:\nAdditive:0\nAsset:2\n\tAssets/Res/Common/Note.txt\n\tAssets/Res/UI/Main.vorplat\n"
                                    "Bundle:2\n\tcommon.bundle\n\tui.bundle\n");
}

TEST_F(AssetManagerTest, TheManifestMapsAssetsToBundlesAndBundlesToTheirDependencies)
{
    // The paths also come back sorted, although the manifest adds the asset of ui.bundle first.
    EXPECT_EQ(Assets::GetAllAssetPaths(), (std::vector<std::string>{NotePath, MainPath}));
    EXPECT_EQ(Assets::GetChildren("ui.bundle"), (std::vector<std::string>{"common.bundle"}));
    EXPECT_TRUE(Assets::GetChildren("common.bundle").empty());
    // An unknown bundle gives an empty list, the same answer as a known bundle without children.
    EXPECT_TRUE(Assets::GetChildren("absent.bundle").empty());
}

TEST_F(AssetManagerTest, LosingTheNetworkPausesTheBatchesAndGettingItBackResumesThem)
{
    // The batch is not started here, so a change of paused() comes from the manager's reaction to
    // the network and not from the progress of a download.
    auto batch = std::make_shared<Downloader>();
    Assets::AddDownloader(batch);
    Step();
    Engine::Application::SetInternetReachability(Engine::NetworkReachability::NotReachable);
    // Several frames are allowed for the manager to notice the change; the test doesn't ask for a
    // reaction in the very next one.
    StepFrames(6);
    EXPECT_TRUE(batch->paused());
    Engine::Application::SetInternetReachability(Engine::NetworkReachability::ReachableViaLocalAreaNetwork);
    StepFrames(6);
    EXPECT_FALSE(batch->paused());
}

TEST_F(AssetManagerTest, DevelopmentModeTakesTheManifestFromItsHookAtOnce)
{
    // A manager of its own, untouched by the fixture's manifest.
    Assets manager;
    // The static calls below act on this manager, because constructing it makes it the current
    // one.
    manager.development = true;
    manager.versionsLoader = [] {
        Versions versions;
        versions.ver = "2.0.0";
        versions.dirs = {"Assets/Dev"};
        // The bundle position is 5 while the bundle list is empty, and directory 0 is Assets/Dev.
        // The asset is therefore known as Assets/Dev/Tool.txt but belongs to no bundle.
        versions.AddAsset(AssetRef{ManifestText("Tool.txt"), 5, 0});
        return versions;
    };
    std::optional<std::string> result;
    Assets::Initialize([&](const std::string& error) { result = error; });
    // No frame has been stepped, so the callback must have run before Initialize returned.
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(*result, "");
    EXPECT_EQ(manager.currentVersions->ver, "2.0.0");
    // An asset whose bundle position is outside the list is in no bundle.
    ASSERT_TRUE(Assets::AssetToBundles().contains("Assets/Dev/Tool.txt"));
    EXPECT_EQ(Assets::AssetToBundles().at("Assets/Dev/Tool.txt"), "");
}

TEST(AssetsVariants, ABundleNameTakesTheBestRankedActiveVariantOfItsBase)
{
    Assets manager;
    Versions versions;
    // The bare names hd and sd stand at positions 1 and 4. icons.hd is expected to win although
    // icons.sd is listed before it, so being the first full name in the list doesn't decide.
    versions.activeVariants = {"ui.hd", "hd", "icons.sd", "icons.hd", "sd"};
    Assets::ReloadVersions(versions);
    struct Case {
        const char* name;
        const char* expected;
    };
    // The part after the dot is dropped to get the base: "ui.png" and "ui" both have the base "ui"
    // and become "ui.hd". "other.png" has no active variant and stays as it is.
    for (const Case& c : {Case{"ui.png", "ui.hd"}, Case{"ui", "ui.hd"}, Case{"icons.png", "icons.hd"},
                          Case{"other.png", "other.png"}})
        EXPECT_EQ(Assets::RemapVariantName(c.name), c.expected) << c.name;
}

}  // namespace
