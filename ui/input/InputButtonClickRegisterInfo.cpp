/*
 * Hooks a button's click for as long as the record is registered, next to the listener held by
 * InputManager, and undoes both before pooling the record.
 */
#include "ui/input/InputButtonClickRegisterInfo.h"

namespace Quillborne::Framework::UI {

void InputButtonClickRegisterInfo::AddListener()
{
    if (registered() || pooled()) return;
    InputEventRegisterInfoOf<InputUIOnClickEvent>::AddListener();
    // The token is what RemoveListener() takes the click handler off by; with the button already
    // gone it stays 0.
    if (Engine::Button* button = m_button.Get()) m_clickToken = button->onClick().Add(m_OnClick);
}

void InputButtonClickRegisterInfo::RemoveListener()
{
    if (pooled()) return;
    const bool hooked = registered();
    Unregister();
    // A button destroyed meanwhile took its listeners with it.
    if (Engine::Button* button = m_button.Get(); hooked && button) button->onClick().Remove(m_clickToken);
    m_clickToken = 0;
    Release();
}

void InputButtonClickRegisterInfo::Clear()
{
    InputEventRegisterInfoOf<InputUIOnClickEvent>::Clear();
    m_button = {};
    m_OnClick = nullptr;
    m_clickToken = 0;
}

}  // namespace Quillborne::Framework::UI
