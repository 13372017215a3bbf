/*
 * Exercises a tree of named nodes that hold shared variables and are reached by path, from the
 * root or from a given start node. The fixture takes the manager from FrameworkBoot through its
 * interface and shuts the framework down after each test, so no tree carries over. Nodes are drawn
 * from ReferencePool and callers hold handles that go stale once a node is released; removal is
 * therefore checked both through the handles and through the pool's count of nodes in use. The
 * last two tests build a manager directly to follow its lifetime outside the framework.
 */
#include "services/datanode/DataNodeManager.h"

#include "kernel/module/FrameworkBoot.h"
#include "kernel/reference/ReferencePool.h"
#include "services/ServiceModules.h"
#include "services/datanode/DataNode.h"
#include "tests/support/ThrownMessage.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace Quillborne::Framework::DataNode::Testing {
namespace {

// Finds the pool entry by the node type's full name and answers 0 if there is none. The pool is
// shared by all managers in the process, so tests compare two readings and do not expect a fixed
// number.
std::int32_t NodesInUse()
{
    const std::string name = Engine::Reflect::FullName<DataNodeManager::DataNode>();
    for (const ReferencePoolInfo& info : ReferencePool::GetAllReferencePoolInfos())
        if (info.TypeName() == name) return info.UsingReferenceCount();
    return 0;
}

using Quillborne::Testing::ThrownMessage;

class DataNodeManagerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Registration comes first so that GetModule has an implementation to find for the
        // interface.
        RegisterServiceModules();
        m_Manager = FrameworkBoot::GetModule<IDataNodeManager>();
        // A fatal failure here keeps the test body from running, so Nodes() does not dereference a
        // null pointer.
        ASSERT_NE(m_Manager, nullptr);
    }
    void TearDown() override { FrameworkBoot::Shutdown(); }

    IDataNodeManager& Nodes() { return *m_Manager; }

private:
    // Borrowed from the framework and not deleted here. After a Shutdown inside a test the module
    // has to be requested again, as ShutdownGivesTheWholeTreeBack does.
    IDataNodeManager* m_Manager = nullptr;
};

// ---- Paths and values ----

TEST_F(DataNodeManagerTest, SettingAValueAtAPathCreatesEveryNodeOnTheWay)
{
    auto gold = std::make_shared<VarInt>(5);
    Nodes().SetData("Player.Gold", gold);

    // Compares the pointers, so the very object that was stored has to come back, here through
    // another separator.
    EXPECT_EQ(Nodes().GetData<VarInt>("Player/Gold"), gold);
    const DataNodeHandle player = Nodes().GetNode("Player");
    ASSERT_TRUE(player);
    EXPECT_EQ(player->ChildCount(), 1);
    // A node created only as a step on the way holds no value.
    EXPECT_EQ(player->GetData(), nullptr);
    EXPECT_EQ(Nodes().GetNode("Player.Gold")->FullName(), "<Root>.Player.Gold");
    EXPECT_EQ(Nodes().GetNode("Player.Gold")->Parent(), player);
    EXPECT_FALSE(Nodes().Root()->Parent());
}

TEST_F(DataNodeManagerTest, EverySeparatorSpellingNamesTheSameNode)
{
    const DataNodeHandle target = Nodes().GetOrAddNode("a.b");
    // Leading, trailing and repeated separators drop out, so each spelling comes down to the
    // pieces a and b.
    for (const char* path : {"a.b", "a/b", "a\\b", "/a//b.", "..a\\/b//"}) {
        SCOPED_TRACE(path);
        EXPECT_EQ(Nodes().GetNode(path), target);
        EXPECT_EQ(Nodes().GetOrAddNode(path), target);
    }
    // A single child shows that none of the GetOrAddNode calls created a second node.
    EXPECT_EQ(Nodes().Root()->ChildCount(), 1);
}

TEST_F(DataNodeManagerTest, SplitPathDropsSeparatorsAndEmptyPieces)
{
    using Pieces = std::vector<std::string_view>;
    EXPECT_EQ(DataNodeManager::GetSplitPath("/a//b.c\\"), (Pieces{"a", "b", "c"}));
    EXPECT_EQ(DataNodeManager::GetSplitPath("only"), (Pieces{"only"}));
    // No pieces at all is a valid result; a path like this stands for the start node itself.
    EXPECT_TRUE(DataNodeManager::GetSplitPath("").empty());
    EXPECT_TRUE(DataNodeManager::GetSplitPath("./\\").empty());
}

