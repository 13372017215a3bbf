/*
 * Checks how a UI element is kept over a point of the scene, by binding elements to objects or
 * positions, running frames and comparing anchored positions with values worked out by hand. The
 * tests go through the two binder components, or drive a WorldUIBinding directly and call its
 * Update themselves. They cover offsets, the margin around the view, the edge clamp, dirty
 * marking, lost cameras and objects, failed placements and reuse after a despawn. The last test
 * builds a bound component from a JSON template.
 */
#include "tests/ui/world/WorldUIFixture.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/World.h"
#include "platform/engine/assets/SceneObjectTemplate.h"
#include "ui/world/WorldComponents.h"
#include "ui/world/WorldUIBindPos.h"
#include "ui/world/WorldUIBindTransform.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

namespace Quillborne::Framework::UI::Testing {
namespace {

using Engine::Vector2;
using Engine::Vector3;

constexpr float kPixel = 0.05f;  // float noise of the two maps, well under a pixel

void ExpectNear(Vector2 actual, Vector2 expected)
{
    EXPECT_NEAR(actual.x, expected.x, kPixel);
    EXPECT_NEAR(actual.y, expected.y, kPixel);
}

class WorldUIBindingTest : public WorldUITest {
protected:
    // Makes a new binder object on each call, so several bindings can live side by side in one
    // test. The element is handed over last, when the camera, the offset and the followed object
    // are already set.
    WorldUIBindTransform* BindTransform(Engine::Transform* followed, Engine::RectTransform* element,
                                        const Vector3& uiOffset = {})
    {
        auto* bind = world().CreateObject("Binder")->AddComponent<WorldUIBindTransform>();
        bind->WorldCamera = Engine::ObjectHandle<Engine::Camera>(sceneCamera);
        bind->SetUIOffset(uiOffset);
        bind->SetFollowTransform(followed);
        bind->SetTargetUI(element);
        return bind;
    }
    WorldUIBindPos* BindPos(const Vector3& position, Engine::RectTransform* element)
    {
        auto* bind = world().CreateObject("Binder")->AddComponent<WorldUIBindPos>();
        bind->WorldCamera = Engine::ObjectHandle<Engine::Camera>(sceneCamera);
        bind->SetFollowPosition(position);
        bind->SetTargetUI(element);
        return bind;
    }
};

TEST_F(WorldUIBindingTest, ABoundElementSitsOverItsPointAsWorkedOutByHand)
{
    struct Case {
        float x, y;
    };
    // For viewport (0.25, 0.75) the followed point is at (-1.40625, 2.5, 10) in the world, and the
    // element is expected at (-0.25 * 1080, 0.25 * 1920) = (-270, 480).
    for (const Case c : {Case{0.5f, 0.5f}, Case{0.25f, 0.75f}, Case{1.0f, 0.0f}, Case{0.125f, 0.875f}}) {
        SCOPED_TRACE(testing::Message() << "viewport " << c.x << ", " << c.y);
        Engine::RectTransform* element = MakeElement();
        BindTransform(MakeFollowed(AtViewport(c.x, c.y)), element);
        Frame();
        ExpectNear(element->anchoredPosition(), AnchoredFor(c.x, c.y));
        // The followed point lies at depth 10, but that depth must not reach the element: without
        // an offset its local z stays exactly 0.
        EXPECT_EQ(element->sceneObject().transform().localPosition().z, 0);
    }
}

// The world offset moves the followed point before it is projected; the view test still looks
// at the object itself.
TEST_F(WorldUIBindingTest, TheWorldOffsetIsAddedToTheFollowedPointBeforeItIsProjected)
{
    Engine::RectTransform* element = MakeElement();
    Engine::Transform* followed = MakeFollowed(AtViewport(0.5f, 0.5f));
    WorldUIBindTransform* bind = BindTransform(followed, element);
    // A quarter of the view height is 2.5 world units, which lifts the projected point from
    // viewport y 0.5 to 0.75, or 480 canvas units above the centre.
    bind->SetWorldOffset({0, kViewHeight / 4, 0});
    Frame();
    ExpectNear(element->anchoredPosition(), AnchoredFor(0.5f, 0.75f));
    // Only the object moves here. The offset set before still applies, so y stays at 0.75 while x
    // goes to 0.25.
    followed->SetPosition(AtViewport(0.25f, 0.5f));
    Frame();
    ExpectNear(element->anchoredPosition(), AnchoredFor(0.25f, 0.75f));
}

// Within a fifth of the screen past an edge an element follows every move of its object;
// further out it is left alone until something marks it dirty.
TEST_F(WorldUIBindingTest, OnlyAnElementNearTheViewFollowsItsObjectEveryFrame)
{
    struct Case {
        float x;
        bool follows;
    };
    // 1.1 and -0.1 are off the screen but inside the margin of 0.2, while 1.3 and -0.3 are beyond
    // it. Both sides are tried, so a margin kept at one edge only would fail.
    for (const Case c :
         {Case{0.5f, true}, Case{1.1f, true}, Case{-0.1f, true}, Case{1.3f, false}, Case{-0.3f, false}}) {
        SCOPED_TRACE(testing::Message() << "viewport x " << c.x);
        Engine::RectTransform* element = MakeElement();
        Engine::Transform* followed = MakeFollowed(AtViewport(c.x, 0.5f));
        WorldUIBindTransform* bind = BindTransform(followed, element);
        Frame();  // the first placement happens anyway: the binding is dirty
        ExpectNear(element->anchoredPosition(), AnchoredFor(c.x, 0.5f));
        for (int frame = 1; frame <= 3; ++frame) {
            // The object climbs through viewport y 0.625, 0.75 and 0.875. x stays as it is, so
            // whether the element follows depends on the case's x alone.
            followed->SetPosition(AtViewport(c.x, 0.5f + 0.125f * static_cast<float>(frame)));
            Frame();
            // An element beyond the margin is expected to keep the y of its first placement in all
            // three frames.
            const float y = c.follows ? 0.5f + 0.125f * static_cast<float>(frame) : 0.5f;
            ExpectNear(element->anchoredPosition(), AnchoredFor(c.x, y));
        }
        EXPECT_EQ(bind->IsWorldPositionInView(followed->position()), c.follows);
        // zPos is the point's depth in front of the scene camera, and AtViewport puts its points
        // at depth 10.
        EXPECT_NEAR(bind->zPos(), 10, 1e-4);
        // Marking the binding dirty forces a placement even beyond the margin, so the element
        // catches up with the object's last position, y 0.875, which is 720 above the centre.
        bind->SetDirty();
        Frame();
        ExpectNear(element->anchoredPosition(), AnchoredFor(c.x, 0.875f));
    }
}

TEST_F(WorldUIBindingTest, AStandingObjectLeavesItsElementExactlyWhereItWasWhateverTheOffset)
{
    // The second offset has a z of its own, which must arrive in the element's local z, and the
    // last one has a fraction that would show up rounding.
    for (const Vector3 offset : {Vector3{0, 0, 0}, Vector3{12.5f, -30, 4}, Vector3{-200, 75.25f, 0}}) {
        SCOPED_TRACE(testing::Message() << "offset " << offset.x << ", " << offset.y << ", " << offset.z);
        Engine::RectTransform* element = MakeElement();
        BindTransform(MakeFollowed(AtViewport(0.3f, 0.6f)), element, offset);
        Frame();
        const Vector3 first = element->sceneObject().transform().localPosition();
        ExpectNear(element->anchoredPosition(), AnchoredFor(0.3f, 0.6f) + Vector2{offset.x, offset.y});
        EXPECT_EQ(first.z, offset.z);
        for (int frame = 0; frame < 5; ++frame) {
            Frame();
            // The comparison is exact on purpose. If a frame added the offset again or started
            // from the element's last position, the element would creep by small steps that a
            // tolerance could hide.
            EXPECT_EQ(element->sceneObject().transform().localPosition(), first);
        }
    }
}

// Only a transform binding is clamped; a position binding never is, even with the rectangle set
// on its component, or left in a binding that followed an object before.
TEST_F(WorldUIBindingTest, TheEdgeClampHoldsAnObjectLeavingToTheRightInTransformModeOnly)
{
    Engine::RectTransform* clamped = MakeElement("Clamped");
    Engine::Transform* followed = MakeFollowed(AtViewport(0.5f, 0.5f));
    auto* bind = world().CreateObject("Binder")->AddComponent<WorldUIBindTransform>();
    bind->WorldCamera = Engine::ObjectHandle<Engine::Camera>(sceneCamera);
    // The edges are in the element's anchored units, not in viewport or world units.
    bind->m_HasEdge = true;
    bind->m_EdgeMinX = -300;
    bind->m_EdgeMaxX = 300;
    bind->m_EdgeMinY = -800;
    bind->m_EdgeMaxY = 800;
    bind->SetFollowTransform(followed);
    bind->SetTargetUI(clamped);

    Engine::RectTransform* free = MakeElement("Free");
    auto* pos = world().CreateObject("PosBinder")->AddComponent<WorldUIBindPos>();
    pos->WorldCamera = Engine::ObjectHandle<Engine::Camera>(sceneCamera);
    pos->m_HasEdge = true;
    pos->m_EdgeMinX = -300;
    pos->m_EdgeMaxX = 300;
    pos->SetTargetUI(free);

    float lastFree = 0;
    // Unclamped, these points give x = 0, 216, 432 and 648. The first two lie inside the limit of
    // 300 and must pass unchanged; the last two must stop at 300 in transform mode and go on in
    // position mode.
    for (const float x : {0.5f, 0.7f, 0.9f, 1.1f}) {
        SCOPED_TRACE(testing::Message() << "viewport x " << x);
        followed->SetPosition(AtViewport(x, 0.5f));
        pos->SetFollowPosition(AtViewport(x, 0.5f));
        Frame();
        const float expected = AnchoredFor(x, 0.5f).x;
        EXPECT_NEAR(clamped->anchoredPosition().x, std::min(expected, 300.0f), kPixel);
        EXPECT_NEAR(free->anchoredPosition().x, expected, kPixel);
        lastFree = free->anchoredPosition().x;
    }
    // The clamp yields the limit itself, so this can be compared exactly, unlike the projected
    // values above.
    EXPECT_EQ(clamped->anchoredPosition().x, 300);
    EXPECT_GT(lastFree, 300);

    // One binding, first following the object with the rectangle, then a position.
    WorldUIBinding binding;
    // No component drives this binding, so it needs its camera set by hand and moves the element
    // only when Update is called.
    binding.SceneCamera = Engine::ObjectHandle<Engine::Camera>(sceneCamera);
    Engine::RectTransform* reused = MakeElement("Reused");
    // After the loop the object still stands at viewport x 1.1, where the unclamped x would be
    // 648. The edge arguments run min x, max x, min y, max y.
    binding.Set(reused, followed, {}, {}, true, -300, 300, -800, 800);
    binding.Update();
    EXPECT_EQ(reused->anchoredPosition().x, 300);
    // The form of Set that takes a position has no edge arguments, so the rectangle from the call
    // before must not hold the element back: 648 is expected, not 300.
    binding.Set(reused, AtViewport(1.1f, 0.5f), {}, {});
    EXPECT_EQ(binding.bindMode(), WorldUIBinding::BindMode::Position);
    binding.Update();
    EXPECT_NEAR(reused->anchoredPosition().x, AnchoredFor(1.1f, 0.5f).x, kPixel);
}

TEST_F(WorldUIBindingTest, DeactivatingTheSceneCameraMovesTheElementToTheWorldOriginOnce)
{
    Engine::RectTransform* element = MakeElement();
    Engine::Transform* followed = MakeFollowed(AtViewport(0.25f, 0.25f));
    WorldUIBindTransform* bind = BindTransform(followed, element);
    Frame();
    // The element has to be away from the origin first, or finding it there later would prove
    // nothing.
    ASSERT_NE(element->sceneObject().transform().position(), Vector3{});

    sceneCamera->sceneObject().SetActive(false);
    Frame();
    EXPECT_EQ(element->sceneObject().transform().position(), Vector3{});
    // There already: nothing more to do, and no view test passes.
    EXPECT_FALSE(bind->IsWorldPositionInView(followed->position()));
    // A move of the object must not bring the element back while the camera is inactive.
    followed->SetPosition(AtViewport(0.75f, 0.75f));
    Frame();
    EXPECT_EQ(element->sceneObject().transform().position(), Vector3{});

    // With the camera active again the element goes straight to the object's present point, (270,
    // 480), without being marked dirty by the test.
    sceneCamera->sceneObject().SetActive(true);
    Frame();
    ExpectNear(element->anchoredPosition(), AnchoredFor(0.75f, 0.75f));
}

TEST_F(WorldUIBindingTest, SettingTheUIOffsetMovesAnOffScreenElementInTheNextFrame)
{
    Engine::RectTransform* element = MakeElement();
    // Viewport x 1.3 is beyond the margin of 0.2, so the later move has to come from the dirty
    // mark that the offset sets.
    WorldUIBindPos* bind = BindPos(AtViewport(1.3f, 0.5f), element);
    Frame();
    ExpectNear(element->anchoredPosition(), AnchoredFor(1.3f, 0.5f));
    Frame();
    EXPECT_FALSE(bind->IsDirty());

    bind->SetUIOffset({0, 50, 0});
    // The component and the binding it holds each have a dirty flag, and SetUIOffset must raise
    // both at once, before the next frame runs.
    EXPECT_TRUE(bind->IsDirty());
    EXPECT_TRUE(bind->binding()->IsDirty());
    Frame();
    ExpectNear(element->anchoredPosition(), AnchoredFor(1.3f, 0.5f) + Vector2{0, 50});
    EXPECT_FALSE(bind->binding()->IsDirty());
}

// The object crosses the screen from left to right: the element follows it from a fifth of the
// screen before the left edge to a fifth past the right one, and stays where it left the view.
TEST_F(WorldUIBindingTest, AnElementFollowsItsObjectIntoTheViewAndStaysWhereItLeft)
{
    Engine::RectTransform* element = MakeElement();
    Engine::Transform* followed = MakeFollowed(AtViewport(-0.5f, 0.5f));
    BindTransform(followed, element);
    Frame();  // placed once while dirty
    float lastInView = -0.5f;
    // The 17 steps run from -0.5 to 1.5. Multiples of 0.125 are exact in float and none falls on
    // the limits -0.2 and 1.2, so rounding cannot change which steps count as in view.
    for (int step = 0; step <= 16; ++step) {
        const float x = -0.5f + 0.125f * static_cast<float>(step);
        SCOPED_TRACE(testing::Message() << "viewport x " << x);
        followed->SetPosition(AtViewport(x, 0.5f));
        Frame();
        // Until x reaches -0.125 the expected place is still -0.5, where the first, dirty
        // placement put the element.
        if (x >= -0.2f && x <= 1.2f) lastInView = x;
        ExpectNear(element->anchoredPosition(), AnchoredFor(lastInView, 0.5f));
    }
    // The step to 1.125 is the last within the margin; the next one, 1.25, is past it.
    EXPECT_EQ(lastInView, 1.125f);
}

// Behind the camera a projection comes out mirrored (perspective) or flat (orthographic) with
// x and y inside the view; such a point is out of view and its element is not placed there,
// even when it is dirty.
TEST_F(WorldUIBindingTest, APointBehindTheSceneCameraIsOutOfViewAndNeverPlaced)
{
    for (const bool perspective : {false, true}) {
        SCOPED_TRACE(perspective ? "perspective" : "orthographic");
        sceneCamera->SetOrthographic(!perspective);
        Engine::RectTransform* element = MakeElement();
        // In the orthographic view this point is at viewport x 0.5 - 1 / 5.625, about 0.32, and y
        // 0.6, well inside the screen.
        const Vector3 front{-1, 1, 10};
        Engine::Transform* followed = MakeFollowed(front);
        WorldUIBindTransform* bind = BindTransform(followed, element);
        Frame();
        const Vector3 placed = element->sceneObject().transform().localPosition();

        // Only the sign of the depth differs from the point in front, so it is the depth test
        // alone that can reject this one.
        const Vector3 behind{-1, 1, -10};
        const Vector3 view = sceneCamera->WorldToViewportPoint(behind);
        ASSERT_GT(view.x, 0);  // what a test of x and y alone would take for in view
        ASSERT_LT(view.x, 1);
        followed->SetPosition(behind);
        EXPECT_FALSE(bind->IsWorldPositionInView(behind));
        EXPECT_LT(bind->zPos(), 0);
        Frame();
        // The new offset makes the binding dirty while the point is behind the camera. The request
        // has to stay pending, neither carried out nor dropped.
        bind->SetUIOffset({5, 5, 0});
        Frame();
        EXPECT_EQ(element->sceneObject().transform().localPosition(), placed);
        EXPECT_TRUE(bind->binding()->IsDirty());  // placed once the point is in front again

        const Vector3 again{1, -1, 10};
        followed->SetPosition(again);
        Frame();
        // The expected place comes from the camera's own projection, since the view size behind
        // AtViewport holds for the orthographic case only. The extra (5, 5) is the offset set
        // while the point was behind.
        const Vector3 seen = sceneCamera->WorldToViewportPoint(again);
        ExpectNear(element->anchoredPosition(), AnchoredFor(seen.x, seen.y) + Vector2{5, 5});
    }
}

// A destroyed object stops its element where it was last placed, even when the component is
// marked dirty or its offset changes, instead of throwing it to the origin.
TEST_F(WorldUIBindingTest, ADestroyedFollowedObjectLeavesItsElementWhereItWasLastPlaced)
{
    Engine::RectTransform* element = MakeElement();
    Engine::Transform* followed = MakeFollowed(AtViewport(0.75f, 0.25f));
    WorldUIBindTransform* bind = BindTransform(followed, element);
    Frame();
    const Vector3 placed = element->sceneObject().transform().position();
    // Being thrown to the origin is the failure looked for, so the element must first be placed
    // somewhere else.
    ASSERT_NE(placed, Vector3{});

    world().Destroy(&followed->sceneObject());
    Frame();
    EXPECT_EQ(bind->followTransform(), nullptr);
    // Three ways to force a placement follow: the dirty mark, a changed world offset and a direct
    // Update of the binding. None may move the element once its object is gone.
    bind->SetDirty();
    Frame();
    bind->SetWorldOffset({1, 1, 0});
    Frame();
    bind->binding()->Update();
    EXPECT_EQ(element->sceneObject().transform().position(), placed);
}

TEST_F(WorldUIBindingTest, APlacementThatFailsIsLoggedAndTheElementKeepsItsPosition)
{
    Engine::RectTransform* element = MakeElement();
    WorldUIBindPos* bind = BindPos(AtViewport(0.5f, 0.5f), element);
    Frame();
    const Vector3 placed = element->sceneObject().transform().localPosition();
    // Emptied so that the count below covers the failing placement alone.
    log.Clear();

    const float inf = std::numeric_limits<float>::infinity();
    // An infinite coordinate has no usable projection. The one frame that follows must log a
    // single error, naming the element, and leave the element's position untouched.
    bind->SetFollowPosition({inf, 0, 10});
    Frame();
    EXPECT_EQ(element->sceneObject().transform().localPosition(), placed);
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_NE(log.Errors()[0].find("WorldUIBinding.Update Element"), std::string::npos) << log.Errors()[0];
}

TEST_F(WorldUIBindingTest, ClearResetOnDespawnUnbindsAndAReusedComponentBindsAgain)
{
    Engine::RectTransform* element = MakeElement();
    Engine::Transform* followed = MakeFollowed(AtViewport(0.25f, 0.25f));
    WorldUIBindTransform* bind = BindTransform(followed, element);
    Frame();
    const Vector3 placed = element->sceneObject().transform().position();

    // Clearing drops the binding, the followed object and the camera, but it does not move the
    // element, which stays at its last place while the old object moves on.
    bind->ClearResetOnDespawn();
    EXPECT_EQ(bind->binding(), nullptr);
    EXPECT_EQ(bind->followTransform(), nullptr);
    EXPECT_FALSE(bind->WorldCamera);
    followed->SetPosition(AtViewport(0.75f, 0.75f));
    Frames(2);
    EXPECT_EQ(element->sceneObject().transform().position(), placed);

    // Reused from the pool: bound again to a new object, with the camera taken afresh.
    bind->WorldCamera = Engine::ObjectHandle<Engine::Camera>(sceneCamera);
    // The element is not set again: the component still has it from before the clearing, so giving
    // it an object is enough to bind. The new point puts the element at (0, -720).
    bind->SetFollowTransform(MakeFollowed(AtViewport(0.5f, 0.125f), "Second"));
    Frame();
    ExpectNear(element->anchoredPosition(), AnchoredFor(0.5f, 0.125f));

    // The base form drops the binding and the camera and keeps the followed position.
    WorldUIBindPos* pos = BindPos(AtViewport(0.5f, 0.5f), MakeElement("Other"));
    pos->ClearResetOnDespawn();
    EXPECT_EQ(pos->binding(), nullptr);
    EXPECT_FALSE(pos->WorldCamera);
    EXPECT_EQ(pos->followPosition(), AtViewport(0.5f, 0.5f));
}

TEST_F(WorldUIBindingTest, SetWithoutItsTargetsLeavesTheBindingUnbound)
{
    WorldUIBinding binding;
    binding.Set(MakeElement(), AtViewport(0.5f, 0.5f), {}, {});
    // The binding must be in use at this point, so that the None below shows a null element
    // undoing an earlier Set.
    ASSERT_EQ(binding.bindMode(), WorldUIBinding::BindMode::Position);
    binding.Set(nullptr, AtViewport(0.5f, 0.5f), {}, {});
    EXPECT_EQ(binding.bindMode(), WorldUIBinding::BindMode::None);
    // A null pointer with edge arguments selects the form that follows a transform, and without
    // that transform the binding stays unbound although the element is valid.
    binding.Set(MakeElement(), nullptr, {}, {}, false, 0, 0, 0, 0);
    EXPECT_EQ(binding.bindMode(), WorldUIBinding::BindMode::None);
    binding.Update();  // no camera, no mode: nothing happens
}

TEST_F(WorldUIBindingTest, ScenePositionToUIPositionGivesTheWorldPointAndTheLocalPositionWithTheOffset)
{
    Engine::RectTransform* element = MakeElement();
    WorldUIBinding binding;
    // Without a scene camera there is nothing to project with, and the call throws instead of
    // returning a made-up point.
    EXPECT_THROW((void)binding.ScenePosition2UIPosition(AtViewport(0.5f, 0.5f)), QuillborneFrameworkException);
    binding.SceneCamera = Engine::ObjectHandle<Engine::Camera>(sceneCamera);
    // The camera is set now, but the form with an offset gives a position local to the element's
    // surroundings, so it still throws while no element is bound.
    EXPECT_THROW((void)binding.ScenePosition2UIPosition(AtViewport(0.5f, 0.5f), {}), QuillborneFrameworkException);
    binding.Set(element, AtViewport(0.25f, 0.75f), {}, {});
    binding.Update();
    const Vector3 onCanvas = element->sceneObject().transform().position();
    const Vector3 projected = binding.ScenePosition2UIPosition(AtViewport(0.25f, 0.75f));
    // Only x and y are compared; the z of the projected point is left open.
    EXPECT_EQ((Vector2{projected.x, projected.y}), (Vector2{onCanvas.x, onCanvas.y}));

    binding.SetUIOffset({10, 20, 0});
    binding.Update();
    // The offset is passed in here as well as set on the binding, and the result must equal the
    // local position that Update stored, z included.
    const Vector3 local = binding.ScenePosition2UIPosition(AtViewport(0.25f, 0.75f), {10, 20, 0});
    EXPECT_EQ(local, element->sceneObject().transform().localPosition());
}

}  // namespace
}  // namespace Quillborne::Framework::UI::Testing

