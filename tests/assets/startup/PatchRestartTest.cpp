// A patch round against a real server: the new server manifest marks two changed bundles, one
// batch fetches them, and the next start of the application reads them from the update folder.
#include "assets/manager/Assets.h"

#include "assets/download/Downloader.h"
#include "assets/requests/BundleAssetRequest.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/World.h"
#include "platform/engine/assets/Asset.h"
#include "platform/net/WebRequest.h"
#include "tests/assets/manager/AssetsFixture.h"
#include "tests/support/LoopbackServer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <optional>
#include <string>

namespace {

using namespace Quillborne::Framework::Assets;
using Quillborne::Testing::AssetsTest;
using Quillborne::Testing::BundleSpec;
using Quillborne::Testing::LoopbackServer;

// Describes a bundle with a single text in a folder named after the bundle, so "a.bundle" holds
// "Assets/Res/a.bundle/Note.txt". It has no scenes and no dependencies.
BundleSpec Spec(const std::string& name, const std::string& content)
{
    return {name, {{"Assets/Res/" + name + "/Note.txt", content, Engine::AssetType::Text}}, {}, {}};
}

// Each test begins with version 1.0.0 of three bundles in the built-in folder and a server that
// runs but offers no file yet. The old specs and bytes are kept so that tests can build further
// manifests from them.
class PatchRestartTest : public AssetsTest {
protected:
    void SetUp() override
    {
        AssetsTest::SetUp();
        ASSERT_TRUE(server.Start());
        for (const char* name : {"a.bundle", "b.bundle", "c.bundle"}) {
            oldSpecs.push_back(Spec(name, std::string("old ") + name));
            oldBytes.push_back(WriteBundle(oldSpecs.back(), builtInFolder()));
        }
        // The manifest lists the bundles in the order a, b, c. Patches refer to them by that
        // position.
        ASSERT_TRUE(MakeVersions(oldSpecs, oldBytes, "1.0.0").Save(builtInFolder() / "versions.bundle"));
    }
    void TearDown() override
    {
        server.Stop();
        AssetsTest::TearDown();
    }

    // Steps `world` against the request pump until done; false after 20 s.
    static bool Run(Engine::World& world, const std::function<bool()>& done)
    {
        // The limit is in real time, while each step moves the world on by a fixed 0.125 s, so a
        // slow network costs frames and not correctness.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (std::chrono::steady_clock::now() < deadline) {
            world.Step(0.125f);
            if (done()) return true;
            // Waits briefly for network activity so the loop does not spin at full speed while a
            // reply is on its way.
            Engine::WebRequest::WaitForActivity(std::chrono::milliseconds(5));
        }
        return false;
    }

    // The application's start and version procedure: Initialize, then the server manifest.
    static void StartAndFetch(Engine::World& world, const std::string& url)
    {
        Assets::Current().downloadURL = url;
        // An empty optional means that the callback has not run, while an empty string inside it
        // means success. A plain string could not tell the two apart.
        std::optional<std::string> started;
        Assets::Initialize([&](const std::string& error) { started = error; });
        // The callback holds a reference to a local variable, so the function waits here for it to
        // run. A failed assertion returns only from this helper, and the calling test goes on.
        ASSERT_TRUE(Run(world, [&] { return started.has_value(); }));
        ASSERT_EQ(*started, "");
        std::optional<std::string> fetched;
        // The server manifest is asked for only after Initialize has succeeded, since it is
        // compared with the manifest the start has put in place.
        Assets::DownloadVersions([&](const std::string& error) { fetched = error; });
        ASSERT_TRUE(Run(world, [&] { return fetched.has_value(); }));
        ASSERT_EQ(*fetched, "");
    }

    // The text of a's note and the bundle file it came from.
    static std::pair<std::string, std::string> ReadNote(Engine::World& world, const std::string& bundle)
    {
        auto request = Assets::LoadAssetAsync("Assets/Res/" + bundle + "/Note.txt", Engine::AssetType::Text);
        EXPECT_TRUE(Run(world, [&] { return request->isDone(); }));
        auto text = request->GetAsset<Engine::TextAsset>();
        // The bundle's location is read while the request still holds the bundle, before the
        // reference is given back. The cast to a reference throws if the asset did not come
        // through a bundle request.
        std::string from = dynamic_cast<BundleAssetAsyncRequest&>(*request).bundle->url;
        Assets::UnloadAsset(request);
        // On failure the request's error takes the place of the text, so the comparison in the
        // test prints the reason.
        return {text ? text->text() : "error: " + request->error, from};
    }

