// The UI event system: pointer input injected by tests and the player is raycast against the
// graphics of every canvas that has a raycaster (topmost canvas first, then the last drawn
// graphic), and the hit object, or the nearest ancestor that handles the kind of event, gets
// it. One event system is current per world; a disabled one delivers nothing.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/ui/PointerEvents.h"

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

private:
    float m_dragThreshold = 10;
};

}  // namespace Engine
