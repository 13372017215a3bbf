// One step of a drag on a child: the pointer's screen position and its movement since the previous pointer event.
#pragma once

#include "platform/engine/Math.h"
#include "ui/input/InputUIEventBase.h"

namespace Quillborne::Framework::UI {

class InputUIOnDragEvent : public InputUIEventBase {
public:
    InputUIOnDragEvent() { m_type = InputUIEventType::Drag; }
    InputUIOnDragEvent(std::string_view UIName, std::string_view ComponentName, Engine::Vector2 position)
        : InputUIEventBase(UIName, ComponentName, InputUIEventType::Drag, std::nullopt), m_dragPosition(position)
    {
    }

    Engine::Vector2 m_dragPosition;
    Engine::Vector2 m_delta;

    using InputUIEventBase::GetEventKey;
    static std::string GetEventKey(std::string_view UIName, std::string_view ComponentName, std::optional<std::string_view> pram = std::nullopt)
    {
        return InputUIEventBase::GetEventKey(UIName, ComponentName, InputUIEventType::Drag, pram);
    }
    std::string Serialize() const override { return JsonHelper::ToJson(*this); }

    static constexpr auto JsonFields = Json::Fields(InputUIEventBase::JsonFields,
                                                    Json::Field("m_dragPosition", &InputUIOnDragEvent::m_dragPosition),
                                                    Json::Field("m_delta", &InputUIOnDragEvent::m_delta));
};

}  // namespace Quillborne::Framework::UI
