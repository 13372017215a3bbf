// The event system: raycasts in draw order and the delivery of pointer input to handlers.
#include "platform/engine/ui/EventSystem.h"

#include "platform/engine/Camera.h"
#include "platform/engine/Guarded.h"
#include "platform/engine/Input.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/World.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/Widgets.h"

#include <algorithm>
#include <tuple>

namespace Engine {

namespace {

// Handler kinds are found by casting each component, so one component may serve several kinds. An
// object whose handlers are all disabled counts as having none, which lets HandlerAbove go on to
// its parents.
template <class H>
bool Handles(const SceneObject& object)
{
    for (Component* component : object.GetComponents<Component>())
        if (component->isActiveAndEnabled() && dynamic_cast<H*>(component)) return true;
    return false;
}

// The object itself or its nearest ancestor with an enabled handler of that kind.
template <class H>
SceneObject* HandlerAbove(SceneObject* from)
{
    for (SceneObject* at = from; at; at = at->Parent())
        if (Handles<H>(*at)) return at;
    return nullptr;
}

// Every enabled handler of that kind on the object, as they are when delivery begins.
template <class H, class Call>
void Execute(SceneObject* object, const char* what, Call&& call)
{
    if (!object) return;
    // Handles are kept instead of pointers because one handler may destroy a later one. Components
    // added during delivery miss this event.
    std::vector<ObjectHandle<Component>> handlers;
    for (Component* component : object->GetComponents<Component>())
        if (dynamic_cast<H*>(component)) handlers.emplace_back(component);
    for (const ObjectHandle<Component>& handle : handlers) {
        Component* component = handle.Get();
        // Checked at each handler's turn, not when the list is made: one that an earlier handler
        // disabled is skipped, and one that it enabled still gets the call.
        if (!component || !component->isActiveAndEnabled()) continue;
        H* handler = dynamic_cast<H*>(component);
        InvokeGuarded(what, [&] { call(*handler); });
    }
}

// True means the object is kept out of raycasts. One enabled group that lets raycasts through, on
// the object or anywhere above it, is enough; a group nearer to the object can't turn that back.
bool GroupBlocks(const SceneObject& object)
{
    for (const SceneObject* at = &object; at; at = at->Parent())
        for (const CanvasGroup* group : at->GetComponents<CanvasGroup>())
            if (group->enabled() && !group->blocksRaycasts()) return true;
    return false;
}

}  // namespace

EventSystem* EventSystem::current()
{
    World* world = World::Current();
    return world ? world->FindObjectOfType<EventSystem>() : nullptr;
}

std::vector<Graphic*> EventSystem::RaycastAll(Vector2 screenPoint) const
{
    World& world = sceneObject().GetWorld();
    // Laid out before testing, so that a change of screen, camera or scale since the last frame
    // already counts for this raycast.
    Canvas::RefreshAll(world);
    struct Hit {
        Graphic* graphic;
        bool overlay;
        float cameraDepth;
        int sortingOrder;
        std::size_t order;
    };
    std::vector<Hit> hits;
    const std::vector<SceneObject*> objects = world.AllObjects();
    for (std::size_t i = 0; i < objects.size(); ++i) {
        const SceneObject& object = *objects[i];
        for (Graphic* graphic : object.GetComponents<Graphic>()) {
            if (!graphic->raycastTarget() || !graphic->isActiveAndEnabled()) continue;
            Canvas* canvas = Canvas::NearestOf(object);
            if (!canvas) continue;
            // The raycaster must be on the nearest canvas itself. Graphics under a nested canvas
            // without one are not hit, even if an outer canvas has a raycaster.
            const auto* raycaster = canvas->sceneObject().GetComponent<GraphicRaycaster>();
            if (!raycaster || !raycaster->isActiveAndEnabled() || GroupBlocks(object)) continue;
            const Camera* camera = canvas->eventCamera();
            if (!graphic->IsRaycastLocationValid(screenPoint, camera)) continue;
            // No event camera counts as overlay, which includes a camera canvas without a camera.
            // The sorting order comes from the canvas that decides the drawing, so a nested
            // canvas's own order counts only if it overrides sorting.
            hits.push_back({graphic, camera == nullptr, camera ? camera->depth() : 0.0f,
                            canvas->rootCanvas()->sortingOrder(), i});
        }
    }
    // Sorted from front to back: overlay before camera canvases, then higher camera depth, higher
    // sorting order and later place in the world's object list. An overlay graphic with order 0
    // thus precedes a camera one with order 10, and on one canvas object 7 precedes object 3. Only
    // graphics of the same object can tie, and the stable sort keeps their component order.
    std::stable_sort(hits.begin(), hits.end(), [](const Hit& a, const Hit& b) {
        return std::tuple(a.overlay, a.cameraDepth, a.sortingOrder, a.order) >
               std::tuple(b.overlay, b.cameraDepth, b.sortingOrder, b.order);
    });
    std::vector<Graphic*> found;
    found.reserve(hits.size());
    for (const Hit& hit : hits) found.push_back(hit.graphic);
    return found;
}

SceneObject* EventSystem::TopHit(Vector2 screenPoint) const
{
    const std::vector<Graphic*> hits = RaycastAll(screenPoint);
    return hits.empty() ? nullptr : &hits.front()->sceneObject();
}

bool EventSystem::IsPointerOverObject(int pointerId) const
{
    auto found = m_pointers.find(pointerId);
    // A pointer not seen yet falls back to the input's current position.
    const Vector2 at = found == m_pointers.end() ? Input::pointerPosition() : found->second.position;
    return isActiveAndEnabled() && TopHit(at) != nullptr;
}

PointerEventData EventSystem::DataOf(const Pointer& pointer, int pointerId, Vector2 delta)
{
    PointerEventData data;
    data.position = pointer.position;
    data.delta = delta;
    data.pressPosition = pointer.pressPosition;
    data.pointerId = pointerId;
    data.dragging = pointer.dragging;
    data.pointerPress = pointer.press.Get();
    return data;
}

void EventSystem::PointerDown(Vector2 screenPoint, int pointerId)
{
    if (!isActiveAndEnabled()) return;
    Input::SetPointerPosition(screenPoint);
    Pointer& pointer = m_pointers[pointerId];
    // A new press starts from a clean state, with nothing left over from the pointer's previous
    // one.
    pointer = Pointer{};
    pointer.down = true;
    pointer.eligibleForClick = true;
    pointer.position = screenPoint;
    pointer.pressPosition = screenPoint;
    SceneObject* hit = TopHit(screenPoint);
    SceneObject* press = hit;
    // The press goes to the nearest object that takes either a down or a click, so a button with
    // only a click handler still holds the press. The click target is looked up separately: a
    // child with a down handler inside a clickable parent gives the child the press and the parent
    // the click.
    while (press && !Handles<IPointerDownHandler>(*press) && !Handles<IPointerClickHandler>(*press))
        press = press->Parent();
    pointer.press = ObjectHandle<SceneObject>(press);
    pointer.click = ObjectHandle<SceneObject>(HandlerAbove<IPointerClickHandler>(hit));
    pointer.drag = ObjectHandle<SceneObject>(HandlerAbove<IDragHandler>(hit));
    // The pointer's state is complete before this snapshot and the handlers, which may themselves
    // call back into the event system.
    const PointerEventData data = DataOf(pointer, pointerId, {});
    Execute<IPointerDownHandler>(press, "OnPointerDown", [&](IPointerDownHandler& h) { h.OnPointerDown(data); });
}

void EventSystem::PointerMove(Vector2 screenPoint, int pointerId)
{
    if (!isActiveAndEnabled()) return;
    Input::SetPointerPosition(screenPoint);
    auto found = m_pointers.find(pointerId);
    if (found == m_pointers.end() || !found->second.down) {
        // Without a press only the position is recorded, for IsPointerOverObject to use; no
        // handler is called.
        m_pointers[pointerId].position = screenPoint;
        return;
    }
    // Committed before any handler runs: a handler may press, release or disable this very
    // event system.
    Pointer pointer = found->second;
    const Vector2 delta = screenPoint - pointer.position;
    pointer.position = screenPoint;
    SceneObject* drag = pointer.drag.Get();
    // Measured from where the press began, so slow small steps add up to a drag. Squares are
    // compared to spare the root: with a threshold of 10, a move of (6, 8) gives 36 + 64 = 100 and
    // begins it.
    const bool begins = drag && !pointer.dragging &&
                        (screenPoint - pointer.pressPosition).sqrMagnitude() >= m_dragThreshold * m_dragThreshold;
    SceneObject* released = nullptr;
    if (begins) {
        pointer.dragging = true;
        // When another object takes the drag, the pressed one is let go and the click is lost, as
        // when a button inside a scrolling list is dragged. An object that is both pressed and
        // dragged keeps its press and may still be clicked.
        if (SceneObject* press = pointer.press.Get(); press != drag) {
            released = press;
            pointer.press = {};
            pointer.eligibleForClick = false;
        }
    }
    found->second = pointer;
    const PointerEventData data = DataOf(pointer, pointerId, delta);
    if (released) Execute<IPointerUpHandler>(released, "OnPointerUp", [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
    if (begins) Execute<IBeginDragHandler>(drag, "OnBeginDrag", [&](IBeginDragHandler& h) { h.OnBeginDrag(data); });
    // The move that crosses the threshold also delivers the first OnDrag, right after OnBeginDrag,
    // with this step's delta.
    if (pointer.dragging) Execute<IDragHandler>(pointer.drag.Get(), "OnDrag", [&](IDragHandler& h) { h.OnDrag(data); });
}

void EventSystem::PointerUp(Vector2 screenPoint, int pointerId)
{
    if (!isActiveAndEnabled()) return;
    Input::SetPointerPosition(screenPoint);
    auto found = m_pointers.find(pointerId);
    // A release without a press before it is ignored.
    if (found == m_pointers.end() || !found->second.down) return;
    const Vector2 delta = screenPoint - found->second.position;
    Pointer pointer = found->second;
    pointer.position = screenPoint;
    // Released before any handler runs: a handler may press again.
    m_pointers[pointerId] = Pointer{false, false, false, screenPoint, pointer.pressPosition, {}, {}, {}};
    // Delivery works from the local copy, so the handlers still see the press and the drag
    // although the stored pointer is already cleared.
    const PointerEventData data = DataOf(pointer, pointerId, delta);
    SceneObject* press = pointer.press.Get();
    Execute<IPointerUpHandler>(press, "OnPointerUp", [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
    if (SceneObject* click = pointer.click.Get(); click && pointer.eligibleForClick) {
        // The raycast is made anew after OnPointerUp, so changes by its handlers count. What must
        // match is the click handler's object, not the graphic: pressing a button's label and
        // releasing on its icon is still a click.
        if (HandlerAbove<IPointerClickHandler>(TopHit(screenPoint)) == click)
            Execute<IPointerClickHandler>(click, "OnPointerClick", [&](IPointerClickHandler& h) { h.OnPointerClick(data); });
    }
    // The end of a drag is reported last, after the release and a possible click.
    if (pointer.dragging)
        Execute<IEndDragHandler>(pointer.drag.Get(), "OnEndDrag", [&](IEndDragHandler& h) { h.OnEndDrag(data); });
}

void EventSystem::Scroll(Vector2 screenPoint, Vector2 scrollDelta)
{
    if (!isActiveAndEnabled()) return;
    Input::SetPointerPosition(screenPoint);
    // Scrolling is independent of presses: the data is built from scratch and no stored pointer is
    // touched.
    PointerEventData data;
    data.position = screenPoint;
    data.pressPosition = screenPoint;
    data.scrollDelta = scrollDelta;
    Execute<IScrollHandler>(HandlerAbove<IScrollHandler>(TopHit(screenPoint)), "OnScroll",
                            [&](IScrollHandler& h) { h.OnScroll(data); });
}

void EventSystem::Click(Vector2 screenPoint, int pointerId)
{
    // No move comes between the two, so a drag can't begin and cancel the click.
    PointerDown(screenPoint, pointerId);
    PointerUp(screenPoint, pointerId);
}

}  // namespace Engine
