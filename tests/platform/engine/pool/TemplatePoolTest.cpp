// Template pools of a group: spawning, giving back, reuse, names, preloading, the strategy
// hooks and their moments, and instances that other code destroys.
#include "tests/platform/engine/pool/PoolFixture.h"

#include <gmock/gmock.h>

#include <stdexcept>

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace PoolTesting {
namespace {

// The fixture gives each test a group "Effects" and a strategy that records hook calls, and the
// tests check pools through both the counts and that record. An instance moves from the container
// to the group on Spawn and back on Despawn, with a hook call on each way. A recorded call holds
// the hook's name, the object's name, its parent's name and whether it was active, which pins down
// the moment the hook ran. Later tests break the cycle on purpose, with foreign objects, instances
// destroyed elsewhere and hooks that throw or destroy the pool during a call.
class TemplatePoolTest : public PoolTest {
protected:
    void SetUp() override
    {
        PoolTest::SetUp();
        group = table().Create("Effects");
        ASSERT_NE(group, nullptr);
    }

    // Puts in the recording strategy only when the options name none, so a test can pass, say,
    // just a preload amount and still have its hooks recorded.
    std::shared_ptr<Engine::TemplatePool> MakePool(Engine::TemplatePoolOptions options = {})
    {
        if (!options.strategy) options.strategy = &strategy;
        return group->CreatePool(Template(), options);
    }

    Engine::PoolGroup* group = nullptr;
    RecordingStrategy strategy;
};

// ---- Making a pool ----

TEST_F(TemplatePoolTest, APoolGetsAnInactiveContainerNamedAfterTheTemplateUnderTheGroup)
{
    auto pool = MakePool();
    ASSERT_NE(pool, nullptr);

    Engine::SceneObject* box = pool->container();
    ASSERT_NE(box, nullptr);
    // The container and the pool go by "Crate", while an instance is called "CrateRoot(Clone)"
    // unless the pool keeps the template's name.
    EXPECT_EQ(box->name(), "Crate");
    EXPECT_EQ(box->Parent(), &group->sceneObject());
    EXPECT_FALSE(box->activeSelf());
    EXPECT_EQ(pool->name(), "Crate");
    EXPECT_TRUE(group->HasPool("Crate"));
    EXPECT_EQ(group->GetPool("Crate"), pool);
    // The hook sees the container already under the group and already inactive, and runs once.
    EXPECT_THAT(strategy.calls, ElementsAre(HookCall{"ProcessRootContainer", "Crate", "Effects", false}));
}

TEST_F(TemplatePoolTest, ASecondPoolForTheSameTemplateIsRefusedWithAnException)
{
    auto first = MakePool();
    // With an instance out during the refused call, the checks show that the first pool keeps its
    // record of it and is not replaced.
    Engine::SceneObject* out = group->Spawn("Crate");

    EXPECT_THROW(group->CreatePool(Template()), std::invalid_argument);
    EXPECT_EQ(group->GetPool("Crate"), first);
    EXPECT_TRUE(first->IsSpawned(*out));
    EXPECT_EQ(group->PoolNames(), std::vector<std::string>{"Crate"});
}

TEST_F(TemplatePoolTest, NoPoolIsMadeWithoutATemplateOrForANamelessOne)
{
    EXPECT_EQ(group->CreatePool(nullptr), nullptr);
    EXPECT_EQ(group->CreatePool(Template("")), nullptr);
    // Both cases log an error and return null; only a second pool for the same template throws.
    EXPECT_EQ(CountLogged(Engine::LogType::Error), 2);
    EXPECT_THAT(group->PoolNames(), IsEmpty());
}

TEST_F(TemplatePoolTest, PreloadedInstancesWaitIdleAndAsleepUntilSpawned)
{
    auto pool = group->CreatePool(Template("Crate", R"([{"type": "Testing.WakeProbe"}])"),
                                  {.strategy = &strategy, .preloadAmount = 3});
    ASSERT_NE(pool, nullptr);

    EXPECT_EQ(pool->IdleCount(), 3);
    EXPECT_EQ(pool->container()->ChildCount(), 3);
    // Preloaded copies must be made without ever becoming active, or their components would wake
    // before anyone asked for them.
    EXPECT_THAT(WakeProbe::woke, IsEmpty());
    ASSERT_EQ(strategy.calls.size(), 4u);  // the container, then each preloaded instance given back
    // A preloaded instance reaches OnRecycle inactive and already in the container; one given back
    // after use reaches it active, under the parent it had then.
    EXPECT_EQ(strategy.calls[3], (HookCall{"OnRecycle", "CrateRoot(Clone)", "Crate", false}));

    const int objects = ObjectCount();
    // Three spawns use up the three idle instances, so the object count stays the same and each
    // wakes for the first time. The fourth finds none idle and has to make a new one.
    for (int i = 0; i < 3; ++i) ASSERT_NE(group->Spawn("Crate"), nullptr);
    EXPECT_EQ(ObjectCount(), objects);
    EXPECT_EQ(WakeProbe::woke.size(), 3u);
    EXPECT_EQ(pool->IdleCount(), 0);
    ASSERT_NE(group->Spawn("Crate"), nullptr);
    EXPECT_GT(ObjectCount(), objects);
}

// ---- Spawn and despawn ----

TEST_F(TemplatePoolTest, SpawnPlacesAndActivatesTheInstanceBeforeTheHandedOutHook)
{
    MakePool();
    // Drops the container call recorded by MakePool, so the list below holds only what Spawn does.
    strategy.calls.clear();

    Engine::SceneObject* out = group->Spawn("Crate");

    ASSERT_NE(out, nullptr);
    EXPECT_EQ(out->Parent(), &group->sceneObject());
    EXPECT_TRUE(out->activeInHierarchy());
    EXPECT_EQ(out->layer(), 3);
    EXPECT_FLOAT_EQ(out->transform().localPosition().y, 2.0f);
    // Parent "Effects" and the true flag show that the hook runs after the instance was placed and
    // activated.
    EXPECT_THAT(strategy.calls, ElementsAre(HookCall{"OnSpawn", "CrateRoot(Clone)", "Effects", true}));
    EXPECT_TRUE(group->IsSpawned(*out));
}

TEST_F(TemplatePoolTest, GivingBackRunsTheHookWhileActiveThenParksTheInstanceInactiveInTheContainer)
{
    auto pool = MakePool();
    Engine::SceneObject* out = group->Spawn("Crate");
    // The parent in the recorded call tells the order: "Canvas" means the hook ran before the move
    // to the container, and "Crate" would mean after.
    out->SetParent(world().CreateObject("Canvas"));
    strategy.calls.clear();

    EXPECT_TRUE(group->Despawn(*out));

    EXPECT_THAT(strategy.calls, ElementsAre(HookCall{"OnRecycle", "CrateRoot(Clone)", "Canvas", true}));
    EXPECT_FALSE(out->activeSelf());
    EXPECT_EQ(out->Parent(), pool->container());
    EXPECT_EQ(pool->SpawnedCount(), 0);
    EXPECT_EQ(pool->IdleCount(), 1);
}

TEST_F(TemplatePoolTest, AGivenBackInstanceIsHandedOutAgainWithTheTemplatesPlacement)
{
    MakePool();
    Engine::SceneObject* first = group->Spawn("Crate");
    // Position and scale are changed so that reuse has to restore them: x goes from 9 back to 1,
    // the scale from 2 back to 1.
    first->transform().SetLocalPosition({9, 9, 9});
    first->transform().SetLocalScale({2, 2, 2});
    group->Despawn(*first);
    const int objects = ObjectCount();

    Engine::SceneObject* again = group->Spawn("Crate");

    // The same pointer and an unchanged object count together prove reuse rather than a new copy.
    EXPECT_EQ(again, first);
    EXPECT_EQ(ObjectCount(), objects);
    EXPECT_TRUE(again->activeInHierarchy());
    EXPECT_EQ(again->Parent(), &group->sceneObject());
    EXPECT_FLOAT_EQ(again->transform().localPosition().x, 1.0f);
    EXPECT_FLOAT_EQ(again->transform().localScale().x, 1.0f);
}

TEST_F(TemplatePoolTest, InstancesKeepTheTemplatesNameOnlyWhenThePoolSaysSo)
{
    struct Case {
        bool keep;
        const char* name;
    };
    for (const Case& c : {Case{false, "CrateRoot(Clone)"}, Case{true, "Crate"}}) {
        SCOPED_TRACE(c.name);
        // Each case needs a group of its own, since one group refuses a second pool for the same
        // template.
        Engine::PoolGroup* own = table().Create(c.keep ? "Keeping" : "Cloning");
        // One preloaded instance makes the first spawn take an idle one and the second make a new
        // one, so the naming is checked on both paths.
        own->CreatePool(Template(), {.keepTemplateName = c.keep, .preloadAmount = 1});
        Engine::SceneObject* preloaded = own->Spawn("Crate");
        Engine::SceneObject* made = own->Spawn("Crate");
        EXPECT_EQ(preloaded->name(), c.name);
        EXPECT_EQ(made->name(), c.name);
    }
}

TEST_F(TemplatePoolTest, ANewInstanceWakesUnderTheGroupWithItsFinalName)
{
    group->CreatePool(Template("Crate", R"([{"type": "Testing.WakeProbe"}])"), {.keepTemplateName = true});

    group->Spawn("Crate");

    // The probe notes name and parent at the moment of waking, so renaming or moving the instance
    // after activation would show up here.
    EXPECT_THAT(WakeProbe::woke, ElementsAre("Crate under Effects"));
}

TEST_F(TemplatePoolTest, SpawningFromAMissingPoolIsLoggedAndGivesNothing)
{
    MakePool();

    EXPECT_EQ(group->Spawn("Barrel"), nullptr);
    EXPECT_TRUE(LoggedError("no pool named \"Barrel\""));
}

// ---- What a pool refuses ----

TEST_F(TemplatePoolTest, AnObjectThePoolDoesNotHaveOutIsLoggedAndLeftAsItIs)
{
    auto pool = MakePool();
    Engine::PoolGroup* other = table().Create("Other");
    other->CreatePool(Template());
    Engine::SceneObject* givenBack = group->Spawn("Crate");
    group->Despawn(*givenBack);
    Engine::SceneObject* stranger = world().CreateObject("Stranger");
    // This one comes from a pool that is also named "Crate", so a match by name is not enough to
    // accept it.
    Engine::SceneObject* othersInstance = other->Spawn("Crate");

    // Three kinds of wrong object: one no pool made, one already given back, and one that is out
    // from another group's pool. Each costs exactly one error and keeps its parent and active
    // state.
    for (Engine::SceneObject* object : {stranger, givenBack, othersInstance}) {
        SCOPED_TRACE(object->name());
        Engine::SceneObject* parent = object->Parent();
        const bool active = object->activeSelf();
        const int errors = CountLogged(Engine::LogType::Error);

        EXPECT_FALSE(group->Despawn(*object));

        EXPECT_EQ(CountLogged(Engine::LogType::Error), errors + 1);
        EXPECT_EQ(object->Parent(), parent);
        EXPECT_EQ(object->activeSelf(), active);
    }
    // Still 1: the refused second return of givenBack did not enter it twice.
    EXPECT_EQ(pool->IdleCount(), 1);
    EXPECT_EQ(pool->SpawnedCount(), 0);
    EXPECT_TRUE(other->IsSpawned(*othersInstance));
}

TEST_F(TemplatePoolTest, GivingBackTwiceNeverHandsOutTheSameObjectTwice)
{
    MakePool();
    Engine::SceneObject* out = group->Spawn("Crate");
    group->Despawn(*out);
    // If this call put the object among the idle ones again, the two spawns below would return the
    // same pointer.
    group->Despawn(*out);

    Engine::SceneObject* first = group->Spawn("Crate");
    Engine::SceneObject* second = group->Spawn("Crate");

    EXPECT_NE(first, second);
}

// ---- Instances destroyed by other code ----

TEST_F(TemplatePoolTest, AnInstanceDestroyedWhileOutIsForgotten)
{
    auto pool = MakePool();
    Engine::SceneObject* out = group->Spawn("Crate");
    Engine::SceneObject* kept = group->Spawn("Crate");

    world().DestroyImmediate(out);

    // Two were out and one was destroyed without telling the pool, so the count must drop to 1 by
    // itself.
    EXPECT_EQ(pool->SpawnedCount(), 1);
    EXPECT_TRUE(group->Despawn(*kept));
    // The kept instance is now the idle one; the destroyed one counts neither as out nor as idle.
    EXPECT_EQ(pool->TotalCount(), 1);
}

TEST_F(TemplatePoolTest, AnIdleInstanceDestroyedElsewhereIsNeverHandedOut)
{
    auto pool = MakePool({.preloadAmount = 2});
    const Engine::ObjectHandle<Engine::SceneObject> doomed(pool->container()->GetChild(1));
    world().Destroy(doomed.Get());
    Step();
    ASSERT_FALSE(doomed.IsAlive());

    // One of the two idle instances is left, so these spawns must give the survivor and a new one,
    // in whichever order. A dead entry must be skipped, not returned.
    Engine::SceneObject* first = group->Spawn("Crate");
    Engine::SceneObject* second = group->Spawn("Crate");

    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    EXPECT_TRUE(first->activeInHierarchy());
    EXPECT_TRUE(second->activeInHierarchy());
    EXPECT_EQ(pool->SpawnedCount(), 2);
}

TEST_F(TemplatePoolTest, AContainerDestroyedElsewhereIsMadeAgainForTheNextGivenBack)
{
    auto pool = MakePool();
    Engine::SceneObject* out = group->Spawn("Crate");
    // The spawned instance sits under the group, not in the container, so it survives this and can
    // still be given back.
    world().DestroyImmediate(pool->container());

    EXPECT_TRUE(group->Despawn(*out));

    ASSERT_NE(pool->container(), nullptr);
    EXPECT_EQ(out->Parent(), pool->container());
    EXPECT_EQ(strategy.calls.front().hook, "ProcessRootContainer");
    // Two calls, one for each container made: the replacement goes through the same hook as the
    // first.
    EXPECT_EQ(std::count_if(strategy.calls.begin(), strategy.calls.end(),
                            [](const HookCall& call) { return call.hook == "ProcessRootContainer"; }),
              2);
}

// ---- Destroying a pool ----

TEST_F(TemplatePoolTest, DestroyingAPoolDestroysEveryInstanceWhereverItIs)
{
    auto pool = MakePool();
    const Engine::ObjectHandle<Engine::SceneObject> moved(group->Spawn("Crate"));
    moved->SetParent(world().CreateObject("Canvas"));
    // The first instance is still out, so this is a second object; the test thus covers one moved
    // away, one idle and the container.
    const Engine::ObjectHandle<Engine::SceneObject> idle(group->Spawn("Crate"));
    group->Despawn(*idle.Get());
    const Engine::ObjectHandle<Engine::SceneObject> box(pool->container());

    EXPECT_TRUE(group->DestroyPool("Crate"));

    EXPECT_FALSE(moved.IsAlive());
    EXPECT_FALSE(idle.IsAlive());
    EXPECT_FALSE(box.IsAlive());
    // The test's shared pointer outlives the pool's place in the group, and such a pool must still
    // answer: dropped, with nothing in it.
    EXPECT_TRUE(pool->IsDropped());
    EXPECT_EQ(pool->TotalCount(), 0);
    EXPECT_FALSE(group->HasPool("Crate"));
    EXPECT_FALSE(group->DestroyPool("Crate"));
    EXPECT_NE(world().Find("Canvas"), nullptr);
    // The name is free again.
    EXPECT_NE(MakePool(), nullptr);
}

// ---- Strategies ----

TEST_F(TemplatePoolTest, APoolWithoutAStrategyOfItsOwnUsesTheDefaultOne)
{
    RecordingStrategy fallback;
    Engine::TemplatePool::SetDefaultStrategy(&fallback);
    // Made directly, because MakePool would fill in the recording strategy and the default would
    // never be used.
    auto pool = group->CreatePool(Template());

    Engine::SceneObject* out = group->Spawn("Crate");
    group->Despawn(*out);

    EXPECT_EQ(&pool->strategy(), &fallback);
    // One call each for the container, the spawn and the give-back.
    EXPECT_EQ(fallback.calls.size(), 3u);
    // The default is shared by pools and fallback ends with this test, so it is taken back here.
    // The pool then reports another strategy, which shows that it looks the default up on use
    // instead of keeping it.
    Engine::TemplatePool::SetDefaultStrategy(nullptr);
    EXPECT_NE(&pool->strategy(), &fallback);
}

TEST_F(TemplatePoolTest, AHookThatThrowsIsLoggedAndThePoolGoesOn)
{
    MakePool();
    // Set after MakePool, so only OnSpawn and OnRecycle throw; that accounts for the two logged
    // exceptions below.
    strategy.then = [](const std::string&, Engine::Transform&) { throw std::runtime_error("hook failed"); };

    Engine::SceneObject* out = group->Spawn("Crate");

    ASSERT_NE(out, nullptr);
    EXPECT_TRUE(out->activeInHierarchy());
    EXPECT_TRUE(group->Despawn(*out));
    EXPECT_FALSE(out->activeSelf());
    EXPECT_EQ(CountLogged(Engine::LogType::Exception), 2);
}

TEST_F(TemplatePoolTest, AHookThatDestroysThePoolWhileSpawningHandsOutNothing)
{
    MakePool();
    strategy.then = [this](const std::string& hook, Engine::Transform&) {
        if (hook == "OnSpawn") group->DestroyPool("Crate");
    };

    // The pool goes while its own Spawn is still running. Spawn has to notice this after the hook
    // and return null, not a pointer to a destroyed instance.
    EXPECT_EQ(group->Spawn("Crate"), nullptr);
    EXPECT_FALSE(group->HasPool("Crate"));
    EXPECT_EQ(world().Find("CrateRoot(Clone)"), nullptr);
}

TEST_F(TemplatePoolTest, AHookThatDestroysTheWholeGroupWhileGivingBackLeavesNothingBehind)
{
    MakePool();
    const Engine::ObjectHandle<Engine::SceneObject> out(group->Spawn("Crate"));
    out->SetParent(world().CreateObject("Canvas"));
    strategy.then = [this](const std::string& hook, Engine::Transform&) {
        if (hook == "OnRecycle") table().Destroy("Effects");
    };

    // The give-back reports success although the hook destroyed the group during the call. From
    // here on group points to a destroyed object, so the checks go through the handle and the
    // table.
    EXPECT_TRUE(group->Despawn(*out.Get()));

    EXPECT_FALSE(out.IsAlive());
    EXPECT_EQ(table().Get("Effects"), nullptr);
}

TEST_F(TemplatePoolTest, AHookThatGivesTheInstanceBackAtOnceHandsOutNothing)
{
    auto pool = MakePool();
    strategy.then = [this](const std::string& hook, Engine::Transform& at) {
        if (hook == "OnSpawn") group->Despawn(at.sceneObject());
    };

    // The instance is already idle again when the hook returns. Handing it out as well would let
    // the next Spawn give the same object to someone else.
    EXPECT_EQ(group->Spawn("Crate"), nullptr);
    EXPECT_EQ(pool->SpawnedCount(), 0);
    EXPECT_EQ(pool->IdleCount(), 1);
}

}  // namespace
}  // namespace PoolTesting
