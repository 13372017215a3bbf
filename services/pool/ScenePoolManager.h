// The scene-pool module: a thin front of the spawn-pool facility with one default group.
#pragma once

#include "kernel/module/QuillborneFrameworkModule.h"
#include "platform/engine/ObjectHandle.h"
#include "services/pool/IScenePoolManager.h"

namespace Engine {
class SpawnStrategy;
}

namespace Quillborne::Framework::ObjectPool {

class ScenePoolManager final : public QuillborneFrameworkModule, public IScenePoolManager {
public:
    // Makes DefaultPoolStrategy the strategy of pools that have none of their own.
    ScenePoolManager();
    ~ScenePoolManager() override;

    int Priority() const override { return 20; }
    void Update(float, float) override {}
    // Destroys every group of the table, not only those made here.
    void Shutdown() override;

    void Init(Engine::Transform& transform) override;
    Engine::Transform* GetDefaultRootTransform() const override;
    Engine::PoolGroupTable& GetWholeGroups() const override { return WholeGroups(); }
    Engine::PoolGroup* CreatePoolGroup(std::string_view poolGroupName) override;
    Engine::PoolGroup* CreatePoolGroup(std::string_view poolGroupName, Engine::SceneObject& owner) override;
    bool DestroyPoolGroup(std::string_view poolGroupName) override;
    std::shared_ptr<Engine::TemplatePool> CreatePool(std::shared_ptr<Engine::SceneObjectTemplate> templateAsset) override;
    bool DestroyPool(std::string_view poolName) override;
    bool HasPool(std::string_view poolName) const override;
    Engine::Transform* Spawn(std::string_view poolName) override;
    bool DeSpawn(Engine::Transform& instance) override;

    // The process-wide table; not owned.
    Engine::PoolGroupTable& WholeGroups() const { return *m_WholeGroups; }
    // Null before Init and once the group's object is gone.
    Engine::PoolGroup* DefaultGroup() const { return m_DefaultGroup.Get(); }
    Engine::Transform* RootTranform() const { return GetDefaultRootTransform(); }

private:
    // The default group, or null after logging why the operation cannot go on.
    Engine::PoolGroup* Group(const char* operation) const;

    Engine::PoolGroupTable* m_WholeGroups;
    Engine::SpawnStrategy* m_InstalledStrategy;
    Engine::ObjectHandle<Engine::PoolGroup> m_DefaultGroup;
    Engine::ObjectHandle<Engine::SceneObject> m_RootTranform;  // the object of the root transform
    bool m_Initialised = false;
};

}  // namespace Quillborne::Framework::ObjectPool
