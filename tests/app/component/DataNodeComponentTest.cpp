// The data node facade against the tree it fronts: values and nodes set through one are read
// through the other, from the root or from a given node, and the tree's refusals pass through.
#include "app/component/DataNodeComponent.h"

#include "kernel/module/FrameworkBoot.h"
#include "kernel/variable/Variable.h"
#include "services/datanode/IDataNodeManager.h"
#include "tests/app/FacadeFixture.h"
#include "tests/support/ThrownMessage.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace Quillborne::AppComponent {
namespace {

using Framework::FrameworkBoot;
using Framework::VarBool;
using Framework::VarInt;
using Framework::VarString;
using Framework::DataNode::IDataNodeManager;
using Testing::ThrownMessage;

class DataNodeComponentTest : public FacadeTest {};

TEST_F(DataNodeComponentTest, ValuesAndNodesPassBothWaysBetweenTheFacadeAndTheTree)
{
    DataNodeComponent* nodes = DataNodeComponent::LockSingleton();
    ASSERT_NE(nodes, nullptr);
    IDataNodeManager& module = *FrameworkBoot::GetModule<IDataNodeManager>();
    EXPECT_EQ(nodes->Root(), module.Root());
    EXPECT_EQ(nodes->Root()->Name(), "<Root>");

    // From the root, every separator the tree knows.
    nodes->SetData<VarBool>("App.IsFirstTimeRunning", true);
    nodes->SetData("Player/Gold", std::make_shared<VarInt>(250));
    module.SetData("Player\\Name", std::make_shared<VarString>("Mira"));
    EXPECT_TRUE(module.GetData<VarBool>("App.IsFirstTimeRunning")->Value());
    EXPECT_EQ(nodes->GetData<VarInt>("Player.Gold")->Value(), 250);
    EXPECT_EQ(nodes->GetData("Player.Name"), module.GetData("Player.Name"));
    EXPECT_EQ(nodes->GetNode("Player"), module.GetNode("Player"));
    EXPECT_FALSE(nodes->GetNode("Player.Absent"));

    // From a given node.
    const auto player = nodes->GetNode("Player");
    EXPECT_EQ(nodes->GetData<VarInt>("Gold", player)->Value(), 250);
    nodes->SetData<VarInt>("Level", 7, player);
    EXPECT_EQ(module.GetData<VarInt>("Player.Level")->Value(), 7);
    EXPECT_EQ(nodes->GetData("Level", player), module.GetData("Player.Level"));
    const auto bag = nodes->GetOrAddNode("Bag.Slot1", player);
    EXPECT_EQ(module.GetNode("Player.Bag.Slot1"), bag);
    EXPECT_EQ(nodes->GetNode("Bag.Slot1", player), bag);
    EXPECT_EQ(nodes->GetOrAddNode("Player.Bag.Slot1"), bag);
    nodes->RemoveNode("Bag", player);
    EXPECT_FALSE(module.GetNode("Player.Bag"));
    nodes->RemoveNode("Player.Level");
    EXPECT_FALSE(module.GetNode("Player.Level"));

    // The tree's refusals reach the caller unchanged.
    EXPECT_EQ(ThrownMessage([&] { (void)nodes->GetData("Player.Missing"); }),
              "Data node is not exist, path 'Player.Missing', node ''.");
    EXPECT_EQ(ThrownMessage([&] { (void)nodes->GetData("Gold", nodes->GetNode("Nowhere")); }), "Data node is invalid.");
    EXPECT_NE(ThrownMessage([&] { (void)nodes->GetData<VarString>("Player.Gold"); }), "(nothing thrown)");

    nodes->Clear();
    EXPECT_EQ(module.Root()->ChildCount(), 0);
}

}  // namespace
}  // namespace Quillborne::AppComponent
