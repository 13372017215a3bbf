// The registration of every module of the asset layer.
#include "assets/AssetModules.h"

#include "assets/hotfix/HotfixManager.h"
#include "kernel/module/FrameworkBoot.h"

namespace Quillborne::Framework {

void RegisterAssetModules() { FrameworkBoot::RegisterModuleType<Hotfix::HotfixManager>(); }

namespace {

// The build puts this file on the link line of every binary that links the layer, so linking
// the layer registers its modules before main, and before the first GetModule.
[[maybe_unused]] const bool s_registered = (RegisterAssetModules(), true);

}  // namespace

}  // namespace Quillborne::Framework
