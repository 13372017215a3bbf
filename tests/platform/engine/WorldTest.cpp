// Scene loads, objects kept across them, and the application notifications.
#include "tests/platform/engine/Recorder.h"
#include "tests/support/EngineFixture.h"

#include "platform/engine/Application.h"
#include "platform/engine/SceneObject.h"

#include <gmock/gmock.h>

#include <stdexcept>

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::UnorderedElementsAre;

namespace {

class WorldScenes : public EngineTest {
protected:
    // Gives the names of root objects only, in the order the world returns them. An object under a
    // parent never shows up here, so such objects are looked up with FindChild instead.
    std::vector<std::string> Names()
    {
        std::vector<std::string> names;
        for (Engine::SceneObject* root : world().RootObjects())
            names.push_back(root->name());
        return names;
    }

    std::vector<std::string> journal;
};

TEST_F(WorldScenes, LoadingASceneReplacesAllButTheKeptObjects)
{
    world().RegisterScene("Menu", [](Engine::World& w) { w.CreateObject("menu"); });
    world().RegisterScene("Main", [](Engine::World& w) { w.CreateObject("level"); });
    // boot is never marked itself. It must survive because its child is marked below, and a kept
    // child cannot be separated from its root.
    Engine::SceneObject* boot = world().CreateObject("boot");
    Engine::SceneObject* child = world().CreateObject("boot-child");
    child->SetParent(boot);
    world().DontDestroyOnLoad(child);  // keeps the whole tree of its root
    // This is the one object left unkept, and its journal proves that a load destroys in the
    // normal way, with OnDisable before OnDestroy, rather than just dropping the object.
    world().CreateObject("loose")->AddComponent<Recorder>(journal, "loose");

    world().LoadScene("Menu");
    EXPECT_THAT(Names(), ElementsAre("boot", "menu"));
    EXPECT_THAT(journal, ElementsAre("loose.Awake", "loose.OnEnable", "loose.OnDisable", "loose.OnDestroy"));
    EXPECT_EQ(world().ActiveSceneName(), "Menu");
    EXPECT_TRUE(child->IsDontDestroyOnLoad());
    EXPECT_EQ(boot->FindChild("boot-child"), child);

    // The mark outlasts one load: boot survives again, while menu, made by the previous scene,
    // goes like any other unkept object.
    world().LoadScene("Main");
    EXPECT_THAT(Names(), ElementsAre("boot", "level"));
    EXPECT_EQ(world().ActiveSceneName(), "Main");
}

TEST_F(WorldScenes, AChildTakenToTheTopStaysWithTheObjectsItWasKeptWith)
{
    world().RegisterScene("Next", [](Engine::World&) {});
    Engine::SceneObject* kept = world().CreateObject("kept");
    world().DontDestroyOnLoad(kept);
    Engine::SceneObject* child = world().CreateObject("child");
    child->SetParent(kept);
    // Back at the top, child is a root with no mark of its own. It still survives, because it took
    // on the kept state while it was under kept.
    child->SetParent(nullptr);
    // adopted is never marked and stays below kept, so it survives as part of that tree and is
    // missing from the root names.
    Engine::SceneObject* adopted = world().CreateObject("adopted");
    adopted->SetParent(kept);
    Engine::SceneObject* left = world().CreateObject("left");

    EXPECT_FALSE(left->IsDontDestroyOnLoad());
    world().LoadScene("Next");
    EXPECT_THAT(Names(), UnorderedElementsAre("kept", "child"));
    EXPECT_EQ(kept->FindChild("adopted"), adopted);
}

TEST_F(WorldScenes, AnUnknownSceneIsLoggedAndChangesNothing)
{
    world().RegisterScene("Main", [](Engine::World& w) { w.CreateObject("level"); });
    world().LoadScene("Main");
    // Made after the scene loaded, so no scene builder could bring it back. Finding it afterwards
    // shows the failed load tore nothing down.
    world().CreateObject("extra");
    world().LoadScene("Mian");
    EXPECT_EQ(CountLogged(Engine::LogType::Error), 1);
    EXPECT_NE(Logged().back().text.find("Mian"), std::string::npos);
    EXPECT_THAT(Names(), ElementsAre("level", "extra"));
    EXPECT_EQ(world().ActiveSceneName(), "Main");
}

TEST_F(WorldScenes, ConstructingAWorldMakesItCurrentUntilItIsDestroyed)
{
    EXPECT_EQ(Engine::World::Current(), &world());
    {
        Engine::WorldOptions options;
        options.dataRoot = dataRoot() / "second";
        Engine::World second(options);
        EXPECT_EQ(Engine::World::Current(), &second);
    }
    // The current world is a single slot, not a stack. The fixture's world is still alive here,
    // but the end of the second one leaves null instead of restoring it.
    EXPECT_EQ(Engine::World::Current(), nullptr);
}

TEST_F(WorldScenes, DestroyingTheWorldDestroysItsObjects)
{
    // Must outlive the block, because the world's destructor still makes b's recorder write into
    // it.
    std::vector<std::string> lines;
    {
        Engine::WorldOptions options;
        options.dataRoot = dataRoot() / "second";
        Engine::World second(options);
        second.CreateObject("a")->AddComponent<Recorder>(lines, "a");
        second.Quit();
        // Created after the quit, so b gets no Quit line. The world's destructor destroys it,
        // still with OnDisable before OnDestroy.
        second.CreateObject("b")->AddComponent<Recorder>(lines, "b");
    }
    EXPECT_THAT(lines, ElementsAre("a.Awake", "a.OnEnable", "a.Quit", "a.OnDisable", "a.OnDestroy", "b.Awake",
                                   "b.OnEnable", "b.OnDisable", "b.OnDestroy"));
}

// Sets up three recorders in different states: a is live, b is a disabled component, and c sits on
// an inactive object. Only a should hear notifications.
class WorldNotifications : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        world().CreateObject("a")->AddComponent<Recorder>(journal, "a");
        Engine::SceneObject* b = world().CreateObject("b");
        b->AddComponent<Recorder>(journal, "b")->SetEnabled(false);
        Engine::SceneObject* c = world().CreateObject("c");
        c->AddComponent<Recorder>(journal, "c");
        c->SetActive(false);
        // Drops the lines written during setup, so each test sees only what its own calls cause.
        journal.clear();
    }

    std::vector<std::string> journal;
};

