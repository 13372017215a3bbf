/*
 * Loads, adds, activates and unloads scenes, at once and over frames, and checks the world's
 * objects, the list of loaded scenes and the log. OpenScenes writes a bundle and opens it; the
 * loader looks for a scene there by name or path, and otherwise among the builders registered with
 * the world. Asynchronous operations advance as the fixture steps frames and finish in the order
 * they were started, so the number and order of steps in a test matter. Both kinds of call change
 * the same list and the same active scene.
 */
#include "platform/engine/assets/SceneLoader.h"

#include "platform/engine/assets/AssetBundle.h"
#include "tests/platform/engine/assets/BundleTestKit.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using namespace BundleTestKit;
using Engine::SceneLoadMode;
using Engine::SceneLoader;
using Engine::SceneLoadOperation;

class SceneLoaderTest : public BundleTest {
protected:
    // Scenes "Main" (a level with a probe) and "Hud" (one object) in one bundle.
    std::shared_ptr<Engine::AssetBundle> OpenScenes()
    {
        Engine::AssetBundleWriter writer;
        writer.AddScene("Assets/Scenes/Main.scene", R"([
            {"name": "Level", "components": [{"type": "Tests.Assets.Probe", "label": "level"}],
             "children": [{"name": "Ground"}]},
            {"name": "Sun"}])");
        writer.AddScene("Assets/Scenes/Hud.scene", R"([{"name": "HudRoot"}])");
        // The first root is sound and the second is not, so a loader that built objects while
        // reading would leave "Half" behind. The writer and the opened bundle accept this content;
        // it is refused when the scene is loaded.
        writer.AddScene("Assets/Scenes/Broken.scene", R"([{"name": "Half"}, {"layer": "x"}])");
        auto bundle = Engine::AssetBundle::LoadFromFile(Write("scenes.bundle", writer).string());
        // A function that returns a value cannot use ASSERT, so a test would go on with a null
        // bundle after this fails.
        EXPECT_TRUE(bundle);
        return bundle;
    }

    std::vector<std::string> RootNames() const
    {
        std::vector<std::string> names;
        // The cast is needed because this helper is const and world() is called on a non-const
        // fixture. The names keep the order of the roots, which the tests compare.
        for (auto* root : const_cast<SceneLoaderTest*>(this)->world().RootObjects()) names.push_back(root->name());
        return names;
    }

    static std::vector<std::string> SceneNames()
    {
        std::vector<std::string> names;
        for (const auto& scene : SceneLoader::GetLoadedScenes()) names.push_back(scene.name);
        return names;
    }

    static std::vector<std::string> Names(const std::vector<Engine::SceneObject*>& objects)
    {
        std::vector<std::string> names;
        for (auto* object : objects) names.push_back(object->name());
        return names;
    }
};

TEST_F(SceneLoaderTest, ABundleSceneLoadsByNameOrPathReplacingWhatWasNotKept)
{
    auto bundle = OpenScenes();
    world().CreateObject("Old");
    // Objects marked this way belong to no scene that a load replaces: "Kept" outlives both loads
    // below, is the first root, and adds nothing to the list of scenes.
    world().DontDestroyOnLoad(world().CreateObject("Kept"));
    EXPECT_TRUE(SceneLoader::CanLoad("Main"));
    EXPECT_TRUE(SceneLoader::CanLoad("Assets/Scenes/Main.scene"));

    ASSERT_TRUE(SceneLoader::LoadScene("Main"));
    EXPECT_EQ(RootNames(), (std::vector<std::string>{"Kept", "Level", "Sun"}));
    EXPECT_NE(world().Find("Ground"), nullptr);
    ASSERT_NE(world().Find("Level"), nullptr);
    ASSERT_NE(world().Find("Level")->GetComponent<Probe>(), nullptr);
    EXPECT_EQ(world().Find("Level")->GetComponent<Probe>()->label, "level");
    const Engine::SceneInfo active = SceneLoader::GetActiveScene();
    EXPECT_EQ(active.name, "Main");
    EXPECT_EQ(active.path, "Assets/Scenes/Main.scene");
    EXPECT_EQ(world().ActiveSceneName(), "Main");

    // A full path chooses a scene as a name does. The default mode replaces, so "Level" and "Sun"
    // go while "Kept" stays.
    ASSERT_TRUE(SceneLoader::LoadScene("Assets/Scenes/Hud.scene"));
    EXPECT_EQ(RootNames(), (std::vector<std::string>{"Kept", "HudRoot"}));
    EXPECT_EQ(SceneNames(), std::vector<std::string>{"Hud"});
    EXPECT_EQ(Errors(), 0);
}

