// The registration of every module of the asset layer.
#include "assets/AssetModules.h"

#include "assets/hotfix/HotfixManager.h"
#include "kernel/module/FrameworkBoot.h"

namespace Quillborne::Framework {

void RegisterAssetModules() { FrameworkBoot::RegisterModuleType<Hotfix::HotfixManager>(); }

}  // namespace Quillborne::Framework
