// Pointer presses on a scene object (through its collider) as UI mouse events: the object's
// name is both the UI name and the component name of the events and of the listeners that
// InitEvent registers. The registrations go with DisposeEvent or with the component.
#pragma once

#include "platform/engine/Component.h"
#include "ui/input/InputEventRegisterInfo.h"
#include "ui/input/InputUIOnMouseEvent.h"

#include <string>

namespace Quillborne::Framework::UI {

class MouseDownUp : public Engine::Component {
public:
    using MouseRecord = RegisterInfoHandle<InputEventRegisterInfoOf<InputUIOnMouseEvent>>;

    std::string m_UIEventKey;
    MouseRecord inputUIOnMouseEventDown;
    MouseRecord inputUIOnMouseEventUp;

    ~MouseDownUp() override;

    // ---- Overridable, in this order ----
    // Stores the key and registers the down and up handlers at once (earlier ones go).
    virtual void InitEvent(const std::string& UIEventKey);
    virtual void OnMouseDownEvent(const InputUIOnMouseEvent& /*inputEvent*/) {}
    virtual void OnMouseUpEvent(const InputUIOnMouseEvent& /*inputEvent*/) {}

    void DisposeEvent();

    // What the engine calls when the pointer goes down and up over the object's collider.
    void OnMouseDown();
    void OnMouseUp();

protected:
    void OnDestroy() override { DisposeEvent(); }
};

}  // namespace Quillborne::Framework::UI
