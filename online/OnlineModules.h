// The registration of the online layer's component classes that templates may name.
#pragma once

namespace Quillborne::AppComponent {

// Registers every such class once; calling again changes nothing. Linking the layer runs it.
void RegisterOnlineModules();

}  // namespace Quillborne::AppComponent
