// Bundle opens: from a file at once, from a file over frames, and from a web address.
#include "assets/requests/BundleRequest.h"

#include "tests/assets/manager/AssetsFixture.h"
#include "platform/net/WebRequest.h"
#include "tests/support/LoopbackServer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

namespace {

using namespace Quillborne::Framework::Assets;
using Quillborne::Testing::AssetsTest;
using Quillborne::Testing::BundleSpec;
using Quillborne::Testing::LoopbackServer;
using Quillborne::Testing::TemplateJson;

// Requests are made directly and given a full path or address, without a manifest or the manager's
// load calls. Tests therefore call Load and Update themselves, and Step for the frames in between.
class BundleRequestTest : public AssetsTest {
protected:
    const BundleSpec ui{"ui.bundle", {{"Assets/Res/UI/Main.vorplat", TemplateJson("Main"), Engine::AssetType::SceneObjectTemplate}}, {}, {}};

    // The file goes to the data root, the same folder Path builds on, so the two must be changed
    // together.
    std::string WriteUi() { return WriteBundle(ui, dataRoot()); }
    std::string Path(const std::string& name) const { return (dataRoot() / name).string(); }

    template <class T>
    std::shared_ptr<T> Make(const std::string& url)
    {
        // Only the fields are filled in; nothing starts until the test calls Load. The name is
        // ui.bundle even when the url points elsewhere, while the errors checked below name the
        // url.
        auto request = std::make_shared<T>();
        request->url = url;
        request->name = "ui.bundle";
        return request;
    }

    // Steps frames and the request until it reports done; false after `frames` frames.
    bool Drive(BundleRequest& request, int frames = 40)
    {
        for (int i = 0; i < frames; ++i) {
            // Update returns false once the request is done. Asking before stepping means that a
            // finished request uses no frame, and that one which finishes during the last Step is
            // still reported as false.
            if (!request.Update()) return true;
            Step();
            // A download needs real time, not just frames. Without a pause the loop could use up
            // its 40 passes before the server has answered.
            Engine::WebRequest::WaitForActivity(std::chrono::milliseconds(5));
        }
        return false;
    }
};

TEST_F(BundleRequestTest, ASynchronousOpenIsDoneInsideLoad)
{
    WriteUi();
    auto request = Make<BundleRequest>(Path("ui.bundle"));
    bool completed = false;
    // Added before Load, so it belongs to the completion run and must be called before Load
    // returns, with no Step.
    request->completed += [&](AssetRequest&) { completed = true; };
    request->Load();
    EXPECT_EQ(request->loadState(), LoadState::Loaded);
    EXPECT_TRUE(completed);
    ASSERT_NE(request->assetBundle(), nullptr);
    EXPECT_TRUE(request->assetBundle()->Contains("Assets/Res/UI/Main.vorplat"));
    EXPECT_EQ(request->progress(), 1.0f);
}

TEST_F(BundleRequestTest, AMissingFileEndsWithLoadFromFileFailed)
{
    auto request = Make<BundleRequest>(Path("absent.bundle"));
    request->Load();
    // A failed open ends in Loaded as well; the error and the null bundle are what tell it apart.
    EXPECT_EQ(request->loadState(), LoadState::Loaded);
    EXPECT_EQ(request->error, Path("absent.bundle") + " LoadFromFile failed.");
    EXPECT_EQ(request->assetBundle(), nullptr);
}

TEST_F(BundleRequestTest, AnAsynchronousOpenRunsOverFramesWithProgress)
{
    WriteUi();
    auto request = Make<BundleAsyncRequest>(Path("ui.bundle"));
    EXPECT_EQ(request->progress(), 0.0f);
    request->Load();
    EXPECT_EQ(request->loadState(), LoadState::Loading);
    // The open must still be running after its first Update, or there would be no progress left to
    // watch.
    EXPECT_TRUE(request->Update());
    float last = request->progress();
    bool rose = false;
    // Each pass updates first, then steps a frame. The limit of 10 keeps a stuck open from hanging
    // the test; the state check after the loop then fails.
    for (int i = 0; i < 10 && request->Update(); ++i) {
        Step();
        // At least one real rise is required, because the check for no fall alone would also pass
        // if progress never moved.
        rose = rose || request->progress() > last;
        EXPECT_GE(request->progress(), last);
        last = request->progress();
    }
    EXPECT_TRUE(rose);
    EXPECT_EQ(request->loadState(), LoadState::Loaded);
    EXPECT_TRUE(request->error.empty()) << request->error;
    EXPECT_NE(request->assetBundle(), nullptr);
}

TEST_F(BundleRequestTest, AnAsynchronousOpenOfABrokenFileEndsWithUnableToLoad)
{
    // The file exists but holds plain text, so the failure comes from opening it and not from a
    // missing path.
    std::ofstream(dataRoot() / "broken.bundle") << "not a bundle";
    auto request = Make<BundleAsyncRequest>(Path("broken.bundle"));
    request->Load();
    ASSERT_TRUE(Drive(*request));
    EXPECT_EQ(request->error, "unable to load assetBundle:" + Path("broken.bundle"));
    EXPECT_TRUE(request->isDone());
}

TEST_F(BundleRequestTest, LoadImmediateOpensAtOnceAndWarnsOfIt)
{
    WriteUi();
    auto request = Make<BundleAsyncRequest>(Path("ui.bundle"));
    // Load was not called before, so this has to take the request from Init to Loaded by itself.
    request->LoadImmediate();
    EXPECT_EQ(request->loadState(), LoadState::Loaded);
    ASSERT_NE(request->assetBundle(), nullptr);
    // Only the start of the warning is fixed, so the rest of its text may change. Logged is called
    // twice here and must return a reference to one list, as iterators of two copies would not
    // form a range.
    EXPECT_TRUE(std::any_of(Logged().begin(), Logged().end(), [](const LogLine& line) {
        return line.type == Engine::LogType::Warning && line.text.starts_with("LoadImmediate:");
    }));
    // Done already: a second call changes nothing.
    request->LoadImmediate();
    // Still 1 after two calls: the second one returned without opening or warning again.
    EXPECT_EQ(CountLogged(Engine::LogType::Warning), 1);
}

TEST_F(BundleRequestTest, LoadImmediateOfABrokenFileEndsWithAnErrorNotAnEmptySuccess)
{
    std::ofstream(dataRoot() / "broken.bundle") << "not a bundle";
    auto request = Make<BundleAsyncRequest>(Path("broken.bundle"));
    request->LoadImmediate();
    EXPECT_TRUE(request->isDone());
    // The same text as when the open runs over frames, so callers need not know which way the
    // bundle was opened.
    EXPECT_EQ(request->error, "unable to load assetBundle:" + Path("broken.bundle"));
}

TEST_F(BundleRequestTest, UnloadingTakesEveryObjectLoadedFromTheBundleAlong)
{
    WriteUi();
    auto request = Make<BundleRequest>(Path("ui.bundle"));
    request->Load();
    auto loaded = request->assetBundle()->LoadAsset("Assets/Res/UI/Main.vorplat", Engine::AssetType::SceneObjectTemplate);
    ASSERT_NE(loaded, nullptr);
    request->Unload();
    EXPECT_EQ(request->loadState(), LoadState::Unload);
    EXPECT_EQ(request->asset, nullptr);
    // The shared pointer still keeps the C++ object in memory, but the engine counts it as
    // destroyed. Whoever holds an asset must therefore not use it after its bundle is unloaded.
    EXPECT_FALSE(loaded->IsAlive());
}

// Adds a local server to the bundle fixture, so the server runs only for the tests that download.
class WebBundleRequestTest : public BundleRequestTest {
protected:
    void SetUp() override
    {
        BundleRequestTest::SetUp();
        // A fatal failure in SetUp makes googletest skip the test body, so no test runs against a
        // server that did not start.
        ASSERT_TRUE(server.Start());
    }
    void TearDown() override
    {
        // Taken down in reverse order of the set-up. TearDown also runs after a failed SetUp, so
        // Stop is reached even when Start returned false.
        server.Stop();
        BundleRequestTest::TearDown();
    }