TEST_F(DataNodeManagerTest, TheStoredVariableIsSharedSoChangesInPlaceAreSeen)
{
    Nodes().SetData("Score", std::make_shared<VarInt>(1));
    ASSERT_NE(Nodes().GetData<VarInt>("Score"), nullptr);
    // Changes the stored object through the shared pointer, without another SetData.
    Nodes().GetData<VarInt>("Score")->Value(42);
    EXPECT_EQ(Nodes().GetNode("Score")->ToDataString(), "[Int32] 42");
    // Compares addresses: both calls return a reference to the same stored pointer and not a copy
    // of it.
    EXPECT_EQ(&Nodes().GetData("Score"), &Nodes().GetNode("Score")->GetData());
}

TEST_F(DataNodeManagerTest, AnEmptyPathIsTheStartNodeItself)
{
    const DataNodeHandle player = Nodes().GetOrAddNode("Player");
    EXPECT_EQ(Nodes().GetNode(""), Nodes().Root());
    EXPECT_EQ(Nodes().GetNode("", player), player);
    EXPECT_EQ(Nodes().GetOrAddNode("./", player), player);
    // With an empty path the value lands on the start node.
    Nodes().SetData("", std::make_shared<VarBool>(true), player);
    EXPECT_EQ(player->ToString(), "<Root>.Player: [Boolean] True");
}

TEST_F(DataNodeManagerTest, PathsFromAStartNodeWalkBelowIt)
{
    const DataNodeHandle player = Nodes().GetOrAddNode("Player");
    Nodes().SetData("Bag.Coins", std::make_shared<VarLong>(std::int64_t{3}), player);
    ASSERT_NE(Nodes().GetData<VarLong>("Bag.Coins", player), nullptr);
    ASSERT_NE(Nodes().GetData<VarLong>("Player.Bag.Coins"), nullptr);
    EXPECT_EQ(Nodes().GetData<VarLong>("Bag.Coins", player)->Value(), 3);
    EXPECT_EQ(Nodes().GetData<VarLong>("Player.Bag.Coins")->Value(), 3);
    // The path was walked from Player, so nothing named Bag appeared below the root.
    EXPECT_FALSE(Nodes().GetNode("Bag"));
}

TEST_F(DataNodeManagerTest, ReadingAMissingNodeNamesThePathAndTheStartNode)
{
    const DataNodeHandle player = Nodes().GetOrAddNode("Player");
    // Without a start node the message leaves the node name empty; with one, as in the next check,
    // it gives that node's full name.
    EXPECT_EQ(ThrownMessage([&] { Nodes().GetData("No.Such"); }), "Data node is not exist, path 'No.Such', node ''.");
    EXPECT_EQ(ThrownMessage([&] { Nodes().GetData<VarInt>("Gold", player); }),
              "Data node is not exist, path 'Gold', node '<Root>.Player'.");
    // The failed read did not create the node, unlike SetData and GetOrAddNode.
    EXPECT_FALSE(Nodes().GetNode("Player.Gold"));
}

TEST_F(DataNodeManagerTest, ReadingAsAnotherKindThrowsAndAMissingValueIsNull)
{
    Nodes().SetData("Name", std::make_shared<VarString>(std::string("Ann")));
    Nodes().GetOrAddNode("Empty");
    // A value of another kind is an error, while a node without a value gives null for the kind
    // asked for.
    EXPECT_THROW(Nodes().GetData<VarInt>("Name"), QuillborneFrameworkException);
    EXPECT_EQ(Nodes().GetData<VarInt>("Empty"), nullptr);
    EXPECT_EQ(Nodes().GetNode("Empty")->GetData<VarInt>(), nullptr);
    ASSERT_NE(Nodes().GetData<VarString>("Name"), nullptr);
    EXPECT_EQ(Nodes().GetData<VarString>("Name")->Value(), "Ann");
}

TEST_F(DataNodeManagerTest, SettingNullDropsTheValue)
{
    Nodes().SetData("Flag", std::make_shared<VarBool>(false));
    // Null is accepted as a value: the variable is dropped but the node stays and can still be
    // found.
    Nodes().SetData("Flag", nullptr);
    EXPECT_EQ(Nodes().GetData("Flag"), nullptr);
    EXPECT_EQ(Nodes().GetNode("Flag")->ToString(), "<Root>.Flag: <Null>");
}

// ---- Children ----

