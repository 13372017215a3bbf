// The component classes of the guide, registered for templates by their full names.
#pragma once

namespace Quillborne::Framework::UI {

void RegisterGuideComponents();

}  // namespace Quillborne::Framework::UI
