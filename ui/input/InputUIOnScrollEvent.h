// A scroll over a child; m_pos is where it happened.
#pragma once

#include "platform/engine/Math.h"
#include "ui/input/InputUIEventOf.h"

namespace Quillborne::Framework::UI {

// Carries one scroll under kind Scroll, adding the position to the names. The constructor passes
// std::nullopt, so it sets no parameter, and JsonFields appends m_pos to the base's list to make
// the position part of the JSON form.
class InputUIOnScrollEvent : public InputUIEventOf<InputUIOnScrollEvent, InputUIEventType::Scroll> {
public:
    InputUIOnScrollEvent() = default;
    InputUIOnScrollEvent(std::string_view UIName, std::string_view ComponentName, Engine::Vector2 position)
        : InputUIEventOf(UIName, ComponentName, std::nullopt), m_pos(position)
    {
    }

    Engine::Vector2 m_pos;

    static constexpr auto JsonFields = Json::Fields(InputUIEventBase::JsonFields, Json::Field("m_pos", &InputUIOnScrollEvent::m_pos));
};

}  // namespace Quillborne::Framework::UI