    LoopbackServer server;
    std::vector<BundleSpec> oldSpecs;
    std::vector<std::string> oldBytes;
};

TEST_F(PatchRestartTest, TwoChangedBundlesAreFetchedOnceAndTheNextStartReadsThemFromTheUpdateFolder)
{
    // The third bundle keeps its old spec and bytes, so only a and b differ between the built-in
    // manifest and the published one.
    std::vector<BundleSpec> specs{Spec("a.bundle", "new a"), Spec("b.bundle", "new b"), oldSpecs[2]};
    std::vector<std::string> bytes{WriteBundle(specs[0], {}), WriteBundle(specs[1], {}), oldBytes[2]};
    Versions published = MakeVersions(specs, bytes, "1.1.0");
    Patch init;
    init.name = "init";
    // The patch names its files by position in the manifest, here all three bundles. Two of them
    // have changed, which is why GetNewFiles gives 2 and not 3.
    init.files = std::vector<std::int32_t>{0, 1, 2};
    published.AddPatch(init);
    server.AddFile("/Android/versions.bundle", published.Serialize());
    // Only the changed bundles are offered. The unchanged one is left out, and the request list
    // checked later shows that nobody asked for it.
    server.AddFile("/Android/a.bundle", bytes[0]);
    server.AddFile("/Android/b.bundle", bytes[1]);

    StartAndFetch(world(), server.Url("/"));
    ASSERT_EQ(Assets::Current().currentVersions->ver, "1.1.0");
    ASSERT_EQ(Assets::GetNewFiles("init").size(), 2u);
    std::shared_ptr<Downloader> batch;
    // DownloadAll fills in the batch but does not start it, which leaves room to add the finish
    // handler before the first transfer.
    ASSERT_TRUE(Assets::DownloadAll({"init"}, batch));
    ASSERT_EQ(batch->downloads().size(), 2u);
    bool finished = false;
    batch->onFinished += [&] { finished = true; };
    batch->Start();
    ASSERT_TRUE(Run(world(), [&] { return finished; }));
    // When the batch finishes, the manifest's version is stored under the patch's name, and this
    // record outlives the run.
    EXPECT_EQ(Engine::PlayerPrefs::GetString("init"), "1.1.0");
    EXPECT_TRUE(server.RequestsFor("/Android/c.bundle").empty());

    // The next run of the application: a new world over the same data folders, and a manager
    // of its own that knows nothing of the first run. The old run ends: its objects go with it.
    for (Engine::SceneObject* root : world().RootObjects()) world().DestroyImmediate(root);
    // The first run's requests are forgotten here, so the counts at the end cover the second run
    // alone.
    server.ClearRequests();
    {
        Engine::WorldOptions options;
        // The same data root gives the new world the update folder and the stored preferences of
        // the first run.
        options.dataRoot = dataRoot();
        Engine::World next(options);
        // The static calls below now act on this manager. It is declared after the world and so is
        // destroyed before it.
        Assets nextRun;
        StartAndFetch(next, server.Url("/"));
        EXPECT_EQ(Engine::PlayerPrefs::GetString("version"), "1.1.0");
        std::shared_ptr<Downloader> none;
        // False means that there is nothing to fetch, and the batch pointer is left null. The
        // overload without patch names must agree.
        EXPECT_FALSE(Assets::DownloadAll({"init"}, none));
        EXPECT_FALSE(Assets::DownloadAll(none));
        EXPECT_EQ(none, nullptr);

        // The second run reads the changed bundles from the update folder, while the unchanged one
        // still comes from the built-in folder.
        EXPECT_EQ(ReadNote(next, "a.bundle"), std::make_pair(std::string("new a"), (updateFolder() / "a.bundle").string()));
        EXPECT_EQ(ReadNote(next, "b.bundle"), std::make_pair(std::string("new b"), (updateFolder() / "b.bundle").string()));
        EXPECT_EQ(ReadNote(next, "c.bundle"), std::make_pair(std::string("old c.bundle"), (builtInFolder() / "c.bundle").string()));
        // The second start fetches the manifest again but must not ask for the bundles it already
        // has.
        EXPECT_TRUE(server.RequestsFor("/Android/a.bundle").empty());
        EXPECT_TRUE(server.RequestsFor("/Android/b.bundle").empty());
    }
}

