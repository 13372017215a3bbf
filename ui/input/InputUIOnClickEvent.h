// A click on a button child of a widget.
#pragma once

#include "ui/input/InputUIEventOf.h"

namespace Quillborne::Framework::UI {

class InputUIOnClickEvent : public InputUIEventOf<InputUIOnClickEvent, InputUIEventType::Click> {
public:
    InputUIOnClickEvent() = default;
    InputUIOnClickEvent(std::string_view UIName, std::string_view ComponentName, std::optional<std::string_view> pram)
        : InputUIEventOf(UIName, ComponentName, pram)
    {
    }

    static constexpr auto JsonFields = Json::Fields(InputUIEventBase::JsonFields);
};

}  // namespace Quillborne::Framework::UI
