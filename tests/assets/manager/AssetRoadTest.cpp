// The road of a bundle asset load with its dependencies, end to end: the manager starts, picks
// the manifest in force, and loads from the built-in folder, the update folder or the server.
#include "assets/manager/Assets.h"

#include "assets/download/Downloader.h"
#include "assets/download/Utility.h"
#include "assets/requests/BundleAssetRequest.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/assets/SceneObjectTemplate.h"
#include "tests/assets/manager/AssetsFixture.h"
#include "tests/support/LoopbackServer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

namespace {

using namespace Quillborne::Framework::Assets;
using Quillborne::Testing::AssetsTest;
using Quillborne::Testing::BundleSpec;
using Quillborne::Testing::LoopbackServer;
using Quillborne::Testing::TemplateJson;

constexpr const char* MainPath = "Assets/Res/UI/Main.vorplat";

// The same bundle name and asset path for any root name. Changing the root name changes the
// content, and with it the CRC, which is how a test makes a new version of the bundle.
BundleSpec Ui(const std::string& rootName)
{
    return {"ui/main.bundle", {{MainPath, TemplateJson(rootName), Engine::AssetType::SceneObjectTemplate}}, {}, {"common.bundle"}};
}

// Goes into the built-in and the server manifests with the same bytes, so it stands for the bundle
// that an update leaves unchanged.
const BundleSpec Common{"common.bundle", {{"Assets/Res/Common/Note.txt", "note", Engine::AssetType::Text}}, {}, {}};

// Sets up a package folder with its manifest file and an empty server, but puts no manifest in
// force. Each test calls Start() for that, then may publish a server version and Fetch() it before
// loading.
class AssetRoadTest : public AssetsTest {
protected:
    void SetUp() override
    {
        AssetsTest::SetUp();
        // The server has to run before its address is handed to the manager at the end of this
        // method. A failed assertion leaves SetUp at once.
        ASSERT_TRUE(server.Start());
        uiBytes = WriteBundle(Ui("Main"), builtInFolder());
        commonBytes = WriteBundle(Common, builtInFolder());
        builtIn = MakeVersions({Ui("Main"), Common}, {uiBytes, commonBytes}, "1.0.0");
        // Initialize reads the manifest from this file, so it must be in place before Start().
        ASSERT_TRUE(builtIn.Save(builtInFolder() / "versions.bundle"));
        Assets::Current().downloadURL = server.Url("/");
    }
    void TearDown() override
    {
        // Undoes SetUp in reverse: the server was started after the base set-up, so it stops
        // before the base tears down.
        server.Stop();
        AssetsTest::TearDown();
    }

    // Initialize, stepped until it reports; the error text it gave.
    std::string Start()
    {
        // An optional tells "no report yet" from the empty text that means success. If the
        // stepping runs out first, the returned text says so and a check against "" fails.
        std::optional<std::string> result;
        Assets::Initialize([&](const std::string& error) { result = error; });
        EXPECT_TRUE(StepUntil([&] { return result.has_value(); }));
        return result.value_or("(no report)");
    }

    // A server manifest whose ui bundle has new content with root `rootName`, in patch "ui".
    void PublishServerVersion(const std::string& ver, const std::string& rootName)
    {
        // With an empty folder WriteBundle returns the bytes and writes no file, so the new
        // content can be had from the server alone.
        serverUiBytes = WriteBundle(Ui(rootName), {});
        Versions published = MakeVersions({Ui(rootName), Common}, {serverUiBytes, commonBytes}, ver);
        Patch patch;
        patch.name = "ui";
        // Patch files are positions in the manifest's bundle list: 0 is the ui bundle and 1 is
        // common.bundle.
        patch.files = std::vector<std::int32_t>{0};
        published.AddPatch(patch);
        Patch again;
        again.name = "also-ui";
        // Overlaps the first patch at position 0 and adds the unchanged bundle. A download of both
        // patches must then neither fetch a file twice nor fetch one that hasn't changed.
        again.files = std::vector<std::int32_t>{0, 1};
        published.AddPatch(again);
        server.AddFile("/Android/versions.bundle", published.Serialize());
        server.AddFile("/Android/ui/main.bundle", serverUiBytes);
        server.AddFile("/Android/common.bundle", commonBytes);
    }

