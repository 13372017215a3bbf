// Scene loads: the asset-system road, the built-in road with held activation, and the
// synchronous built-in load.
#include "services/scene/SceneManager.h"

#include "kernel/base/QuillborneFrameworkException.h"
#include "kernel/log/Log.h"

#include <exception>
#include <stdexcept>

namespace Quillborne::Framework::Scene {

namespace {

void CheckName(const std::string& sceneAssetName)
{
    if (sceneAssetName.empty()) throw QuillborneFrameworkException(SceneManager::InvalidSceneName);
}

SceneManager::LoaderFactory& DefaultLoader()
{
    static SceneManager::LoaderFactory factory;
    return factory;
}

// The loaded mark is reached as a product of floats; this much below it still counts.
constexpr float HeldProgressTolerance = 1e-6f;

}  // namespace

void SceneManager::SetDefaultSceneLoader(LoaderFactory factory) { DefaultLoader() = std::move(factory); }

SceneManager::SceneManager()
{
    if (DefaultLoader()) m_loader = DefaultLoader()();
}

float SceneManager::GetLoadingProgress() const
{
    // A load held before its activation stops at the engine's loaded mark and can go no
    // further until it is let through: it is ready, so it reads as complete. A bar that waits
    // for 100% before it lets the scene through would otherwise wait for ever.
    if (const std::shared_ptr<Engine::SceneLoadOperation> operation = GetCurrentAsyncOperation();
        operation && !operation->isDone() && !operation->allowSceneActivation() &&
        operation->progress() >= Engine::SceneLoadOperation::LoadedProgress - HeldProgressTolerance)
        return 1.0f;
    if (m_isLoadingAssetBundleScene) return m_currentSceneAssetAsync ? m_currentSceneAssetAsync->progress() : 0.0f;
    return m_currentAsyncOperation ? m_currentAsyncOperation->progress() : 0.0f;
}

std::shared_ptr<Engine::SceneLoadOperation> SceneManager::GetCurrentAsyncOperation() const
{
    // An asset-system load starts the engine's load only once its bundles are open.
    if (m_isLoadingAssetBundleScene && !m_currentAsyncOperation && m_currentSceneAssetAsync)
        return m_currentSceneAssetAsync->asyncOperation();
    return m_currentAsyncOperation;
}

void SceneManager::StopAutoActiveScene() { SetActivation(false); }

void SceneManager::AllowSceneActivation() { SetActivation(true); }

void SceneManager::SetActivation(bool allow)
{
    if (m_isLoadingAssetBundleScene && m_currentSceneAssetAsync)
        m_currentSceneAssetAsync->SetAllowSceneActivation(allow);
    else if (m_currentAsyncOperation)
        m_currentAsyncOperation->SetAllowSceneActivation(allow);
}

void SceneManager::LoadScene(const std::string& sceneAssetName, LoadSceneCallback loadCallback, LoadSceneMode loadmode)
{
    CheckName(sceneAssetName);
    m_isLoadingAssetBundleScene = true;

    std::shared_ptr<ISceneAssetLoad> load;
    if (auto found = _sceneAssetsName2Request.find(sceneAssetName); found != _sceneAssetsName2Request.end()) {
        load = found->second;
    } else if (m_loader) {
        load = m_loader->LoadSceneAsync(sceneAssetName, loadmode == LoadSceneMode::Additive);
        _sceneAssetsName2Request.emplace(sceneAssetName, load);
    } else {
        Log::Error(std::string(NoSceneLoader) + sceneAssetName);
        m_currentSceneAssetAsync.reset();
        m_currentAsyncOperation.reset();
        if (loadCallback) loadCallback(sceneAssetName, false);
        return;
    }
    m_currentSceneAssetAsync = load;
    m_currentAsyncOperation = load->asyncOperation();
    if (loadCallback)
        load->AddCompleted([loadCallback = std::move(loadCallback), sceneAssetName](bool success) {
            loadCallback(sceneAssetName, success);
        });
}

void SceneManager::UnloadScene(const std::string& sceneAssetName)
{
    CheckName(sceneAssetName);
    auto found = _sceneAssetsName2Request.find(sceneAssetName);
    if (found == _sceneAssetsName2Request.end()) return;
    auto load = std::move(found->second);
    _sceneAssetsName2Request.erase(found);
    if (m_loader) m_loader->UnloadScene(load);
}

void SceneManager::LoadBuildInScene(const std::string& sceneAssetName, LoadSceneCallback loadCallback,
                                    LoadSceneMode loadmode)
{
    if (m_pendingBuildIn && !m_pendingBuildIn->isDone()) {
        Log::Error(std::string(BuildInRefused) + sceneAssetName);
        if (loadCallback) loadCallback(sceneAssetName, false);
        return;
    }
    m_isLoadingAssetBundleScene = false;
    auto operation = Engine::SceneLoader::LoadSceneAsync(sceneAssetName, loadmode);
    m_currentAsyncOperation = operation;
    m_pendingBuildIn = operation;
    operation->SetAllowSceneActivation(false);
    // The engine completes a held load only after its activation has been let through.
    operation->AddCompleted([loadCallback = std::move(loadCallback), sceneAssetName](Engine::FrameOperation& done) {
        // A load that ended with an error is done but did not load.
        const bool success = done.isDone() && done.error().empty();
        if (!success) Log::Error(std::string(BuildInNotDone) + sceneAssetName);
        if (loadCallback) loadCallback(sceneAssetName, success);
    });
}

void SceneManager::LoadBuildInSceneSync(const std::string& sceneAssetName, LoadSceneMode loadmode)
{
    m_isLoadingAssetBundleScene = false;
    try {
        if (!Engine::SceneLoader::LoadScene(sceneAssetName, loadmode))
            Log::Error(std::string(BuildInSyncFailed) + sceneAssetName + " the scene cannot be loaded");
    } catch (const std::exception& e) {
        Log::Error(std::string(BuildInSyncFailed) + sceneAssetName + " " + e.what());
    }
}

void SceneManager::UnloadBuildInScene(const std::string& sceneAssetName)
{
    (void)Engine::SceneLoader::UnloadSceneAsync(sceneAssetName);
}

}  // namespace Quillborne::Framework::Scene
