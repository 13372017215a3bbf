// A drag registration: while registered, the acceptor's drag steps dispatch the drag
// event of the record's widget, child and parameter.
#pragma once

#include "ui/input/DragAcceptor.h"
#include "ui/input/InputAcceptorRegisterInfo.h"
#include "ui/input/InputEventHandle.h"
#include "ui/input/InputUIOnDragEvent.h"

namespace Quillborne::Framework::UI {

class InputDragRegisterInfo final
    : public InputAcceptorRegisterInfo<InputDragRegisterInfo, InputUIOnDragEvent, &DragAcceptor::m_OnDrag> {
public:
    InputUIEventDragCallBack m_OnDrag;

    static constexpr auto CallBack = &InputDragRegisterInfo::m_OnDrag;
};

}  // namespace Quillborne::Framework::UI