    // Works like Start(), but for the manifest on the server. On success that manifest replaces
    // the one in force; on failure the returned text is not empty and the old one stays.
    std::string Fetch()
    {
        std::optional<std::string> result;
        Assets::DownloadVersions([&](const std::string& error) { result = error; });
        EXPECT_TRUE(StepUntil([&] { return result.has_value(); }));
        return result.value_or("(no report)");
    }

    // Loads the window template and instantiates it in the completion callback.
    std::string LoadAndBuild(std::shared_ptr<AssetRequest>* kept = nullptr)
    {
        auto request = Assets::LoadAssetAsync(MainPath, Engine::AssetType::SceneObjectTemplate);
        // Doubles as the finish flag for the loop below. The callback fills it with the root name
        // or with the error text, so it ends up non-empty either way, provided the template's root
        // has a name.
        std::string built;
        request->completed += [&](AssetRequest& done) {
            auto made = done.GetAsset<Engine::SceneObjectTemplate>();
            if (made) built = made->root().name;
            if (made) made->Instantiate();
            else built = "error: " + done.error;
        };
        EXPECT_TRUE(StepUntil([&] { return !built.empty(); }));
        // A caller that passes a pointer gets the request, to look at its bundles or to give it
        // back with UnloadAsset.
        if (kept) *kept = request;
        return built;
    }

