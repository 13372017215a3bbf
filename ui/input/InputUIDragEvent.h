// The base of the three events of a drag on a child (its start, each step, its end): the
// pointer's screen position and its movement since the previous pointer event.
#pragma once

#include "platform/engine/Math.h"
#include "ui/input/InputUIEventOf.h"

namespace Quillborne::Framework::UI {

template <typename Self, InputUIEventType Type>
class InputUIDragEvent : public InputUIEventOf<Self, Type> {
public:
    Engine::Vector2 m_dragPosition;
    Engine::Vector2 m_delta;

    static constexpr auto JsonFields = Json::Fields(InputUIEventBase::JsonFields, Json::Field("m_dragPosition", &InputUIDragEvent::m_dragPosition),
                                                    Json::Field("m_delta", &InputUIDragEvent::m_delta));

protected:
    InputUIDragEvent() = default;
    InputUIDragEvent(std::string_view UIName, std::string_view ComponentName) : InputUIEventOf<Self, Type>(UIName, ComponentName, std::nullopt) {}
};

}  // namespace Quillborne::Framework::UI
