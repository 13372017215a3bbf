// A long-press registration: while registered, the acceptor's four kinds of press dispatch
// long-press events of the record's widget, child and parameter.
#pragma once

#include "ui/input/InputAcceptorRegisterInfo.h"
#include "ui/input/InputEventHandle.h"
#include "ui/input/InputUILongPressEvent.h"
#include "ui/input/LongPressAcceptor.h"

namespace Quillborne::Framework::UI {

class InputlongPressRegisterInfo final
    : public InputAcceptorRegisterInfo<InputlongPressRegisterInfo, InputUILongPressEvent, &LongPressAcceptor::OnLongPress> {
public:
    InputUIEventLongPressCallBack m_OnLongPress;

    static constexpr auto CallBack = &InputlongPressRegisterInfo::m_OnLongPress;
};

}  // namespace Quillborne::Framework::UI
