// The end of a drag on a child: the pointer's screen position and its movement since the previous pointer event.
#pragma once

#include "platform/engine/Math.h"
#include "ui/input/InputUIEventBase.h"

namespace Quillborne::Framework::UI {

class InputUIOnEndDragEvent : public InputUIEventBase {
public:
    InputUIOnEndDragEvent() { m_type = InputUIEventType::EndDrag; }
    InputUIOnEndDragEvent(std::string_view UIName, std::string_view ComponentName)
        : InputUIEventBase(UIName, ComponentName, InputUIEventType::EndDrag, std::nullopt)
    {
    }

    Engine::Vector2 m_dragPosition;
    Engine::Vector2 m_delta;

    using InputUIEventBase::GetEventKey;
    static std::string GetEventKey(std::string_view UIName, std::string_view ComponentName, std::optional<std::string_view> pram = std::nullopt)
    {
        return InputUIEventBase::GetEventKey(UIName, ComponentName, InputUIEventType::EndDrag, pram);
    }
    std::string Serialize() const override { return JsonHelper::ToJson(*this); }

    static constexpr auto JsonFields = Json::Fields(InputUIEventBase::JsonFields,
                                                    Json::Field("m_dragPosition", &InputUIOnEndDragEvent::m_dragPosition),
                                                    Json::Field("m_delta", &InputUIOnEndDragEvent::m_delta));
};

}  // namespace Quillborne::Framework::UI
