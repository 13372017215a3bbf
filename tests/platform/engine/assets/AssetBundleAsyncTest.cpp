/*
 * Checks loads that run over several frames, both opening a bundle and loading an asset from one.
 * Each test starts a request, steps the fixture's world, and reads progress, result, error and
 * completion callbacks. A request advances once per frame and completes after
 * LoadOperation::Frames steps, but reading its result early finishes it on the spot. Failures must
 * end in a done request that carries an error, whether the cause is the file, the asset, an
 * unloaded bundle or the end of the world that ran it.
 */
#include "platform/engine/assets/AssetBundle.h"
#include "platform/engine/assets/Texture2D.h"

#include "tests/platform/engine/assets/BundleTestKit.h"

#include <gtest/gtest.h>

namespace {

using namespace BundleTestKit;
using Engine::AssetBundle;
using Engine::AssetType;
using Engine::LoadOperation;

class AssetBundleAsyncTest : public BundleTest {
protected:
    fs::path SampleFile()
    {
        Engine::AssetBundleWriter writer;
        writer.AddBytes("Assets/Res/Sprite/Icon.png", Png(8, 4), AssetType::Texture);
        writer.AddText("Assets/Res/Text/Hello.txt", "hello");
        return Write("async.bundle", writer);
    }
};

TEST_F(AssetBundleAsyncTest, AnOpenStepsItsProgressOverFramesAndCompletesOnce)
{
    auto request = AssetBundle::LoadFromFileAsync(SampleFile().string());
    int completed = 0;
    request->AddCompleted([&](Engine::FrameOperation& done) {
        ++completed;
        EXPECT_EQ(&done, request.get());
        EXPECT_TRUE(done.isDone());
    });
    EXPECT_FALSE(request->isDone()) << "never done inside the call";
    EXPECT_EQ(request->progress(), 0.0f);
    // Frame n must show n / Frames. Two steps give 0.5 in the asset test below, so Frames is 4 and
    // the values run 0.25, 0.5, 0.75 and then 1 on the step after this loop.
    for (int frame = 1; frame < LoadOperation::Frames; ++frame) {
        Step();
        EXPECT_FALSE(request->isDone());
        EXPECT_EQ(request->progress(), static_cast<float>(frame) / LoadOperation::Frames);
    }
    Step();
    EXPECT_TRUE(request->isDone());
    EXPECT_EQ(request->progress(), 1.0f);
    EXPECT_EQ(completed, 1);
    ASSERT_TRUE(request->bundle());
    EXPECT_TRUE(request->error().empty());
    // Further frames must not run the callback again, so the count stays at 1.
    StepFrames(2);
    EXPECT_EQ(completed, 1);
}

TEST_F(AssetBundleAsyncTest, ACallbackAddedToADoneOperationRunsAtOnce)
{
    auto request = AssetBundle::LoadFromFileAsync(SampleFile().string());
    StepFrames(LoadOperation::Frames);
    ASSERT_TRUE(request->isDone());
    int completed = 0;
    // No step follows, so the callback has to run inside AddCompleted itself. Otherwise a late
    // subscriber would wait for a completion that has already passed.
    request->AddCompleted([&](Engine::FrameOperation&) { ++completed; });
    EXPECT_EQ(completed, 1);
}

TEST_F(AssetBundleAsyncTest, AnOpenStartedDuringAFrameAdvancesFromTheNextFrame)
{
    std::shared_ptr<Engine::BundleOpenOperation> request;
    const auto file = SampleFile();
    class Starter : public Engine::Component {
    public:
        std::function<void()> start;
        void FixedUpdate() override
        {
            // The exchange empties start before calling it, so later fixed steps do not begin a
            // second load and overwrite request.
            if (start) std::exchange(start, {})();
        }
    };
    world().CreateObject("starter")->AddComponent<Starter>()->start = [&] {
        request = AssetBundle::LoadFromFileAsync(file.string());
    };
    Step();  // the starter starts
    // Its fixed step comes before the operations' pass of the frame.
    Step();
    ASSERT_TRUE(request);
    // Still zero, although the operations' pass came after the start in this same frame. An
    // operation does not count the frame it was started in.
    EXPECT_EQ(request->progress(), 0.0f);
    Step();
    EXPECT_EQ(request->progress(), 1.0f / LoadOperation::Frames);
}

TEST_F(AssetBundleAsyncTest, ReadingTheBundleEarlyOpensItAtOnce)
{
    auto request = AssetBundle::LoadFromFileAsync(SampleFile().string());
    int completed = 0;
    request->AddCompleted([&](Engine::FrameOperation&) { ++completed; });
    Step();
    // Only one frame has passed. Asking for the bundle does the remaining work inside this call,
    // completion callback included, and the later frames must not complete it a second time.
    auto bundle = request->bundle();
    ASSERT_TRUE(bundle);
    EXPECT_TRUE(request->isDone());
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(request->bundle(), bundle);
    StepFrames(LoadOperation::Frames);
    EXPECT_EQ(completed, 1);
}

TEST_F(AssetBundleAsyncTest, AFailedOpenFinishesInTheNextFrameWithItsError)
{
    auto request = AssetBundle::LoadFromFileAsync(BundlePath("missing.bundle").string());
    std::string seen;
    // Reads the error inside the callback, which proves it is set before the callbacks run.
    request->AddCompleted([&](Engine::FrameOperation& done) { seen = done.error(); });
    EXPECT_FALSE(request->isDone());
    StepFrames(LoadOperation::Frames);
    EXPECT_TRUE(request->isDone());
    EXPECT_FALSE(request->bundle());
    EXPECT_NE(seen.find("there is no such file"), std::string::npos) << seen;
    EXPECT_EQ(Errors(), 1);
}

TEST_F(AssetBundleAsyncTest, OfTwoOpensOfOneFileTheFirstToFinishWins)
{
    const auto file = SampleFile();
    auto first = AssetBundle::LoadFromFileAsync(file.string());
    // Starting a second open of the same file is allowed. The clash is decided on completion,
    // where the first request takes the file and the second ends with the error.
    auto second = AssetBundle::LoadFromFileAsync(file.string());
    StepFrames(LoadOperation::Frames);
    EXPECT_TRUE(first->bundle());
    EXPECT_FALSE(second->bundle());
    EXPECT_NE(second->error().find("already open"), std::string::npos);
}

TEST_F(AssetBundleAsyncTest, AMemoryBundleOpensAsynchronously)
{
    Engine::AssetBundleWriter writer;
    writer.AddText("a.txt", "from memory");
    auto request = AssetBundle::LoadFromMemoryAsync(*writer.ToBytes(), "web");
    StepFrames(LoadOperation::Frames);
    ASSERT_TRUE(request->bundle());
    EXPECT_EQ(request->bundle()->LoadAsset<Engine::TextAsset>("a.txt")->text(), "from memory");
}

TEST_F(AssetBundleAsyncTest, AnAssetLoadStepsOverFramesAndGivesTheSameObjectAsASyncLoad)
{
    auto bundle = AssetBundle::LoadFromFile(SampleFile().string());
    ASSERT_TRUE(bundle);
    auto request = bundle->LoadAssetAsync("Assets/Res/Sprite/Icon.png", AssetType::Texture);
    std::shared_ptr<Engine::Asset> delivered;
    // By the time the callback runs the asset is already in place, so it can be taken from the
    // request there.
    request->AddCompleted([&](Engine::FrameOperation&) { delivered = request->asset(); });
    StepFrames(2);
    EXPECT_FALSE(request->isDone());
    EXPECT_EQ(request->progress(), 0.5f);
    StepFrames(LoadOperation::Frames - 2);
    ASSERT_TRUE(request->isDone());
    auto icon = request->asset<Engine::Texture2D>();
    ASSERT_TRUE(icon);
    EXPECT_EQ(icon->width(), 8);
    EXPECT_EQ(delivered, icon);
    // The bundle remembers what the request loaded, so a later plain load returns the same object
    // instead of decoding the image again.
    EXPECT_EQ(bundle->LoadAsset("Assets/Res/Sprite/Icon.png"), icon);
}

TEST_F(AssetBundleAsyncTest, ReadingAnAssetEarlyLoadsItAtOnce)
{
    auto bundle = AssetBundle::LoadFromFile(SampleFile().string());
    auto request = bundle->LoadAssetAsync("Hello");
    // No frame is stepped at all: reading the asset runs the whole load at once.
    auto text = request->asset<Engine::TextAsset>();
    ASSERT_TRUE(text);
    EXPECT_EQ(text->text(), "hello");
    EXPECT_TRUE(request->isDone());
}

TEST_F(AssetBundleAsyncTest, AnAssetLoadFailsWhenItsBundleIsUnloadedMeanwhile)
{
    auto bundle = AssetBundle::LoadFromFile(SampleFile().string());
    auto request = bundle->LoadAssetAsync("Hello");
    Step();
    // The running request does not keep its bundle loaded. It goes on to its normal end and
    // reports the unload as its error.
    bundle->Unload(true);
    StepFrames(LoadOperation::Frames);
    EXPECT_TRUE(request->isDone());
    EXPECT_FALSE(request->asset());
    EXPECT_NE(request->error().find("the bundle is unloaded"), std::string::npos) << request->error();
}

TEST_F(AssetBundleAsyncTest, AFailedAssetLoadCarriesItsError)
{
    auto bundle = AssetBundle::LoadFromFile(SampleFile().string());
    auto missing = bundle->LoadAssetAsync("Nothing");
    // The name exists but the type does not fit, so this fails for another reason than the request
    // above. Each failure logs one error, which gives the 2 below.
    auto wrongType = bundle->LoadAssetAsync("Hello", AssetType::Texture);
    StepFrames(LoadOperation::Frames);
    EXPECT_NE(missing->error().find("holds no asset"), std::string::npos);
    EXPECT_NE(wrongType->error().find("stored as Text"), std::string::npos);
    EXPECT_FALSE(missing->asset());
    EXPECT_EQ(Errors(), 2);
}

TEST_F(AssetBundleAsyncTest, ACallbackThatThrowsIsLoggedAndOthersStillRun)
{
    auto request = AssetBundle::LoadFromFileAsync(SampleFile().string());
    int later = 0;
    // The exception must stop at this callback: it is logged, the next callback runs, and the open
    // itself still counts as a success.
    request->AddCompleted([](Engine::FrameOperation&) { throw std::runtime_error("boom"); });
    request->AddCompleted([&](Engine::FrameOperation&) { ++later; });
    StepFrames(LoadOperation::Frames);
    EXPECT_EQ(later, 1);
    EXPECT_EQ(CountLogged(Engine::LogType::Exception), 1);
    EXPECT_TRUE(request->bundle());
}

TEST_F(AssetBundleAsyncTest, AnOperationStillRunningWhenItsWorldEndsIsDoneWithAnError)
{
    // Declared outside the block so that the request outlives the world that was stepping it.
    std::shared_ptr<Engine::BundleOpenOperation> request;
    int completed = 0;
    {
        Engine::WorldOptions options;
        options.dataRoot = dataRoot();
        Engine::World other(options);
        // Belongs to the inner world, which became current when it was constructed. One step of it
        // leaves the load unfinished when the block ends.
        request = AssetBundle::LoadFromFileAsync(SampleFile().string());
        request->AddCompleted([&](Engine::FrameOperation&) { ++completed; });
        other.Step(0.125f);
    }
    EXPECT_TRUE(request->isDone());
    EXPECT_FALSE(request->error().empty());
    EXPECT_EQ(completed, 0) << "nothing runs once its world is gone";
    // With its world gone, reading the bundle no longer forces the open to finish, as it would for
    // a running request.
    EXPECT_FALSE(request->bundle());
}

}  // namespace
