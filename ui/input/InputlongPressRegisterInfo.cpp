/*
 * Ties a registration record to a press acceptor: adding registers the record and then hooks its
 * callback on the acceptor, and removing undoes both before the record is released.
 */
#include "ui/input/InputlongPressRegisterInfo.h"

namespace Quillborne::Framework::UI {

void InputlongPressRegisterInfo::AddListener()
{
    if (registered() || pooled()) return;
    InputEventRegisterInfoOf<InputUILongPressEvent>::AddListener();
    if (LongPressAcceptor* acceptor = m_acceptor.Get()) acceptor->OnLongPress.Add(m_OnLongPress);
}

void InputlongPressRegisterInfo::RemoveListener()
{
    if (pooled()) return;
    // Read before Unregister, so that it tells whether the callback was hooked at all.
    const bool hooked = registered();
    Unregister();
    if (LongPressAcceptor* acceptor = m_acceptor.Get(); hooked && acceptor) acceptor->OnLongPress.Remove(m_OnLongPress);
    Release();
}

void InputlongPressRegisterInfo::Clear()
{
    InputEventRegisterInfoOf<InputUILongPressEvent>::Clear();
    m_acceptor = {};
    m_OnLongPress = nullptr;
}

}  // namespace Quillborne::Framework::UI
