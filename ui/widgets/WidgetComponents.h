// Makes the widget components known to templates by their full names. Safe to call again.
#pragma once

namespace Quillborne::Framework::UI {

void RegisterWidgetComponents();

}  // namespace Quillborne::Framework::UI
