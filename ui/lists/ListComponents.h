// Makes the five list layouts known to templates by their full names. Safe to call again.
#pragma once

namespace Quillborne::Framework::UI {

void RegisterListComponents();

}  // namespace Quillborne::Framework::UI
