// The scroll direction of a list and where its items sit across that direction.
#pragma once

namespace Quillborne::Framework::UI {

enum class Layout : int { Vertical = 0, Horizontal = 1 };

// Left, Mid and Right place the items of a vertical list; Top, Mid and Bottom those of a
// horizontal one.
enum class Alignment : int { Left = 0, Mid = 1, Right = 2, Top = 3, Bottom = 4 };

}  // namespace Quillborne::Framework::UI
