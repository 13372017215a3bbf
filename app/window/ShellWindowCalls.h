// What the shell windows share beyond their clicks: the title text of the first open
// parameter, the online services or a warning that names the handler, whether a window is
// still open for a close handler, the window's own close and the title windows' close.
#pragma once

#include "ui/windows/UICallBack.h"

#include <string>
#include <string_view>

namespace Quillborne::Framework::UI {
class UIWindowBase;
}

namespace Quillborne::App {

class ShellServices;

// The first open parameter when it is a text (std::string or a non-null const char*), else "".
std::string FirstOpenParamText(const Framework::UI::UIParams& params);

// The installed online services; null, logged at Warning with `handler` named, when none is.
ShellServices* ShellServicesFor(std::string_view handler);

// True while the window is open or opening (not closing, closed or hidden).
bool IsWindowOpen(const Framework::UI::UIWindowBase& window);

// Closes the window with its exit animation, no callback and no parameters.
void CloseSelfWindow(Framework::UI::UIWindowBase& window);

// The title windows' close: the page faded out, then the window closed; nothing while the
// window is already closing (a second click during the exit animation would do both again).
void HidePageAndClose(Framework::UI::UIWindowBase& window, std::string_view handler);

}  // namespace Quillborne::App
