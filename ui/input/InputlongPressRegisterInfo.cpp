#include "ui/input/InputlongPressRegisterInfo.h"

namespace Quillborne::Framework::UI {

void InputlongPressRegisterInfo::AddListener()
{
    if (m_registered) return;
    InputEventRegisterInfo<InputUILongPressEvent>::AddListener();
    if (LongPressAcceptor* acceptor = m_acceptor.Get()) acceptor->OnLongPress.Add(m_OnLongPress);
}

void InputlongPressRegisterInfo::RemoveListener()
{
    if (!m_registered) return;
    InputEventRegisterInfo<InputUILongPressEvent>::RemoveListener();
    if (LongPressAcceptor* acceptor = m_acceptor.Get()) acceptor->OnLongPress.Remove(m_OnLongPress);
}

void InputlongPressRegisterInfo::Clear()
{
    InputEventRegisterInfo<InputUILongPressEvent>::Clear();
    m_acceptor = {};
    m_OnLongPress = nullptr;
}

}  // namespace Quillborne::Framework::UI