TEST_F(SceneLoaderTest, AnAdditiveSceneJoinsTheLoadedOnes)
{
    auto bundle = OpenScenes();
    ASSERT_TRUE(SceneLoader::LoadScene("Main"));
    ASSERT_TRUE(SceneLoader::LoadScene("Hud", SceneLoadMode::Additive));
    EXPECT_EQ(SceneNames(), (std::vector<std::string>{"Main", "Hud"}));
    EXPECT_EQ(SceneLoader::LoadedSceneCount(), 2);
    EXPECT_EQ(SceneLoader::GetActiveScene().name, "Main") << "an additive load does not change the active scene";
    // Each root remembers its scene, so the roots of one scene can be told apart although the
    // world holds them all together.
    EXPECT_EQ(Names(SceneLoader::RootObjectsOf(SceneLoader::FindLoadedScene("Hud"))), std::vector<std::string>{"HudRoot"});
    world().CreateObject("SpawnedLater");
    EXPECT_EQ(Names(SceneLoader::RootObjectsOf(SceneLoader::GetActiveScene())),
              (std::vector<std::string>{"Level", "Sun", "SpawnedLater"}))
        << "objects made later belong to the active scene";
}

TEST_F(SceneLoaderTest, ARegisteredSceneLoadsWhenNoBundleHoldsTheName)
{
    world().RegisterScene("Launch", [](Engine::World& w) { w.CreateObject("Boot"); });
    ASSERT_TRUE(SceneLoader::LoadScene("Launch"));
    EXPECT_EQ(RootNames(), std::vector<std::string>{"Boot"});
    // The builder runs a second time, so two loaded scenes carry the same name and count
    // separately.
    ASSERT_TRUE(SceneLoader::LoadScene("Launch", SceneLoadMode::Additive));
    EXPECT_EQ(RootNames(), (std::vector<std::string>{"Boot", "Boot"}));
    EXPECT_EQ(SceneLoader::LoadedSceneCount(), 2);
}

TEST_F(SceneLoaderTest, AnOpenBundlesSceneIsChosenOverARegisteredOneOfTheSameName)
{
    // Both sources now offer "Main", and the root objects show which was used: "Level" from the
    // bundle, "Registered" from the builder.
    world().RegisterScene("Main", [](Engine::World& w) { w.CreateObject("Registered"); });
    {
        auto bundle = OpenScenes();
        ASSERT_TRUE(SceneLoader::LoadScene("Main"));
        EXPECT_NE(world().Find("Level"), nullptr);
        bundle->Unload(false);
    }
    EXPECT_FALSE(SceneLoader::CanLoad("Hud")) << "an unloaded bundle's scenes are gone";
    // With the bundle gone, the same name falls through to the registered builder.
    ASSERT_TRUE(SceneLoader::LoadScene("Main"));
    EXPECT_EQ(RootNames(), std::vector<std::string>{"Registered"});
}

