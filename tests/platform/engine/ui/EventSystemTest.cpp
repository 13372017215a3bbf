// Pointer input: raycasts in draw order, what takes raycasts, and delivery to the handlers.
#include "platform/engine/Camera.h"
#include "platform/engine/ui/EventTrigger.h"
#include "platform/engine/ui/Widgets.h"
#include "tests/platform/engine/ui/UITestKit.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace UITestKit;
using Engine::Vector2;
using Strings = std::vector<std::string>;

using EventSystemTest = UITest;

// Four boxes overlap at Middle, so each case's list is pure ordering. Canvases are ranked first,
// and within a canvas the graphic drawn later comes first. In the last case the nested canvas
// sorts at 10, so N precedes B's boxes at order 1, although the box that holds it belongs to
// canvas A at order 0 and comes after them.
TEST_F(EventSystemTest, RaycastsListTheTopmostCanvasFirstThenTheLaterDrawnGraphic)
{
    struct Case {
        const char* name;
        int firstOrder, secondOrder;
        bool nestedOverride;  // a canvas inside the first, sorting at 10
        Strings hits;
    };
    const Case cases[] = {
        {"same order: hierarchy decides", 0, 0, false, {"B2", "B1", "A2", "A1"}},
        {"higher order on top though earlier", 5, 0, false, {"A2", "A1", "B2", "B1"}},
        {"negative order below", -1, 0, false, {"B2", "B1", "A2", "A1"}},
        {"an overriding nested canvas sorts on its own", 0, 1, true, {"N", "B2", "B1", "A2", "A1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SceneObject* a = MakeCanvas("A", c.firstOrder);
        MakeBox(a, "A1");
        // The offsets of 10 are well inside half a box (50), so all the boxes still cover Middle,
        // and a missing name can't be blamed on position.
        SceneObject* a2 = MakeBox(a, "A2", {10, 10});
        if (c.nestedOverride) MakeBox(MakeCanvas("Nested", 10, a2), "N");
        SceneObject* b = MakeCanvas("B", c.secondOrder);
        MakeBox(b, "B1", {-10, 0});
        MakeBox(b, "B2", {0, -10});
        EXPECT_EQ(HitNames(Middle), c.hits);
        // Both roots go before the next case; boxes left standing would still cover Middle and
        // turn up in the next list.
        world().DestroyImmediate(a);
        world().DestroyImmediate(b);
    }
}

// Each case first proves that Top is hit, then changes one thing about it and expects the ray to
// fall through to Below. A refused graphic is therefore skipped and doesn't end the search.
TEST_F(EventSystemTest, OnlyGraphicsThatTakeRaycastsAreHit)
{
    struct Case {
        const char* name;
        std::function<void(SceneObject& canvas, SceneObject& top)> spoil;
    };
    // Each change must reach Top without touching Below. The canvas group is added to Group, which
    // holds only Top. The shift by 200 puts Top's left edge at 690, clear of Middle at 540. The
    // last case gives Top a canvas of its own, and the raycaster on the outer canvas doesn't
    // answer for it.
    const Case cases[] = {
        {"raycast target off", [](SceneObject&, SceneObject& top) { top.GetComponent<Engine::Image>()->SetRaycastTarget(false); }},
        {"graphic disabled", [](SceneObject&, SceneObject& top) { top.GetComponent<Engine::Image>()->SetEnabled(false); }},
        {"object inactive", [](SceneObject&, SceneObject& top) { top.SetActive(false); }},
        {"outside its rectangle", [](SceneObject&, SceneObject& top) { top.GetComponent<Engine::RectTransform>()->SetAnchoredPosition({200, 0}); }},
        {"a group above that does not block",
         [](SceneObject&, SceneObject& top) { top.Parent()->AddComponent<Engine::CanvasGroup>()->SetBlocksRaycasts(false); }},
        {"a filter that refuses the point",
         [](SceneObject&, SceneObject& top) {
             // The filter gets the point in screen pixels, and 540 isn't greater than 545, so it
             // refuses. It would accept if it were handed a camera, so the case also requires a
             // null camera for this canvas.
             top.GetComponent<Engine::Image>()->SetRaycastFilter(
                 [](const Vector2& point, const Engine::Camera* camera) { return camera != nullptr || point.x > 545; });
         }},
        {"a filter that throws",
         [](SceneObject&, SceneObject& top) {
             // An exception counts as a refusal for this graphic alone: the raycast goes on and
             // still returns Below.
             top.GetComponent<Engine::Image>()->SetRaycastFilter(
                 [](const Vector2&, const Engine::Camera*) -> bool { throw std::runtime_error("broken filter"); });
         }},
        {"its own canvas without a raycaster",
         [](SceneObject&, SceneObject& top) { top.AddComponent<Engine::Canvas>()->SetOverrideSorting(true); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SceneObject* canvas = MakeCanvas("Canvas");
        MakeBox(canvas, "Below");
        // Group has a rectangle but no graphic, so it never appears among the hits itself.
        SceneObject* group = world().CreateObject("Group");
        group->SetParent(canvas);
        group->AddComponent<Engine::RectTransform>();
        SceneObject* top = MakeBox(group, "Top");
        ASSERT_EQ(HitNames(Middle), (Strings{"Top", "Below"}));
        c.spoil(*canvas, *top);
        EXPECT_EQ(HitNames(Middle), (Strings{"Below"}));
        world().DestroyImmediate(canvas);
    }
    // The log runs over all the cases, and one raycast follows the change in each, so a single
    // entry means that the filter ran once and no other case threw.
    EXPECT_EQ(CountLogged(Engine::LogType::Exception), 1) << "the throwing filter is logged";
}

// The canvas is laid out in screen pixels but placed in front of a camera that is off the origin.
// A hit test that took world positions for pixels, or ignored where the camera stands, would miss
// the box.
TEST_F(EventSystemTest, ACameraCanvasIsHitWhereItsCameraShowsItAndLiesBelowTheOverlay)
{
    SceneObject* eye = world().CreateObject("Camera");
    auto* camera = eye->AddComponent<Engine::Camera>();
    eye->transform().SetLocalPosition({3, -2, -10});
    SceneObject* seen = MakeCanvas("Seen", 50);
    seen->GetComponent<Engine::Canvas>()->SetRenderMode(Engine::RenderMode::ScreenSpaceCamera);
    seen->GetComponent<Engine::Canvas>()->SetWorldCamera(camera);
    SceneObject* box = MakeBox(seen, "InCamera", {100, 0});
    const auto corners = box->GetComponent<Engine::RectTransform>()->GetWorldCorners();
    // Corner 0 is the bottom left. The box is 100 wide and its middle is 100 right of the screen's
    // middle, so it should show at 540 + 100 - 50 = 590 across and 960 - 50 = 910 up. The
    // tolerance covers the rounding of the trip through the projection.
    const Engine::Vector3 bottomLeft = camera->WorldToScreenPoint(corners[0]);
    EXPECT_NEAR(bottomLeft.x, 590, 1e-2f);
    EXPECT_NEAR(bottomLeft.y, 910, 1e-2f);
    EXPECT_EQ(HitNames({640, 960}), (Strings{"InCamera"}));
    // 580 is ten pixels left of the edge at 590, so the hit area ends where the picture does.
    EXPECT_EQ(HitNames({580, 960}), Strings{});
    // The overlay sorts at 0 and the camera canvas at 50, yet the overlay's box comes first: the
    // render mode is compared before the sorting order.
    MakeBox(MakeCanvas("Overlay", 0), "OnTop", {100, 0});
    EXPECT_EQ(HitNames({640, 960}), (Strings{"OnTop", "InCamera"}));
}

// The object that was hit and the object that hears of it can differ: the ray finds Icon, which
// has no handler, and the search climbs to Item. The release goes to whoever took the press,
// wherever the pointer is by then, and the click follows only if the release lands on that same
// handler.
TEST_F(EventSystemTest, APressGoesToTheNearestHandlerAboveAndClicksOnlyWhereItBegan)
{
    struct Case {
        const char* name;
        Vector2 down, up;
        Strings journal;
    };
    // "Item" (with a recorder) holds the image "Icon"; "Other" is a box of its own.
    const Case cases[] = {
        {"down and up on the icon", Middle, {545, 965}, {"down Item", "up Item", "click Item"}},
        {"released over another handler", Middle, {840, 960}, {"down Item", "up Item"}},
        {"released over nothing", Middle, {5, 5}, {"down Item", "up Item"}},
        {"pressed over nothing", {5, 5}, Middle, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The journal outlives the canvases, so it's emptied for each case.
        Journal().clear();
        SceneObject* canvas = MakeCanvas("Canvas");
        SceneObject* item = MakeBox(canvas, "Item", {}, {300, 300});
        // With its own image out of the raycast, Item can be reached only through Icon, which
        // makes the climb to the parent necessary.
        item->GetComponent<Engine::Image>()->SetRaycastTarget(false);
        item->AddComponent<Recorder>();
        MakeBox(item, "Icon");
        MakeBox(canvas, "Other", {300, 0})->AddComponent<Recorder>();
        Events().PointerDown(c.down);
        Events().PointerUp(c.up);
        EXPECT_EQ(Journal(), c.journal);
        world().DestroyImmediate(canvas);
    }
}

// Press and drag look for their handlers separately. Row is nearest for the press, List for the
// drag. List handles presses too, but the search stops at Row, so List records no down.
TEST_F(EventSystemTest, ADragBeginsPastTheThresholdAndTakesThePressFromAnotherHandler)
{
    SceneObject* canvas = MakeCanvas("Canvas");
    SceneObject* list = MakeBox(canvas, "List", {}, {600, 600});
    list->AddComponent<Recorder>();  // handles drags (and presses)
    SceneObject* row = MakeBox(list, "Row");
    row->AddComponent<ClickRecorder>();
    Events().SetDragThreshold(10);

    Events().PointerDown(Middle);
    Events().PointerMove({546, 960});
    // The distance is counted from the press: 549 is 9 away and still below 10, while 552 is 12
    // away and starts the drag.
    Events().PointerMove({549, 960});
    EXPECT_EQ(Journal(), Strings{}) << "below the threshold nothing drags";
    Events().PointerMove({552, 960});
    Events().PointerMove({560, 960});
    Events().PointerUp({560, 960});
    // The first drag reports 3, the step from 549 to 552, and not the 12 since the press. Begin
    // and drag both come from that one move, and the release adds only the end.
    EXPECT_EQ(Journal(), (Strings{"begin List", "drag 3 List", "drag 8 List", "end List"}))
        << "the row's click is given up once the list drags";

    Journal().clear();
    Events().PointerDown(Middle);
    Events().PointerMove({549, 960});
    Events().PointerUp({549, 960});
    EXPECT_EQ(Journal(), (Strings{"click Row"})) << "a small slip still clicks";
}

// Whether a button clicks depends on its own flag and on the enabled groups above it. Each case
// uses a fresh canvas, so a group added for one can't bar the next.
TEST_F(EventSystemTest, ControlsClickOnlyWhileInteractable)
{
    struct Case {
        const char* name;
        std::function<void(SceneObject& button)> set;
        bool clicks;
    };
    const Case cases[] = {
        {"as made", [](SceneObject&) {}, true},
        {"not interactable", [](SceneObject& b) { b.GetComponent<Engine::Button>()->SetInteractable(false); }, false},
        {"a group above refuses interaction",
         [](SceneObject& b) { b.Parent()->AddComponent<Engine::CanvasGroup>()->SetInteractable(false); }, false},
        {"a disabled group above is no bar",
         [](SceneObject& b) {
             auto* group = b.Parent()->AddComponent<Engine::CanvasGroup>();
             group->SetInteractable(false);
             group->SetEnabled(false);
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SceneObject* canvas = MakeCanvas("Canvas");
        SceneObject* button = MakeBox(canvas, "Button");
        auto* control = button->AddComponent<Engine::Button>();
        int clicks = 0;
        // The listener holds a reference to this round's counter, so it has to be gone before the
        // counter is; it's removed below, and the canvas is destroyed within the same round.
        const auto token = control->onClick().Add([&clicks] { ++clicks; });
        c.set(*button);
        Events().Click(Middle);
        EXPECT_EQ(clicks, c.clicks ? 1 : 0);
        // Removal answers true when the token was still registered. The second click then has to
        // leave the count as it was, at 1 or at 0.
        EXPECT_TRUE(control->onClick().Remove(token));
        Events().Click(Middle);
        EXPECT_EQ(clicks, c.clicks ? 1 : 0) << "a removed listener hears nothing";
        world().DestroyImmediate(canvas);
    }
}

// Cell takes the ray but has no scroll handler, so the scroll climbs to Panel, just as a press
// would.
TEST_F(EventSystemTest, ScrollsGoToTheNearestScrollHandlerAndADisabledSystemDeliversNothing)
{
    SceneObject* canvas = MakeCanvas("Canvas");
    SceneObject* panel = MakeBox(canvas, "Panel", {}, {400, 400});
    panel->AddComponent<Recorder>();
    MakeBox(panel, "Cell");
    Events().Scroll(Middle, {0, 1});
    EXPECT_EQ(Journal(), (Strings{"scroll Panel"}));
    EXPECT_EQ(Engine::EventSystem::current(), &Events());
    // The scroll is the only pointer input so far, and it's enough for the system to know what
    // lies under the pointer.
    EXPECT_TRUE(Events().IsPointerOverObject());

    Journal().clear();
    Events().SetEnabled(false);
    EXPECT_EQ(Engine::EventSystem::current(), nullptr);
    // The calls go straight to the system and not through current(), so each entry point has to
    // notice for itself that it's disabled.
    Events().Scroll(Middle, {0, 1});
    Events().Click(Middle);
    Events().PointerDown(Middle);
    Events().PointerMove({700, 960});
    Events().PointerUp({700, 960});
    EXPECT_EQ(Journal(), Strings{});
    EXPECT_FALSE(Events().IsPointerOverObject());
}

// Both handlers sit on one object, so this also shows that a click reaches every matching
// component there and not just the first. The exception is caught per handler and ends in the log.
TEST_F(EventSystemTest, AHandlerThatThrowsIsLoggedAndTheOthersStillRun)
{
    class Thrower : public Engine::Component, public Engine::IPointerClickHandler {
    public:
        void OnPointerClick(const Engine::PointerEventData&) override { throw std::runtime_error("bad click"); }
    };
    SceneObject* canvas = MakeCanvas("Canvas");
    SceneObject* box = MakeBox(canvas, "Box");
    box->AddComponent<Thrower>();
    box->AddComponent<ClickRecorder>();
    Events().Click(Middle);
    EXPECT_EQ(Journal(), (Strings{"click Box"}));
    EXPECT_EQ(CountLogged(Engine::LogType::Exception), 1);
}

}  // namespace

namespace {

// One trigger takes both press and drag, so the drag doesn't cost it the press: the release is
// still delivered, unlike the case where a row loses its press to a list. The click is dropped all
// the same.
TEST_F(EventSystemTest, AnEventTriggerCallsTheEntriesOfEachDeliveredKindInOrderEachGuarded)
{
    SceneObject* box = MakeBox(MakeCanvas("Canvas"), "Pad", {}, {200, 200});
    auto* trigger = box->AddComponent<Engine::EventTrigger>();
    Strings calls;
    using Type = Engine::EventTriggerType;
    // The list is captured by reference and the label by value. The position is cut to a whole
    // number so that the expected strings stay simple.
    auto note = [&](const char* what) {
        return [&calls, what](const Engine::PointerEventData& data) {
            calls.push_back(std::string(what) + " " + std::to_string(static_cast<int>(data.position.x)));
        };
    };
    // Entries of one kind run in list order. The throwing Drag entry stands before the noting one,
    // so "drag 560" can appear only if each entry is guarded on its own.
    trigger->triggers() = {{Type::PointerDown, note("down")},
                           {Type::Drag, [](const Engine::PointerEventData&) { throw std::runtime_error("broken"); }},
                           {Type::Drag, note("drag")},
                           {Type::BeginDrag, note("begin")},
                           {Type::EndDrag, note("end")},
                           {Type::PointerUp, note("up")},
                           {Type::PointerClick, note("click")},
                           // Clearing the list while an event is under way still lets that event
                           // reach the entries listed when it began.
                           {Type::PointerUp, [trigger](const Engine::PointerEventData&) { trigger->triggers().clear(); }},
                           {Type::PointerUp, note("up again")}};
    Events().SetDragThreshold(5);
    Events().PointerDown(Middle);
    // A single move of 20 passes the threshold of 5, so begin and drag both carry 560, the
    // position of that move, and not the 540 of the press.
    Events().PointerMove({Middle.x + 20, Middle.y});
    Events().PointerUp({Middle.x + 20, Middle.y});
    // The drag's end comes after the release, when the list is empty already; no click after a drag.
    EXPECT_EQ(calls, (Strings{"down 540", "begin 560", "drag 560", "up 560", "up again 560"}));
    // Both log kinds are added up, so the test asks for exactly one report of the failure without
    // fixing its kind.
    EXPECT_EQ(CountLogged(Engine::LogType::Error) + CountLogged(Engine::LogType::Exception), 1);
    EXPECT_TRUE(trigger->triggers().empty());
}

}  // namespace
