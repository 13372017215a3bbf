// The scene-pool module: every per-template operation goes to the default group.
#include "services/pool/ScenePoolManager.h"

#include "kernel/log/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/pool/PoolGroup.h"
#include "platform/engine/pool/PoolGroupTable.h"
#include "services/pool/DefaultPoolStrategy.h"

#include <string>

namespace Quillborne::Framework::ObjectPool {

// Routes pool requests to one default group and group requests to the process-wide table. The
// constructor installs the fallback strategy, and Init then creates the default group that the
// per-template operations need. Those operations fetch it through Group, which checks on each call
// that it still exists. The group and its root object are held by handles, so their destruction
// elsewhere shows up as null.
ScenePoolManager::ScenePoolManager()
    : m_WholeGroups(&Engine::PoolGroupTable::Instance()), m_InstalledStrategy(&DefaultPoolStrategy::Instance())
{
    Engine::TemplatePool::SetDefaultStrategy(m_InstalledStrategy);
}

// The singleton is not asked again here: this may run during exit, after it is gone.
ScenePoolManager::~ScenePoolManager()
{
    // Only the addresses are compared, and a default strategy that someone else has installed
    // since then stays in place.
    if (&Engine::TemplatePool::DefaultStrategy() == m_InstalledStrategy) Engine::TemplatePool::SetDefaultStrategy(nullptr);
}

void ScenePoolManager::Shutdown()
{
    WholeGroups().DestroyAll();
    // m_Initialised stays true, so a later operation reports the group as gone and does not ask
    // for Init.
    m_DefaultGroup = {};
}

void ScenePoolManager::Init(Engine::Transform& transform)
{
    Engine::SceneObject& root = transform.sceneObject();
    m_Initialised = true;
    m_DefaultGroup = Engine::ObjectHandle<Engine::PoolGroup>(WholeGroups().Create(root.name(), root));
    // The object is kept by handle, not the transform by pointer, so GetDefaultRootTransform can
    // tell when it has been destroyed.
    m_RootTranform = root.Handle();
}

Engine::Transform* ScenePoolManager::GetDefaultRootTransform() const
{
    Engine::SceneObject* root = m_RootTranform.Get();
    return root ? &root->transform() : nullptr;
}

Engine::PoolGroup* ScenePoolManager::CreatePoolGroup(std::string_view poolGroupName)
{
    return WholeGroups().Create(poolGroupName);
}

Engine::PoolGroup* ScenePoolManager::CreatePoolGroup(std::string_view poolGroupName, Engine::SceneObject& owner)
{
    return WholeGroups().Create(poolGroupName, owner);
}

// Looks in the whole table, so it can also destroy the default group; later per-template calls
// then log and fail.
bool ScenePoolManager::DestroyPoolGroup(std::string_view poolGroupName) { return WholeGroups().Destroy(poolGroupName); }

std::shared_ptr<Engine::TemplatePool> ScenePoolManager::CreatePool(std::shared_ptr<Engine::SceneObjectTemplate> templateAsset)
{
    Engine::PoolGroup* group = Group("CreatePool");
    return group ? group->CreatePool(std::move(templateAsset)) : nullptr;
}

bool ScenePoolManager::DestroyPool(std::string_view poolName)
{
    Engine::PoolGroup* group = Group("DestroyPool");
    return group && group->DestroyPool(poolName);
}

// False can mean either no such pool or no default group; only the second case is logged by Group.
bool ScenePoolManager::HasPool(std::string_view poolName) const
{
    Engine::PoolGroup* group = Group("HasPool");
    return group && group->HasPool(poolName);
}

Engine::Transform* ScenePoolManager::Spawn(std::string_view poolName)
{
    Engine::PoolGroup* group = Group("Spawn");
    // A missing group and a failed spawn both end as null here, so the caller needs just one
    // check.
    Engine::SceneObject* instance = group ? group->Spawn(poolName) : nullptr;
    return instance ? &instance->transform() : nullptr;
}

bool ScenePoolManager::DeSpawn(Engine::Transform& instance)
{
    Engine::PoolGroup* group = Group("DeSpawn");
    return group && group->Despawn(instance.sceneObject());
}

Engine::PoolGroup* ScenePoolManager::Group(const char* operation) const
{
    // Resolved anew for each operation, because the group may have been destroyed since the last
    // one.
    if (Engine::PoolGroup* group = m_DefaultGroup.Get()) return group;
    if (!m_Initialised)
        Log::Error("ScenePoolManager.{0} needs Init first: there is no default pool group.", std::string(operation));
    else
        Log::Error("ScenePoolManager.{0}: the default pool group is gone.", std::string(operation));
    return nullptr;
}

}  // namespace Quillborne::Framework::ObjectPool
