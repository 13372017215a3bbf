// A begin-drag registration: while registered, the acceptor's begin drag dispatches the begin-drag
// event of the record's widget, child and parameter.
#pragma once

#include "platform/engine/ObjectHandle.h"
#include "ui/input/DragAcceptor.h"
#include "ui/input/InputEventRegisterInfo.h"
#include "ui/input/InputUIOnBeginDragEvent.h"

namespace Quillborne::Framework::UI {

class InputBeginDragRegisterInfo final : public InputEventRegisterInfoOf<InputUIOnBeginDragEvent> {
public:
    Engine::ObjectHandle<DragAcceptor> m_acceptor;
    InputUIEventDragCallBack m_OnBeginDrag;

    void AddListener() override;
    void RemoveListener() override;

private:
    void Release() override { ReleaseAs(this); }
    void Clear() override;
};

}  // namespace Quillborne::Framework::UI
