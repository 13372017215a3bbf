// A end-drag registration: while registered, the acceptor's end of a drag dispatches the end-drag
// event of the record's widget, child and parameter.
#pragma once

#include "platform/engine/ObjectHandle.h"
#include "ui/input/DragAcceptor.h"
#include "ui/input/InputEventRegisterInfo.h"
#include "ui/input/InputUIOnEndDragEvent.h"

namespace Quillborne::Framework::UI {

class InputEndDragRegisterInfo final : public InputEventRegisterInfoOf<InputUIOnEndDragEvent> {
public:
    Engine::ObjectHandle<DragAcceptor> m_acceptor;
    InputUIEventDragCallBack m_OnEndDrag;

    void AddListener() override;
    void RemoveListener() override;

private:
    void Release() override { ReleaseAs(this); }
    void Clear() override;
};

}  // namespace Quillborne::Framework::UI
