// The table of pool groups: making groups with and without an owner, names in use, and
// groups that go by Destroy, DestroyAll or with their owner object.
#include "tests/platform/engine/pool/PoolFixture.h"

#include <gmock/gmock.h>

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace PoolTesting {
namespace {

using PoolGroupTableTest = PoolTest;

// The tests compare what the table answers by name with which objects the world still holds. A
// group sits either on a new top-level object or on one handed in, so a table name and an object
// name may differ. Groups then leave through the table, with their own object, or in a scene load,
// and the name must be gone from the table each time. Where instances are followed, they are first
// moved under another parent, so they die only if the group itself keeps track of them.
TEST_F(PoolGroupTableTest, AGroupWithoutAnOwnerGetsANewTopLevelObjectNamedAfterIt)
{
    Engine::PoolGroup* group = table().Create("GamePlayGroup");

    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->name(), "GamePlayGroup");
    EXPECT_EQ(group->sceneObject().name(), "GamePlayGroup");
    EXPECT_EQ(group->sceneObject().Parent(), nullptr);
    EXPECT_EQ(world().Find("GamePlayGroup"), &group->sceneObject());
    EXPECT_EQ(table().Get("GamePlayGroup"), group);
}

TEST_F(PoolGroupTableTest, AGroupOnAGivenOwnerSitsOnThatObjectUnderItsOwnName)
{
    Engine::SceneObject* owner = world().CreateObject("PoolRoot");

    Engine::PoolGroup* group = table().Create("UIGroup", *owner);

    ASSERT_NE(group, nullptr);
    EXPECT_EQ(owner->GetComponent<Engine::PoolGroup>(), group);
    EXPECT_EQ(table().Get("UIGroup"), group);
    EXPECT_TRUE(table().Contains("UIGroup"));
    EXPECT_FALSE(table().Contains("PoolRoot"));
}

TEST_F(PoolGroupTableTest, ANameInUseKeepsItsGroupAndMakesNoSecondOne)
{
    Engine::PoolGroup* first = table().Create("UIGroup");
    Engine::SceneObject* other = world().CreateObject("Other");
    // Counted after "Other" exists, so the equal count below proves that neither repeated Create
    // made an object.
    const int objects = ObjectCount();

    EXPECT_EQ(table().Create("UIGroup"), first);
    EXPECT_EQ(table().Create("UIGroup", *other), first);

    EXPECT_EQ(ObjectCount(), objects);
    EXPECT_EQ(other->GetComponent<Engine::PoolGroup>(), nullptr);
    // One warning for each repeated Create, the one with an owner included.
    EXPECT_EQ(CountLogged(Engine::LogType::Warning), 2);
    EXPECT_THAT(table().Names(), ElementsAre("UIGroup"));
}

TEST_F(PoolGroupTableTest, AGroupNeedsAName)
{
    EXPECT_EQ(table().Create(""), nullptr);
    EXPECT_EQ(table().Create("", *world().CreateObject("Owner")), nullptr);
    EXPECT_EQ(CountLogged(Engine::LogType::Error), 2);
    EXPECT_EQ(table().Count(), 0);
}

TEST_F(PoolGroupTableTest, DestroyingAGroupTakesItsOwnerAndEveryInstanceWithIt)
{
    Engine::PoolGroup* group = table().Create("GamePlayGroup");
    group->CreatePool(Template());
    // Handles are taken before the destroy because they can still be asked IsAlive afterwards; a
    // raw pointer could not be used by then.
    const Engine::ObjectHandle<Engine::SceneObject> owner(&group->sceneObject());
    const Engine::ObjectHandle<Engine::SceneObject> moved(group->Spawn("Crate"));
    // Outside the group's hierarchy, the instance would survive if only the owner and its children
    // were destroyed.
    moved->SetParent(world().CreateObject("Level"));

    EXPECT_TRUE(table().Destroy("GamePlayGroup"));

    EXPECT_FALSE(owner.IsAlive());
    EXPECT_FALSE(moved.IsAlive());
    EXPECT_EQ(world().Find("GamePlayGroup"), nullptr);
    EXPECT_FALSE(table().Contains("GamePlayGroup"));
    // The name is gone after the first call, so a second Destroy reports false, and the name can
    // be used again.
    EXPECT_FALSE(table().Destroy("GamePlayGroup"));
    EXPECT_NE(table().Create("GamePlayGroup"), nullptr);
}

TEST_F(PoolGroupTableTest, DestroyingAGroupOnAnInactiveOwnerStillDestroysItsInstances)
{
    Engine::SceneObject* owner = world().CreateObject("Sleeping");
    // The owner sleeps before the group is added, so destroying the instances must not depend on
    // the group ever having been active.
    owner->SetActive(false);
    Engine::PoolGroup* group = table().Create("Sleeping", *owner);
    group->CreatePool(Template());
    const Engine::ObjectHandle<Engine::SceneObject> moved(group->Spawn("Crate"));
    moved->SetParent(world().CreateObject("Level"));

    EXPECT_TRUE(table().Destroy("Sleeping"));

    EXPECT_FALSE(moved.IsAlive());
}

TEST_F(PoolGroupTableTest, DestroyAllEmptiesTheTable)
{
    table().Create("A");
    table().Create("B", *world().CreateObject("Owner"));

    table().DestroyAll();

    EXPECT_THAT(table().Names(), IsEmpty());
    // No root is left, so the handed-in "Owner" goes as well as the object made for "A".
    EXPECT_THAT(world().RootObjects(), IsEmpty());
}

TEST_F(PoolGroupTableTest, AGroupWhoseOwnerIsDestroyedElsewhereLeavesTheTableWithItsInstances)
{
    Engine::PoolGroup* group = table().Create("Effects");
    group->CreatePool(Template());
    const Engine::ObjectHandle<Engine::SceneObject> moved(group->Spawn("Crate"));
    moved->SetParent(world().CreateObject("Level"));

    // This goes past the table, straight to the world; the step gives the destruction time to take
    // effect before the checks.
    world().Destroy(&group->sceneObject());
    Step();

    EXPECT_EQ(table().Get("Effects"), nullptr);
    EXPECT_FALSE(moved.IsAlive());
    EXPECT_NE(world().Find("Level"), nullptr);
}

TEST_F(PoolGroupTableTest, GroupsGoneWithASceneLoadAreForgottenAndKeptOnesStay)
{
    Engine::PoolGroup* kept = table().Create("UIGroup");
    // Only this owner is exempt from the load, so the other group is the one that must vanish from
    // the names.
    world().DontDestroyOnLoad(&kept->sceneObject());
    table().Create("GamePlayGroup");
    world().RegisterScene("Level", [](Engine::World&) {});

    world().LoadScene("Level");

    EXPECT_THAT(table().Names(), ElementsAre("UIGroup"));
    EXPECT_EQ(table().Get("UIGroup"), kept);
}

}  // namespace
}  // namespace PoolTesting
