/*
 * Sends the window's pointer callbacks through InputUIEventProxy and receives them again in its
 * own overridable handlers. InitEvent registers the listeners under the object's name, and the
 * pointer callbacks dispatch under that same name. Before InitEvent the events still go out, but
 * this window has no listener for them. The listeners are bound to this object's address, so
 * RemoveRecords runs on disposal, on destruction and in the destructor.
 */
#include "ui/widgets/small/DragUIInput.h"

#include "platform/engine/SceneObject.h"
#include "ui/input/InputUIEventProxy.h"

namespace Quillborne::Framework::UI {

DragUIInput::~DragUIInput() { RemoveRecords(); }

void DragUIInput::InitEvent(const std::string& UIEventKey)
{
    m_UIEventKey = UIEventKey;
    // Read once here, while the pointer callbacks read the name at each dispatch. After a rename
    // InitEvent has to run again, or the events go out under a name these listeners were not
    // registered with.
    const std::string& name = sceneObject().name();
    // The returned record keeps the registration alive, so it has to be stored in a member.
    m_begionDrag = InputUIEventProxy::GetOnBeginDragListener(
        m_UIEventKey, name, name, InputEventHandle<InputUIOnBeginDragEvent>(this, &DragUIInput::OnBeginDragEvent));
    m_onDrag = InputUIEventProxy::GetOnDragListener(m_UIEventKey, name, name,
                                                    InputEventHandle<InputUIOnDragEvent>(this, &DragUIInput::OnDragEvent));
    m_endDrag = InputUIEventProxy::GetOnEndDragListener(
        m_UIEventKey, name, name, InputEventHandle<InputUIOnEndDragEvent>(this, &DragUIInput::OnEndDragEvent));
    // Press and release share one event type; the flag, true for down and false for up, tells the
    // two listeners apart.
    inputUIOnMouseEventDown = InputUIEventProxy::GetOnMouseListener(
        m_UIEventKey, name, name, true, InputEventHandle<InputUIOnMouseEvent>(this, &DragUIInput::OnMouseDownEvent));
    inputUIOnMouseEventUp = InputUIEventProxy::GetOnMouseListener(
        m_UIEventKey, name, name, false, InputEventHandle<InputUIOnMouseEvent>(this, &DragUIInput::OnMouseUpEvent));
}

void DragUIInput::OnUIDestroy() { RemoveRecords(); }

void DragUIInput::OnDestroy()
{
    // A window destroyed without being disposed leaves no listener that would call into it.
    RemoveRecords();
    UIWindowBase::OnDestroy();
}

// One window can come through here several times, for instance in OnUIDestroy, then OnDestroy,
// then the destructor, so this has to stand being repeated.
void DragUIInput::RemoveRecords()
{
    // Dropping a record unregisters it and gives it back to its pool.
    m_begionDrag.reset();
    m_onDrag.reset();
    m_endDrag.reset();
    inputUIOnMouseEventDown.reset();
    inputUIOnMouseEventUp.reset();
}

// The name fills both the UI name and the component name, the same pair InitEvent registers with.
// The drag callbacks pass the pointer data on to the handlers.
void DragUIInput::OnBeginDrag(const Engine::PointerEventData& eventData)
{
    const std::string& name = sceneObject().name();
    InputUIEventProxy::DispatchBeginDragEvent(name, name, std::nullopt, eventData);
}

void DragUIInput::OnDrag(const Engine::PointerEventData& eventData)
{
    const std::string& name = sceneObject().name();
    InputUIEventProxy::DispatchDragEvent(name, name, std::nullopt, eventData);
}

void DragUIInput::OnEndDrag(const Engine::PointerEventData& eventData)
{
    const std::string& name = sceneObject().name();
    InputUIEventProxy::DispatchEndDragEvent(name, name, std::nullopt, eventData);
}

// The mouse event is sent without the pointer data, so a handler learns that a press happened but
// gets no position from this call.
void DragUIInput::OnPointerDown(const Engine::PointerEventData& /*eventData*/)
{
    const std::string& name = sceneObject().name();
    InputUIEventProxy::DispatchMouseEvent(name, name, true, std::nullopt);
}

void DragUIInput::OnPointerUp(const Engine::PointerEventData& /*eventData*/)
{
    const std::string& name = sceneObject().name();
    InputUIEventProxy::DispatchMouseEvent(name, name, false, std::nullopt);
}

}  // namespace Quillborne::Framework::UI
