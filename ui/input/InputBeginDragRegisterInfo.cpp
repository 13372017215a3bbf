/*
 * Ties a begin-drag callback on the acceptor to the listener held by InputManager, so that both
 * come and go together before the record returns to its pool.
 */
#include "ui/input/InputBeginDragRegisterInfo.h"

namespace Quillborne::Framework::UI {

void InputBeginDragRegisterInfo::AddListener()
{
    if (registered() || pooled()) return;
    InputEventRegisterInfoOf<InputUIOnBeginDragEvent>::AddListener();
    if (DragAcceptor* acceptor = m_acceptor.Get()) acceptor->m_OnBeginDrag.Add(m_OnBeginDrag);
}

void InputBeginDragRegisterInfo::RemoveListener()
{
    if (pooled()) return;
    // Read before Unregister() resets the flag; read afterwards it would be false and the callback
    // would stay on the acceptor.
    const bool hooked = registered();
    Unregister();
    if (DragAcceptor* acceptor = m_acceptor.Get(); hooked && acceptor) acceptor->m_OnBeginDrag.Remove(m_OnBeginDrag);
    Release();
}

void InputBeginDragRegisterInfo::Clear()
{
    InputEventRegisterInfoOf<InputUIOnBeginDragEvent>::Clear();
    m_acceptor = {};
    m_OnBeginDrag = nullptr;
}

}  // namespace Quillborne::Framework::UI
