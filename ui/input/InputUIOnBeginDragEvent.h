// The start of a drag on a child.
#pragma once

#include "ui/input/InputUIDragEvent.h"

namespace Quillborne::Framework::UI {

class InputUIOnBeginDragEvent : public InputUIDragEvent<InputUIOnBeginDragEvent, InputUIEventType::BeginDrag> {
public:
    InputUIOnBeginDragEvent() = default;
    InputUIOnBeginDragEvent(std::string_view UIName, std::string_view ComponentName) : InputUIDragEvent(UIName, ComponentName) {}

    static constexpr auto JsonFields = Json::Fields(InputUIDragEvent::JsonFields);
};

}  // namespace Quillborne::Framework::UI
