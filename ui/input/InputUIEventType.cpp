/*
 * Maps an event kind to its name through a table indexed by the enumerator's number.
 */
#include "ui/input/InputUIEventType.h"

#include <array>

namespace Quillborne::Framework::UI {

std::string_view ToString(InputUIEventType type)
{
    static constexpr std::array<std::string_view, 8> names{"Click",     "Scroll",    "PressDown", "PressUp",
                                                           "LongPress", "BeginDrag", "Drag",      "EndDrag"};
    // A negative value wraps to a huge index, so the one bound check covers both ends.
    const auto index = static_cast<unsigned>(type);
    return index < names.size() ? names[index] : std::string_view("Unknown");
}

}  // namespace Quillborne::Framework::UI
