// The layers UI pools give their objects, and the two strategies' hooks.
#include "services/pool/UIPoolStrategy.h"

#include "platform/engine/SceneObject.h"
#include "platform/engine/pool/PoolGroup.h"
#include "platform/engine/pool/PoolGroupTable.h"
#include "services/pool/DefaultPoolStrategy.h"
#include "tests/services/pool/ScenePoolTemplates.h"
#include "tests/support/EngineFixture.h"

#include <gmock/gmock.h>

using ::testing::Each;
using ::testing::ElementsAre;

namespace Quillborne::Framework::ObjectPool::Testing {
namespace {

using UIPoolStrategyTest = EngineTest;

// root (layer 1) > inactive a (2) > b (3); root > c (4)
Engine::SceneObject* SmallTree(Engine::World& world)
{
    Engine::SceneObject* root = world.CreateObject("root");
    Engine::SceneObject* a = world.CreateObject("a");
    Engine::SceneObject* b = world.CreateObject("b");
    Engine::SceneObject* c = world.CreateObject("c");
    a->SetParent(root);
    b->SetParent(a);
    c->SetParent(root);
    // With a inactive, b is inactive in the hierarchy too, so a walk that skips inactive objects
    // would miss both of them.
    a->SetActive(false);
    int layer = 1;
    // The list is in tree order, so TreeLayers reads an untouched tree back as 1, 2, 3, 4; four
    // different values show which object was changed.
    for (Engine::SceneObject* object : {root, a, b, c}) object->SetLayer(layer++);
    return root;
}

TEST_F(UIPoolStrategyTest, SetSceneObjectLayerReachesTheRootAndEveryDescendantInactiveOnesIncluded)
{
    Engine::SceneObject* root = SmallTree(world());

    UIPoolStrategy::SetSceneObjectLayer(root->transform(), 7);

    EXPECT_THAT(TreeLayers(root->transform()), ElementsAre(7, 7, 7, 7));
}

TEST_F(UIPoolStrategyTest, EachHookPutsTheWholeTreeOnItsLayer)
{
    using Hook = void (IScenePoolStrategy::*)(Engine::Transform&);
    struct Case {
        const char* name;
        Hook hook;
        int layer;
    };
    // Containers and returned objects belong on layer 9, spawned ones on 5.
    for (const Case& c : {Case{"ProcessRootContainer", &IScenePoolStrategy::ProcessRootContainer, 9},
                          Case{"OnSpawn", &IScenePoolStrategy::OnSpawn, 5},
                          Case{"OnRecycle", &IScenePoolStrategy::OnRecycle, 9}}) {
        SCOPED_TRACE(c.name);
        // A new tree for every round, so layers left by an earlier hook cannot make a later one
        // pass; two of the three hooks set the same layer.
        Engine::SceneObject* root = SmallTree(world());
        IScenePoolStrategy& strategy = UIPoolStrategy::Instance();

        (strategy.*c.hook)(root->transform());

        // TreeLayers returns at least the root's own layer, so this check never passes on an empty
        // list.
        EXPECT_THAT(TreeLayers(root->transform()), Each(c.layer));
    }
}

TEST_F(UIPoolStrategyTest, TheDefaultStrategyLeavesLayersAlone)
{
    Engine::SceneObject* root = SmallTree(world());
    IScenePoolStrategy& strategy = DefaultPoolStrategy::Instance();

    // All three hooks run on the same tree, so a change by any one of them would show in the
    // single check at the end.
    strategy.ProcessRootContainer(root->transform());
    strategy.OnSpawn(root->transform());
    strategy.OnRecycle(root->transform());

    EXPECT_THAT(TreeLayers(root->transform()), ElementsAre(1, 2, 3, 4));
}

TEST_F(UIPoolStrategyTest, AUIInstanceIsOnLayer5WhileOutAndOnLayer9OnceGivenBack)
{
    Engine::PoolGroup* group = Engine::PoolGroupTable::Instance().Create("UIGroup");
    // Preloading builds an instance before anything is spawned, and the tree under the container
    // has to be on layer 9 even then.
    auto pool = group->CreatePool(WindowTemplate("MainWindow"),
                                  {.keepTemplateName = true, .strategy = &UIPoolStrategy::Instance(), .preloadAmount = 1});
    EXPECT_THAT(TreeLayers(pool->container()->transform()), Each(9));

    Engine::SceneObject* window = group->Spawn("MainWindow");
    ASSERT_NE(window, nullptr);
    // Holds because the pool was made with keepTemplateName.
    EXPECT_EQ(window->name(), "MainWindow");
    // The template's own layers, 3 for the window and 0 below it, are overwritten, including those
    // of the inactive "Frame" and its button.
    EXPECT_THAT(TreeLayers(window->transform()), ElementsAre(5, 5, 5, 5));

    group->Despawn(*window);
    // Going back sets 9 again; the template's layers are not restored.
    EXPECT_THAT(TreeLayers(window->transform()), ElementsAre(9, 9, 9, 9));
    EXPECT_THAT(TreeLayers(pool->container()->transform()), Each(9));
}

}  // namespace
}  // namespace Quillborne::Framework::ObjectPool::Testing
