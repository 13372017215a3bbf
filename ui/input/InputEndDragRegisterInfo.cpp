#include "ui/input/InputEndDragRegisterInfo.h"

namespace Quillborne::Framework::UI {

void InputEndDragRegisterInfo::AddListener()
{
    if (m_registered) return;
    InputEventRegisterInfo<InputUIOnEndDragEvent>::AddListener();
    if (DragAcceptor* acceptor = m_acceptor.Get()) acceptor->m_OnEndDrag.Add(m_OnEndDrag);
}

void InputEndDragRegisterInfo::RemoveListener()
{
    if (!m_registered) return;
    InputEventRegisterInfo<InputUIOnEndDragEvent>::RemoveListener();
    if (DragAcceptor* acceptor = m_acceptor.Get()) acceptor->m_OnEndDrag.Remove(m_OnEndDrag);
}

void InputEndDragRegisterInfo::Clear()
{
    InputEventRegisterInfo<InputUIOnEndDragEvent>::Clear();
    m_acceptor = {};
    m_OnEndDrag = nullptr;
}

}  // namespace Quillborne::Framework::UI
