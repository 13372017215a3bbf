// Scene loads through the scene module; the launch scene is recorded once, at creation.
#include "app/component/SceneComponent.h"

#include "kernel/log/Log.h"

#include <vector>

namespace Quillborne::AppComponent {

using Framework::Scene::ISceneManager;

// Records the first loaded scene once at creation, and passes scene loads, unloads and progress
// queries on to the scene module through Forward, which hands each lambda the module. The
// component tracks no load of its own: its only written state is the launch scene and the flag
// that guards it. GetSceneName stands apart, since it works on text alone and needs no module.
void SceneComponent::OnCreate()
{
    ModuleComponent::OnCreate();
    // The launch scene is the one of the first creation, whatever runs the hook again later.
    if (!HasModule() || m_launchRecorded) return;
    // Set before the scene list is read, so a run that finds no valid scene still counts as the
    // recording one. A run without a module returns earlier and leaves the flag clear, so a later
    // run can still record.
    m_launchRecorded = true;
    const std::vector<Engine::SceneInfo> loaded = Engine::SceneLoader::GetLoadedScenes();
    // front() on an empty vector is undefined, so an empty list leaves the default SceneInfo for
    // the validity check that follows.
    if (!loaded.empty()) m_launchScene = loaded.front();
    if (!m_launchScene.IsValid()) Framework::Log::Fatal(std::string(LaunchSceneInvalidMessage));
}

float SceneComponent::GetLoadingProgress()
{
    return Forward(0.0f, [](ISceneManager& scenes) { return scenes.GetLoadingProgress(); });
}

std::shared_ptr<Engine::SceneLoadOperation> SceneComponent::GetCurrentAsyncOperation()
{
    return Forward(std::shared_ptr<Engine::SceneLoadOperation>(),
                   [](ISceneManager& scenes) { return scenes.GetCurrentAsyncOperation(); });
}

void SceneComponent::StopAutoActiveScene()
{
    Forward([](ISceneManager& scenes) { scenes.StopAutoActiveScene(); });
}

void SceneComponent::AllowSceneActivation()
{
    Forward([](ISceneManager& scenes) { scenes.AllowSceneActivation(); });
}

void SceneComponent::LoadScene(const std::string& sceneAssetName, LoadSceneCallback loadCallback, LoadSceneMode loadmode)
{
    // The callback is captured by reference so that it can be moved on instead of copied; this
    // relies on Forward running the lambda before it returns.
    Forward([&](ISceneManager& scenes) { scenes.LoadScene(sceneAssetName, std::move(loadCallback), loadmode); });
}

void SceneComponent::UnloadScene(const std::string& sceneAssetName)
{
    Forward([&](ISceneManager& scenes) { scenes.UnloadScene(sceneAssetName); });
}

void SceneComponent::LoadBuildInScene(const std::string& sceneAssetName, LoadSceneCallback loadCallback, LoadSceneMode loadmode)
{
    Forward([&](ISceneManager& scenes) { scenes.LoadBuildInScene(sceneAssetName, std::move(loadCallback), loadmode); });
}

void SceneComponent::LoadBuildInSceneSync(const std::string& sceneAssetName, LoadSceneMode loadmode)
{
    Forward([&](ISceneManager& scenes) { scenes.LoadBuildInSceneSync(sceneAssetName, loadmode); });
}

void SceneComponent::UnloadBuildInScene(const std::string& sceneAssetName)
{
    Forward([&](ISceneManager& scenes) { scenes.UnloadBuildInScene(sceneAssetName); });
}

std::optional<std::string> SceneComponent::GetSceneName(std::string_view sceneAssetName)
{
    // Must come before the slash test: on an empty view size() - 1 wraps round to npos, which is
    // also what rfind gives for "not found", so an empty name would pass for one ending with a
    // slash.
    if (sceneAssetName.empty()) {
        Framework::Log::Error("Scene asset name is invalid.");
        return std::nullopt;
    }
    const std::size_t slash = sceneAssetName.rfind('/');
    // "Assets/Scenes/" has 14 characters and its last slash is at 13, so no name follows it.
    if (slash == sceneAssetName.size() - 1) {
        Framework::Log::Error("Scene asset name '{0}' is invalid.", std::string(sceneAssetName));
        return std::nullopt;
    }
    // For "Assets/Scenes/Main.scene" the slash is at 13 and substr(14) leaves "Main.scene";
    // cutting the 6 characters of the extension then gives "Main".
    std::string_view name = slash == std::string_view::npos ? sceneAssetName : sceneAssetName.substr(slash + 1);
    // Only a final extension is cut: "a.sceneBak" is a name of its own, not "a", and the bare
    // extension names nothing to cut it from.
    if (name.size() > SceneExtension.size() && name.ends_with(SceneExtension))
        name.remove_suffix(SceneExtension.size());
    return std::string(name);
}

}  // namespace Quillborne::AppComponent
