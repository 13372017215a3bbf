// Scene loads: the scene's bundle and its dependencies are opened first (when the scene is in
// a bundle), then the scene loads single or additive. A scene request holds references on its
// bundles and, for the running single scene, on the additive scenes loaded over it.
#pragma once

#include "assets/requests/AssetRequest.h"
#include "assets/requests/BundleRequest.h"
#include "platform/engine/assets/SceneLoader.h"

#include <memory>
#include <string>
#include <vector>

namespace Quillborne::Framework::Assets {

class SceneAssetRequest : public AssetRequest {
public:
    SceneAssetRequest(std::string path, bool additive);
    ~SceneAssetRequest() override;

    Engine::SceneLoadMode loadSceneMode = Engine::SceneLoadMode::Single;
    // The path's file name without extension.
    std::string sceneName;
    std::string assetBundleName;
    std::vector<std::shared_ptr<SceneAssetRequest>> additives;
    std::shared_ptr<BundleRequest> bundle;
    std::vector<std::shared_ptr<BundleRequest>> children;

    // Loads at once; a scene that cannot load ends with an error, never with a throw.
    void Load() override;
    // Gives back the bundles and the additive scenes in use, and starts unloading the scene
    // itself when it is an additive one that is loaded.
    void Unload() override;

protected:
    // The first error among the bundle and its dependencies, or empty.
    std::string BundleProblem() const;
};

class SceneAssetAsyncRequest : public SceneAssetRequest {
public:
    SceneAssetAsyncRequest(std::string path, bool additive);
    ~SceneAssetAsyncRequest() override;

    // The engine's scene load, for holding and allowing its activation; null before it starts.
    const std::shared_ptr<Engine::SceneLoadOperation>& asyncOperation() const { return m_operation; }
    // The activation switch of the engine's load: set on it now when it has started, else kept
    // and set on it when it starts (after the bundles have opened).
    bool allowSceneActivation() const { return m_allowSceneActivation; }
    void SetAllowSceneActivation(bool allow);

    float progress() const override;
    void Load() override;
    bool Update() override;
    void Unload() override;

private:
    void StartOperation();

    std::shared_ptr<Engine::SceneLoadOperation> m_operation;
    bool m_allowSceneActivation = true;
};

}  // namespace Quillborne::Framework::Assets
