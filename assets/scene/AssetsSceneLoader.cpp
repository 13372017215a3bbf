// Scene loads of the scene module as scene requests of the asset manager.
#include "assets/scene/AssetsSceneLoader.h"

#include "assets/manager/Assets.h"

namespace Quillborne::Framework::Assets {

namespace {

// Lets the scene module load and unload scenes through the asset manager without knowing its
// request types. LoadSceneAsync wraps the manager's request in an adapter that passes progress,
// state, error and activation straight through, keeping no copy of them. UnloadScene takes the
// request back out of the adapter and hands it to the manager.
class AssetsSceneLoad final : public Scene::ISceneAssetLoad {
public:
    explicit AssetsSceneLoad(std::shared_ptr<SceneAssetAsyncRequest> request) : m_request(std::move(request)) {}

    const std::shared_ptr<SceneAssetAsyncRequest>& request() const { return m_request; }

    float progress() const override { return m_request->progress(); }
    bool isDone() const override { return m_request->isDone(); }
    std::string error() const override { return m_request->error; }
    std::shared_ptr<Engine::SceneLoadOperation> asyncOperation() const override { return m_request->asyncOperation(); }
    void SetAllowSceneActivation(bool allow) override { m_request->SetAllowSceneActivation(allow); }
    void AddCompleted(std::function<void(bool success)> completed) override
    {
        m_request->completed += RequestCompleted::Handler(
            [completed = std::move(completed)](AssetRequest& done) { completed(done.error.empty()); });
    }

private:
    std::shared_ptr<SceneAssetAsyncRequest> m_request;
};

}  // namespace

std::shared_ptr<Scene::ISceneAssetLoad> AssetsSceneLoader::LoadSceneAsync(const std::string& sceneAssetName, bool additive)
{
    return std::make_shared<AssetsSceneLoad>(Assets::LoadSceneAsync(sceneAssetName, additive));
}

void AssetsSceneLoader::UnloadScene(const std::shared_ptr<Scene::ISceneAssetLoad>& load)
{
    // The cast gives null for an empty pointer and for a load made by another implementation, and
    // both are ignored.
    if (auto* ours = dynamic_cast<AssetsSceneLoad*>(load.get())) Assets::UnloadScene(ours->request());
}

}  // namespace Quillborne::Framework::Assets
