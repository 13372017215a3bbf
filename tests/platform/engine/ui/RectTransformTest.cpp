// The layout rectangle: sizes from the parent, the anchored position against the local one,
// children that keep their place when the parent changes, and world corners.
#include "platform/engine/Screen.h"
#include "tests/platform/engine/ui/UITestKit.h"

#include <gtest/gtest.h>

namespace {

using namespace UITestKit;
using Engine::Rect;
using Engine::RectTransform;
using Engine::Vector3;

class RectTransformTest : public UITest {
protected:
    // A 400 x 200 parent with its pivot at (0.25, 0.5), so its rectangle runs from (-100, -100) to (300, 100).
    RectTransform& Parent()
    {
        SceneObject* object = world().CreateObject("Parent");
        auto* rect = object->AddComponent<RectTransform>();
        rect->SetSizeDelta({400, 200});
        rect->SetPivot({0.25f, 0.5f});
        return *rect;
    }
    // The object is put under its parent before it gets the rectangle, because a new rectangle
    // works out its anchored position from the parent it finds.
    RectTransform& Child(RectTransform& parent, const char* name = "Child")
    {
        SceneObject* object = world().CreateObject(name);
        object->SetParent(&parent.sceneObject());
        return *object->AddComponent<RectTransform>();
    }
};

// The size is the anchors' span of the parent plus the size delta, and the rectangle starts at
// minus the pivot times that size. Anchored zero is the point between the anchors at the pivot's
// share.
TEST_F(RectTransformTest, SizeAndAnchoredPositionFollowTheAnchorsInTheParent)
{
    struct Case {
        const char* name;
        Vector2 anchorMin, anchorMax, pivot, sizeDelta;
        Rect rect;
        Vector2 localForZeroAnchored;
    };
    // The margin case in numbers: 400 - 20 by 200 - 10 gives 380 x 190. With the pivot at the top
    // left, the rectangle starts at (0, -190), and its zero point is the parent's top left corner,
    // (-100, 100).
    const Case cases[] = {
        {"fixed at the middle", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 50}, {-50, -25, 100, 50}, {100, 0}},
        {"fixed at the bottom left", {0, 0}, {0, 0}, {0, 0}, {100, 50}, {0, 0, 100, 50}, {-100, -100}},
        {"stretched over the parent", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-200, -100, 400, 200}, {100, 0}},
        {"stretched less a margin", {0, 0}, {1, 1}, {0, 1}, {-20, -10}, {0, -190, 380, 190}, {-100, 100}},
        {"stretched across the top", {0, 1}, {1, 1}, {0.5f, 1}, {0, 30}, {-200, -30, 400, 30}, {100, 100}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RectTransform& rect = Child(Parent());
        rect.SetAnchorMin(c.anchorMin);
        rect.SetAnchorMax(c.anchorMax);
        rect.SetPivot(c.pivot);
        rect.SetSizeDelta(c.sizeDelta);
        // Set explicitly, since a new rectangle keeps its object's local position, which needn't
        // be anchored zero.
        rect.SetAnchoredPosition({0, 0});
        EXPECT_EQ(rect.rect(), c.rect);
        const Vector3& local = rect.sceneObject().transform().localPosition();
        EXPECT_EQ((Vector2{local.x, local.y}), c.localForZeroAnchored);
        // The object stood at anchored zero, so the shift of 7 and -3 is the new anchored position
        // itself; z has no anchor and passes through unchanged.
        rect.sceneObject().transform().SetLocalPosition({local.x + 7, local.y - 3, 4});
        EXPECT_EQ(rect.anchoredPosition(), (Vector2{7, -3})) << "read back from the local position";
        EXPECT_EQ(rect.anchoredPosition3D(), (Vector3{7, -3, 4}));
    }
}

