// One step of a drag on a child.
#pragma once

#include "ui/input/InputUIDragEvent.h"

namespace Quillborne::Framework::UI {

// Carries one drag step under kind Drag, with the pointer position added to the names.
class InputUIOnDragEvent : public InputUIDragEvent<InputUIOnDragEvent, InputUIEventType::Drag> {
public:
    InputUIOnDragEvent() = default;
    InputUIOnDragEvent(std::string_view UIName, std::string_view ComponentName, Engine::Vector2 position) : InputUIDragEvent(UIName, ComponentName)
    {
        // An inherited member cannot stand in this initializer list, so it is assigned in the
        // body.
        m_dragPosition = position;
    }

    static constexpr auto JsonFields = Json::Fields(InputUIDragEvent::JsonFields);
};

}  // namespace Quillborne::Framework::UI
