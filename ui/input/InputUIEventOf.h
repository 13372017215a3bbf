// The base of a UI input event class of one kind: a new record is of that kind, the class's
// key leaves the kind out of its arguments, and the record is written by Self's JSON fields.
#pragma once

#include "ui/input/InputUIEventBase.h"

namespace Quillborne::Framework::UI {

template <typename Self, InputUIEventType Type>
class InputUIEventOf : public InputUIEventBase {
public:
    using InputUIEventBase::GetEventKey;
    static std::string GetEventKey(std::string_view UIName, std::string_view ComponentName, std::optional<std::string_view> pram = std::nullopt)
    {
        return InputUIEventBase::GetEventKey(UIName, ComponentName, Type, pram);
    }
    std::string Serialize() const override { return JsonHelper::ToJson(static_cast<const Self&>(*this)); }

protected:
    InputUIEventOf() { m_type = Type; }
    InputUIEventOf(std::string_view UIName, std::string_view ComponentName, std::optional<std::string_view> pram)
        : InputUIEventBase(UIName, ComponentName, Type, pram)
    {
    }
};

}  // namespace Quillborne::Framework::UI
