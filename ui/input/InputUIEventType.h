// The kinds of UI input. Their names are the last part of every UI input event key.
#pragma once

#include <string_view>

namespace Quillborne::Framework::UI {

enum class InputUIEventType { Click = 0, Scroll = 1, PressDown = 2, PressUp = 3, LongPress = 4, BeginDrag = 5, Drag = 6, EndDrag = 7 };

// "Click", "Scroll", ...; "Unknown" for a value outside the enumeration (a cast number).
std::string_view ToString(InputUIEventType type);

}  // namespace Quillborne::Framework::UI
