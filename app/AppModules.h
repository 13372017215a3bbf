// The registration of the app layer's component classes that templates and scenes may name.
#pragma once

namespace Quillborne::App {

// Registers every such class once; calling again changes nothing. Linking the layer runs it.
void RegisterAppModules();

}  // namespace Quillborne::App
