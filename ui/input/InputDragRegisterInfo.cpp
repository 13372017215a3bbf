#include "ui/input/InputDragRegisterInfo.h"

namespace Quillborne::Framework::UI {

void InputDragRegisterInfo::AddListener()
{
    if (m_registered) return;
    InputEventRegisterInfo<InputUIOnDragEvent>::AddListener();
    if (DragAcceptor* acceptor = m_acceptor.Get()) acceptor->m_OnDrag.Add(m_OnDrag);
}

void InputDragRegisterInfo::RemoveListener()
{
    if (!m_registered) return;
    InputEventRegisterInfo<InputUIOnDragEvent>::RemoveListener();
    if (DragAcceptor* acceptor = m_acceptor.Get()) acceptor->m_OnDrag.Remove(m_OnDrag);
}

void InputDragRegisterInfo::Clear()
{
    InputEventRegisterInfo<InputUIOnDragEvent>::Clear();
    m_acceptor = {};
    m_OnDrag = nullptr;
}

}  // namespace Quillborne::Framework::UI
