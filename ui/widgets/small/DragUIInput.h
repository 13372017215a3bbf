// A window that reports drags and presses on itself as UI input events, named by its object:
// the object's name is the UI name and the component name of the events and of the five
// listeners InitEvent registers. The registrations go when the window is disposed
// (OnUIDestroy) or destroyed.
#pragma once

#include "platform/engine/ui/PointerEvents.h"
#include "ui/input/InputEventRegisterInfo.h"
#include "ui/input/InputUIOnBeginDragEvent.h"
#include "ui/input/InputUIOnDragEvent.h"
#include "ui/input/InputUIOnEndDragEvent.h"
#include "ui/input/InputUIOnMouseEvent.h"
#include "ui/windows/UIWindowBase.h"

#include <string>

namespace Quillborne::Framework::UI {

class DragUIInput : public UIWindowBase,
                    public Engine::IBeginDragHandler,
                    public Engine::IDragHandler,
                    public Engine::IEndDragHandler,
                    public Engine::IPointerDownHandler,
                    public Engine::IPointerUpHandler {
public:
    template <class E>
    using Record = RegisterInfoHandle<InputEventRegisterInfoOf<E>>;

    std::string m_UIEventKey;
    Record<InputUIOnBeginDragEvent> m_begionDrag;
    Record<InputUIOnDragEvent> m_onDrag;
    Record<InputUIOnEndDragEvent> m_endDrag;
    Record<InputUIOnMouseEvent> inputUIOnMouseEventDown;
    Record<InputUIOnMouseEvent> inputUIOnMouseEventUp;

    ~DragUIInput() override;

    void OnUIDestroy() override;

    // ---- Pointer callbacks ----
    void OnBeginDrag(const Engine::PointerEventData& eventData) override;
    void OnDrag(const Engine::PointerEventData& eventData) override;
    void OnEndDrag(const Engine::PointerEventData& eventData) override;
    void OnPointerDown(const Engine::PointerEventData& eventData) override;
    void OnPointerUp(const Engine::PointerEventData& eventData) override;

    // ---- Overridable, in this order ----
    // Stores the key and registers the five handlers at once (earlier ones go).
    virtual void InitEvent(const std::string& UIEventKey);
    virtual void OnMouseDownEvent(const InputUIOnMouseEvent& /*inputEvent*/) {}
    virtual void OnMouseUpEvent(const InputUIOnMouseEvent& /*inputEvent*/) {}
    virtual void OnEndDragEvent(const InputUIOnEndDragEvent& /*inputEvent*/) {}
    virtual void OnDragEvent(const InputUIOnDragEvent& /*inputEvent*/) {}
    virtual void OnBeginDragEvent(const InputUIOnBeginDragEvent& /*inputEvent*/) {}

protected:
    void OnDestroy() override;

private:
    void RemoveRecords();
};

}  // namespace Quillborne::Framework::UI