TEST_F(DataNodeManagerTest, NamesWithASeparatorOrNothingAreRefusedAndChangeNothing)
{
    const DataNodeHandle root = Nodes().Root();
    // The child methods take one plain name and not a path, so any separator is refused, even a
    // lone dot that a path would ignore.
    for (const char* name : {"", "a.b", "a/b", "a\\b", "."}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(ThrownMessage([&] { root->GetChild(name); }), "Name is invalid.");
        EXPECT_EQ(ThrownMessage([&] { root->HasChild(name); }), "Name is invalid.");
        EXPECT_EQ(ThrownMessage([&] { root->GetOrAddChild(name); }), "Name is invalid.");
        EXPECT_EQ(ThrownMessage([&] { root->RemoveChild(name); }), "Name is invalid.");
    }
    // GetOrAddChild checks the name before it adds anything.
    EXPECT_EQ(root->ChildCount(), 0);
}

TEST_F(DataNodeManagerTest, ChildrenKeepInsertionOrderAndIndexesOutOfRangeFindNothing)
{
    const DataNodeHandle root = Nodes().Root();
    const DataNodeHandle b = root->GetOrAddChild("b");
    const DataNodeHandle a = root->GetOrAddChild("a");
    // Asking for an existing name returns that child and leaves its place in the order alone.
    EXPECT_EQ(root->GetOrAddChild("b"), b);
    EXPECT_EQ(root->GetAllChild(), (std::vector<DataNodeHandle>{b, a}));
    EXPECT_EQ(root->GetChild(1), a);
    EXPECT_TRUE(root->HasChild("a"));
    EXPECT_FALSE(root->HasChild("c"));
    for (int index : {-1, 2, 100}) {
        SCOPED_TRACE(index);
        EXPECT_FALSE(root->HasChild(index));
        EXPECT_FALSE(root->GetChild(index));
        // Removing at an index outside the range does nothing and does not throw; the count after
        // the loop confirms it.
        root->RemoveChild(index);
    }
    EXPECT_EQ(root->ChildCount(), 2);
}

TEST_F(DataNodeManagerTest, GetAllChildIntoAListReplacesItsContents)
{
    const DataNodeHandle root = Nodes().Root();
    // Filled beforehand, so appending to the list would show up as extra entries.
    std::vector<DataNodeHandle> results{root, root, root};
    const DataNodeHandle x = root->GetOrAddChild("x");
    root->GetAllChild(&results);
    EXPECT_EQ(results, std::vector<DataNodeHandle>{x});
    // A node without children still empties the list it is given.
    x->GetAllChild(&results);
    EXPECT_TRUE(results.empty());
    EXPECT_TRUE(x->GetAllChild().empty());
    EXPECT_EQ(ThrownMessage([&] { root->GetAllChild(nullptr); }), "Results is invalid.");
}

// ---- Removal and stale handles ----

TEST_F(DataNodeManagerTest, RemovingANodeReleasesItsSubtreeAndItsHandlesGoStale)
{
    Nodes().SetData("Player.Gold", std::make_shared<VarInt>(5));
    const DataNodeHandle player = Nodes().GetNode("Player");
    const DataNodeHandle gold = Nodes().GetNode("Player.Gold");
    // Read while the whole tree exists, so the difference after the removal counts exactly the
    // released nodes.
    const std::int32_t inUse = NodesInUse();

    Nodes().RemoveNode("Player");

    // Player and its child Gold.
    EXPECT_EQ(NodesInUse(), inUse - 2);
    EXPECT_FALSE(player.IsValid());
    EXPECT_FALSE(gold);
    EXPECT_EQ(gold.Get(), nullptr);
    // Get gives null for a stale handle, but the arrow operator throws, so a call through it fails
    // with a message and does not touch the released node.
    EXPECT_EQ(ThrownMessage([&] { gold->GetData(); }), "Data node is invalid.");
    EXPECT_EQ(Nodes().Root()->ChildCount(), 0);
}

TEST_F(DataNodeManagerTest, AStaleHandleNeverReachesTheNodeThatReusedItsMemory)
{
    Nodes().SetData("Player.Gold", std::make_shared<VarInt>(5));
    const DataNodeHandle oldGold = Nodes().GetNode("Player.Gold");
    // Kept only to compare addresses later; it is not dereferenced once the node is gone.
    const IDataNode* oldAddress = oldGold.Get();
    Nodes().RemoveNode("Player");

    Nodes().SetData("Enemy.Gold", std::make_shared<VarInt>(9));
    const DataNodeHandle newGold = Nodes().GetNode("Enemy.Gold");

    // The pool hands the released memory out again: exactly the case a raw pointer gets wrong.
    ASSERT_EQ(newGold.Get(), oldAddress);
    EXPECT_FALSE(oldGold);
    // Both handles have referred to the same address, so their equality has to depend on more than
    // the pointer.
    EXPECT_NE(oldGold, newGold);
    EXPECT_THROW(oldGold->SetData(nullptr), QuillborneFrameworkException);
    ASSERT_NE(Nodes().GetData<VarInt>("Enemy.Gold"), nullptr);
    // The refused write through the old handle left the new node's value alone.
    EXPECT_EQ(Nodes().GetData<VarInt>("Enemy.Gold")->Value(), 9);
}

