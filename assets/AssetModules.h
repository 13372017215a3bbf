// Makes the asset layer's modules known to FrameworkBoot, so that GetModule can create them.
// Every binary that links the layer has called it before main.
#pragma once

namespace Quillborne::Framework {

// Safe to call more than once.
void RegisterAssetModules();

}  // namespace Quillborne::Framework
