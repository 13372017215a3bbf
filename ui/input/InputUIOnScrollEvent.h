// A scroll over a child; m_pos is where it happened.
#pragma once

#include "platform/engine/Math.h"
#include "ui/input/InputUIEventBase.h"

namespace Quillborne::Framework::UI {

class InputUIOnScrollEvent : public InputUIEventBase {
public:
    InputUIOnScrollEvent() { m_type = InputUIEventType::Scroll; }
    InputUIOnScrollEvent(std::string_view UIName, std::string_view ComponentName, Engine::Vector2 position)
        : InputUIEventBase(UIName, ComponentName, InputUIEventType::Scroll, std::nullopt), m_pos(position)
    {
    }

    Engine::Vector2 m_pos;

    using InputUIEventBase::GetEventKey;
    static std::string GetEventKey(std::string_view UIName, std::string_view ComponentName, std::optional<std::string_view> pram = std::nullopt)
    {
        return InputUIEventBase::GetEventKey(UIName, ComponentName, InputUIEventType::Scroll, pram);
    }
    std::string Serialize() const override { return JsonHelper::ToJson(*this); }

    static constexpr auto JsonFields = Json::Fields(InputUIEventBase::JsonFields, Json::Field("m_pos", &InputUIOnScrollEvent::m_pos));
};

}  // namespace Quillborne::Framework::UI
