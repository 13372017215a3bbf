// A child that reports the drags of the pointer on it.
#pragma once

#include "kernel/base/EventList.h"
#include "platform/engine/Component.h"
#include "platform/engine/ui/PointerEvents.h"

namespace Quillborne::Framework::UI {

// Passes the engine's begin, drag and end callbacks on to three separate event lists, so other
// code can follow a drag by subscribing instead of deriving. It keeps no drag state; subscribers
// get the engine's event data by const reference, as it arrives.
class DragAcceptor : public Engine::Component,
                     public Engine::IBeginDragHandler,
                     public Engine::IDragHandler,
                     public Engine::IEndDragHandler {
public:
    using DragCallBacks = EventList<const Engine::PointerEventData&>;
    DragCallBacks m_OnBeginDrag;
    DragCallBacks m_OnDrag;
    DragCallBacks m_OnEndDrag;

    void OnBeginDrag(const Engine::PointerEventData& data) override { m_OnBeginDrag.Invoke(data); }
    void OnDrag(const Engine::PointerEventData& data) override { m_OnDrag.Invoke(data); }
    void OnEndDrag(const Engine::PointerEventData& data) override { m_OnEndDrag.Invoke(data); }
};

}  // namespace Quillborne::Framework::UI
