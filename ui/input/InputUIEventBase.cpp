/*
 * Joins widget, child, parameter and kind into the text used as an event's key.
 */
#include "ui/input/InputUIEventBase.h"

namespace Quillborne::Framework::UI {

std::string InputUIEventBase::GetEventKey(std::string_view UIName, std::string_view ComponentName, InputUIEventType type,
                                          std::optional<std::string_view> pram)
{
    // Null and empty parameters give the same key.
    const std::string_view parameter = pram.value_or(std::string_view());
    const std::string_view kind = ToString(type);
    std::string key;
    key.reserve(UIName.size() + ComponentName.size() + parameter.size() + kind.size() + 3);
    key.append(UIName).append(1, '.').append(ComponentName).append(1, '.').append(parameter).append(1, '.').append(kind);
    return key;
}

}  // namespace Quillborne::Framework::UI
