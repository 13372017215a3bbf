// The scene-pool module's interface: pool groups of the spawn-pool facility, and the
// per-template pools of one default group made by Init.
#pragma once

#include <memory>
#include <string_view>

namespace Engine {
class PoolGroup;
class PoolGroupTable;
class SceneObject;
class SceneObjectTemplate;
class TemplatePool;
class Transform;
}  // namespace Engine

namespace Quillborne::Framework::ObjectPool {

// The per-template operations act on the default group: before Init, or once its object is
// gone, they log an error and do nothing. Main thread only.
class IScenePoolManager {
public:
    virtual ~IScenePoolManager() = default;

    // Creates the default group, named after the transform's object and attached to it.
    virtual void Init(Engine::Transform& transform) = 0;
    // Null before Init and once the object given to Init is gone.
    virtual Engine::Transform* GetDefaultRootTransform() const = 0;
    virtual Engine::PoolGroupTable& GetWholeGroups() const = 0;
    // On a new top-level object named after the group.
    virtual Engine::PoolGroup* CreatePoolGroup(std::string_view poolGroupName) = 0;
    virtual Engine::PoolGroup* CreatePoolGroup(std::string_view poolGroupName, Engine::SceneObject& owner) = 0;
    // Destroys the group's pools, instances and owner object; false when there is none.
    virtual bool DestroyPoolGroup(std::string_view poolGroupName) = 0;
    // A pool with the facility's default options and strategy, in the default group.
    virtual std::shared_ptr<Engine::TemplatePool> CreatePool(std::shared_ptr<Engine::SceneObjectTemplate> templateAsset) = 0;
    // False when the default group has no pool of that name.
    virtual bool DestroyPool(std::string_view poolName) = 0;
    virtual bool HasPool(std::string_view poolName) const = 0;
    // Null when nothing could be spawned.
    virtual Engine::Transform* Spawn(std::string_view poolName) = 0;
    // False when the default group did not spawn the instance (the group logs it).
    virtual bool DeSpawn(Engine::Transform& instance) = 0;
};

}  // namespace Quillborne::Framework::ObjectPool
