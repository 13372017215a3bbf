// A press or release on an object (MouseDownUp, DragUIInput): PressDown while down, else PressUp.
#pragma once

#include "ui/input/InputUIEventBase.h"

namespace Quillborne::Framework::UI {

// Holds a press state in two forms, the flag m_isDown and the inherited m_type, which SetDown
// writes together through TypeOf. Both constructors go through SetDown, and the static key builder
// uses the same mapping, so a key built with isDown true is of kind PressDown, like a record set
// to down. Writing m_isDown directly would leave m_type behind.
class InputUIOnMouseEvent : public InputUIEventBase {
public:
    InputUIOnMouseEvent() { SetDown(false); }
    explicit InputUIOnMouseEvent(bool isDown) { SetDown(isDown); }

    bool m_isDown = false;

    void SetDown(bool isDown)
    {
        m_isDown = isDown;
        m_type = TypeOf(isDown);
    }

    using InputUIEventBase::GetEventKey;
    static std::string GetEventKey(std::string_view UIName, std::string_view ComponentName, bool isDown,
                                   std::optional<std::string_view> pram = std::nullopt)
    {
        return InputUIEventBase::GetEventKey(UIName, ComponentName, TypeOf(isDown), pram);
    }
    std::string Serialize() const override { return JsonHelper::ToJson(*this); }

    static constexpr auto JsonFields = Json::Fields(InputUIEventBase::JsonFields, Json::Field("m_isDown", &InputUIOnMouseEvent::m_isDown));

private:
    static InputUIEventType TypeOf(bool isDown) { return isDown ? InputUIEventType::PressDown : InputUIEventType::PressUp; }
};

}  // namespace Quillborne::Framework::UI
