// The request base: the state machine, the one-shot completion callbacks and when they run,
// and the plain-path load.
#include "assets/requests/AssetRequest.h"

#include "assets/manager/Assets.h"
#include "platform/engine/Component.h"
#include "platform/engine/SceneObject.h"
#include "tests/assets/manager/AssetsFixture.h"

#include <gtest/gtest.h>

#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using namespace Quillborne::Framework::Assets;
using Quillborne::Testing::AssetsTest;

// Requests here are mostly made by hand and moved along by SetLoadState or Load, so a test decides
// the moment at which one becomes done. Step and StepFrames then show what is left for a later
// frame.
class AssetRequestTest : public AssetsTest {
protected:
    void SetUp() override
    {
        AssetsTest::SetUp();
        // The returned instance is dropped: the call is made for its effect, before a test body
        // runs.
        AssetsComponent::Instance();
    }

    // Goes straight from Init to Loaded with no callback attached, so a callback added to the
    // result can only come too late for the completion run.
    static std::shared_ptr<AssetRequest> Finished()
    {
        auto request = std::make_shared<AssetRequest>();
        request->SetLoadState(LoadState::Loaded);
        return request;
    }
};

TEST_F(AssetRequestTest, ANewRequestWaitsWithNothing)
{
    AssetRequest request;
    EXPECT_EQ(request.loadState(), LoadState::Init);
    EXPECT_FALSE(request.isDone());
    // MoveNext answers in the sense of an enumerator: true means keep waiting, so it is the
    // opposite of isDone here and after the load.
    EXPECT_TRUE(request.MoveNext());
    EXPECT_EQ(request.Current(), nullptr);
    EXPECT_EQ(request.asset, nullptr);
    EXPECT_EQ(request.refCount(), 0);
}

TEST_F(AssetRequestTest, OnlyTheLoadedStateRunsTheCallbacksAndEachRunsOnceInOrder)
{
    auto request = std::make_shared<AssetRequest>();
    std::vector<std::string> calls;
    request->completed += [&](AssetRequest&) { calls.push_back("first"); };
    request->completed += [&](AssetRequest&) { calls.push_back("second"); };

    // Loading is a change of state but not an end, so the list must stay untouched.
    request->SetLoadState(LoadState::Loading);
    EXPECT_TRUE(calls.empty());
    request->SetLoadState(LoadState::Loaded);
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));
    // The run empties the list, which then converts to false. This is what makes the callbacks
    // one-shot.
    EXPECT_FALSE(request->completed);

    // Neither a further state change nor a direct Complete finds anything left to run, so the
    // count stays at 2. Unload still counts as done, so code that waits on an unloaded request
    // does not wait forever.
    request->SetLoadState(LoadState::Unload);
    request->Complete();
    EXPECT_EQ(calls.size(), 2u);
    EXPECT_TRUE(request->isDone());
    EXPECT_FALSE(request->MoveNext());
}

TEST_F(AssetRequestTest, AThrowingCallbackIsLoggedAndTheOthersStillRun)
{
    auto request = std::make_shared<AssetRequest>();
    bool laterRan = false;
    // The throwing callback is added first on purpose: if its exception left the run, the second
    // one would be skipped and laterRan would stay false.
    request->completed += [](AssetRequest&) { throw std::runtime_error("callback broke"); };
    request->completed += [&](AssetRequest&) { laterRan = true; };
    request->SetLoadState(LoadState::Loaded);

    // The exception does not reach the caller of SetLoadState, and the request keeps the state it
    // was given.
    EXPECT_EQ(request->loadState(), LoadState::Loaded);
    EXPECT_TRUE(laterRan);
    EXPECT_FALSE(request->completed);
    EXPECT_EQ(CountLogged(Engine::LogType::Exception), 1);

    // The next request is not affected.
    auto next = std::make_shared<AssetRequest>();
    bool ran = false;
    next->completed += [&](AssetRequest&) { ran = true; };
    next->SetLoadState(LoadState::Loaded);
    EXPECT_TRUE(ran);
}

TEST_F(AssetRequestTest, ACallbackAddedToAFinishedRequestRunsInTheNextFrame)
{
    auto request = Finished();
    int runs = 0;
    // Adding to a finished request does not call back from inside +=. The caller can finish its
    // own work first, and runs is still 0 on the next line.
    request->completed += [&](AssetRequest&) { ++runs; };
    EXPECT_EQ(runs, 0);
    Step();
    EXPECT_EQ(runs, 1);
    // Three more frames would show a late callback that was left in the list and ran again.
    StepFrames(3);
    EXPECT_EQ(runs, 1);
}