TEST_F(DataNodeManagerTest, SettingARemovedPathAgainBuildsFreshNodes)
{
    Nodes().SetData("Player.Gold", std::make_shared<VarInt>(5));
    Nodes().RemoveNode("Player");
    EXPECT_FALSE(Nodes().GetNode("Player.Gold"));
    Nodes().SetData("Player.Gold", std::make_shared<VarInt>(6));
    // The new Player has just this one child, so nothing of the removed subtree came back with it.
    EXPECT_EQ(Nodes().GetNode("Player")->ChildCount(), 1);
    EXPECT_EQ(Nodes().GetNode("Player.Gold")->ToString(), "<Root>.Player.Gold: [Int32] 6");
}

TEST_F(DataNodeManagerTest, RemovingFromAStartNodeOrWithAnEmptyPath)
{
    // GetOrAddNode returns the last node of the path, so this handle refers to Coins.
    const DataNodeHandle player = Nodes().GetOrAddNode("Player.Bag.Coins");
    const DataNodeHandle bag = Nodes().GetNode("Player.Bag");
    // Removing a path that does not exist does nothing.
    Nodes().RemoveNode("Missing.Piece");
    Nodes().RemoveNode("Coins", bag);
    EXPECT_EQ(bag->ChildCount(), 0);
    // An empty path names the start node, so bag itself is removed from Player.
    Nodes().RemoveNode("", bag);
    EXPECT_FALSE(bag);
    EXPECT_EQ(Nodes().GetNode("Player")->ChildCount(), 0);
    // Stale since Coins was removed above; the Player node is still there.
    EXPECT_FALSE(player);
}

TEST_F(DataNodeManagerTest, TheRootIsNeverRemoved)
{
    Nodes().SetData("", std::make_shared<VarInt>(1));
    Nodes().GetOrAddNode("Child");
    const DataNodeHandle root = Nodes().Root();
    // The root is named here in three ways: by an empty path, by separators only, and as an
    // explicit start node. None of the calls removes it or touches its value and child.
    Nodes().RemoveNode("");
    Nodes().RemoveNode("///");
    Nodes().RemoveNode("", root);
    EXPECT_TRUE(root);
    EXPECT_EQ(root->ChildCount(), 1);
    EXPECT_EQ(root->ToString(), "<Root>: [Int32] 1");
}

TEST_F(DataNodeManagerTest, ClearLeavesTheRootEmptyButAlive)
{
    Nodes().SetData("", std::make_shared<VarInt>(1));
    Nodes().SetData("A.B", std::make_shared<VarInt>(2));
    const DataNodeHandle b = Nodes().GetNode("A.B");
    const DataNodeHandle root = Nodes().Root();
    Nodes().Clear();
    // The handle taken before Clear still works, so the root is emptied in place and not replaced.
    EXPECT_TRUE(root);
    EXPECT_EQ(root->FullName(), "<Root>");
    EXPECT_EQ(root->ChildCount(), 0);
    EXPECT_EQ(root->GetData(), nullptr);
    EXPECT_FALSE(b);
}

TEST_F(DataNodeManagerTest, ANodeClearDropsValueAndChildrenButKeepsTheNode)
{
    const DataNodeHandle a = Nodes().GetOrAddNode("A");
    Nodes().SetData("A", std::make_shared<VarInt>(2));
    const DataNodeHandle child = Nodes().GetOrAddNode("A.B.C");
    // Releases everything below A, down to C, while A keeps its name and its place under the root.
    a->Clear();
    EXPECT_TRUE(a);
    EXPECT_EQ(a->Name(), "A");
    EXPECT_EQ(a->Parent(), Nodes().Root());
    EXPECT_EQ(a->ToString(), "<Root>.A: <Null>");
    EXPECT_FALSE(child);
}

