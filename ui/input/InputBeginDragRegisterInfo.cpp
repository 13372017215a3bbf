#include "ui/input/InputBeginDragRegisterInfo.h"

namespace Quillborne::Framework::UI {

void InputBeginDragRegisterInfo::AddListener()
{
    if (m_registered) return;
    InputEventRegisterInfo<InputUIOnBeginDragEvent>::AddListener();
    if (DragAcceptor* acceptor = m_acceptor.Get()) acceptor->m_OnBeginDrag.Add(m_OnBeginDrag);
}

void InputBeginDragRegisterInfo::RemoveListener()
{
    if (!m_registered) return;
    InputEventRegisterInfo<InputUIOnBeginDragEvent>::RemoveListener();
    if (DragAcceptor* acceptor = m_acceptor.Get()) acceptor->m_OnBeginDrag.Remove(m_OnBeginDrag);
}

void InputBeginDragRegisterInfo::Clear()
{
    InputEventRegisterInfo<InputUIOnBeginDragEvent>::Clear();
    m_acceptor = {};
    m_OnBeginDrag = nullptr;
}

}  // namespace Quillborne::Framework::UI