TEST_F(PatchRestartTest, ACutOrGarbledServerManifestKeepsTheManifestAndTheStoredVersion)
{
    Assets::Current().downloadURL = server.Url("/");
    std::optional<std::string> started;
    Assets::Initialize([&](const std::string& error) { started = error; });
    ASSERT_TRUE(StepUntil([&] { return started.has_value(); }));
    const std::string good = MakeVersions(oldSpecs, oldBytes, "2.0.0").Serialize();
    // The replies are half a manifest, one with a readable version followed by junk, and an empty
    // body. The second literal is split because a hex escape takes in following digits, so "\x05"
    // joined to "9.9.9" would not stay the byte 5.
    for (const std::string& reply : {good.substr(0, good.size() / 2), std::string("\x05" "9.9.9" "garbage"), std::string()}) {
        server.AddFile("/Android/versions.bundle", reply);
        std::optional<std::string> fetched;
        Assets::DownloadVersions([&](const std::string& error) { fetched = error; });
        ASSERT_TRUE(StepUntil([&] { return fetched.has_value(); }));
        EXPECT_NE(*fetched, "");
        // A reply has to be read in full before it replaces anything. After each one the version,
        // the asset table with its three entries and the stored preference are those of the
        // built-in manifest.
        EXPECT_EQ(Assets::Current().currentVersions->ver, "1.0.0");
        EXPECT_EQ(Assets::AssetToBundles().size(), 3u);
        EXPECT_EQ(Engine::PlayerPrefs::GetString("version"), "1.0.0");
    }
}

TEST_F(PatchRestartTest, AServerManifestWhoseVersionIsNoDottedVersionIsRefused)
{
    Assets::Current().downloadURL = server.Url("/");
    std::optional<std::string> started;
    Assets::Initialize([&](const std::string& error) { started = error; });
    ASSERT_TRUE(StepUntil([&] { return started.has_value(); }));
    Versions odd = MakeVersions(oldSpecs, oldBytes, "1.0.0");
    std::string bytes = odd.Serialize();
    // Same length as "1.0.0", so the manifest reads except for its version text.
    bytes.replace(bytes.find("1.0.0"), 5, "1.x.0");
    server.AddFile("/Android/versions.bundle", bytes);
    std::optional<std::string> fetched;
    Assets::DownloadVersions([&](const std::string& error) { fetched = error; });
    ASSERT_TRUE(StepUntil([&] { return fetched.has_value(); }));
    // The structure of the manifest is intact, so this error comes from the version text "1.x.0"
    // alone, and the stored version must stay as it was.
    EXPECT_NE(*fetched, "");
    EXPECT_EQ(Engine::PlayerPrefs::GetString("version"), "1.0.0");
}

TEST_F(PatchRestartTest, AStoredVersionThatIsNoDottedVersionCountsAsAFirstRun)
{
    // The stored text has an empty middle part. It is set before Initialize because the start
    // compares it with the built-in version.
    Engine::PlayerPrefs::SetString("version", "1..0");
    Assets::Current().downloadURL = server.Url("/");
    std::optional<std::string> started;
    Assets::Initialize([&](const std::string& error) { started = error; });
    ASSERT_TRUE(StepUntil([&] { return started.has_value(); }));
    // An unreadable stored version is no error: the start succeeds and overwrites it with the
    // built-in 1.0.0.
    EXPECT_EQ(*started, "");
    EXPECT_EQ(Engine::PlayerPrefs::GetString("version"), "1.0.0");
}

TEST_F(PatchRestartTest, ABuiltInManifestWhoseVersionIsNoDottedVersionIsReportedNotHung)
{
    std::string bytes = MakeVersions(oldSpecs, oldBytes, "1.0.0").Serialize();
    bytes.replace(bytes.find("1.0.0"), 5, "1.0.a");
    // Truncating replaces the good manifest that SetUp saved, so the start meets only the altered
    // one.
    std::ofstream(builtInFolder() / "versions.bundle", std::ios::binary | std::ios::trunc) << bytes;
    std::optional<std::string> started;
    Assets::Initialize([&](const std::string& error) { started = error; });
    // The callback has to come even though the version cannot be parsed. If the start dropped it,
    // this wait would run out and fail the test.
    ASSERT_TRUE(StepUntil([&] { return started.has_value(); }));
    EXPECT_NE(*started, "");
    // The faulty manifest must not be taken on in part, so no current version exists after the
    // error.
    EXPECT_FALSE(Assets::Current().currentVersions.has_value());
}

}  // namespace
