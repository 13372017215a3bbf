/*
 * Checks how component singletons are found, made and placed in the scene. A first Instance() call
 * adopts a component already in the scene or makes one, puts its object where SingletonPath says
 * and runs the init hook; later calls return that same component. The small classes below differ
 * in whether they declare a path and in what they read while being set up. They share the quitting
 * flag held by SingletonHolder, which stops new instances from being made.
 */
#include "kernel/singleton/ComponentSingleton.h"
#include "tests/support/EngineFixture.h"

#include <gtest/gtest.h>

using namespace Quillborne::Framework;

namespace {

// Records how often the hook ran and what Instance() gave inside it, which shows that the instance
// is registered before its hook is called.
class UIManager : public ComponentSingleton<UIManager> {
public:
    static constexpr SingletonPathAttribute SingletonPath{"[QUILL BORNE]/UIManager"};
    void OnSingletonInit() override
    {
        ++inits;
        seenSelf = Instance();
    }
    int inits = 0;
    UIManager* seenSelf = nullptr;
};

// The path continues UIManager's own path, so the parent of this holder is the very object that
// UIManager sits on.
class AnimSystem : public ComponentSingleton<AnimSystem> {
public:
    static constexpr SingletonPathAttribute SingletonPath{"[QUILL BORNE]/UIManager/AnimSystem"};
};

class Plain : public ComponentSingleton<Plain> {};

// Reads its own Instance when woken, as components that must be registered at once do.
class EagerSelf : public ComponentSingleton<EagerSelf> {
public:
    static constexpr SingletonPathAttribute SingletonPath{"[QUILL BORNE]/EagerSelf"};
    void OnSingletonInit() override { ++inits; }
    int inits = 0;

protected:
    // Enters Instance() again while the outer Instance() call that makes the component is still
    // running. Without care for that, the hook could run twice or a second component be made.
    void Awake() override { seenInAwake = Instance(); }

public:
    EagerSelf* seenInAwake = nullptr;
};

class ComponentSingletonTest : public EngineTest {
protected:
    void TearDown() override
    {
        // The flag outlives a test. Left true, it would make Instance() return null in later tests
        // that need a new singleton.
        SingletonHolder::SetIsApplicationQuit(false);
        EngineTest::TearDown();
    }
};

}  // namespace

TEST_F(ComponentSingletonTest, TheHolderPathIsBuiltAsAChainKeptAcrossSceneLoads)
{
    world().RegisterScene("Next", [](Engine::World&) {});
    AnimSystem* anim = AnimSystem::Instance();
    ASSERT_NE(anim, nullptr);
    Engine::SceneObject& holder = anim->sceneObject();
    EXPECT_EQ(holder.name(), "AnimSystem");
    ASSERT_NE(holder.Parent(), nullptr);
    EXPECT_EQ(holder.Parent()->name(), "UIManager");
    ASSERT_NE(holder.Parent()->Parent(), nullptr);
    EXPECT_EQ(holder.Parent()->Parent()->name(), "[QUILL BORNE]");
    EXPECT_TRUE(holder.IsDontDestroyOnLoad());

    world().LoadScene("Next");
    EXPECT_EQ(AnimSystem::Instance(), anim) << "survives the scene load";
}

TEST_F(ComponentSingletonTest, SingletonsWithACommonPrefixShareTheirHolders)
{
    UIManager* ui = UIManager::Instance();
    AnimSystem* anim = AnimSystem::Instance();
    EXPECT_EQ(anim->sceneObject().Parent(), &ui->sceneObject());
    // Both paths start at [QUILL BORNE], so that object is the single root, with UIManager below
    // it and AnimSystem below that.
    EXPECT_EQ(world().RootObjects().size(), 1u);
    EXPECT_EQ(ui->inits, 1);
    EXPECT_EQ(ui->seenSelf, ui) << "the hook reads the instance being initialised";
    EXPECT_EQ(UIManager::Instance(), ui);
}

TEST_F(ComponentSingletonTest, AComponentAlreadyInTheSceneIsAdoptedAndMovedUnderItsPath)
{
    // The object starts at the top level under another name; adoption renames it after the last
    // part of the path and gives it the first part as parent.
    Engine::SceneObject* placed = world().CreateObject("SomethingElse");
    UIManager* existing = placed->AddComponent<UIManager>();
    EXPECT_EQ(UIManager::Instance(), existing);
    EXPECT_EQ(placed->name(), "UIManager");
    ASSERT_NE(placed->Parent(), nullptr);
    EXPECT_EQ(placed->Parent()->name(), "[QUILL BORNE]");
}

TEST_F(ComponentSingletonTest, AClassWithoutAPathGetsATopLevelHolderNamedAfterIt)
{
    Plain* plain = Plain::Instance();
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->sceneObject().name(), "Singleton of Plain");
    EXPECT_EQ(plain->sceneObject().Parent(), nullptr);
    EXPECT_TRUE(plain->sceneObject().IsDontDestroyOnLoad());
}

TEST_F(ComponentSingletonTest, ADestroyedComponentIsRemadeUnlessTheApplicationIsQuitting)
{
    Plain* first = Plain::Instance();
    world().Destroy(&first->sceneObject());
    Step();
    Plain* second = Plain::Instance();
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(second->isActiveAndEnabled());

    SingletonHolder::SetIsApplicationQuit(true);
    EXPECT_EQ(Plain::Instance(), second) << "an existing one is still returned";
    // UIManager has no instance in this test, so each of the two reads would have to create one.
    // The object count is taken first to show that neither leaves a holder behind.
    const auto objects = world().AllObjects().size();
    EXPECT_EQ(UIManager::Instance(), nullptr);
    EXPECT_EQ(UIManager::Instance(), nullptr);
    EXPECT_EQ(world().AllObjects().size(), objects) << "nothing is created while quitting";
}

TEST_F(ComponentSingletonTest, AComponentThatReadsItsInstanceWhenWokenIsInitialisedOnce)
{
    EagerSelf* made = EagerSelf::Instance();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->seenInAwake, made);
    EXPECT_EQ(made->inits, 1);
    EXPECT_EQ(EagerSelf::Instance(), made);
    EXPECT_EQ(made->inits, 1);
}
