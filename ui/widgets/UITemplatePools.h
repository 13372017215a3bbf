// The template pools of the UI pool group that widgets fill: a pool per template whose
// instances keep the template's name, and template loads of which at most one per pool name
// is in flight, so that two callers before the load ends never make the pool twice.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace Engine {
class PoolGroup;
class SceneObjectTemplate;
class TemplatePool;
}  // namespace Engine

namespace Quillborne::Framework::UI {

class UITemplatePools {
public:
    UITemplatePools() = delete;

    // The group's pool of the template's name, made when the group has none.
    static std::shared_ptr<Engine::TemplatePool> Ensure(Engine::PoolGroup& group,
                                                        const std::shared_ptr<Engine::SceneObjectTemplate>& templateAsset);
    // Starts loading the template at `assetPath` as the pool `poolName` of the UI pool group,
    // unless a load for that name is in flight. A loaded template stays loaded as long as the
    // process runs (its pool instantiates it); a failed load is given back. `ready`, when
    // given, runs once the pool exists (after this load or the one in flight), never on failure.
    static void Load(const std::string& poolName, const std::string& assetPath, std::function<void()> ready = {});
    static bool IsLoading(std::string_view poolName);
};

}  // namespace Quillborne::Framework::UI
