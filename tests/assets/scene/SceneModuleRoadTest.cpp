// The scene module over the asset manager, on the sample content the build makes: a scene of
// a shipped bundle loaded with its activation held from the bundle stage, let through, and
// its callback seen; a second load of the recorded name starts nothing new.
#include "assets/manager/Assets.h"
#include "services/scene/SceneManager.h"
#include "tests/assets/manager/BuiltContentFixture.h"
#include "tests/support/LogRecorder.h"

#include <gmock/gmock.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using namespace Quillborne::Framework;
using Assets::Assets;
using Quillborne::Testing::BuiltContentAssetsTest;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::Pair;

constexpr const char* MainScene = "Assets/Scenes/Main.scene";

class SceneModuleRoadTest : public BuiltContentAssetsTest {
protected:
    Scene::LoadSceneCallback Record()
    {
        return [this](const std::string& name, bool success) { calls.emplace_back(name, success); };
    }

    Quillborne::Testing::LogRecorder log;
    std::vector<std::pair<std::string, bool>> calls;
};

TEST_F(SceneModuleRoadTest, ABundleSceneHeldFromTheBundleStageComesUpOnlyWhenLetThrough)
{
    Scene::SceneManager manager;  // the asset layer gave it its loader
    ASSERT_NE(manager.sceneLoader(), nullptr);

    manager.LoadScene(MainScene, Record());
    // The bundles open first: there is no engine load to hold yet.
    EXPECT_EQ(manager.GetCurrentAsyncOperation(), nullptr);
    manager.StopAutoActiveScene();

    ASSERT_TRUE(StepFramesUntil([&] { return manager.GetCurrentAsyncOperation() != nullptr; }));
    auto operation = manager.GetCurrentAsyncOperation();
    EXPECT_FALSE(operation->allowSceneActivation());
    StepFrames(12);
    EXPECT_THAT(calls, IsEmpty());
    EXPECT_EQ(world().Find("Canvas"), nullptr);
    EXPECT_FALSE(operation->isDone());
    // Loaded to the engine's mark and held: the module reads it as complete.
    EXPECT_FLOAT_EQ(operation->progress(), Engine::SceneLoadOperation::LoadedProgress);
    EXPECT_EQ(manager.GetLoadingProgress(), 1.0f);

    manager.AllowSceneActivation();
    ASSERT_TRUE(StepFramesUntil([&] { return !calls.empty(); }));
    EXPECT_THAT(calls, ElementsAre(Pair(MainScene, true)));
    EXPECT_NE(world().Find("Canvas"), nullptr);
    EXPECT_EQ(manager.GetLoadingProgress(), 1.0f);
    EXPECT_THAT(log.Errors(), IsEmpty());
}

TEST_F(SceneModuleRoadTest, ASecondLoadOfARecordedSceneRetainsNothingAndCallsBackInALaterFrame)
{
    Scene::SceneManager manager;
    manager.LoadScene(MainScene, Record());
    ASSERT_TRUE(StepFramesUntil([&] { return !calls.empty(); }));
    auto request = Assets::runningScene();
    ASSERT_NE(request, nullptr);
    EXPECT_EQ(request->refCount(), 1);

    manager.LoadScene(MainScene, Record());
    EXPECT_EQ(request->refCount(), 1);
    EXPECT_EQ(Assets::runningScene(), request);
    EXPECT_EQ(calls.size(), 1u);
    ASSERT_TRUE(StepFramesUntil([&] { return calls.size() == 2; }));
    EXPECT_THAT(calls, ElementsAre(Pair(MainScene, true), Pair(MainScene, true)));

    manager.UnloadScene(MainScene);
    EXPECT_EQ(request->refCount(), 0);
    EXPECT_FALSE(manager.IsRecorded(MainScene));
    EXPECT_THAT(log.Errors(), IsEmpty());
}

TEST_F(SceneModuleRoadTest, ASceneNoBundleHoldsFailsThroughItsCallback)
{
    Scene::SceneManager manager;
    manager.LoadScene("Assets/Scenes/Nowhere.scene", Record());
    ASSERT_TRUE(StepFramesUntil([&] { return !calls.empty(); }));
    EXPECT_THAT(calls, ElementsAre(Pair("Assets/Scenes/Nowhere.scene", false)));
}

}  // namespace
