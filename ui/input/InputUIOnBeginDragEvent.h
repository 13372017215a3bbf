// The start of a drag on a child: the pointer's screen position and its movement since the previous pointer event.
#pragma once

#include "platform/engine/Math.h"
#include "ui/input/InputUIEventBase.h"

namespace Quillborne::Framework::UI {

class InputUIOnBeginDragEvent : public InputUIEventBase {
public:
    InputUIOnBeginDragEvent() { m_type = InputUIEventType::BeginDrag; }
    InputUIOnBeginDragEvent(std::string_view UIName, std::string_view ComponentName)
        : InputUIEventBase(UIName, ComponentName, InputUIEventType::BeginDrag, std::nullopt)
    {
    }

    Engine::Vector2 m_dragPosition;
    Engine::Vector2 m_delta;

    using InputUIEventBase::GetEventKey;
    static std::string GetEventKey(std::string_view UIName, std::string_view ComponentName, std::optional<std::string_view> pram = std::nullopt)
    {
        return InputUIEventBase::GetEventKey(UIName, ComponentName, InputUIEventType::BeginDrag, pram);
    }
    std::string Serialize() const override { return JsonHelper::ToJson(*this); }

    static constexpr auto JsonFields = Json::Fields(InputUIEventBase::JsonFields,
                                                    Json::Field("m_dragPosition", &InputUIOnBeginDragEvent::m_dragPosition),
                                                    Json::Field("m_delta", &InputUIOnBeginDragEvent::m_delta));
};

}  // namespace Quillborne::Framework::UI
