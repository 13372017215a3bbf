/*
 * Adds and removes the callback that reports the end of a drag, in step with the record's listener
 * in InputManager.
 */
#include "ui/input/InputEndDragRegisterInfo.h"

namespace Quillborne::Framework::UI {

void InputEndDragRegisterInfo::AddListener()
{
    if (registered() || pooled()) return;
    InputEventRegisterInfoOf<InputUIOnEndDragEvent>::AddListener();
    if (DragAcceptor* acceptor = m_acceptor.Get()) acceptor->m_OnEndDrag.Add(m_OnEndDrag);
}

void InputEndDragRegisterInfo::RemoveListener()
{
    if (pooled()) return;
    const bool hooked = registered();
    Unregister();
    // Has to run before Release(), whose Clear() nulls m_OnEndDrag, the very value the acceptor's
    // list is searched for.
    if (DragAcceptor* acceptor = m_acceptor.Get(); hooked && acceptor) acceptor->m_OnEndDrag.Remove(m_OnEndDrag);
    Release();
}

void InputEndDragRegisterInfo::Clear()
{
    InputEventRegisterInfoOf<InputUIOnEndDragEvent>::Clear();
    m_acceptor = {};
    m_OnEndDrag = nullptr;
}

}  // namespace Quillborne::Framework::UI
