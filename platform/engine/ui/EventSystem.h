// The UI event system: pointer input injected by tests and the player is raycast against the
// graphics of every canvas that has a raycaster (topmost canvas first, then the last drawn
// graphic), and the hit object, or the nearest ancestor that handles the kind of event, gets
// it. One event system is current per world; a disabled one delivers nothing.
//
// Draw order, topmost first: overlay canvases above those seen through a camera, cameras of
// greater depth above, then the sorting order of the canvas that sorts the graphic (the root
// canvas, or the nearest one above that overrides sorting), then hierarchy order (what comes
// later is drawn later, so on top). Sorting layer names are kept but do not order canvases.
// A graphic takes raycasts when it is active and enabled with raycastTarget set, its nearest
// canvas carries an enabled raycaster, no enabled canvas group above it (or on it) clears
// blocksRaycasts, and the point lies in its rectangle and passes its raycast filter.
//
// Delivery, as a toolkit does it: a down goes to the nearest ancestor-or-self of the hit that
// handles downs or clicks (down handlers get OnPointerDown); an up goes back to that object
// (OnPointerUp) and clicks the click handler the press began over when the up is over that
// same handler. With the pointer down, moving at least dragThreshold pixels from the press
// begins a drag on the nearest drag handler of the pressed hit; when that is not the pressed
// object, the press is released there (OnPointerUp) and will not click. The up ends the drag.
// Scrolls go to the nearest scroll handler. Every handler runs guarded.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/ObjectHandle.h"
#include "platform/engine/ui/PointerEvents.h"

#include <map>
#include <vector>

namespace Engine {

class Graphic;

// Put on a canvas so that its graphics take pointer raycasts.
class GraphicRaycaster : public Component {
public:
    bool ignoreReversedGraphics() const { return true; }
};

class EventSystem : public Component {
public:
    // The enabled event system of the current world, or null.
    static EventSystem* current();

    // The graphics under a screen point, topmost first.
    std::vector<Graphic*> RaycastAll(Vector2 screenPoint) const;

    // Pointer input. A down picks the object that takes the press; an up over the same object
    // also clicks; moving with the pointer down past the drag threshold begins a drag on the
    // object that handles drags and then drags it; the up ends it.
    void PointerDown(Vector2 screenPoint, int pointerId = 0);
    void PointerMove(Vector2 screenPoint, int pointerId = 0);
    void PointerUp(Vector2 screenPoint, int pointerId = 0);
    void Scroll(Vector2 screenPoint, Vector2 scrollDelta);
    // Down and up at one point.
    void Click(Vector2 screenPoint, int pointerId = 0);

    float dragThreshold() const { return m_dragThreshold; }
    void SetDragThreshold(float pixels) { m_dragThreshold = pixels; }

    // Whether the pointer's last position is over a graphic that takes raycasts.
    bool IsPointerOverObject(int pointerId = 0) const;

protected:
    // Presses and drags under way are dropped without further events.
    void OnDisable() override { m_pointers.clear(); }

private:
    struct Pointer {
        bool down = false;
        bool dragging = false;
        bool eligibleForClick = false;
        Vector2 position;
        Vector2 pressPosition;
        ObjectHandle<SceneObject> press;
        ObjectHandle<SceneObject> click;
        ObjectHandle<SceneObject> drag;
    };
    SceneObject* TopHit(Vector2 screenPoint) const;
    static PointerEventData DataOf(const Pointer& pointer, int pointerId, Vector2 delta);

    float m_dragThreshold = 10;
    std::map<int, Pointer> m_pointers;
};

}  // namespace Engine
