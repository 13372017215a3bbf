// The UI toolkit's components that templates may name ("Engine.Button", ...). The registry
// calls this before its first lookup, so every template sees them; calling it again is harmless.
#pragma once

namespace Engine {

void RegisterUIComponents();

}  // namespace Engine
