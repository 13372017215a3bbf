// A click on a button child of a widget.
#pragma once

#include "ui/input/InputUIEventBase.h"

namespace Quillborne::Framework::UI {

class InputUIOnClickEvent : public InputUIEventBase {
public:
    InputUIOnClickEvent() { m_type = InputUIEventType::Click; }
    InputUIOnClickEvent(std::string_view UIName, std::string_view ComponentName, std::optional<std::string_view> pram)
        : InputUIEventBase(UIName, ComponentName, InputUIEventType::Click, pram)
    {
    }

    using InputUIEventBase::GetEventKey;
    static std::string GetEventKey(std::string_view UIName, std::string_view ComponentName, std::optional<std::string_view> pram = std::nullopt)
    {
        return InputUIEventBase::GetEventKey(UIName, ComponentName, InputUIEventType::Click, pram);
    }
    std::string Serialize() const override { return JsonHelper::ToJson(*this); }

    static constexpr auto JsonFields = Json::Fields(InputUIEventBase::JsonFields);
};

}  // namespace Quillborne::Framework::UI
