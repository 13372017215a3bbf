// A drag registration: while registered, the acceptor's drag steps dispatches the drag
// event of the record's widget, child and parameter.
#pragma once

#include "platform/engine/ObjectHandle.h"
#include "ui/input/DragAcceptor.h"
#include "ui/input/InputEventRegisterInfo.h"
#include "ui/input/InputUIOnDragEvent.h"

namespace Quillborne::Framework::UI {

class InputDragRegisterInfo final : public InputEventRegisterInfoOf<InputUIOnDragEvent> {
public:
    Engine::ObjectHandle<DragAcceptor> m_acceptor;
    InputUIEventDragCallBack m_OnDrag;

    void AddListener() override;
    void RemoveListener() override;

private:
    void Release() override { ReleaseAs(this); }
    void Clear() override;
};

}  // namespace Quillborne::Framework::UI
