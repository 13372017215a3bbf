// The scene-pool module: its default group, the group operations it forwards to the table,
// its per-template operations, and what it does before Init and once the group is gone.
#include "services/pool/ScenePoolManager.h"

#include "kernel/module/FrameworkBoot.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/pool/PoolGroup.h"
#include "platform/engine/pool/PoolGroupTable.h"
#include "services/ServiceModules.h"
#include "services/pool/DefaultPoolStrategy.h"
#include "tests/services/pool/ScenePoolTemplates.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/LogRecorder.h"

#include <gmock/gmock.h>

#include <functional>

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

namespace Quillborne::Framework::ObjectPool::Testing {
namespace {

// Drives the scene-pool module through its interface, from the module lookup to the framework
// shutdown. The per-template calls work on one default group, which exists only after Init has
// been given a root transform; named groups need no Init and live in the engine's shared group
// table. Tests of the default group therefore call InitUnderPoolRoot first, and the tests of
// missing state leave that call out or destroy the root afterwards.
class ScenePoolManagerTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        // The lookup on the next line asks for an interface, so the service modules have to be
        // registered before it.
        RegisterServiceModules();
        m_Pools = FrameworkBoot::GetModule<IScenePoolManager>();
        ASSERT_NE(m_Pools, nullptr);
    }

    void TearDown() override
    {
        // The modules go before the engine world, because the pool module's shutdown destroys
        // groups whose objects live in that world. The shutdown test has already made this call
        // itself, so it must also work a second time.
        FrameworkBoot::Shutdown();
        EngineTest::TearDown();
    }

    IScenePoolManager& Pools() { return *m_Pools; }

    // As the pool facade does: "DefaultGroup" under "PoolRoot".
    Engine::SceneObject* InitUnderPoolRoot()
    {
        // The extra parent lets one test destroy the group from above, and lets another see that
        // an object the module was never given survives the shutdown.
        Engine::SceneObject* poolRoot = world().CreateObject("PoolRoot");
        Engine::SceneObject* defaultRoot = world().CreateObject("DefaultGroup");
        defaultRoot->SetParent(poolRoot);
        // Init receives no name; the group takes "DefaultGroup" from the object that owns this
        // transform.
        Pools().Init(defaultRoot->transform());
        return defaultRoot;
    }

    Quillborne::Testing::LogRecorder log;

private:
    IScenePoolManager* m_Pools = nullptr;
};

TEST_F(ScenePoolManagerTest, TheModuleHasPriority20AndNoFrameStep)
{
    auto* module = dynamic_cast<ScenePoolManager*>(&Pools());
    ASSERT_NE(module, nullptr);

    EXPECT_EQ(module->Priority(), 20);
    EXPECT_FALSE(module->NeedUpdate());
    // Compares addresses: the module hands out the engine's own table, so groups made directly in
    // that table are in reach of the module too.
    EXPECT_EQ(&Pools().GetWholeGroups(), &Engine::PoolGroupTable::Instance());
}

TEST_F(ScenePoolManagerTest, InitMakesTheDefaultGroupOnTheRootAndNamedAfterIt)
{
    Engine::SceneObject* root = InitUnderPoolRoot();
    auto& module = dynamic_cast<ScenePoolManager&>(Pools());

    Engine::PoolGroup* group = Pools().GetWholeGroups().Get("DefaultGroup");
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(module.DefaultGroup(), group);
    // The group sits on the given root object itself, not on a new child below it.
    EXPECT_EQ(&group->sceneObject(), root);
    EXPECT_EQ(Pools().GetDefaultRootTransform(), &root->transform());
    EXPECT_EQ(module.RootTranform(), &root->transform());
}

