// An end-drag registration: while registered, the acceptor's end of a drag dispatches the end-drag
// event of the record's widget, child and parameter.
#pragma once

#include "ui/input/DragAcceptor.h"
#include "ui/input/InputAcceptorRegisterInfo.h"
#include "ui/input/InputEventHandle.h"
#include "ui/input/InputUIOnEndDragEvent.h"

namespace Quillborne::Framework::UI {

class InputEndDragRegisterInfo final
    : public InputAcceptorRegisterInfo<InputEndDragRegisterInfo, InputUIOnEndDragEvent, &DragAcceptor::m_OnEndDrag> {
public:
    InputUIEventDragCallBack m_OnEndDrag;

    static constexpr auto CallBack = &InputEndDragRegisterInfo::m_OnEndDrag;
};

}  // namespace Quillborne::Framework::UI
