// The layer a window lives in: its layer node under the UI camera and, for all but GameUI,
// the stack Escape walks.
#pragma once

namespace Quillborne::Framework::UI {

enum class UIType : int {
    GameUI = 0,
    Fixed = 1,
    Normal = 2,
    TopBar = 3,
    PopUp = 4,
};

}  // namespace Quillborne::Framework::UI