TEST_F(RectTransformTest, ANewRectangleStartsFromItsObjectsPositionAndParentlessOnesMeasureFromZero)
{
    RectTransform& parent = Parent();
    SceneObject* object = world().CreateObject("Placed");
    object->SetParent(&parent.sceneObject());
    object->transform().SetLocalPosition({30, 40, 5});
    auto* rect = object->AddComponent<RectTransform>();
    EXPECT_EQ(rect->anchoredPosition3D(), (Vector3{-70, 40, 5})) << "the parent's middle is at (100, 0)";
    EXPECT_EQ(rect->rect(), (Rect{-50, -50, 100, 100})) << "100 x 100 until set";
    EXPECT_EQ(parent.anchoredPosition(), (Vector2{0, 0}));
    EXPECT_EQ(parent.parentRect(), nullptr);
    // The anchors now span half of the parent, but half of nothing adds nothing, so the size stays
    // at the size delta.
    parent.SetAnchorMax({1, 1});
    EXPECT_EQ(parent.rect().size(), (Vector2{400, 200})) << "a parent without a rectangle counts as 0 by 0";
}

// The anchored position is what lasts and the local position is what gives way. A change at the
// top therefore has to be carried down to Corner, two levels below, whose anchor sits on a
// rectangle that itself changed.
TEST_F(RectTransformTest, ChangesKeepTheAnchoredPositionsOfTheRectangleAndEveryoneBelow)
{
    RectTransform& parent = Parent();
    RectTransform& stretched = Child(parent, "Stretched");
    stretched.SetAnchorMin({0, 0});
    stretched.SetAnchorMax({1, 1});
    stretched.SetSizeDelta({0, 0});
    stretched.SetAnchoredPosition({5, 5});
    RectTransform& corner = Child(stretched, "Corner");
    corner.SetAnchorMin({1, 1});
    corner.SetAnchorMax({1, 1});
    corner.SetAnchoredPosition({-10, -10});
    const Vector3 cornerWorld = corner.sceneObject().transform().position();

    parent.SetSizeDelta({600, 300});
    parent.SetPivot({0.5f, 0.5f});
    EXPECT_EQ(stretched.anchoredPosition(), (Vector2{5, 5}));
    EXPECT_EQ(stretched.rect().size(), (Vector2{600, 300}));
    EXPECT_EQ(corner.anchoredPosition(), (Vector2{-10, -10}));
    EXPECT_EQ(corner.sceneObject().transform().position(), (Vector3{5 + 300 - 10, 5 + 150 - 10, 0}));
    // Only y tells the two apart: x was 100 + 5 + 200 - 10 = 295 before and is 295 now, while y
    // went from 95 to 145.
    EXPECT_NE(corner.sceneObject().transform().position(), cornerWorld);

    // Both calls move the point that the anchored position is measured from, and the anchor also
    // shrinks the rectangle to 300 x 150. Corner must follow the new top right corner to keep its
    // -10.
    stretched.SetPivot({0, 0});
    stretched.SetAnchorMin({0.5f, 0.5f});
    EXPECT_EQ(stretched.anchoredPosition(), (Vector2{5, 5}));
    EXPECT_EQ(corner.anchoredPosition(), (Vector2{-10, -10}));
}

TEST_F(RectTransformTest, WorldCornersGoThroughTheParentChain)
{
    SceneObject* canvas = MakeCanvas("Canvas");  // the screen in pixels
    SceneObject* panel = MakeBox(canvas, "Panel", {100, 0}, {200, 200});
    panel->transform().SetLocalScale({2, 2, 1});
    SceneObject* box = MakeBox(panel, "Box", {10, 20}, {20, 10});
    box->transform().SetLocalRotation(Engine::Quaternion::AngleAxis(90, {0, 0, 1}));
    // Corners run from the bottom left through the top left and top right to the bottom right,
    // named before the turn. The first is (-10, -5) in the box, (5, -10) once turned, (15, 10) in
    // the panel, and doubled from (640, 960) it lands at (670, 980).
    const auto corners = box->GetComponent<RectTransform>()->GetWorldCorners();
    // The box's middle is at 640 + 2*10, 960 + 2*20; turned a quarter, its 20 x 10 lies upright, doubled.
    const Vector3 expected[4] = {{670, 980, 0}, {650, 980, 0}, {650, 1020, 0}, {670, 1020, 0}};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        // The turn goes through a quaternion, so the results are compared with a tolerance and not
        // exactly.
        EXPECT_NEAR(corners[i].x, expected[i].x, 1e-3f);
        EXPECT_NEAR(corners[i].y, expected[i].y, 1e-3f);
    }
}

}  // namespace