    LoopbackServer server;
    std::string uiBytes;
    std::string commonBytes;
    std::string serverUiBytes;
    Versions builtIn;
};

TEST_F(AssetRoadTest, ABundleAssetLoadsWithItsDependencyFromTheBuiltInFolder)
{
    EXPECT_EQ(Start(), "");
    ASSERT_TRUE(Assets::Current().currentVersions.has_value());
    EXPECT_EQ(Assets::Current().currentVersions->ver, "1.0.0");
    EXPECT_EQ(Engine::PlayerPrefs::GetString("version"), "1.0.0");

    std::shared_ptr<AssetRequest> request;
    EXPECT_EQ(LoadAndBuild(&request), "Main");
    EXPECT_NE(world().Find("Main"), nullptr);
    // The cast to a reference throws if the load produced another kind of request, so a wrong type
    // fails the test here.
    auto& typed = dynamic_cast<BundleAssetAsyncRequest&>(*request);
    EXPECT_EQ(typed.bundle->url, (builtInFolder() / "ui/main.bundle").string());
    EXPECT_EQ(typed.children.at(0)->url, (builtInFolder() / "common.bundle").string());

    Assets::UnloadAsset(request);
    Assets::RemoveUnusedAssets();
    // Unloading the asset gives back its bundles, so both caches have to be empty after these
    // frames.
    StepFrames(2);
    EXPECT_TRUE(Assets::AssetRequests().empty());
    EXPECT_TRUE(Assets::BundleRequests().empty());
}

// Places a finished download by hand, with no Downloader involved, to show what a load needs to
// accept a copy: the file in the update folder and a stored CRC that matches the manifest in
// force.
TEST_F(AssetRoadTest, ACheckedDownloadedCopyIsLoadedFromTheUpdateFolder)
{
    EXPECT_EQ(Start(), "");
    PublishServerVersion("1.0.1", "Fresh");
    EXPECT_EQ(Fetch(), "");
    // The copy as the downloader leaves it: the file and its recorded CRC.
    const std::string copy = (updateFolder() / "ui/main.bundle").string();
    std::filesystem::create_directories(updateFolder() / "ui");
    // The temporary stream closes at the end of this statement, so the file is complete before
    // anything reads it.
    std::ofstream(copy, std::ios::binary) << serverUiBytes;
    // The CRC is stored under the full path of the copy, the same key the reinstall tests look up.
    Engine::PlayerPrefs::SetString(copy, Utility::GetCRC32Hash(std::string_view(serverUiBytes)));

    std::shared_ptr<AssetRequest> request;
    EXPECT_EQ(LoadAndBuild(&request), "Fresh");
    EXPECT_EQ(dynamic_cast<BundleAssetAsyncRequest&>(*request).bundle->url, copy);
}

// The new manifest gives ui/main.bundle a CRC that the package's file doesn't have, and the update
// folder holds no copy. What remains is the server's address, while common.bundle still matches
// and stays local.
TEST_F(AssetRoadTest, AChangedBundleIsLoadedFromTheServerUntilItIsDownloaded)
{
    EXPECT_EQ(Start(), "");
    PublishServerVersion("1.0.1", "Fresh");
    EXPECT_EQ(Fetch(), "");
    EXPECT_EQ(Assets::Current().currentVersions->ver, "1.0.1");
    EXPECT_EQ(Engine::PlayerPrefs::GetString("version"), "1.0.1");

    std::shared_ptr<AssetRequest> request;
    EXPECT_EQ(LoadAndBuild(&request), "Fresh");
    auto& typed = dynamic_cast<BundleAssetAsyncRequest&>(*request);
    EXPECT_EQ(typed.bundle->url, server.Url("/Android/ui/main.bundle"));
    // The dependency is unchanged: still the package's.
    EXPECT_EQ(typed.children.at(0)->url, (builtInFolder() / "common.bundle").string());
}

TEST_F(AssetRoadTest, APatchDownloadMakesTheBundleLoadFromTheUpdateFolder)
{
    EXPECT_EQ(Start(), "");
    PublishServerVersion("1.0.1", "Fresh");
    EXPECT_EQ(Fetch(), "");

    std::shared_ptr<Downloader> batch;
    // Returns true and fills the batch when there is something to fetch. The batch waits for
    // Start(), which leaves time to attach onFinished first.
    ASSERT_TRUE(Assets::DownloadAll({"ui", "also-ui"}, batch));
    ASSERT_NE(batch, nullptr);
    // Listed by both patches, fetched once; the unchanged dependency is not fetched.
    EXPECT_EQ(batch->downloads().size(), 1u);
    EXPECT_EQ(Assets::Downloaders().size(), 1u);
    bool finished = false;
    batch->onFinished += [&] { finished = true; };
    batch->Start();
    ASSERT_TRUE(StepUntil([&] { return finished; }));
    // The manager drops a finished batch in a later frame, so its list is checked after one more
    // Step.
    Step();
    EXPECT_TRUE(Assets::Downloaders().empty());
    // Each patch stores the version it was fetched for under its own name. The second DownloadAll
    // finds "1.0.1" there for both and so has nothing to do.
    EXPECT_EQ(Engine::PlayerPrefs::GetString("ui"), "1.0.1");
    EXPECT_EQ(Engine::PlayerPrefs::GetString("also-ui"), "1.0.1");

    std::shared_ptr<AssetRequest> request;
    EXPECT_EQ(LoadAndBuild(&request), "Fresh");
    EXPECT_EQ(dynamic_cast<BundleAssetAsyncRequest&>(*request).bundle->url, (updateFolder() / "ui/main.bundle").string());

    // Fetched for this version: nothing more to do.
    std::shared_ptr<Downloader> none;
    EXPECT_FALSE(Assets::DownloadAll({"ui", "also-ui"}, none));
    EXPECT_EQ(none, nullptr);
}

TEST_F(AssetRoadTest, UpdateAllFetchesEveryNewBundleWithoutPatchRecords)
{
    EXPECT_EQ(Start(), "");
    PublishServerVersion("1.0.1", "Fresh");
    EXPECT_EQ(Fetch(), "");
    // With this set, the manifest's whole bundle list is compared instead of the named patches.
    // The result is still one download, since common.bundle is unchanged, and no version is stored
    // for the patch.
    Assets::Current().updateAll = true;
    std::shared_ptr<Downloader> batch;
    ASSERT_TRUE(Assets::DownloadAll({"ui"}, batch));
    EXPECT_EQ(batch->downloads().size(), 1u);
    bool finished = false;
    batch->onFinished += [&] { finished = true; };
    batch->Start();
    ASSERT_TRUE(StepUntil([&] { return finished; }));
    EXPECT_FALSE(Engine::PlayerPrefs::HasKey("ui"));
}

TEST_F(AssetRoadTest, TwoEntriesOfOneNameStayListedAndTheBatchFetchesTheFileOnceAsTheLaterOne)
{
    EXPECT_EQ(Start(), "");
    const std::string stale = WriteBundle(Ui("Stale"), {});
    serverUiBytes = WriteBundle(Ui("Fresh"), {});
    // Two entries share the name ui/main.bundle: position 0 with the stale content and position 1
    // with the fresh one. common.bundle moves to position 2.
    Versions published = MakeVersions({Ui("Stale"), Ui("Fresh"), Common}, {stale, serverUiBytes, commonBytes}, "1.0.1");
    Patch both;
    both.name = "ui";
    both.files = std::vector<std::int32_t>{0, 1};
    published.AddPatch(both);
    server.AddFile("/Android/versions.bundle", published.Serialize());
    // One address can serve one content, and it is the fresh one. A batch that expected the stale
    // CRC could not match this file.
    server.AddFile("/Android/ui/main.bundle", serverUiBytes);
    EXPECT_EQ(Fetch(), "");
    ASSERT_EQ(Assets::Current().currentVersions->bundles.size(), 3u);
    const BundleRef* found = Assets::Current().currentVersions->GetBundle("ui/main.bundle");
    ASSERT_NE(found, nullptr);
    // Both entries stay in the list, but the lookup by name answers with the later one.
    EXPECT_EQ(found->id, 1);
    const std::string freshCrc = Utility::GetCRC32Hash(std::string_view(serverUiBytes));

    // Runs both ways of choosing files over the same manifest. The batches are not started, so the
    // second round still finds the bundle missing.
    for (bool all : {false, true}) {
        SCOPED_TRACE(all ? "update all" : "patch");
        Assets::Current().updateAll = all;
        std::shared_ptr<Downloader> batch;
        ASSERT_TRUE(Assets::DownloadAll({"ui"}, batch));
        ASSERT_EQ(batch->downloads().size(), 1u);
        // The size alone would also pass if the earlier entry had been picked; the hash shows that
        // the later one was.
        EXPECT_EQ(batch->downloads()[0]->hash(), freshCrc);
    }
    Assets::Current().updateAll = false;
}

TEST_F(AssetRoadTest, AServerManifestThatFailsLeavesTheBuiltInOneInForce)
{
    EXPECT_EQ(Start(), "");
    // Nothing has been published yet, so the manifest can't be fetched at all.
    EXPECT_NE(Fetch(), "");
    EXPECT_EQ(Assets::Current().currentVersions->ver, "1.0.0");
    EXPECT_EQ(Engine::PlayerPrefs::GetString("version"), "1.0.0");

    // The second kind of failure: the download succeeds but the content can't be read as a
    // manifest. The version and the asset map in force must stay as they were.
    server.AddFile("/Android/versions.bundle", "not a manifest");
    EXPECT_NE(Fetch(), "");
    EXPECT_EQ(Assets::Current().currentVersions->ver, "1.0.0");
    EXPECT_EQ(Assets::AssetToBundles().size(), 2u);
}

TEST_F(AssetRoadTest, AStartWithoutAReadableBuiltInManifestReportsTheError)
{
    std::filesystem::remove(builtInFolder() / "versions.bundle");
    EXPECT_NE(Start(), "");
    EXPECT_FALSE(Assets::Current().currentVersions.has_value());

    // A new manager takes over as the current one, so the second Start() begins without anything
    // left from the first.
    Assets second;
    // The literal is split because a hex escape takes in all the hex digits that follow; joined
    // up, "\x051" would be read as one escape.
    std::ofstream(builtInFolder() / "versions.bundle", std::ios::binary) << "\x05" "1.0.0" "garbage";
    EXPECT_NE(Start(), "");
    EXPECT_FALSE(second.currentVersions.has_value());
}

// Adds a downloaded copy with a matching CRC. Its bytes equal the packaged ones, so whether it
// survives a start depends on the stored version and not on its content.
class ReinstallTest : public AssetRoadTest {
protected:
    // A downloaded copy of a bundle the package ships, as an earlier run left it.
    std::string LeaveCopy()
    {
        const std::string copy = (updateFolder() / "common.bundle").string();
        std::filesystem::create_directories(updateFolder());
        std::ofstream(copy, std::ios::binary) << commonBytes;
        Engine::PlayerPrefs::SetString(copy, Utility::GetCRC32Hash(std::string_view(commonBytes)));
        return copy;
    }
};

TEST_F(ReinstallTest, AFirstRunStoresThePackageVersion)
{
    // No version has been stored yet, which counts as a new installation. Start() then stores
    // "1.0.0", and the same question gets the answer no.
    EXPECT_TRUE(Assets::OverlayInstallation("1.0.0"));
    EXPECT_EQ(Start(), "");
    EXPECT_EQ(Engine::PlayerPrefs::GetString("version"), "1.0.0");
    EXPECT_FALSE(Assets::OverlayInstallation("1.0.0"));
}

TEST_F(ReinstallTest, AStoreUpdateDropsTheStaleCopiesOfShippedBundles)
{
    // Must be stored before Start(), which compares it with the package's 1.0.0. As 0.9.5 is
    // older, the copy and its CRC entry are removed and the stored version moves up.
    Engine::PlayerPrefs::SetString("version", "0.9.5");
    const std::string copy = LeaveCopy();
    EXPECT_EQ(Start(), "");
    EXPECT_FALSE(std::filesystem::exists(copy));
    EXPECT_FALSE(Engine::PlayerPrefs::HasKey(copy));
    EXPECT_EQ(Engine::PlayerPrefs::GetString("version"), "1.0.0");
}

TEST_F(ReinstallTest, AStoredServerVersionNewerThanThePackageKeepsTheCopies)
{
    // 1.0.5 is newer than the package's 1.0.0, as after a server update. The start must keep the
    // copy and must not set the stored version back.
    Engine::PlayerPrefs::SetString("version", "1.0.5");
    const std::string copy = LeaveCopy();
    EXPECT_EQ(Start(), "");
    EXPECT_TRUE(std::filesystem::exists(copy));
    EXPECT_EQ(Engine::PlayerPrefs::GetString("version"), "1.0.5");
}

class OverlayInstallationTest : public AssetsTest {};

TEST_F(OverlayInstallationTest, VersionsCompareAsDottedVersions)
{
    struct Case {
        const char* stored;
        const char* version;
        bool reinstall;
    };
    // True means the package is newer than what is stored. "1.0.5" is below "1.1.0" by its second
    // part, "1.2" is below "1.2.0" because a missing part ranks lower than 0, and an empty or
    // unreadable stored text counts as no version.
    for (const Case& c : {Case{"", "1.0.0", true}, Case{"1.0.5", "1.1.0", true}, Case{"1.0.5", "1.0.0", false},
                          Case{"1.2", "1.2.0", true}, Case{"1.2.0", "1.2.0", false}, Case{"not a version", "1.0.0", true}}) {
        Engine::PlayerPrefs::SetString("version", c.stored);
        EXPECT_EQ(Assets::OverlayInstallation(c.version), c.reinstall) << c.stored << " -> " << c.version;
    }
}

}  // namespace
