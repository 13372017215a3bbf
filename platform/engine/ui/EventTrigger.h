// A component that turns the pointer events the event system delivers to its object into
// calls of the callbacks listed for each kind of event.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/ui/PointerEvents.h"

#include <functional>
#include <vector>

namespace Engine {

enum class EventTriggerType { PointerDown, PointerUp, PointerClick, BeginDrag, Drag, EndDrag, Scroll };

class EventTrigger : public Component,
                     public IPointerDownHandler,
                     public IPointerUpHandler,
                     public IPointerClickHandler,
                     public IBeginDragHandler,
                     public IDragHandler,
                     public IEndDragHandler,
                     public IScrollHandler {
public:
    struct Entry {
        EventTriggerType eventID = EventTriggerType::PointerClick;
        std::function<void(const PointerEventData&)> callback;
    };

    // In the order they are called; a callback may change the list (the event in progress
    // still reaches the entries listed when it began).
    std::vector<Entry>& triggers() { return m_triggers; }
    const std::vector<Entry>& triggers() const { return m_triggers; }

    void OnPointerDown(const PointerEventData& data) override { Fire(EventTriggerType::PointerDown, data); }
    void OnPointerUp(const PointerEventData& data) override { Fire(EventTriggerType::PointerUp, data); }
    void OnPointerClick(const PointerEventData& data) override { Fire(EventTriggerType::PointerClick, data); }
    void OnBeginDrag(const PointerEventData& data) override { Fire(EventTriggerType::BeginDrag, data); }
    void OnDrag(const PointerEventData& data) override { Fire(EventTriggerType::Drag, data); }
    void OnEndDrag(const PointerEventData& data) override { Fire(EventTriggerType::EndDrag, data); }
    void OnScroll(const PointerEventData& data) override { Fire(EventTriggerType::Scroll, data); }

private:
    // Each callback runs guarded: one that fails is logged and the others still run.
    void Fire(EventTriggerType type, const PointerEventData& data);

    std::vector<Entry> m_triggers;
};

}  // namespace Engine
