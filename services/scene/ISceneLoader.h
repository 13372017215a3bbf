// Where the scene module loads scenes through the asset system. The asset layer sits above
// the services, so the module names what it needs here and the asset layer implements it.
#pragma once

#include "services/scene/ISceneAssetLoad.h"

#include <memory>
#include <string>

namespace Quillborne::Framework::Scene {

class ISceneLoader {
public:
    virtual ~ISceneLoader() = default;
    // Starts an asynchronous load that holds one reference of the asset system; never null.
    virtual std::shared_ptr<ISceneAssetLoad> LoadSceneAsync(const std::string& sceneAssetName, bool additive) = 0;
    // Gives that reference back; each load is unloaded once.
    virtual void UnloadScene(const std::shared_ptr<ISceneAssetLoad>& load) = 0;
};

}  // namespace Quillborne::Framework::Scene