namespace Quillborne::Framework::UI::Testing {
namespace {

TEST_F(WorldUIBindingTest, TemplatesNameTheComponentsWithTheirSettingsAndReferences)
{
    // The template names its components by type string, so the types have to be registered before
    // the JSON is read.
    RegisterWorldComponents();
    std::string error;
    // The camera, element and followed object are given by name, and each name belongs to a child
    // of the same template.
    auto made = Engine::SceneObjectTemplate::FromJson("Plate", R"({"name": "Plate", "components": [
        {"type": "Quillborne.Framework.UI.WorldUIBindTransform", "worldCamera": "Eye", "targetUI": "Label",
         "followTransform": "Head", "uiOffset": [0, 40, 0], "worldOffset": [0, 1, 0], "hasEdge": true,
         "edgeMinX": -300, "edgeMaxX": 300, "edgeMinY": -500, "edgeMaxY": 500}],
      "children": [{"name": "Eye", "components": [{"type": "Engine.Camera"}]},
                   {"name": "Label", "components": [{"type": "Engine.RectTransform"}]},
                   {"name": "Head"}]})",
                                                      error);
    ASSERT_TRUE(made) << error;
    Engine::SceneObject* plate = made->Instantiate();
    ASSERT_NE(plate, nullptr);
    auto* bind = plate->GetComponent<WorldUIBindTransform>();
    ASSERT_NE(bind, nullptr);
    // The references must lead to the children of this instance, which is why they are compared
    // with what Find gives on the plate itself.
    EXPECT_EQ(bind->WorldCamera.Get(), plate->Find("Eye")->GetComponent<Engine::Camera>());
    EXPECT_EQ(bind->targetUI(), plate->Find("Label")->GetComponent<Engine::RectTransform>());
    EXPECT_EQ(bind->followTransform(), &plate->Find("Head")->transform());
    EXPECT_EQ(bind->uiOffset(), (Vector3{0, 40, 0}));
    EXPECT_EQ(bind->worldOffset(), (Vector3{0, 1, 0}));
    EXPECT_TRUE(bind->m_HasEdge);
    EXPECT_EQ(bind->m_EdgeMaxX, 300);
    EXPECT_EQ(bind->m_EdgeMinY, -500);
    // No frame has run since Instantiate, so the binding must come from creating the instance,
    // already in transform mode and with the component's camera.
    ASSERT_NE(bind->binding(), nullptr);
    EXPECT_EQ(bind->binding()->bindMode(), WorldUIBinding::BindMode::Transform);
    EXPECT_EQ(bind->binding()->SceneCamera.Get(), bind->WorldCamera.Get());
}

}  // namespace
}  // namespace Quillborne::Framework::UI::Testing
