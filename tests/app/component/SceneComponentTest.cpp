// The scene component: the scene name of an asset path, the launch scene recorded at creation
// (fatal when there is none), the fatal missing-module message, and its forwarding.
#include "app/component/SceneComponent.h"
#include "kernel/log/Log.h"
#include "kernel/module/FrameworkBoot.h"
#include "platform/engine/SceneObject.h"
#include "tests/app/FacadeFixture.h"
#include "tests/support/LogRecorder.h"
#include "tests/support/ThrownMessage.h"

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace Quillborne::Framework::Scene {
// An interface no module implements: the registry finds nothing for it.
class IAbsentSceneManager {
public:
    virtual ~IAbsentSceneManager() = default;
};
}  // namespace Quillborne::Framework::Scene

namespace Quillborne::AppComponent {
namespace {

using Framework::FrameworkBoot;
using Framework::Log;
using Testing::LogRecorder;
using Testing::ThrownMessage;

// The scene component's message and level over a module that cannot be found.
class AbsentSceneProbe final : public ModuleComponent<AbsentSceneProbe, Framework::Scene::IAbsentSceneManager> {
public:
    // Both constants are taken from SceneComponent instead of being written out again, so the
    // missing-module test exercises the component's real text and its real choice between fatal
    // and not.
    static constexpr std::string_view ModuleMissingMessage = SceneComponent::ModuleMissingMessage;
    static constexpr bool ModuleMissingIsFatal = SceneComponent::ModuleMissingIsFatal;
};

// Loading a scene is left to each test instead of SetUp, because one test needs the component to
// be created while no scene is loaded.
class SceneComponentTest : public FacadeTest {
protected:
    // Call this before the first SceneComponent::LockSingleton: creation records the loaded scene
    // as the launch scene and throws when there is none.
    void LoadFirstScene()
    {
        // Each scene creates one object with a name of its own, so world().Find tells which scene
        // is loaded.
        world().RegisterScene("Launch", [](Engine::World& w) { w.CreateObject("Launcher"); });
        world().RegisterScene("Next", [](Engine::World& w) { w.CreateObject("NextObject"); });
        world().LoadScene("Launch");
    }
};

TEST(SceneNameTest, OnlyAFinalSceneExtensionIsCutFromTheLastPathPart)
{
    LogRecorder log;
    // Each row pairs a path with the expected name, nullopt meaning refused. The cut happens once
    // and only at the very end: "a.scene.scene" gives "a.scene", and "a.sceneBak" stays whole.
    // Where the cut would leave nothing, as for ".scene", the name is kept. A folder called
    // "my.scene" does not matter, since only the part after the last slash counts.
    const struct {
        const char* path;
        std::optional<std::string> name;
    } cases[] = {
        {"Assets/Scenes/Main.scene", "Main"},
        {"Main", "Main"},
        {"Main.scene", "Main"},
        {"Assets/Scenes/a.sceneBak", "a.sceneBak"},
        {"a.scene.scene", "a.scene"},
        {"Assets/my.scene/Level", "Level"},
        {".scene", ".scene"},
        {"Assets/.scene", ".scene"},
        {"Assets/Scenes/", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(SceneComponent::GetSceneName(c.path), c.name) << c.path;
    // The whole list is compared, so an error from a good path would fail here too. The two
    // refused paths report in table order, and the path is quoted only when it is not empty.
    EXPECT_EQ(log.Errors(), (std::vector<std::string>{"Scene asset name 'Assets/Scenes/' is invalid.",
                                                      "Scene asset name is invalid."}));
}

TEST_F(SceneComponentTest, AMissingSceneModuleEndsTheCreationWithItsFatalMessage)
{
    Log::EnableLog(Log::LogFilter::logError);
    // LockSingleton creates the component on demand, and the fatal message leaves that creation as
    // a std::runtime_error.
    EXPECT_EQ(ThrownMessage<std::runtime_error>([] { (void)AbsentSceneProbe::LockSingleton(); }), "Scene manager is invalid.");
}

TEST_F(SceneComponentTest, WithoutALoadedSceneTheCreationFailsWithTheLaunchSceneMessage)
{
    Log::EnableLog(Log::LogFilter::logError);
    // LoadFirstScene is left out on purpose: the scene module is there, but no scene is loaded for
    // creation to record.
    EXPECT_EQ(ThrownMessage<std::runtime_error>([] { (void)SceneComponent::LockSingleton(); }),
              "Quillborne Framework scene is invalid.");
}

TEST_F(SceneComponentTest, TheLaunchSceneIsRecordedAndLoadsGoThroughTheSceneModule)
{
    LoadFirstScene();
    Log::EnableLog(Log::LogFilter::logError);
    SceneComponent* scenes = SceneComponent::LockSingleton();
    // Without the module the getters below would answer 0 and null as well, so the checks on them
    // mean something only once this holds.
    ASSERT_TRUE(scenes->HasModule());
    EXPECT_EQ(scenes->LaunchScene().name, "Launch");
    EXPECT_EQ(scenes->MainCamera(), nullptr);
    EXPECT_EQ(scenes->GetLoadingProgress(), 0.0f);
    EXPECT_EQ(scenes->GetCurrentAsyncOperation(), nullptr);

    std::vector<std::string> loaded;
    // The callback runs in a later frame and writes through a reference, so the vector is declared
    // outside it and lives to the end of the test.
    scenes->LoadBuildInScene("Next", [&](const std::string& name, bool success) {
        loaded.push_back(name + (success ? " ok" : " failed"));
    });
    ASSERT_NE(scenes->GetCurrentAsyncOperation(), nullptr);
    // A built-in load waits at its loaded mark until its activation is let through.
    StepFrames(6);
    EXPECT_EQ(scenes->GetLoadingProgress(), 1.0f);  // held and ready
    EXPECT_TRUE(loaded.empty());
    scenes->AllowSceneActivation();
    // Stops at the first callback and after eight frames at the latest, so a load that does not
    // finish fails the next check instead of hanging.
    for (int i = 0; i < 8 && loaded.empty(); ++i) Step();
    EXPECT_EQ(loaded, std::vector<std::string>{"Next ok"});
    EXPECT_NE(world().Find("NextObject"), nullptr);
    // The launch scene stays what it was at creation.
    EXPECT_EQ(scenes->LaunchScene().name, "Launch");

    // Running the creation hook again records nothing new.
    scenes->OnSingletonInit();
    // The loaded scene is "Next" by now, so a hook that recorded afresh would show that name here.
    EXPECT_EQ(scenes->LaunchScene().name, "Launch");

    // No frame is stepped before the checks: the synchronous load has swapped the scenes by the
    // time it returns.
    scenes->LoadBuildInSceneSync("Launch");
    EXPECT_NE(world().Find("Launcher"), nullptr);
    EXPECT_EQ(world().Find("NextObject"), nullptr);
}

TEST_F(SceneComponentTest, AfterTheRegistryShutsDownEveryCallAnswersItsDefault)
{
    LoadFirstScene();
    // The component is fetched while the registry is running, and the same pointer is used after
    // the shutdown.
    SceneComponent* scenes = SceneComponent::LockSingleton();
    FrameworkBoot::Shutdown();
    LogRecorder log;
    scenes->LoadBuildInSceneSync("Next");
    scenes->LoadScene("Next", {});
    scenes->StopAutoActiveScene();
    scenes->AllowSceneActivation();
    EXPECT_EQ(scenes->GetLoadingProgress(), 0.0f);
    EXPECT_EQ(scenes->GetCurrentAsyncOperation(), nullptr);
    EXPECT_NE(world().Find("Launcher"), nullptr);
    EXPECT_EQ(world().Find("NextObject"), nullptr);
    // Six calls found no module, yet the error is reported once.
    EXPECT_EQ(log.Errors(), std::vector<std::string>{"Scene manager is invalid."});
}

}  // namespace
}  // namespace Quillborne::AppComponent
