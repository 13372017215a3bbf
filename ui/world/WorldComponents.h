// Makes the world-anchored UI components known to templates by their full names. Safe to call again.
#pragma once

namespace Quillborne::Framework::UI {

void RegisterWorldComponents();

}  // namespace Quillborne::Framework::UI
