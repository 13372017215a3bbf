// The scene module's interface: scenes through the asset system or built into the
// application, the progress of the current load and its held activation.
#pragma once

#include "platform/engine/assets/SceneLoader.h"

#include <functional>
#include <memory>
#include <string>

namespace Quillborne::Framework::Scene {

// The engine's load modes: Single replaces the loaded scenes, Additive adds one.
using LoadSceneMode = Engine::SceneLoadMode;
// The scene name and whether it loaded.
using LoadSceneCallback = std::function<void(const std::string& sceneName, bool success)>;

class ISceneManager {
public:
    virtual ~ISceneManager() = default;
    virtual float GetLoadingProgress() const = 0;
    virtual std::shared_ptr<Engine::SceneLoadOperation> GetCurrentAsyncOperation() const = 0;
    virtual void StopAutoActiveScene() = 0;
    virtual void AllowSceneActivation() = 0;
    virtual void LoadScene(const std::string& sceneAssetName, LoadSceneCallback loadCallback,
                           LoadSceneMode loadmode = LoadSceneMode::Single) = 0;
    virtual void LoadBuildInScene(const std::string& sceneAssetName, LoadSceneCallback loadCallback,
                                  LoadSceneMode loadmode = LoadSceneMode::Single) = 0;
    virtual void LoadBuildInSceneSync(const std::string& sceneAssetName, LoadSceneMode loadmode = LoadSceneMode::Single) = 0;
    virtual void UnloadScene(const std::string& sceneAssetName) = 0;
    virtual void UnloadBuildInScene(const std::string& sceneAssetName) = 0;
};

}  // namespace Quillborne::Framework::Scene
