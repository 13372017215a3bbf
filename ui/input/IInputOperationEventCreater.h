// A source of non-UI input events that InputOperationEventProxy polls once a frame.
#pragma once

namespace Quillborne::Framework::UI {

class IInputOperationEventCreater {
public:
    virtual ~IInputOperationEventCreater() = default;
    virtual void EventTriggerLogic() = 0;
};

}  // namespace Quillborne::Framework::UI
