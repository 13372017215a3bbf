#include "ui/widgets/UITemplatePools.h"

#include "assets/manager/Assets.h"
#include "kernel/log/Log.h"
#include "platform/engine/assets/SceneObjectTemplate.h"
#include "platform/engine/pool/PoolGroup.h"
#include "services/pool/UIPoolStrategy.h"
#include "ui/windows/UIManager.h"

#include <map>

namespace Quillborne::Framework::UI {

namespace {

// Weak: a request whose manager went away (a test's) no longer counts as in flight.
std::map<std::string, std::weak_ptr<Assets::AssetRequest>, std::less<>>& InFlight()
{
    static std::map<std::string, std::weak_ptr<Assets::AssetRequest>, std::less<>> loads;
    return loads;
}

}  // namespace

std::shared_ptr<Engine::TemplatePool> UITemplatePools::Ensure(Engine::PoolGroup& group,
                                                              const std::shared_ptr<Engine::SceneObjectTemplate>& templateAsset)
{
    if (!templateAsset) return nullptr;
    if (auto pool = group.GetPool(templateAsset->name())) return pool;
    Engine::TemplatePoolOptions options;
    options.keepTemplateName = true;
    options.strategy = &ObjectPool::UIPoolStrategy::Instance();
    return group.CreatePool(templateAsset, options);
}

bool UITemplatePools::IsLoading(std::string_view poolName)
{
    auto& loads = InFlight();
    auto found = loads.find(poolName);
    if (found == loads.end()) return false;
    auto request = found->second.lock();
    if (request && !request->isDone()) return true;
    // Done but its completion not run yet still counts: the completion ends the entry.
    if (request && request->completed) return true;
    loads.erase(found);
    return false;
}

void UITemplatePools::Load(const std::string& poolName, const std::string& assetPath, std::function<void()> ready)
{
    // Runs after the handler that makes the pool, on the same request.
    auto whenReady = [poolName, ready](Assets::AssetRequest&) {
        Engine::PoolGroup* group = UIManager::UIPoolGroup();
        if (group != nullptr && group->HasPool(poolName)) ready();
    };
    if (IsLoading(poolName)) {
        if (ready)
            if (auto request = InFlight().find(poolName)->second.lock()) request->completed += whenReady;
        return;
    }
    std::shared_ptr<Assets::AssetRequest> request =
        Assets::Assets::LoadAssetAsync(assetPath, Engine::AssetType::SceneObjectTemplate);
    InFlight()[poolName] = request;
    request->completed += [poolName, assetPath](Assets::AssetRequest& done) {
        auto& loads = InFlight();
        if (auto found = loads.find(poolName); found != loads.end() && found->second.lock().get() == &done) loads.erase(found);
        auto templateAsset = done.GetAsset<Engine::SceneObjectTemplate>();
        if (!templateAsset) {
            done.Release();
            return;
        }
        // Only the load that makes the pool keeps its hold on the template; any other gives
        // it back, or the template would never unload.
        Engine::PoolGroup* group = UIManager::UIPoolGroup();
        if (group == nullptr) {
            done.Release();
            return;
        }
        if (templateAsset->name() != poolName)
            Log::Error("The UI template " + assetPath + " is named " + templateAsset->name() + ", not " + poolName);
        if (group->HasPool(templateAsset->name())) {
            done.Release();
            return;
        }
        Ensure(*group, templateAsset);
    };
    if (ready) request->completed += whenReady;
}

}  // namespace Quillborne::Framework::UI
