// The scene module's loader over the asset manager: each load is an asynchronous scene request
// holding one reference, given back when the module unloads it.
#pragma once

#include "services/scene/ISceneLoader.h"

namespace Quillborne::Framework::Assets {

class AssetsSceneLoader final : public Scene::ISceneLoader {
public:
    std::shared_ptr<Scene::ISceneAssetLoad> LoadSceneAsync(const std::string& sceneAssetName, bool additive) override;
    void UnloadScene(const std::shared_ptr<Scene::ISceneAssetLoad>& load) override;
};

}  // namespace Quillborne::Framework::Assets