TEST_F(SceneLoaderTest, AnUnknownSceneOrBadContentChangesNothing)
{
    auto bundle = OpenScenes();
    ASSERT_TRUE(SceneLoader::LoadScene("Main"));
    // Comparing the roots before and after shows that a load must find its scene and read all of
    // it before it removes anything.
    const auto before = RootNames();
    EXPECT_FALSE(SceneLoader::LoadScene("Nowhere"));
    EXPECT_TRUE(LoggedContaining("\"Nowhere\" cannot be loaded"));
    EXPECT_FALSE(SceneLoader::LoadScene("Broken"));
    EXPECT_TRUE(LoggedContaining("[1].layer"));
    EXPECT_FALSE(SceneLoader::LoadScene(""));
    EXPECT_EQ(RootNames(), before) << "no half scene";
    EXPECT_EQ(SceneNames(), std::vector<std::string>{"Main"});
    // One error for each of the three refused calls, the empty name included.
    EXPECT_EQ(Errors(), 3);
}

TEST_F(SceneLoaderTest, AnAsynchronousLoadReachesNineTenthsThenActivatesInTheNextFrame)
{
    auto bundle = OpenScenes();
    world().CreateObject("Old");
    auto load = SceneLoader::LoadSceneAsync("Main");
    EXPECT_EQ(load->sceneName(), "Main");
    EXPECT_TRUE(load->allowSceneActivation());
    // Three loading frames add 0.3 each while the old scene stays in place. The fourth frame
    // replaces it and ends the operation, so an unheld load takes four steps.
    const float expected[] = {0.3f, 0.6f, 0.9f};
    for (float progress : expected) {
        Step();
        EXPECT_FLOAT_EQ(load->progress(), progress);
        EXPECT_FALSE(load->isDone());
        EXPECT_NE(world().Find("Old"), nullptr);
    }
    Step();
    EXPECT_TRUE(load->isDone());
    EXPECT_TRUE(load->error().empty());
    EXPECT_EQ(world().Find("Old"), nullptr);
    EXPECT_NE(world().Find("Level"), nullptr);
    EXPECT_EQ(load->scene().name, "Main");
    EXPECT_EQ(SceneLoader::GetActiveScene().handle, load->scene().handle);
    // Activated before the Start pass: the new scene starts and updates in the same frame.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"Awake Level label=level children=1", "Start Level", "Update Level"}));
}

TEST_F(SceneLoaderTest, AHeldActivationWaitsAtNineTenthsUntilAllowed)
{
    auto bundle = OpenScenes();
    auto load = SceneLoader::LoadSceneAsync("Main");
    load->SetAllowSceneActivation(false);
    int completed = 0;
    load->AddCompleted([&](Engine::FrameOperation&) { ++completed; });
    // An unheld load needs four frames, so after ten it is the hold alone that keeps it back. The
    // old state must stand and the callback must not have run.
    StepFrames(10);
    EXPECT_FLOAT_EQ(load->progress(), SceneLoadOperation::LoadedProgress);
    EXPECT_FALSE(load->isDone());
    EXPECT_EQ(world().Find("Level"), nullptr);
    EXPECT_EQ(completed, 0);

    load->SetAllowSceneActivation(true);
    EXPECT_FALSE(load->isDone()) << "the scene activates in the next frame";
    // The load is already at nine tenths, so one frame is enough once it is allowed, and the
    // callback runs exactly once.
    Step();
    EXPECT_TRUE(load->isDone());
    EXPECT_EQ(completed, 1);
    EXPECT_NE(world().Find("Level"), nullptr);
}

TEST_F(SceneLoaderTest, SceneOperationsFinishInTheOrderTheyStarted)
{
    auto bundle = OpenScenes();
    // "Main" replaces and "Hud" adds, so the order shows in the result: had "Hud" finished first,
    // the load of "Main" would have removed it.
    auto held = SceneLoader::LoadSceneAsync("Main");
    held->SetAllowSceneActivation(false);
    auto hud = SceneLoader::LoadSceneAsync("Hud", SceneLoadMode::Additive);
    // Six frames are enough for both to load, so the wait of "Hud" comes from its place behind the
    // held operation and not from its own progress.
    StepFrames(6);
    EXPECT_FLOAT_EQ(hud->progress(), SceneLoadOperation::LoadedProgress) << "it loads meanwhile";
    EXPECT_FALSE(hud->isDone()) << "but waits for the held one";
    held->SetAllowSceneActivation(true);
    Step();
    EXPECT_TRUE(held->isDone());
    EXPECT_TRUE(hud->isDone()) << "the next in line goes in the same frame";
    EXPECT_EQ(SceneNames(), (std::vector<std::string>{"Main", "Hud"}));
}

