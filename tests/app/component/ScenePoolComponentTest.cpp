// The pool component: its default group under the pool root, named groups made once beside it,
// group look-ups through the group table, and its defaults once the registry shut down.
#include "app/component/ScenePoolComponent.h"
#include "kernel/module/FrameworkBoot.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/pool/PoolGroup.h"
#include "platform/engine/pool/PoolGroupTable.h"
#include "tests/app/FacadeFixture.h"
#include "tests/support/LogRecorder.h"

#include <gtest/gtest.h>

namespace Quillborne::AppComponent {
namespace {

using Framework::FrameworkBoot;
using Testing::LogRecorder;

// Each test starts with the pool module present and the component initialised under a fresh
// "PoolRoot" object.
class ScenePoolComponentTest : public FacadeTest {
protected:
    void SetUp() override
    {
        FacadeTest::SetUp();
        pools = ScenePoolComponent::LockSingleton();
        // A failed assertion in SetUp makes the test framework skip the test body, so no test goes
        // on without its module.
        ASSERT_TRUE(pools->HasModule());
        poolRoot = world().CreateObject("PoolRoot");
        // Init is what makes the default group; the tests expect it as the root's only child
        // straight afterwards.
        pools->Init(poolRoot->transform());
    }

    ScenePoolComponent* pools = nullptr;
    Engine::SceneObject* poolRoot = nullptr;
};

TEST_F(ScenePoolComponentTest, TheDefaultGroupSitsUnderThePoolRootAndANamedGroupIsMadeOnceBesideIt)
{
    // Asserted, because GetChild(0) below relies on there being a child.
    ASSERT_EQ(poolRoot->ChildCount(), 1);
    Engine::SceneObject* defaultGroup = poolRoot->GetChild(0);
    EXPECT_EQ(defaultGroup->name(), "DefaultGroup");
    ASSERT_NE(pools->GetDefaultRootTransform(), nullptr);
    // Compared by address, so the transform must belong to this very object and not to another of
    // the same name.
    EXPECT_EQ(&pools->GetDefaultRootTransform()->sceneObject(), defaultGroup);
    ASSERT_NE(pools->GetWholeGroups(), nullptr);
    EXPECT_TRUE(pools->GetWholeGroups()->Contains("DefaultGroup"));
    EXPECT_FALSE(pools->HasPool("Block"));
    // Spawning from a pool that does not exist answers null and does not create the pool.
    EXPECT_EQ(pools->Spawn("Block"), nullptr);

    Engine::PoolGroup* made = pools->AutoInitNewPoolGroup("GamePlayGroup");
    ASSERT_NE(made, nullptr);
    // The second call hands back the group made by the first, so callers may ask by name without
    // checking beforehand.
    EXPECT_EQ(pools->AutoInitNewPoolGroup("GamePlayGroup"), made);
    EXPECT_EQ(made->sceneObject().Parent(), poolRoot);
    EXPECT_EQ(made->sceneObject().name(), "GamePlayGroup");
    // Two children are the default group and "GamePlayGroup"; the repeated call above added none.
    EXPECT_EQ(poolRoot->ChildCount(), 2);
    EXPECT_EQ(pools->GetPoolByName("GamePlayGroup"), made);
    EXPECT_EQ(pools->GetPoolByName("NoSuchGroup"), nullptr);

    EXPECT_TRUE(pools->DestroyPoolGroup("GamePlayGroup"));
    // The first destruction took the name out of the group table, so the second finds nothing to
    // destroy.
    EXPECT_FALSE(pools->DestroyPoolGroup("GamePlayGroup"));
    EXPECT_EQ(pools->GetPoolByName("GamePlayGroup"), nullptr);
    // The group's scene object goes along with its table entry, leaving the default group alone
    // under the root.
    EXPECT_EQ(poolRoot->ChildCount(), 1);
    // Made again after its destruction.
    EXPECT_NE(pools->AutoInitNewPoolGroup("GamePlayGroup"), nullptr);
}

TEST_F(ScenePoolComponentTest, AnObjectThatOnlySharesAGroupsNameIsNeverTakenForTheGroup)
{
    // Something else in the scene happens to carry the name; it owns no group.
    Engine::SceneObject* stray = world().CreateObject("GamePlayGroup");

    Engine::PoolGroup* made = pools->AutoInitNewPoolGroup("GamePlayGroup");
    ASSERT_NE(made, nullptr);
    // A look-up by object name across the scene would hit the stray, so the group has to come from
    // the group table or be newly made under the pool root.
    EXPECT_NE(&made->sceneObject(), stray);
    EXPECT_EQ(made->sceneObject().Parent(), poolRoot);
    EXPECT_EQ(pools->GetPoolByName("GamePlayGroup"), made);
    EXPECT_EQ(stray->ChildCount(), 0);
}

TEST_F(ScenePoolComponentTest, AfterTheRegistryShutsDownEveryCallAnswersItsDefault)
{
    // A group is made before the shutdown, so the null answers below show that it is no longer
    // handed out, not that it was never there.
    ASSERT_NE(pools->AutoInitNewPoolGroup("GamePlayGroup"), nullptr);
    FrameworkBoot::Shutdown();

    LogRecorder log;
    // Counted after the shutdown, so that objects removed by the shutdown itself do not disturb
    // the comparison.
    const int objectsBefore = static_cast<int>(world().AllObjects().size());
    EXPECT_EQ(pools->AutoInitNewPoolGroup("GamePlayGroup"), nullptr);
    EXPECT_EQ(pools->GetPoolByName("GamePlayGroup"), nullptr);
    EXPECT_EQ(pools->GetWholeGroups(), nullptr);
    EXPECT_EQ(pools->GetDefaultRootTransform(), nullptr);
    EXPECT_EQ(pools->CreatePoolGroup("Other"), nullptr);
    EXPECT_FALSE(pools->DestroyPoolGroup("GamePlayGroup"));
    EXPECT_FALSE(pools->HasPool("Block"));
    EXPECT_EQ(pools->Spawn("Block"), nullptr);
    EXPECT_EQ(pools->CreatePool(nullptr), nullptr);
    // Nothing is made for a group that cannot be registered.
    EXPECT_EQ(static_cast<int>(world().AllObjects().size()), objectsBefore);
    // All nine calls above lacked the module, and together they leave one error.
    EXPECT_EQ(log.Errors(), std::vector<std::string>{"SceneObjectPool manager is invalid."});
}

}  // namespace
}  // namespace Quillborne::AppComponent