TEST_F(ScenePoolManagerTest, APoolOfTheDefaultGroupHandsOutAndTakesBackInstances)
{
    Engine::SceneObject* root = InitUnderPoolRoot();
    auto pool = Pools().CreatePool(WindowTemplate());
    ASSERT_NE(pool, nullptr);
    EXPECT_TRUE(Pools().HasPool("Window"));
    EXPECT_TRUE(dynamic_cast<ScenePoolManager&>(Pools()).DefaultGroup()->HasPool("Window"));

    Engine::Transform* out = Pools().Spawn("Window");

    ASSERT_NE(out, nullptr);
    // While it is out, an instance hangs directly under the group's root; once given back it moves
    // under the pool's container.
    EXPECT_EQ(out->parent(), &root->transform());
    EXPECT_TRUE(out->sceneObject().activeInHierarchy());
    EXPECT_TRUE(Pools().DeSpawn(*out));
    EXPECT_FALSE(out->sceneObject().activeSelf());
    // Giving back only deactivates the instance, so the pointer stays valid and the next spawn
    // returns the same object instead of making a second one.
    EXPECT_EQ(Pools().Spawn("Window"), out);

    // The pool is destroyed while its instance is still out, and that counts as success.
    EXPECT_TRUE(Pools().DestroyPool("Window"));
    EXPECT_FALSE(Pools().HasPool("Window"));
    // Destroying a pool that no longer exists answers false but is no error, as the empty log
    // below confirms.
    EXPECT_FALSE(Pools().DestroyPool("Window"));
    EXPECT_THAT(log.Errors(), IsEmpty());
}

TEST_F(ScenePoolManagerTest, APoolMadeByTheModuleUsesTheDefaultStrategyAndKeepsLayers)
{
    InitUnderPoolRoot();
    auto pool = Pools().CreatePool(WindowTemplate());

    Engine::Transform* out = Pools().Spawn("Window");
    // Copied before the instance goes back, so the layers while out and after the return can be
    // checked separately.
    const std::vector<int> spawned = TreeLayers(*out);
    Pools().DeSpawn(*out);

    // The option stays null and the pool itself falls back to the default strategy, so code that
    // needs the strategy in use must ask the pool, not its options.
    EXPECT_EQ(pool->options().strategy, nullptr);
    EXPECT_EQ(&pool->strategy(), &DefaultPoolStrategy::Instance());
    EXPECT_THAT(spawned, ElementsAre(3, 0, 0, 0));
    EXPECT_THAT(TreeLayers(*out), ElementsAre(3, 0, 0, 0));
    // Five entries: the container on layer 0, then the returned window on 3 and its three
    // descendants on 0. A second pooled instance would add four more.
    EXPECT_THAT(TreeLayers(pool->container()->transform()), ElementsAre(0, 3, 0, 0, 0));
}

TEST_F(ScenePoolManagerTest, PerTemplateOperationsBeforeInitAreLoggedAndDoNothing)
{
    Engine::SceneObject* stranger = world().CreateObject("Stranger");
    // Each operation is reduced to "did it do anything", so that a null pointer and a plain false
    // can share one expectation.
    const std::vector<std::pair<const char*, std::function<bool()>>> operations = {
        {"CreatePool", [&] { return Pools().CreatePool(WindowTemplate()) != nullptr; }},
        {"DestroyPool", [&] { return Pools().DestroyPool("Window"); }},
        {"HasPool", [&] { return Pools().HasPool("Window"); }},
        {"Spawn", [&] { return Pools().Spawn("Window") != nullptr; }},
        {"DeSpawn", [&] { return Pools().DeSpawn(stranger->transform()); }},
    };
    for (const auto& [name, operation] : operations) {
        SCOPED_TRACE(name);
        // Cleared in each round because the check below demands exactly one error, for example
        // "ScenePoolManager.Spawn needs Init first".
        log.Clear();

        EXPECT_FALSE(operation());

        EXPECT_THAT(log.Errors(), ElementsAre(HasSubstr(std::string("ScenePoolManager.") + name + " needs Init first")));
    }
    EXPECT_EQ(Pools().GetDefaultRootTransform(), nullptr);
    EXPECT_TRUE(stranger->activeSelf());
}

