// The end of a drag on a child.
#pragma once

#include "ui/input/InputUIDragEvent.h"

namespace Quillborne::Framework::UI {

class InputUIOnEndDragEvent : public InputUIDragEvent<InputUIOnEndDragEvent, InputUIEventType::EndDrag> {
public:
    InputUIOnEndDragEvent() = default;
    InputUIOnEndDragEvent(std::string_view UIName, std::string_view ComponentName) : InputUIDragEvent(UIName, ComponentName) {}

    static constexpr auto JsonFields = Json::Fields(InputUIDragEvent::JsonFields);
};

}  // namespace Quillborne::Framework::UI
