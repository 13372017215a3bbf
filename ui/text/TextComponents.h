// Makes the text components known to templates by their full names. Safe to call again.
#pragma once

namespace Quillborne::Framework::UI {

void RegisterTextComponents();

}  // namespace Quillborne::Framework::UI
