// The four kinds of a long-press child (press down, press up, click, long press), all under
// one key: the long-press key, whatever the record's m_type, so one registration gets them
// all and tells them apart by m_type.
#pragma once

#include "ui/input/InputUIEventBase.h"

namespace Quillborne::Framework::UI {

class InputUILongPressEvent : public InputUIEventBase {
public:
    InputUILongPressEvent() = default;

    using InputUIEventBase::GetEventKey;
    static std::string GetEventKey(std::string_view UIName, std::string_view ComponentName, std::optional<std::string_view> pram = std::nullopt)
    {
        return InputUIEventBase::GetEventKey(UIName, ComponentName, InputUIEventType::LongPress, pram);
    }
    std::string GetEventKey() const override { return GetEventKey(m_name, m_compName, m_pram); }
    std::string Serialize() const override { return JsonHelper::ToJson(*this); }

    static constexpr auto JsonFields = Json::Fields(InputUIEventBase::JsonFields);
};

}  // namespace Quillborne::Framework::UI