TEST_F(DataNodeManagerTest, EmptyOrStaleStartNodesAreRefused)
{
    const DataNodeHandle gone = Nodes().GetOrAddNode("Gone");
    Nodes().RemoveNode("Gone");
    // An empty handle and a stale one are treated alike. Neither falls back to the root, which is
    // the start only when the argument is left out.
    for (const DataNodeHandle& start : {DataNodeHandle(), gone}) {
        EXPECT_EQ(ThrownMessage([&] { Nodes().GetData("x", start); }), "Data node is invalid.");
        EXPECT_EQ(ThrownMessage([&] { Nodes().SetData("x", nullptr, start); }), "Data node is invalid.");
        EXPECT_EQ(ThrownMessage([&] { Nodes().GetNode("x", start); }), "Data node is invalid.");
        EXPECT_EQ(ThrownMessage([&] { Nodes().GetOrAddNode("x", start); }), "Data node is invalid.");
        EXPECT_EQ(ThrownMessage([&] { Nodes().RemoveNode("x", start); }), "Data node is invalid.");
    }
    // The start node is checked before the path is walked, so even SetData and GetOrAddNode left
    // nothing behind.
    EXPECT_EQ(Nodes().Root()->ChildCount(), 0);
}

TEST_F(DataNodeManagerTest, AVeryDeepTreeIsBuiltNamedAndReleasedWithoutRecursion)
{
    // Deep enough that a call per level would be likely to exhaust the stack, whether in building
    // the name or in releasing the nodes.
    constexpr int depth = 200000;
    std::string path;
    for (int i = 0; i < depth; ++i) path += "n/";
    const DataNodeHandle deepest = Nodes().GetOrAddNode(path);
    // Each level adds a dot and one letter to the six characters of the root: 6 + 400000 = 400006.
    EXPECT_EQ(deepest->FullName().size(), std::string("<Root>").size() + 2 * depth);
    const std::int32_t inUse = NodesInUse();
    Nodes().RemoveNode("n");
    // Removing the topmost n releases the whole chain of 200000 nodes; the root stays in use.
    EXPECT_EQ(NodesInUse(), inUse - depth);
    EXPECT_FALSE(deepest);
}

// ---- Module ----

TEST_F(DataNodeManagerTest, TheModuleIsOneInstanceOfPriorityFifty)
{
    // Priority and NeedUpdate are called on the concrete class, so the interface reference is cast
    // down first.
    auto* module = dynamic_cast<DataNodeManager*>(&Nodes());
    ASSERT_NE(module, nullptr);
    EXPECT_EQ(FrameworkBoot::GetModule<IDataNodeManager>(), &Nodes());
    EXPECT_EQ(module->Priority(), 50);
    EXPECT_FALSE(module->NeedUpdate());
    EXPECT_EQ(DataNodeManager::RootName, "<Root>");
    EXPECT_EQ(Nodes().Root()->Name(), "<Root>");
}

TEST_F(DataNodeManagerTest, ShutdownGivesTheWholeTreeBack)
{
    Nodes().SetData("Player.Gold", std::make_shared<VarInt>(5));
    const DataNodeHandle root = Nodes().Root();
    const DataNodeHandle gold = Nodes().GetNode("Player.Gold");
    // Unlike Clear, this releases the root too, so its handle goes stale with the others.
    FrameworkBoot::Shutdown();
    EXPECT_FALSE(root);
    EXPECT_FALSE(gold);

    // A restarted framework starts from an empty tree.
    auto* fresh = FrameworkBoot::GetModule<IDataNodeManager>();
    // The module comes back without a second registration, so that outlasts Shutdown. TearDown
    // then shuts this new instance down.
    ASSERT_NE(fresh, nullptr);
    EXPECT_FALSE(fresh->GetNode("Player"));
}

TEST(DataNodeManager, AManagerDestroyedWithoutShutdownStillReturnsItsNodes)
{
    const std::int32_t before = NodesInUse();
    // Declared outside the block so that it outlives the manager and can be tested afterwards.
    DataNodeHandle leaf;
    {
        DataNodeManager manager;
        leaf = manager.GetOrAddNode("a.b.c");
        manager.SetData("a.d", std::make_shared<VarInt>(1));
        // The root, a, b, c and d; the manager takes its root from the pool as well.
        EXPECT_EQ(NodesInUse(), before + 5);
    }
    // No Shutdown was called, so the nodes were returned by the manager's destructor.
    EXPECT_EQ(NodesInUse(), before);
    EXPECT_FALSE(leaf);
}

TEST(DataNodeManager, AShutDownManagerRefusesWork)
{
    DataNodeManager manager;
    manager.Shutdown();
    EXPECT_FALSE(manager.Root());
    // The call starts at the root by default, and the root is gone, so the error is the one for an
    // invalid start node.
    EXPECT_EQ(ThrownMessage([&] { manager.GetData("a"); }), "Data node is invalid.");
    EXPECT_EQ(ThrownMessage([&] { manager.SetData("a", nullptr); }), "Data node is invalid.");
    // A repeated Shutdown has to be harmless, as does the destructor that runs right after it.
    manager.Shutdown();
}

}  // namespace
}  // namespace Quillborne::Framework::DataNode::Testing