TEST_F(WorldNotifications, PauseAndFocusReachEveryLiveComponent)
{
    world().Pause(true);
    world().Focus(false);
    world().Focus(true);
    world().Pause(false);
    EXPECT_THAT(journal, ElementsAre("a.Pause(true)", "a.Focus(false)", "a.Focus(true)", "a.Pause(false)"));
}

TEST_F(WorldNotifications, QuitTellsEveryLiveComponentThenDestroysEverything)
{
    EXPECT_TRUE(Engine::Application::isPlaying());
    world().Quit();
    // Quit reaches a before anything is destroyed. b and c were already disabled, so they get
    // neither Quit nor a second OnDisable, only OnDestroy.
    EXPECT_THAT(journal, ElementsAre("a.Quit", "a.OnDisable", "a.OnDestroy", "b.OnDestroy", "c.OnDestroy"));
    EXPECT_THAT(world().RootObjects(), IsEmpty());
    EXPECT_FALSE(Engine::Application::isPlaying());
    journal.clear();
    world().Quit();
    EXPECT_THAT(journal, IsEmpty()) << "a second quit is no quit";
    Step();  // stepping an empty world after quitting is harmless
}

TEST_F(WorldNotifications, LowMemoryCallsTheListenersInOrderEvenWhenOneThrows)
{
    std::vector<int> calls;
    const int first = Engine::Application::AddLowMemoryListener([&] { calls.push_back(1); });
    // The id is not kept, so this listener stays registered and throws again in the second call
    // below, where listener 3 must still be reached.
    Engine::Application::AddLowMemoryListener([&]() -> void { throw std::runtime_error("out of luck"); });
    const int third = Engine::Application::AddLowMemoryListener([&] { calls.push_back(3); });
    EXPECT_NE(first, third);

    world().LowMemory();
    EXPECT_EQ(calls, (std::vector<int>{1, 3}));
    EXPECT_EQ(CountLogged(Engine::LogType::Exception), 1);

    Engine::Application::RemoveLowMemoryListener(first);
    calls.clear();
    world().LowMemory();
    EXPECT_EQ(calls, std::vector<int>{3});
    // The listener holds a reference to the local calls, so it is removed before that vector goes
    // out of scope.
    Engine::Application::RemoveLowMemoryListener(third);
}

TEST_F(WorldNotifications, AListenerMayRemoveItselfWhileBeingCalled)
{
    int calls = 0;
    // Declared before the listener, which captures it by reference and so reads the id assigned
    // after registration, not the 0.
    int id = 0;
    id = Engine::Application::AddLowMemoryListener([&] {
        ++calls;
        Engine::Application::RemoveLowMemoryListener(id);
    });
    world().LowMemory();
    // The first call removes the listener in the middle of the notification. This second one shows
    // the removal took effect, since the count stays at 1.
    world().LowMemory();
    EXPECT_EQ(calls, 1);
}

}  // namespace