TEST_F(SceneLoaderTest, AFailedAsynchronousLoadReportsItsErrorInTheNextFrame)
{
    auto bundle = OpenScenes();
    auto unknown = SceneLoader::LoadSceneAsync("Nowhere");
    auto broken = SceneLoader::LoadSceneAsync("Broken", SceneLoadMode::Additive);
    EXPECT_FALSE(unknown->isDone());
    // An unknown name has nothing to read and fails in the first frame. The broken scene gets
    // three more below, four in all, as many as a full load takes.
    Step();
    EXPECT_TRUE(unknown->isDone());
    EXPECT_NE(unknown->error().find("cannot be loaded"), std::string::npos);
    StepFrames(3);
    EXPECT_TRUE(broken->isDone());
    EXPECT_NE(broken->error().find("[1].layer"), std::string::npos) << broken->error();
    // A failed load has no scene to give, and the error is both kept in the operation and logged,
    // which makes 2 in the log for the two loads.
    EXPECT_FALSE(broken->scene().IsValid());
    EXPECT_EQ(world().Find("Half"), nullptr);
    EXPECT_EQ(Errors(), 2);
}

TEST_F(SceneLoaderTest, ALoadWhoseBundleIsUnloadedMeanwhileFails)
{
    auto bundle = OpenScenes();
    auto load = SceneLoader::LoadSceneAsync("Main");
    Step();
    // One frame has passed and three follow, so the load reaches the fourth, in which it would
    // have activated, with its bundle gone. It must end with an error instead of waiting on.
    bundle->Unload(true);
    StepFrames(3);
    EXPECT_TRUE(load->isDone());
    EXPECT_NE(load->error().find("its bundle was unloaded"), std::string::npos) << load->error();
    EXPECT_EQ(world().Find("Level"), nullptr);
}

TEST_F(SceneLoaderTest, UnloadingASceneDestroysOnlyItsObjects)
{
    auto bundle = OpenScenes();
    ASSERT_TRUE(SceneLoader::LoadScene("Main"));
    ASSERT_TRUE(SceneLoader::LoadScene("Hud", SceneLoadMode::Additive));
    // Made while "Main" is active, this object would go with that scene; being marked, it outlives
    // the unload.
    world().DontDestroyOnLoad(world().CreateObject("Kept"));
    // The call only queues the unload. "Level" is still there until the next frame, when the scene
    // and its objects go together.
    auto unload = SceneLoader::UnloadSceneAsync("Main");
    EXPECT_FALSE(unload->isDone());
    EXPECT_NE(world().Find("Level"), nullptr);
    Step();
    EXPECT_TRUE(unload->isDone());
    EXPECT_TRUE(unload->error().empty());
    EXPECT_EQ(RootNames(), (std::vector<std::string>{"HudRoot", "Kept"}));
    EXPECT_EQ(SceneNames(), std::vector<std::string>{"Hud"});
    EXPECT_EQ(SceneLoader::GetActiveScene().name, "Hud") << "another loaded scene becomes active";
    // "Level" is the one object with a Probe, so its destruction is the last line written.
    EXPECT_EQ(Journal().back(), "OnDestroy Level");
}

