// A begin-drag registration: while registered, the acceptor's begin drag dispatches the begin-drag
// event of the record's widget, child and parameter.
#pragma once

#include "ui/input/DragAcceptor.h"
#include "ui/input/InputAcceptorRegisterInfo.h"
#include "ui/input/InputEventHandle.h"
#include "ui/input/InputUIOnBeginDragEvent.h"

namespace Quillborne::Framework::UI {

class InputBeginDragRegisterInfo final
    : public InputAcceptorRegisterInfo<InputBeginDragRegisterInfo, InputUIOnBeginDragEvent, &DragAcceptor::m_OnBeginDrag> {
public:
    InputUIEventDragCallBack m_OnBeginDrag;

    static constexpr auto CallBack = &InputBeginDragRegisterInfo::m_OnBeginDrag;
};

}  // namespace Quillborne::Framework::UI
