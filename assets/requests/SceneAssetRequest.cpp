// Scene loads, synchronous and over frames.
#include "assets/requests/SceneAssetRequest.h"

#include "assets/manager/Assets.h"
#include "kernel/utility/Text.h"
#include "platform/engine/Debug.h"

#include <exception>
#include <string_view>

namespace Quillborne::Framework::Assets {

namespace {

// Loads a scene, opening its bundle and dependencies first when assetBundleName is set, and gives
// all of that back on Unload. The synchronous request does everything within Load. The frame-based
// one starts the bundles in Load, polls them in Update, and starts the engine's load once they are
// ready; without a bundle, that load starts right away. Both keep their bundle references after a
// failure, until Unload releases them.
constexpr const char* SceneLoadFailed = "unable to load scene:{0}";

std::string FileNameWithoutExtension(std::string_view path)
{
    if (auto slash = path.find_last_of("/\\"); slash != std::string_view::npos) path = path.substr(slash + 1);
    // The last dot ends the name, so "Levels/Cave.v2.unity" gives "Cave.v2". A dot in first place
    // is kept, since cutting there would leave an empty name.
    if (auto dot = path.rfind('.'); dot != std::string_view::npos && dot > 0) path = path.substr(0, dot);
    return std::string(path);
}

}  // namespace

// ---- SceneAssetRequest ----

SceneAssetRequest::SceneAssetRequest(std::string path, bool additive)
    : loadSceneMode(additive ? Engine::SceneLoadMode::Additive : Engine::SceneLoadMode::Single),
      sceneName(FileNameWithoutExtension(path))
{
    // The path is moved only now, because the initialiser list has already read it for sceneName.
    url = std::move(path);
    assetType = Engine::AssetType::Scene;
}

SceneAssetRequest::~SceneAssetRequest() = default;

std::string SceneAssetRequest::BundleProblem() const { return BundlesProblem(bundle.get(), children, assetBundleName); }

void SceneAssetRequest::Load()
{
    try {
        if (!assetBundleName.empty()) {
            bundle = Assets::LoadBundle(assetBundleName);
            // The bundle is checked before its dependencies are requested, so a main bundle that
            // failed opens none of them. The second check then covers both.
            error = BundleProblem();
            if (error.empty()) {
                children = LoadChildBundles(assetBundleName, false);
                error = BundleProblem();
            }
            if (error.empty() && !Engine::SceneLoader::LoadScene(sceneName, loadSceneMode))
                error = Framework::Utility::Text::Format(SceneLoadFailed, sceneName);
        } else {
            SetLoadState(LoadState::Loading);
            if (!Engine::SceneLoader::LoadScene(sceneName, loadSceneMode))
                error = Framework::Utility::Text::Format(SceneLoadFailed, sceneName);
        }
    } catch (const std::exception& e) {
        Engine::Debug::LogException(e.what());
        error = e.what();
    }
    // Reached on success, on error and after an exception, so the request always ends Loaded and
    // error tells the cases apart.
    SetLoadState(LoadState::Loaded);
}

void SceneAssetRequest::Unload()
{
    if (bundle) {
        // The references are moved out of the members before any release, so code run by a release
        // finds the request already without them.
        auto held = std::move(bundle);
        bundle.reset();
        held->Release();
    }
    auto heldChildren = std::move(children);
    children.clear();
    for (const auto& child : heldChildren) child->Release();

    auto heldAdditives = std::move(additives);
    additives.clear();
    for (const auto& additive : heldAdditives)
        if (additive->refCount() > 0) additive->Release();

    // This test reads the state of the load, so it must come before the state becomes Unload. A
    // scene that failed to load is not unloaded.
    if (loadSceneMode == Engine::SceneLoadMode::Additive && loadState() == LoadState::Loaded && error.empty() &&
        Engine::SceneLoader::FindLoadedScene(sceneName).IsValid())
        Engine::SceneLoader::UnloadSceneAsync(sceneName);
    SetLoadState(LoadState::Unload);
}

// ---- SceneAssetAsyncRequest ----

SceneAssetAsyncRequest::SceneAssetAsyncRequest(std::string path, bool additive)
    : SceneAssetRequest(std::move(path), additive)
{
}

SceneAssetAsyncRequest::~SceneAssetAsyncRequest() = default;

float SceneAssetAsyncRequest::progress() const { return BundlesLoadProgress(*this, bundle.get(), children, m_operation.get()); }

void SceneAssetAsyncRequest::Load()
{
    if (!assetBundleName.empty()) {
        bundle = Assets::LoadBundleAsync(assetBundleName);
        // Dependencies are requested without waiting for the main bundle, so all open side by
        // side. A null main bundle is reported later by PollBundles.
        children = LoadChildBundles(assetBundleName, true);
    } else {
        StartOperation();
    }
    SetLoadState(LoadState::Loading);
}

void SceneAssetAsyncRequest::SetAllowSceneActivation(bool allow)
{
    m_allowSceneActivation = allow;
    if (m_operation) m_operation->SetAllowSceneActivation(allow);
}

void SceneAssetAsyncRequest::StartOperation()
{
    m_operation = Engine::SceneLoader::LoadSceneAsync(sceneName, loadSceneMode);
    // A hold asked for while the bundles were opening applies from the load's first frame.
    m_operation->SetAllowSceneActivation(m_allowSceneActivation);
}

bool SceneAssetAsyncRequest::Update()
{
    if (isDone()) {
        Complete();
        return false;
    }
    if (loadState() == LoadState::Init) return true;
    // Once the operation exists the bundles are no longer polled; only the engine's load decides
    // when the request ends.
    if (m_operation) {
        if (!m_operation->isDone()) return true;
        error = m_operation->error();
        SetLoadState(LoadState::Loaded);
        return false;
    }
    std::string problem;
    switch (PollBundles(bundle.get(), children, problem)) {
    case BundlesState::Opening: return true;
    case BundlesState::Failed: return !FailWith(std::move(problem));
    case BundlesState::Ready: break;
    }
    StartOperation();
    SetLoadState(LoadState::Loading);
    return true;
}

void SceneAssetAsyncRequest::Unload()
{
    // An additive scene still loading would come up after its request is gone: its unload
    // waits behind the load.
    const bool stillLoading = m_operation && !m_operation->isDone();
    // The base class unloads only a scene whose request reached Loaded, so one still loading needs
    // the separate unload below. That is why stillLoading is read beforehand.
    SceneAssetRequest::Unload();
    if (stillLoading && loadSceneMode == Engine::SceneLoadMode::Additive)
        Engine::SceneLoader::UnloadSceneAsync(sceneName);
    m_operation.reset();
}

}  // namespace Quillborne::Framework::Assets
