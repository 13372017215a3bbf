// A long-press registration: while registered, the acceptor's four kinds of press dispatch
// long-press events of the record's widget, child and parameter.
#pragma once

#include "platform/engine/ObjectHandle.h"
#include "ui/input/InputEventRegisterInfo.h"
#include "ui/input/InputUILongPressEvent.h"
#include "ui/input/LongPressAcceptor.h"

namespace Quillborne::Framework::UI {

class InputlongPressRegisterInfo final : public InputEventRegisterInfoOf<InputUILongPressEvent> {
public:
    Engine::ObjectHandle<LongPressAcceptor> m_acceptor;
    InputUIEventLongPressCallBack m_OnLongPress;

    void AddListener() override;
    void RemoveListener() override;

private:
    void Release() override { ReleaseAs(this); }
    void Clear() override;
};

}  // namespace Quillborne::Framework::UI
