// The scene component: scene loads through the framework's scene module, the launch scene
// recorded at creation, and the scene name of a scene asset path.
#pragma once

#include "app/component/ModuleComponent.h"
#include "platform/engine/assets/SceneLoader.h"
#include "services/scene/ISceneManager.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace Engine {
class Camera;
}

namespace Quillborne::AppComponent {

class EventComponent;

class SceneComponent final : public ModuleComponent<SceneComponent, Framework::Scene::ISceneManager> {
public:
    static constexpr std::string_view ModuleMissingMessage = "Scene manager is invalid.";
    static constexpr bool ModuleMissingIsFatal = true;
    static constexpr std::string_view LaunchSceneInvalidMessage = "Quillborne Framework scene is invalid.";
    // The engine's scene file extension.
    static constexpr std::string_view SceneExtension = ".scene";

    using LoadSceneMode = Framework::Scene::LoadSceneMode;
    using LoadSceneCallback = Framework::Scene::LoadSceneCallback;

    // Nothing in the application sets a main camera: always null.
    Engine::Camera* MainCamera() const { return m_MainCamera; }
    // The scene loaded first, as it was at creation.
    const Engine::SceneInfo& LaunchScene() const { return m_launchScene; }

    float GetLoadingProgress();
    std::shared_ptr<Engine::SceneLoadOperation> GetCurrentAsyncOperation();
    void StopAutoActiveScene();
    void AllowSceneActivation();
    void LoadScene(const std::string& sceneAssetName, LoadSceneCallback loadCallback,
                   LoadSceneMode loadmode = LoadSceneMode::Single);
    void UnloadScene(const std::string& sceneAssetName);
    void LoadBuildInScene(const std::string& sceneAssetName, LoadSceneCallback loadCallback,
                          LoadSceneMode loadmode = LoadSceneMode::Single);
    void LoadBuildInSceneSync(const std::string& sceneAssetName, LoadSceneMode loadmode = LoadSceneMode::Single);
    void UnloadBuildInScene(const std::string& sceneAssetName);

    // The last path part without a final scene extension ("Assets/Scenes/Main.scene" -> "Main");
    // none (logged) for an empty name or a path that ends with '/'.
    static std::optional<std::string> GetSceneName(std::string_view sceneAssetName);

protected:
    void OnCreate() override;

private:
    EventComponent* m_EventComponent = nullptr;  // never filled
    Engine::Camera* m_MainCamera = nullptr;
    Engine::SceneInfo m_launchScene;
    bool m_launchRecorded = false;
};

}  // namespace Quillborne::AppComponent
