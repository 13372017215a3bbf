// A click registration on a button: while registered, the button's click dispatches the
// click event of the record's widget, child and parameter.
#pragma once

#include "platform/engine/ObjectHandle.h"
#include "platform/engine/ui/Widgets.h"
#include "ui/input/InputEventRegisterInfo.h"
#include "ui/input/InputUIOnClickEvent.h"

#include <functional>

namespace Quillborne::Framework::UI {

class InputButtonClickRegisterInfo final : public InputEventRegisterInfoOf<InputUIOnClickEvent> {
public:
    Engine::ObjectHandle<Engine::Button> m_button;
    std::function<void()> m_OnClick;

    void AddListener() override;
    void RemoveListener() override;

private:
    void Release() override { ReleaseAs(this); }
    void Clear() override;

    Engine::Signal<>::Token m_clickToken = 0;
};

}  // namespace Quillborne::Framework::UI
