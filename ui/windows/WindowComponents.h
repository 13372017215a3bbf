// Makes the window components known to object templates: the UI root's managers and the
// window bases. Safe to call more than once.
#pragma once

namespace Quillborne::Framework::UI {

void RegisterWindowComponents();

}  // namespace Quillborne::Framework::UI
