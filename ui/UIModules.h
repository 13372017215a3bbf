// Makes the UI layer's component classes known to the component registry, so that templates
// can name them. Every binary that links the layer has called it before main.
#pragma once

namespace Quillborne::Framework {

// Safe to call more than once.
void RegisterUIModules();

}  // namespace Quillborne::Framework