TEST_F(ScenePoolManagerTest, ADefaultGroupGoneWithItsObjectIsReportedInsteadOfUsed)
{
    Engine::SceneObject* root = InitUnderPoolRoot();
    Pools().CreatePool(WindowTemplate());

    // Destroying PoolRoot takes DefaultGroup and its group component along, without the module
    // being told.
    world().DestroyImmediate(root->Parent());

    EXPECT_EQ(Pools().GetDefaultRootTransform(), nullptr);
    EXPECT_EQ(Pools().Spawn("Window"), nullptr);
    // Two calls met the lost group, yet exactly one error is expected in the log.
    EXPECT_THAT(log.Errors(), ElementsAre(HasSubstr("the default pool group is gone")));
}

TEST_F(ScenePoolManagerTest, AnInstanceOfAnotherGroupIsNotTakenBackIntoTheDefaultGroup)
{
    InitUnderPoolRoot();
    // Both groups get a pool named "Window", so the pool's name alone cannot tell whose instance
    // is being returned.
    Engine::PoolGroup* ui = Pools().CreatePoolGroup("UIGroup", *world().CreateObject("UIGroup"));
    ui->CreatePool(WindowTemplate());
    Pools().CreatePool(WindowTemplate());
    Engine::SceneObject* window = ui->Spawn("Window");

    EXPECT_FALSE(Pools().DeSpawn(window->transform()));

    // The refusal must leave the instance untouched: still active, and still counted as out by the
    // group that owns it.
    EXPECT_TRUE(window->activeSelf());
    EXPECT_TRUE(ui->IsSpawned(*window));
    EXPECT_EQ(CountLogged(Engine::LogType::Error), 1);
}

TEST_F(ScenePoolManagerTest, GroupsAreMadeAndDestroyedInTheTable)
{
    // Given only a name, the call makes an object of that name for the group; given an object as
    // well, it puts the group on that one.
    Engine::PoolGroup* made = Pools().CreatePoolGroup("GamePlayGroup");
    Engine::SceneObject* owner = world().CreateObject("UIGroup");
    Engine::PoolGroup* given = Pools().CreatePoolGroup("UIGroup", *owner);

    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->sceneObject().name(), "GamePlayGroup");
    EXPECT_EQ(&given->sceneObject(), owner);
    EXPECT_EQ(Pools().GetWholeGroups().Get("UIGroup"), given);

    EXPECT_TRUE(Pools().DestroyPoolGroup("GamePlayGroup"));
    EXPECT_FALSE(Pools().DestroyPoolGroup("GamePlayGroup"));
    EXPECT_THAT(Pools().GetWholeGroups().Names(), ElementsAre("UIGroup"));
}

TEST_F(ScenePoolManagerTest, ShutdownDestroysEveryGroupOfTheTable)
{
    InitUnderPoolRoot();
    Pools().CreatePool(WindowTemplate());
    // The window is still out when the shutdown comes. A handle is kept instead of a pointer,
    // because it can still be asked about the object after its destruction.
    const Engine::ObjectHandle<Engine::SceneObject> window(&Pools().Spawn("Window")->sceneObject());
    Pools().CreatePoolGroup("UIGroup");
    // Made directly in the table, not through the module, to show that the shutdown empties the
    // whole table and not just the module's own groups.
    Engine::PoolGroupTable::Instance().Create("Elsewhere");

    FrameworkBoot::Shutdown();

    EXPECT_THAT(Engine::PoolGroupTable::Instance().Names(), IsEmpty());
    EXPECT_FALSE(window.IsAlive());
    EXPECT_EQ(world().Find("UIGroup"), nullptr);
    // DefaultGroup's parent carries no group, so it stays in the world.
    EXPECT_NE(world().Find("PoolRoot"), nullptr);
}

}  // namespace
}  // namespace Quillborne::Framework::ObjectPool::Testing
