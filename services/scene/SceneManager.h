// The scene module: scenes through the asset system (by a loader the asset layer supplies) or
// built into the application (through the engine's scene loader), the progress of the
// current load, and the held activation of that load until a loading screen lets it through.
#pragma once

#include "kernel/module/QuillborneFrameworkModule.h"
#include "services/scene/ISceneLoader.h"
#include "services/scene/ISceneManager.h"

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>

namespace Quillborne::Framework::Scene {

class SceneManager final : public QuillborneFrameworkModule, public ISceneManager {
public:
    static constexpr const char* InvalidSceneName = "Scene asset name is invalid.";
    static constexpr const char* BuildInNotDone = "SceneManager LoadBuindInSceneAsync Not Done! SceneName:";
    static constexpr const char* BuildInSyncFailed = "SceneManager LoadBuildInSceneSysn Failed! SceneName:";
    static constexpr const char* BuildInRefused =
        "SceneManager LoadBuildInScene refused: a built-in scene load is still waiting for its activation. SceneName:";
    static constexpr const char* NoSceneLoader = "SceneManager LoadScene has no scene loader. SceneName:";

    using LoaderFactory = std::function<std::shared_ptr<ISceneLoader>()>;
    // The loader each new module starts with; the asset layer sets it when it is linked.
    static void SetDefaultSceneLoader(LoaderFactory factory);

    SceneManager();

    int Priority() const override { return 9; }
    void Update(float, float) override {}
    // Scenes stay loaded.
    void Shutdown() override {}

    // The asset system's side of LoadScene and UnloadScene.
    void SetSceneLoader(std::shared_ptr<ISceneLoader> loader) { m_loader = std::move(loader); }
    const std::shared_ptr<ISceneLoader>& sceneLoader() const { return m_loader; }

    // 0 to 1; 0 before any load; 1 once a load held before its activation is ready.
    float GetLoadingProgress() const override;
    // For an asset-system load, its engine load once its bundles are open; null before.
    std::shared_ptr<Engine::SceneLoadOperation> GetCurrentAsyncOperation() const override;
    // On an asset-system load whose bundles are still opening, the hold is kept and applied
    // when the engine's load starts.
    void StopAutoActiveScene() override;
    void AllowSceneActivation() override;

    // Throws QuillborneFrameworkException "Scene asset name is invalid." for an empty name. The callback
    // runs once the load ends, with the name and whether it succeeded. A name loaded before
    // and not unloaded starts nothing new: the earlier load becomes current again and the
    // callback runs when it ends (in a later frame when it already has).
    void LoadScene(const std::string& sceneAssetName, LoadSceneCallback loadCallback,
                   LoadSceneMode loadmode = LoadSceneMode::Single) override;
    // Returns at once; the callback runs once the load has been let through and done. A
    // second load while one is still waiting is refused (logged, its callback gets false),
    // since it could never finish before the first and the first would lose its activation.
    void LoadBuildInScene(const std::string& sceneAssetName, LoadSceneCallback loadCallback,
                          LoadSceneMode loadmode = LoadSceneMode::Single) override;
    void LoadBuildInSceneSync(const std::string& sceneAssetName, LoadSceneMode loadmode = LoadSceneMode::Single) override;
    // Throws QuillborneFrameworkException "Scene asset name is invalid." for an empty name; a name not
    // loaded by LoadScene changes nothing.
    void UnloadScene(const std::string& sceneAssetName) override;
    void UnloadBuildInScene(const std::string& sceneAssetName) override;

    bool IsLoadingAssetBundleScene() const { return m_isLoadingAssetBundleScene; }
    bool IsRecorded(const std::string& sceneAssetName) const { return _sceneAssetsName2Request.contains(sceneAssetName); }

private:
    // The current load's hold: the asset-system load's own while it is the current one.
    void SetActivation(bool allow);

    std::shared_ptr<Engine::SceneLoadOperation> m_currentAsyncOperation;
    std::shared_ptr<ISceneAssetLoad> m_currentSceneAssetAsync;
    bool m_isLoadingAssetBundleScene = false;
    std::unordered_map<std::string, std::shared_ptr<ISceneAssetLoad>> _sceneAssetsName2Request;
    std::shared_ptr<ISceneLoader> m_loader;
    // The built-in load waiting for its activation or its end.
    std::shared_ptr<Engine::SceneLoadOperation> m_pendingBuildIn;
};

}  // namespace Quillborne::Framework::Scene
