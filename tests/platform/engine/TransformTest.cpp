// The transform every scene object owns: its values and its view of the scene tree.
#include "tests/support/EngineFixture.h"

#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"

#include <gtest/gtest.h>

namespace {

using Engine::Quaternion;
using Engine::Vector3;

using TransformTest = EngineTest;

TEST_F(TransformTest, ANewObjectSitsAtTheOriginUnturnedAtUnitScale)
{
    Engine::Transform& tr = world().CreateObject("a")->transform();
    EXPECT_EQ(tr.localPosition(), (Vector3{0, 0, 0}));
    EXPECT_EQ(tr.localRotation(), Quaternion::Identity());
    EXPECT_EQ(tr.localScale(), (Vector3{1, 1, 1}));
}

TEST_F(TransformTest, KeepsWhatIsSetAndBelongsToItsObject)
{
    Engine::SceneObject* object = world().CreateObject("a");
    Engine::Transform& tr = object->transform();
    tr.SetLocalPosition({1, 2, 3});
    tr.SetLocalRotation({0, 0.70710677f, 0, 0.70710677f});
    tr.SetLocalScale({2, 2, 0.5f});
    EXPECT_EQ(&tr.sceneObject(), object);
    EXPECT_EQ(object->transform().localPosition(), (Vector3{1, 2, 3}));
    EXPECT_EQ(object->transform().localRotation(), (Quaternion{0, 0.70710677f, 0, 0.70710677f}));
    EXPECT_EQ(object->transform().localScale(), (Vector3{2, 2, 0.5f}));
}

TEST_F(TransformTest, ParentAndChildrenFollowTheSceneTree)
{
    Engine::SceneObject* parent = world().CreateObject("parent");
    Engine::SceneObject* first = world().CreateObject("first");
    Engine::SceneObject* second = world().CreateObject("second");
    first->SetParent(parent);
    second->SetParent(parent);

    EXPECT_EQ(parent->transform().parent(), nullptr);
    EXPECT_EQ(first->transform().parent(), &parent->transform());
    ASSERT_EQ(parent->transform().childCount(), 2);
    EXPECT_EQ(parent->transform().GetChild(0), &first->transform());
    EXPECT_EQ(parent->transform().GetChild(1), &second->transform());
    EXPECT_EQ(parent->transform().GetChild(2), nullptr);
    EXPECT_EQ(parent->transform().GetChild(-1), nullptr);

    second->SetAsFirstSibling();
    EXPECT_EQ(parent->transform().GetChild(0), &second->transform());
    first->SetParent(nullptr);
    EXPECT_EQ(first->transform().parent(), nullptr);
    EXPECT_EQ(parent->transform().childCount(), 1);
}

TEST_F(TransformTest, ReparentingKeepsTheLocalValues)
{
    Engine::SceneObject* parent = world().CreateObject("parent");
    Engine::SceneObject* child = world().CreateObject("child");
    child->transform().SetLocalPosition({4, 5, 6});
    child->SetParent(parent);
    EXPECT_EQ(child->transform().localPosition(), (Vector3{4, 5, 6}));
}

}  // namespace