TEST_F(AssetRequestTest, ACallbackAddedLongAfterTheLoadStillRuns)
{
    auto request = Finished();
    // No callback waits during these ten frames, so the late path must still work after a long
    // idle time.
    StepFrames(10);
    bool ran = false;
    request->completed += [&](AssetRequest& done) {
        ran = true;
        // The late run has to hand over the very request the callback was added to, not a copy.
        EXPECT_EQ(&done, request.get());
    };
    Step();
    EXPECT_TRUE(ran);
}

TEST_F(AssetRequestTest, ACallbackAddedByACallbackRunsInALaterFrame)
{
    auto request = std::make_shared<AssetRequest>();
    // The inner callback copies the hand-kept frame number when it runs: -1 means it has not run,
    // 0 would mean it ran inside SetLoadState, and 1 means it ran in the Step below.
    int frameOfInner = -1;
    int frame = 0;
    request->completed += [&](AssetRequest& done) {
        // This adds to the list while that list is being run. The state is already Loaded, so the
        // new callback is treated as a late one.
        done.completed += [&](AssetRequest&) { frameOfInner = frame; };
    };
    request->SetLoadState(LoadState::Loaded);
    EXPECT_EQ(frameOfInner, -1);
    frame = 1;
    Step();
    EXPECT_EQ(frameOfInner, 1);
}

TEST_F(AssetRequestTest, RemovingACallbackKeepsItFromRunning)
{
    auto request = std::make_shared<AssetRequest>();
    bool ran = false;
    // One Handler object goes to both += and -=. Two lambdas written out separately would have
    // different types, with nothing to match them by.
    RequestCompleted::Handler handler([&](AssetRequest&) { ran = true; });
    request->completed += handler;
    request->completed -= handler;
    request->SetLoadState(LoadState::Loaded);
    EXPECT_FALSE(ran);
}

TEST_F(AssetRequestTest, APlainPathWithoutTheDevelopmentHookEndsWithFileNotExist)
{
    const std::filesystem::path file = dataRoot() / "Plain.txt";
    // The temporary stream closes at the end of this statement, so the content is on disk before
    // Load looks for it.
    std::ofstream(file) << "content";
    // One path exists and the other does not, yet both give the same error: with no hook, a file
    // on disk does not help.
    for (const std::string& url : {file.string(), (dataRoot() / "Missing.txt").string()}) {
        auto request = std::make_shared<AssetRequest>();
        request->url = url;
        request->Load();
        // A failed load also ends in Loaded. Callers tell failure from success by the error text,
        // not by the state.
        EXPECT_EQ(request->loadState(), LoadState::Loaded);
        EXPECT_EQ(request->error, "error! file not exist:" + url);
    }
}

TEST_F(AssetRequestTest, DevelopmentModeLoadsAPlainPathThroughTheHook)
{
    std::filesystem::create_directories(dataRoot() / "Assets");
    const std::string url = (dataRoot() / "Assets" / "Config.json").string();
    std::ofstream(url) << "{}";
    Assets::Current().development = true;
    Assets::Current().assetLoader = [](const std::string& path, Engine::AssetType type) -> std::shared_ptr<Engine::Asset> {
        // This check runs inside Load, and shows that the type set on the request reaches the hook
        // unchanged.
        EXPECT_EQ(type, Engine::AssetType::Config);
        return std::make_shared<Engine::TextAsset>(path, "{}");
    };
    auto request = std::make_shared<AssetRequest>();
    request->url = url;
    request->assetType = Engine::AssetType::Config;
    request->Load();
    EXPECT_TRUE(request->error.empty()) << request->error;
    ASSERT_NE(request->asset, nullptr);

    // A hook that finds nothing is the same error as a missing file.
    Assets::Current().assetLoader = [](const std::string&, Engine::AssetType) { return std::shared_ptr<Engine::Asset>(); };
    auto empty = std::make_shared<AssetRequest>();
    empty->url = url;
    // The file is still on disk, so it is the hook's null result alone that leads to the error.
    empty->Load();
    EXPECT_EQ(empty->error, "error! file not exist:" + url);
}

class WaitingComponent : public Engine::Component {
public:
    std::shared_ptr<AssetRequest> request;
    bool resumed = false;

    Engine::Routine Wait()
    {
        // The request pointer is read here, so it must be set before the routine first runs.
        co_await request->WaitDone();
        resumed = true;
    }
};

TEST_F(AssetRequestTest, ARoutineWaitingOnARequestResumesOnceItIsDone)
{
    auto* waiter = world().CreateObject("Waiter")->AddComponent<WaitingComponent>();
    waiter->request = std::make_shared<AssetRequest>();
    waiter->StartRoutine(waiter->Wait());
    // The request stays in Init, so these frames must not wake the routine.
    StepFrames(3);
    EXPECT_FALSE(waiter->resumed);
    waiter->request->SetLoadState(LoadState::Loaded);
    // The state change alone is not relied on to resume the routine; the check comes after one
    // more frame.
    Step();
    EXPECT_TRUE(waiter->resumed);
}

}  // namespace
