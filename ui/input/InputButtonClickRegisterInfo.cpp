#include "ui/input/InputButtonClickRegisterInfo.h"

namespace Quillborne::Framework::UI {

void InputButtonClickRegisterInfo::AddListener()
{
    if (m_registered) return;
    InputEventRegisterInfo<InputUIOnClickEvent>::AddListener();
    if (Engine::Button* button = m_button.Get()) m_clickToken = button->onClick().Add(m_OnClick);
}

void InputButtonClickRegisterInfo::RemoveListener()
{
    if (!m_registered) return;
    InputEventRegisterInfo<InputUIOnClickEvent>::RemoveListener();
    // A button destroyed meanwhile took its listeners with it.
    if (Engine::Button* button = m_button.Get()) button->onClick().Remove(m_clickToken);
    m_clickToken = 0;
}

void InputButtonClickRegisterInfo::Clear()
{
    InputEventRegisterInfo<InputUIOnClickEvent>::Clear();
    m_button = {};
    m_OnClick = nullptr;
    m_clickToken = 0;
}

}  // namespace Quillborne::Framework::UI