    LoopbackServer server;
};

TEST_F(WebBundleRequestTest, ADownloadedBundleOpensFromMemory)
{
    // The empty folder means that no file is written. The bytes exist only on the server, so the
    // bundle cannot have been opened from disk.
    server.AddFile("/Android/ui.bundle", WriteBundle(ui, {}));
    auto request = Make<WebBundleRequest>(server.Url("/Android/ui.bundle"));
    EXPECT_EQ(request->progress(), 0.0f);
    request->Load();
    EXPECT_EQ(request->loadState(), LoadState::Loading);
    ASSERT_TRUE(Drive(*request));
    EXPECT_TRUE(request->error.empty()) << request->error;
    ASSERT_NE(request->assetBundle(), nullptr);
    EXPECT_TRUE(request->assetBundle()->Contains("Assets/Res/UI/Main.vorplat"));
}

TEST_F(WebBundleRequestTest, FailuresEndWithTheirErrorText)
{
    // This address answers normally with content that is no bundle, so the download succeeds and
    // the open fails.
    server.AddFile("/Android/garbage.bundle", "no zip at all");
    auto missing = Make<WebBundleRequest>(server.Url("/Android/absent.bundle"));
    auto garbage = Make<WebBundleRequest>(server.Url("/Android/garbage.bundle"));
    // Both downloads are started before either is driven, so they can be under way together.
    missing->Load();
    garbage->Load();
    ASSERT_TRUE(Drive(*missing));
    ASSERT_TRUE(Drive(*garbage));
    EXPECT_FALSE(missing->error.empty());
    // Only the status code is looked for, because the wording around it comes from the web layer.
    EXPECT_NE(missing->error.find("404"), std::string::npos) << missing->error;
    // A failed open after a good download has a text of its own, with no address in it.
    EXPECT_EQ(garbage->error, "assetBundle = null");
}

}  // namespace