TEST_F(SceneLoaderTest, TheLastSceneOrOneNotLoadedCannotBeUnloaded)
{
    auto bundle = OpenScenes();
    ASSERT_TRUE(SceneLoader::LoadScene("Main"));
    // Neither refusal shows in a return value: the caller gets an operation in both cases and has
    // to read error() once a frame has passed.
    auto last = SceneLoader::UnloadSceneAsync("Main");
    auto absent = SceneLoader::UnloadSceneAsync("Hud");
    Step();
    EXPECT_NE(last->error().find("the last loaded scene"), std::string::npos) << last->error();
    EXPECT_NE(absent->error().find("not loaded"), std::string::npos) << absent->error();
    EXPECT_NE(world().Find("Level"), nullptr);

    ASSERT_TRUE(SceneLoader::LoadScene("Hud", SceneLoadMode::Additive));
    auto first = SceneLoader::UnloadSceneAsync("Hud");
    // Both requests are made while "Hud" is still loaded, so the second is a valid name at this
    // point. It must fail rather than count the first one's success as its own.
    auto second = SceneLoader::UnloadSceneAsync("Hud");
    Step();
    EXPECT_TRUE(first->error().empty());
    EXPECT_FALSE(second->error().empty()) << "one instance, one unload";
}

TEST_F(SceneLoaderTest, ASceneUnloadedBeforeItsTurnIsNoLongerThereForALaterUnload)
{
    auto bundle = OpenScenes();
    ASSERT_TRUE(SceneLoader::LoadScene("Main"));
    ASSERT_TRUE(SceneLoader::LoadScene("Hud", SceneLoadMode::Additive));
    // This replacing load goes first in the queue and removes "Hud" when it activates in the
    // fourth frame. The unload below was asked for while "Hud" was loaded, but its turn comes
    // after that, so it has to look again and fail.
    auto replace = SceneLoader::LoadSceneAsync("Main");
    auto unload = SceneLoader::UnloadSceneAsync("Hud");
    StepFrames(4);
    EXPECT_TRUE(replace->isDone());
    ASSERT_TRUE(unload->isDone());
    // The words differ from the plain "not loaded" of a scene that was absent when asked for, so a
    // caller can tell the two apart.
    EXPECT_NE(unload->error().find("no longer loaded"), std::string::npos) << unload->error();
}

TEST_F(SceneLoaderTest, SetActiveSceneChoosesAmongLoadedScenes)
{
    auto bundle = OpenScenes();
    ASSERT_TRUE(SceneLoader::LoadScene("Main"));
    ASSERT_TRUE(SceneLoader::LoadScene("Hud", SceneLoadMode::Additive));
    EXPECT_TRUE(SceneLoader::SetActiveScene("Hud"));
    EXPECT_EQ(SceneLoader::GetActiveScene().name, "Hud");
    // A refused choice leaves the active scene as it was instead of clearing it.
    EXPECT_FALSE(SceneLoader::SetActiveScene("Nowhere"));
    EXPECT_EQ(SceneLoader::GetActiveScene().name, "Hud");
}

TEST_F(SceneLoaderTest, AScenesLoadedByTheWorldItselfReplaceTheList)
{
    auto bundle = OpenScenes();
    ASSERT_TRUE(SceneLoader::LoadScene("Main"));
    ASSERT_TRUE(SceneLoader::LoadScene("Hud", SceneLoadMode::Additive));
    world().RegisterScene("Direct", [](Engine::World& w) { w.CreateObject("D"); });
    // Goes straight to the world and not through SceneLoader. The loader still has to drop "Main"
    // and "Hud" and take "Direct" as the active scene, or its list would name scenes whose objects
    // are gone.
    world().LoadScene("Direct");
    EXPECT_EQ(SceneNames(), std::vector<std::string>{"Direct"});
    EXPECT_EQ(SceneLoader::GetActiveScene().name, "Direct");
    EXPECT_EQ(Names(SceneLoader::RootObjectsOf(SceneLoader::GetActiveScene())), std::vector<std::string>{"D"});
}

// The fixture's world starts with no scene, so the queries must answer with an invalid SceneInfo
// and a count of 0. The counts in the other tests build on this start.
TEST_F(SceneLoaderTest, NothingIsLoadedAtFirst)
{
    EXPECT_FALSE(SceneLoader::GetActiveScene().IsValid());
    EXPECT_EQ(SceneLoader::LoadedSceneCount(), 0);
    EXPECT_FALSE(SceneLoader::FindLoadedScene("Main").IsValid());
}

}  // namespace
