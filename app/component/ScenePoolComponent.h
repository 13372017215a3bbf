// The pool component: the scene-object pools of the framework's pool module, with the default
// group made under the boot object's pool root and named groups made beside it on demand.
#pragma once

#include "app/component/ModuleComponent.h"
#include "services/pool/IScenePoolManager.h"

#include <memory>
#include <string_view>

namespace Quillborne::AppComponent {

class ScenePoolComponent final : public ModuleComponent<ScenePoolComponent, Framework::ObjectPool::IScenePoolManager> {
public:
    static constexpr std::string_view ModuleMissingMessage = "SceneObjectPool manager is invalid.";
    static constexpr bool ModuleMissingIsFatal = false;
    static constexpr std::string_view DefaultGroupName = "DefaultGroup";

    // Makes the child "DefaultGroup" of `root` and makes it the module's default group.
    void Init(Engine::Transform& root);
    // The registered group of that name; else a new group on a new object beside the default
    // group. An object of that name that owns no registered group is never taken for one.
    Engine::PoolGroup* AutoInitNewPoolGroup(std::string_view groupName);
    // The registered group of that name, or null.
    Engine::PoolGroup* GetPoolByName(std::string_view poolName);

    Engine::Transform* GetDefaultRootTransform();
    // Null once the module is gone.
    Engine::PoolGroupTable* GetWholeGroups();
    Engine::PoolGroup* CreatePoolGroup(std::string_view poolGroupName);
    Engine::PoolGroup* CreatePoolGroup(std::string_view poolGroupName, Engine::SceneObject& owner);
    bool DestroyPoolGroup(std::string_view poolGroupName);
    std::shared_ptr<Engine::TemplatePool> CreatePool(std::shared_ptr<Engine::SceneObjectTemplate> templateAsset);
    bool DestroyPool(std::string_view poolName);
    bool HasPool(std::string_view poolName);
    Engine::Transform* Spawn(std::string_view poolName);
    bool DeSpawn(Engine::Transform& instance);
};

}  // namespace Quillborne::AppComponent
