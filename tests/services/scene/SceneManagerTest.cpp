// The scene module: asset-system loads through a loader (recorded by name, one load per name,
// callbacks on completion, progress while bundles open, the activation switch kept for a load
// that has not started its engine load), built-in loads held until let through, the refused
// second built-in load, the synchronous load, and the texts of the failures.
#include "services/scene/SceneManager.h"

#include "kernel/base/QuillborneFrameworkException.h"
#include "platform/engine/SceneObject.h"
#include "services/scene/LoadSceneDependencyAssetEventArgs.h"
#include "services/scene/LoadSceneFailureEventArgs.h"
#include "services/scene/LoadSceneSuccessEventArgs.h"
#include "services/scene/LoadSceneUpdateEventArgs.h"
#include "services/scene/UnloadSceneFailureEventArgs.h"
#include "services/scene/UnloadSceneSuccessEventArgs.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/LogRecorder.h"

#include <gmock/gmock.h>

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace Quillborne::Framework::Scene {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::Pair;

// A load the test finishes by hand.
class FakeLoad final : public ISceneAssetLoad {
public:
    // A new load stands at progress 0, not done, with no engine operation; a test moves it on by
    // writing the public fields or calling Finish.
    explicit FakeLoad(std::string name) : name(std::move(name)) {}
    float progress() const override { return progressValue; }
    bool isDone() const override { return done; }
    std::string error() const override { return errorText; }
    std::shared_ptr<Engine::SceneLoadOperation> asyncOperation() const override { return operation; }
    // Records the value and passes it to no operation, so a test can check which switches arrived
    // and in what order.
    void SetAllowSceneActivation(bool allow) override { allowCalls.push_back(allow); }
    void AddCompleted(std::function<void(bool)> completed) override { callbacks.push_back(std::move(completed)); }

    // Sets the done flag and the error text before running the callbacks, so a callback that looks
    // at the load sees its final state. A callback added after this call waits for another Finish.
    void Finish(bool success)
    {
        done = true;
        if (!success) errorText = "unable to load scene:" + name;
        // The list is emptied before the loop, so a callback may add another without disturbing
        // the iteration, and a second Finish does not run the same callbacks again.
        auto run = std::exchange(callbacks, {});
        for (auto& callback : run) callback(success);
    }

    std::string name;
    float progressValue = 0;
    bool done = false;
    std::string errorText;
    std::shared_ptr<Engine::SceneLoadOperation> operation;
    std::vector<bool> allowCalls;
    std::vector<std::function<void(bool)>> callbacks;
};

// Stands in for the asset system: nothing loads by itself, and each request is kept for the test
// to inspect. Entry i of loads and entry i of additives belong to the same request, so the two
// must be filled together.
class FakeLoader final : public ISceneLoader {
public:
    // Returns the very object it stores, which lets a test finish the manager's load through the
    // list and later compare pointers with what comes back to UnloadScene.
    std::shared_ptr<ISceneAssetLoad> LoadSceneAsync(const std::string& name, bool additive) override
    {
        loads.push_back(std::make_shared<FakeLoad>(name));
        additives.push_back(additive);
        return loads.back();
    }
    void UnloadScene(const std::shared_ptr<ISceneAssetLoad>& load) override { unloaded.push_back(load); }

    std::vector<std::shared_ptr<FakeLoad>> loads;
    std::vector<bool> additives;
    std::vector<std::shared_ptr<ISceneAssetLoad>> unloaded;
};

class SceneManagerTest : public EngineTest {
protected:
    // Registers two scenes whose only effect is a root object, so finding MainRoot or BattleRoot
    // in the world shows that the scene really became active. Names such as Nowhere are left
    // unregistered to make a built-in load fail.
    void SetUp() override
    {
        EngineTest::SetUp();
        world().RegisterScene("Main", [](Engine::World& w) { w.CreateObject("MainRoot"); });
        world().RegisterScene("Battle", [](Engine::World& w) { w.CreateObject("BattleRoot"); });
        manager.SetSceneLoader(loader);
    }

    // The callback captures the fixture and appends to calls, so the list shows how often and in
    // what order loads ended, across several managers if need be.
    LoadSceneCallback Record()
    {
        return [this](const std::string& name, bool success) { calls.emplace_back(name, success); };
    }

    Testing::LogRecorder log;
    std::shared_ptr<FakeLoader> loader = std::make_shared<FakeLoader>();
    SceneManager manager;
    std::vector<std::pair<std::string, bool>> calls;
};

TEST_F(SceneManagerTest, BeforeAnyLoadThereIsNoProgressAndTheSwitchesDoNothing)
{
    EXPECT_EQ(manager.GetLoadingProgress(), 0.0f);
    EXPECT_EQ(manager.GetCurrentAsyncOperation(), nullptr);
    manager.StopAutoActiveScene();
    manager.AllowSceneActivation();
    EXPECT_EQ(manager.GetCurrentAsyncOperation(), nullptr);
}

// The name is checked before anything else happens: after the throw no request has reached the
// loader and the mode flag is still false. An unknown but non-empty name is different, since
// unloading it is a silent no-op.
TEST_F(SceneManagerTest, AnEmptyNameIsRefusedByLoadAndUnloadWithItsText)
{
    // Caught by hand because EXPECT_THROW checks the type but not the message.
    try {
        manager.LoadScene("", Record());
        FAIL() << "no throw";
    } catch (const Quillborne::Framework::QuillborneFrameworkException& e) {
        EXPECT_STREQ(e.what(), "Scene asset name is invalid.");
    }
    EXPECT_THROW(manager.UnloadScene(""), Quillborne::Framework::QuillborneFrameworkException);
    EXPECT_TRUE(loader->loads.empty());
    EXPECT_FALSE(manager.IsLoadingAssetBundleScene());
    manager.UnloadScene("NeverLoaded");
    EXPECT_TRUE(loader->unloaded.empty());
}

TEST_F(SceneManagerTest, AnAssetLoadReportsItsRequestsProgressAndCallsBackOnCompletion)
{
    manager.LoadScene("Assets/Scenes/Main.unity", Record(), LoadSceneMode::Additive);
    ASSERT_EQ(loader->loads.size(), 1u);
    EXPECT_THAT(loader->additives, ElementsAre(true));
    EXPECT_TRUE(manager.IsRecorded("Assets/Scenes/Main.unity"));
    loader->loads[0]->progressValue = 0.25f;  // still opening its bundles: no engine load yet
    EXPECT_EQ(manager.GetLoadingProgress(), 0.25f);
    EXPECT_EQ(manager.GetCurrentAsyncOperation(), nullptr);
    EXPECT_THAT(calls, IsEmpty());
    loader->loads[0]->Finish(true);
    EXPECT_THAT(calls, ElementsAre(Pair("Assets/Scenes/Main.unity", true)));
}

// The name Missing has no meaning to the fake loader; the failure comes from Finish(false).
TEST_F(SceneManagerTest, AFailedAssetLoadCallsBackWithFalse)
{
    manager.LoadScene("Missing", Record());
    loader->loads[0]->Finish(false);
    EXPECT_THAT(calls, ElementsAre(Pair("Missing", false)));
}

// Three calls with two names give two requests, because the second Main joins the recorded one.
// That call also makes Main current again, so progress reads its 0.5 and not the 0 of Other. One
// Finish then answers both Main callbacks.
TEST_F(SceneManagerTest, LoadingARecordedNameAgainStartsNothingNewAndCallsBackWhenItEnds)
{
    manager.LoadScene("Main", Record());
    manager.LoadScene("Other", {});
    manager.LoadScene("Main", Record());
    ASSERT_EQ(loader->loads.size(), 2u);
    loader->loads[0]->progressValue = 0.5f;
    EXPECT_EQ(manager.GetLoadingProgress(), 0.5f);  // the earlier load is current again
    loader->loads[0]->Finish(true);
    EXPECT_THAT(calls, ElementsAre(Pair("Main", true), Pair("Main", true)));

    // Unloading hands back the same load object and forgets the name. The second unload therefore
    // does nothing, and the next load of Main makes a third request after Main and Other.
    manager.UnloadScene("Main");
    ASSERT_EQ(loader->unloaded.size(), 1u);
    EXPECT_EQ(loader->unloaded[0], loader->loads[0]);
    manager.UnloadScene("Main");
    EXPECT_EQ(loader->unloaded.size(), 1u);
    manager.LoadScene("Main", {});
    EXPECT_EQ(loader->loads.size(), 3u);
}

// The fake's operation is null throughout, so the switches can only have arrived through the load
// itself. The exact match on false, true also shows that LoadScene sends no switch of its own.
TEST_F(SceneManagerTest, TheActivationSwitchGoesToTheAssetLoadEvenBeforeItsEngineLoadStarts)
{
    manager.LoadScene("Main", Record());
    manager.StopAutoActiveScene();
    manager.AllowSceneActivation();
    EXPECT_THAT(loader->loads[0]->allowCalls, ElementsAre(false, true));
}

// The callback runs within LoadScene, with no frame stepped. The name must not stay recorded, or a
// later call would wait on a load that does not exist.
TEST_F(SceneManagerTest, WithoutALoaderAnAssetLoadIsLoggedAndCallsBackWithFalse)
{
    SceneManager bare;
    bare.SetSceneLoader(nullptr);
    bare.LoadScene("Main", Record());
    EXPECT_THAT(calls, ElementsAre(Pair("Main", false)));
    EXPECT_THAT(log.Errors(), ElementsAre(std::string(SceneManager::NoSceneLoader) + "Main"));
    EXPECT_FALSE(bare.IsRecorded("Main"));
}

// A built-in load starts with activation off, so even eight frames, well past the three it takes
// to load, bring neither callback nor scene object. The last three frames check that completion is
// not reported again.
TEST_F(SceneManagerTest, ABuiltInLoadWaitsForItsActivationThenCallsBackOnce)
{
    manager.LoadBuildInScene("Battle", Record());
    auto operation = manager.GetCurrentAsyncOperation();
    ASSERT_NE(operation, nullptr);
    EXPECT_FALSE(operation->allowSceneActivation());
    StepFrames(8);
    EXPECT_THAT(calls, IsEmpty());
    // Loaded and held: as far as it goes until let through, so it reads as complete.
    EXPECT_FLOAT_EQ(operation->progress(), Engine::SceneLoadOperation::LoadedProgress);
    EXPECT_EQ(manager.GetLoadingProgress(), 1.0f);
    EXPECT_FALSE(operation->isDone());
    EXPECT_EQ(world().Find("BattleRoot"), nullptr);

    manager.AllowSceneActivation();
    StepFrames(3);
    EXPECT_THAT(calls, ElementsAre(Pair("Battle", true)));
    EXPECT_NE(world().Find("BattleRoot"), nullptr);
    EXPECT_EQ(manager.GetLoadingProgress(), 1.0f);
    StepFrames(3);
    EXPECT_EQ(calls.size(), 1u);
}

// Only a hold at the loaded mark reads as complete: a held load still loading, and a load
// let through that waits one frame for its activation, read as the engine has them.
TEST_F(SceneManagerTest, OnlyAHeldLoadThatIsReadyReadsAsComplete)
{
    // The frame count is stepped after the optional release. Loading gains a third of the loaded
    // mark per frame, so one frame gives loaded / 3 and three frames reach the mark; from there
    // only the held case is reported as 1.
    struct Case {
        const char* name;
        bool letThrough;
        int frames;
        float expected;
    };
    const float loaded = Engine::SceneLoadOperation::LoadedProgress;
    for (const Case& c : {Case{"held, one frame in", false, 1, loaded / 3},
                          Case{"held, loaded", false, 3, 1.0f},
                          Case{"let through, loaded, not yet active", true, 3, loaded}}) {
        SCOPED_TRACE(c.name);
        // Each case gets its own manager, so the finished operation of the case before cannot
        // answer for progress.
        SceneManager fresh;
        fresh.LoadBuildInScene("Main", nullptr);
        auto operation = fresh.GetCurrentAsyncOperation();
        ASSERT_NE(operation, nullptr);
        if (c.letThrough) fresh.AllowSceneActivation();
        StepFrames(c.frames);
        ASSERT_FALSE(operation->isDone());
        EXPECT_FLOAT_EQ(fresh.GetLoadingProgress(), c.expected);
        // For the released case this repeats the switch and changes nothing. The case held at one
        // frame needs all three further frames: two to reach the loaded mark and one to activate.
        fresh.AllowSceneActivation();
        StepFrames(3);
        EXPECT_TRUE(operation->isDone());
        EXPECT_EQ(fresh.GetLoadingProgress(), 1.0f);
    }
}

// The refusal is immediate, so Main's false is recorded before Battle's true although Battle was
// asked for first. The operation must stay the same object, or AllowSceneActivation would no
// longer release the held load.
TEST_F(SceneManagerTest, ASecondBuiltInLoadWhileOneIsHeldIsRefusedAndTheFirstStillCompletes)
{
    manager.LoadBuildInScene("Battle", Record());
    auto first = manager.GetCurrentAsyncOperation();
    StepFrames(4);
    manager.LoadBuildInScene("Main", Record());
    EXPECT_THAT(calls, ElementsAre(Pair("Main", false)));
    EXPECT_THAT(log.Errors(), ElementsAre(std::string(SceneManager::BuildInRefused) + "Main"));
    EXPECT_EQ(manager.GetCurrentAsyncOperation(), first);

    manager.AllowSceneActivation();
    StepFrames(3);
    EXPECT_THAT(calls, ElementsAre(Pair("Main", false), Pair("Battle", true)));

    // Once the first has ended a new one may start.
    manager.LoadBuildInScene("Main", Record());
    // The new load starts held like the first, so it needs its own release before the frames can
    // finish it.
    manager.AllowSceneActivation();
    StepFrames(6);
    EXPECT_EQ(calls.back(), std::make_pair(std::string("Main"), true));
}

// Nowhere is not registered with the world. The logged text is compared whole, letter for letter,
// so a change to the manager's message has to be made here too.
TEST_F(SceneManagerTest, AFailedBuiltInLoadLogsItsTextAndCallsBackWithFalse)
{
    manager.LoadBuildInScene("Nowhere", Record());
    manager.AllowSceneActivation();
    StepFrames(6);
    EXPECT_THAT(calls, ElementsAre(Pair("Nowhere", false)));
    EXPECT_THAT(log.Errors(), ElementsAre("SceneManager LoadBuindInSceneAsync Not Done! SceneName:Nowhere"));
}

// No frame is stepped, so the operation cannot finish between the switches and the flag shows
// their effect alone.
TEST_F(SceneManagerTest, StopAndAllowSwitchTheCurrentBuiltInOperation)
{
    manager.LoadBuildInScene("Battle", {});
    auto operation = manager.GetCurrentAsyncOperation();
    manager.AllowSceneActivation();
    EXPECT_TRUE(operation->allowSceneActivation());
    manager.StopAutoActiveScene();
    EXPECT_FALSE(operation->allowSceneActivation());
}

// MainRoot is looked up without stepping a frame, which is what shows the load to be synchronous.
// The held Battle load has to remain current so that it can still be released afterwards.
TEST_F(SceneManagerTest, TheSynchronousLoadLoadsAtOnceAndLeavesTheCurrentOperation)
{
    manager.LoadBuildInScene("Battle", {});
    auto held = manager.GetCurrentAsyncOperation();
    manager.LoadBuildInSceneSync("Main", LoadSceneMode::Additive);
    EXPECT_NE(world().Find("MainRoot"), nullptr);
    EXPECT_EQ(manager.GetCurrentAsyncOperation(), held);

    manager.LoadBuildInSceneSync("Nowhere");
    // Asserted, not just expected, because the next line indexes the first entry.
    ASSERT_EQ(log.Errors().size(), 1u);
    // Searching backwards from position 0 can match only at the start, so this is a prefix check
    // and whatever follows the scene name is left open.
    EXPECT_EQ(log.Errors()[0].rfind("SceneManager LoadBuildInSceneSysn Failed! SceneName:Nowhere", 0), 0u);
}

TEST_F(SceneManagerTest, TheModeFlagFollowsTheLatestLoad)
{
    manager.LoadScene("Main", {});
    EXPECT_TRUE(manager.IsLoadingAssetBundleScene());
    // A non-zero value on the asset load makes the later 0 meaningful: it shows that progress
    // stopped coming from that load once the built-in one took over.
    loader->loads[0]->progressValue = 0.5f;
    manager.LoadBuildInSceneSync("Battle");
    EXPECT_FALSE(manager.IsLoadingAssetBundleScene());
    EXPECT_EQ(manager.GetLoadingProgress(), 0.0f);  // no engine operation of a built-in load
}

// The neighbouring arguments of one type get different values, such as 2 and 5 or Main and Atlas,
// so swapped constructor parameters would compile but fail here.
TEST(SceneEventArgsTest, EachTakesItsFieldsInOrderAndClearEmptiesThem)
{
    LoadSceneDependencyAssetEventArgs dependency("Main", "Atlas", 2, 5, std::any(7));
    EXPECT_EQ(dependency.DependencyAssetName, "Atlas");
    EXPECT_EQ(dependency.LoadedCount, 2);
    EXPECT_EQ(dependency.TotalCount, 5);
    dependency.Clear();
    EXPECT_TRUE(dependency.SceneAssetName.empty() && dependency.DependencyAssetName.empty());
    // The counts add up to 7 before Clear, so a count left in place would show in the sum.
    EXPECT_EQ(dependency.LoadedCount + dependency.TotalCount, 0);
    EXPECT_FALSE(dependency.UserData.has_value());

    LoadSceneFailureEventArgs failure("Main", "unable to load scene:Main", std::any(1));
    EXPECT_EQ(failure.ErrorMessage, "unable to load scene:Main");
    failure.Clear();
    EXPECT_TRUE(failure.ErrorMessage.empty() && !failure.UserData.has_value());

    LoadSceneSuccessEventArgs success("Main", 1.5f, {});
    EXPECT_EQ(success.Duration, 1.5f);
    success.Clear();
    EXPECT_EQ(success.Duration, 0.0f);

    LoadSceneUpdateEventArgs update("Main", 0.25f, std::any(std::string("x")));
    EXPECT_EQ(update.Progress, 0.25f);
    update.Clear();
    EXPECT_EQ(update.Progress, 0.0f);
    EXPECT_FALSE(update.UserData.has_value());

    // These two carry just a scene name and user data, so they are checked together, with a
    // separate value in each.
    UnloadSceneFailureEventArgs unloadFailure("Main", std::any(3));
    UnloadSceneSuccessEventArgs unloadSuccess("Main", std::any(4));
    unloadFailure.Clear();
    unloadSuccess.Clear();
    EXPECT_TRUE(unloadFailure.SceneAssetName.empty() && unloadSuccess.SceneAssetName.empty());
    EXPECT_FALSE(unloadFailure.UserData.has_value() || unloadSuccess.UserData.has_value());
}

}  // namespace
}  // namespace Quillborne::Framework::Scene
