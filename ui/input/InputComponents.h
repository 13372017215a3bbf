// Registers the input dispatch's components (the pointer acceptors and the invisible raycast
// target) so that templates can name them. Safe to call more than once.
#pragma once

namespace Quillborne::Framework::UI {

void RegisterInputComponents();

}  // namespace Quillborne::Framework::UI
