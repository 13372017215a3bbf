/*
 * Sends pointer presses on the scene object out through InputUIEventProxy and, once InitEvent has
 * registered the listeners, takes them back in the two virtual handlers. The boolean argument
 * tells down from up both when registering and when dispatching.
 */
#include "ui/widgets/small/MouseDownUp.h"

#include "platform/engine/SceneObject.h"
#include "ui/input/InputUIEventProxy.h"

namespace Quillborne::Framework::UI {

// OnDestroy disposes too, so the records may be empty by now.
MouseDownUp::~MouseDownUp() { DisposeEvent(); }

void MouseDownUp::InitEvent(const std::string& UIEventKey)
{
    m_UIEventKey = UIEventKey;
    const std::string& name = sceneObject().name();
    // Registration uses the name the object has now, while a dispatch reads it at each press, so
    // renaming the object calls for another InitEvent.
    inputUIOnMouseEventDown = InputUIEventProxy::GetOnMouseListener(
        m_UIEventKey, name, name, true, InputEventHandle<InputUIOnMouseEvent>(this, &MouseDownUp::OnMouseDownEvent));
    inputUIOnMouseEventUp = InputUIEventProxy::GetOnMouseListener(
        m_UIEventKey, name, name, false, InputEventHandle<InputUIOnMouseEvent>(this, &MouseDownUp::OnMouseUpEvent));
}

void MouseDownUp::DisposeEvent()
{
    // Dropping a record unregisters it and gives it back to its pool.
    inputUIOnMouseEventDown.reset();
    inputUIOnMouseEventUp.reset();
}

void MouseDownUp::OnMouseDown()
{
    const std::string& name = sceneObject().name();
    InputUIEventProxy::DispatchMouseEvent(name, name, true, std::nullopt);
}

void MouseDownUp::OnMouseUp()
{
    const std::string& name = sceneObject().name();
    InputUIEventProxy::DispatchMouseEvent(name, name, false, std::nullopt);
}

}  // namespace Quillborne::Framework::UI
