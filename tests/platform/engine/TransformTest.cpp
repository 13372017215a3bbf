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
    // Read back through the object rather than through tr, which shows that transform() hands out
    // the object's own transform and not a copy.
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
    // An index outside 0 to childCount() - 1 gives null on either side; with two children, both 2
    // and -1 are outside.
    EXPECT_EQ(parent->transform().GetChild(2), nullptr);
    EXPECT_EQ(parent->transform().GetChild(-1), nullptr);

    // No frame runs between a change to the tree and these checks, so the transform's view of its
    // children has to follow at once.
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
    // Without a second argument SetParent leaves the local values as they are. The parent is at
    // the origin here; a later test uses parents that are moved, turned and scaled.
    child->SetParent(parent);
    EXPECT_EQ(child->transform().localPosition(), (Vector3{4, 5, 6}));
}

// ---- World space ----

void ExpectNear(const Vector3& actual, const Vector3& expected, const char* what)
{
    // The tolerance is absolute and applies to each axis, as quarter turns go through rounded
    // sines and cosines. The label tells which value failed, since a failure is reported at these
    // lines and not at the caller's.
    EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-4f) << what;
}

TEST_F(TransformTest, WorldSpaceGoesThroughEveryParentInOrder)
{
    // A parent turned a quarter about z (x goes to y), scaled by 2, at (10, 0, 0); a child
    // at (1, 0, 0) scaled by 3 and turned a quarter again; a point (1, 0, 0) of the child.
    struct Case {
        const char* name;
        Vector3 parentPosition;
        Quaternion parentRotation;
        Vector3 parentScale;
        Vector3 childWorld;
        Vector3 pointWorld;
    };
    const Quaternion quarter = Quaternion::AngleAxis(90, {0, 0, 1});
    // Scale comes first, then rotation, then position, from the child outwards. In the last row
    // the point (1, 0, 0) becomes (3, 0, 0), turns to (0, 3, 0) and moves to (1, 3, 0) in the
    // parent's space; the parent makes that (2, 6, 0), turns it to (-6, 2, 0) and moves it to (4,
    // 2, 0). An empty rotation has to mean no turn for the other rows to hold.
    const Case cases[] = {
        {"identity", {}, {}, {1, 1, 1}, {1, 0, 0}, {1, 3, 0}},
        {"moved", {10, 0, 0}, {}, {1, 1, 1}, {11, 0, 0}, {11, 3, 0}},
        {"scaled", {10, 0, 0}, {}, {2, 2, 2}, {12, 0, 0}, {12, 6, 0}},
        {"turned and scaled", {10, 0, 0}, quarter, {2, 2, 2}, {10, 2, 0}, {4, 2, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case makes a new pair under the same names, so no values carry over from the case
        // before.
        Engine::SceneObject* parent = world().CreateObject("parent");
        Engine::SceneObject* child = world().CreateObject("child");
        child->SetParent(parent);
        parent->transform().SetLocalPosition(c.parentPosition);
        parent->transform().SetLocalRotation(c.parentRotation);
        parent->transform().SetLocalScale(c.parentScale);
        child->transform().SetLocalPosition({1, 0, 0});
        child->transform().SetLocalRotation(quarter);
        child->transform().SetLocalScale({3, 3, 3});
        const Engine::Transform& tr = child->transform();
        ExpectNear(tr.position(), c.childWorld, "position");
        ExpectNear(tr.TransformPoint({1, 0, 0}), c.pointWorld, "point");
        // The inverse undoes the steps in reverse order, parent first: (4, 2, 0) goes back through
        // (1, 3, 0) in the parent's space to (1, 0, 0).
        ExpectNear(tr.InverseTransformPoint(c.pointWorld), {1, 0, 0}, "back");
        // Scales multiply axis by axis, so 2 and 3 give 6.
        ExpectNear(tr.lossyScale(), Vector3::Scale(c.parentScale, {3, 3, 3}), "scale");
        // The child's own quarter turn takes x to y before the parent's rotation applies; the
        // other order would be wrong for turns about different axes.
        ExpectNear(tr.rotation() * Vector3{1, 0, 0}, parent->transform().rotation() * Vector3{0, 1, 0}, "rotation");
        // A direction is only turned: it keeps its length even though the child is scaled by at
        // least 3.
        ExpectNear(tr.TransformDirection({1, 0, 0}), tr.rotation() * Vector3{1, 0, 0}, "direction");
    }
}

TEST_F(TransformTest, SettingWorldValuesWritesTheLocalOnesThatGiveThem)
{
    Engine::SceneObject* parent = world().CreateObject("parent");
    Engine::SceneObject* child = world().CreateObject("child");
    child->SetParent(parent);
    parent->transform().SetLocalPosition({5, 5, 0});
    parent->transform().SetLocalRotation(Quaternion::Euler(0, 0, 90));
    parent->transform().SetLocalScale({2, 2, 2});
    // Undoing the parent gives the local place: (5, 9, 1) less (5, 5, 0) is (0, 4, 1), turned back
    // a quarter (4, 0, 1), halved (2, 0, 0.5).
    child->transform().SetPosition({5, 9, 1});
    ExpectNear(child->transform().localPosition(), {2, 0, 0.5f}, "local");
    ExpectNear(child->transform().position(), {5, 9, 1}, "world");
    const Quaternion wanted = Quaternion::Euler(0, 30, 0);
    child->transform().SetRotation(wanted);
    // Rotations are compared by what they do to a vector, because a quaternion and its negative
    // are the same turn but differ in every component.
    ExpectNear(child->transform().rotation() * Vector3{0, 0, 1}, wanted * Vector3{0, 0, 1}, "rotation");
}

TEST_F(TransformTest, ReparentingKeepsLocalValuesUnlessTheWorldPlaceIsToStay)
{
    Engine::SceneObject* from = world().CreateObject("from");
    Engine::SceneObject* to = world().CreateObject("to");
    from->transform().SetLocalPosition({1, 2, 3});
    to->transform().SetLocalPosition({-4, 0, 0});
    to->transform().SetLocalRotation(Quaternion::Euler(0, 0, 90));
    to->transform().SetLocalScale({2, 4, 1});
    for (bool stays : {false, true}) {
        SCOPED_TRACE(stays ? "world place stays" : "local values stay");
        Engine::SceneObject* child = world().CreateObject("child");
        child->SetParent(from);
        child->transform().SetLocalPosition({1, 0, 0});
        child->transform().SetLocalScale({4, 4, 4});
        // The child is at (2, 2, 3) in the world, which is (1, -1.5, 3) in the space of the new
        // parent. Keeping the place therefore has to rewrite the local position.
        const Vector3 world = child->transform().position();
        child->SetParent(to, stays);
        ASSERT_EQ(child->Parent(), to);
        if (stays) {
            ExpectNear(child->transform().position(), world, "position");
            // The new parent scales each axis differently, so no single common factor could
            // restore this scale.
            ExpectNear(child->transform().lossyScale(), {4, 4, 4}, "scale");
            // The old parent was not turned and the new one is, so the child's local rotation has
            // to cancel a quarter turn.
            ExpectNear(child->transform().rotation() * Vector3{1, 0, 0}, {1, 0, 0}, "rotation");
        } else {
            ExpectNear(child->transform().localPosition(), {1, 0, 0}, "local");
            ExpectNear(child->transform().localScale(), {4, 4, 4}, "local scale");
        }
    }
    Engine::SceneObject* below = world().CreateObject("below");
    below->SetParent(to);
    // The new parent would be a child of the object itself, which would close a loop. The call
    // asks for the world place to stay, yet the local position must not be rewritten when the
    // parent is refused.
    to->SetParent(below, true);
    EXPECT_EQ(to->Parent(), nullptr) << "a refused parent changes nothing";
    ExpectNear(to->transform().localPosition(), {-4, 0, 0}, "refused");
}

}  // namespace
