// The registration of every module of the asset layer.
#include "assets/AssetModules.h"

#include "assets/hotfix/HotfixManager.h"
#include "assets/scene/AssetsSceneLoader.h"
#include "kernel/module/FrameworkBoot.h"
#include "services/scene/SceneManager.h"

#include <memory>

namespace Quillborne::Framework {

void RegisterAssetModules()
{
    FrameworkBoot::RegisterModuleType<Hotfix::HotfixManager>();
    // The scene module loads its scenes through the asset manager.
    Scene::SceneManager::SetDefaultSceneLoader([] { return std::make_shared<Assets::AssetsSceneLoader>(); });
}

namespace {

// The build puts this file on the link line of every binary that links the layer, so linking
// the layer registers its modules before main, and before the first GetModule.
[[maybe_unused]] const bool s_registered = (RegisterAssetModules(), true);

}  // namespace

}  // namespace Quillborne::Framework
