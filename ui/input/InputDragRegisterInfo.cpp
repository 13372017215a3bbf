/*
 * Connects an acceptor's drag steps to a registration record; the acceptor is looked up through
 * its handle each time, so one that no longer exists is skipped.
 */
#include "ui/input/InputDragRegisterInfo.h"

namespace Quillborne::Framework::UI {

void InputDragRegisterInfo::AddListener()
{
    if (registered() || pooled()) return;
    // Goes first: if registering the listener throws, nothing has been hooked on the acceptor.
    InputEventRegisterInfoOf<InputUIOnDragEvent>::AddListener();
    if (DragAcceptor* acceptor = m_acceptor.Get()) acceptor->m_OnDrag.Add(m_OnDrag);
}

void InputDragRegisterInfo::RemoveListener()
{
    if (pooled()) return;
    const bool hooked = registered();
    Unregister();
    if (DragAcceptor* acceptor = m_acceptor.Get(); hooked && acceptor) acceptor->m_OnDrag.Remove(m_OnDrag);
    Release();
}

void InputDragRegisterInfo::Clear()
{
    InputEventRegisterInfoOf<InputUIOnDragEvent>::Clear();
    m_acceptor = {};
    m_OnDrag = nullptr;
}

}  // namespace Quillborne::Framework::UI
