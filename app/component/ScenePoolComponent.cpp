// Pool groups under the boot object's pool root.
#include "app/component/ScenePoolComponent.h"

#include "kernel/log/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/World.h"
#include "platform/engine/pool/PoolGroup.h"
#include "platform/engine/pool/PoolGroupTable.h"

#include <string>

namespace Quillborne::AppComponent {

using Framework::ObjectPool::IScenePoolManager;

// Places pool groups on scene objects and leaves the pools themselves to the pool module, whose
// table is the only record of which groups exist. Init makes the default group's object under the
// given root; AutoInitNewPoolGroup looks a name up and, on a miss, makes a sibling of that object.
// Init therefore belongs first, because new groups find their parent through the default root. The
// other methods pass straight through Forward, with null, false or an empty pointer as the
// fallback result.
void ScenePoolComponent::Init(Engine::Transform& root)
{
    Engine::World* world = Engine::World::Current();
    if (world == nullptr) {
        Framework::Log::Error("ScenePoolComponent: no running world to hold the default pool group.");
        return;
    }
    Engine::SceneObject* group = world->CreateObject(std::string(DefaultGroupName));
    // Parented before the module receives the transform, because AutoInitNewPoolGroup later reads
    // this parent to decide where its groups go.
    group->SetParent(&root.sceneObject());
    Forward([group](IScenePoolManager& pools) { pools.Init(group->transform()); });
}

Engine::PoolGroup* ScenePoolComponent::AutoInitNewPoolGroup(std::string_view groupName)
{
    // Fetched once because several steps below use it; without a module the method ends before any
    // object is made.
    IScenePoolManager* pools = Module();
    if (pools == nullptr) return nullptr;
    // Only the table says which groups exist: an object that merely carries the group's name
    // (a leftover, or anything else named so) owns no group and must not be answered for one.
    if (Engine::PoolGroup* registered = pools->GetWholeGroups().Get(groupName)) return registered;

    // Only a new group needs a world: a registered one has already been returned above, even when
    // no world is running.
    Engine::World* world = Engine::World::Current();
    if (world == nullptr) {
        Framework::Log::Error("ScenePoolComponent: no running world for the pool group '{0}'.", std::string(groupName));
        return nullptr;
    }
    Engine::SceneObject* owner = world->CreateObject(std::string(groupName));
    // Takes the parent of the default root, not the root itself, so a new group "A" stands beside
    // "DefaultGroup" and not inside it. Without a default root the owner is given no parent here.
    if (Engine::Transform* defaultRoot = pools->GetDefaultRootTransform())
        owner->SetParent(defaultRoot->sceneObject().Parent());
    Engine::PoolGroup* made = pools->CreatePoolGroup(groupName, *owner);
    // A refused name leaves no stray owner object behind.
    if (made == nullptr) world->DestroyImmediate(owner);
    // Null stands for a missing module, a missing world or a refused name alike; only the missing
    // world is logged in this method.
    return made;
}

Engine::PoolGroup* ScenePoolComponent::GetPoolByName(std::string_view poolName)
{
    // A plain lookup: unlike AutoInitNewPoolGroup, a miss creates nothing. The cast gives the
    // fallback its pointer type, as a bare nullptr has a type of its own.
    return Forward(static_cast<Engine::PoolGroup*>(nullptr),
                   [poolName](IScenePoolManager& pools) { return pools.GetWholeGroups().Get(poolName); });
}

Engine::Transform* ScenePoolComponent::GetDefaultRootTransform()
{
    return Forward(static_cast<Engine::Transform*>(nullptr),
                   [](IScenePoolManager& pools) { return pools.GetDefaultRootTransform(); });
}

Engine::PoolGroupTable* ScenePoolComponent::GetWholeGroups()
{
    // This is the address of the module's own table, not a copy, so changes made through it reach
    // the module and the pointer must not outlive it.
    return Forward(static_cast<Engine::PoolGroupTable*>(nullptr),
                   [](IScenePoolManager& pools) { return &pools.GetWholeGroups(); });
}

Engine::PoolGroup* ScenePoolComponent::CreatePoolGroup(std::string_view poolGroupName)
{
    return Forward(static_cast<Engine::PoolGroup*>(nullptr),
                   [poolGroupName](IScenePoolManager& pools) { return pools.CreatePoolGroup(poolGroupName); });
}

Engine::PoolGroup* ScenePoolComponent::CreatePoolGroup(std::string_view poolGroupName, Engine::SceneObject& owner)
{
    return Forward(static_cast<Engine::PoolGroup*>(nullptr), [poolGroupName, &owner](IScenePoolManager& pools) {
        return pools.CreatePoolGroup(poolGroupName, owner);
    });
}

bool ScenePoolComponent::DestroyPoolGroup(std::string_view poolGroupName)
{
    return Forward(false, [poolGroupName](IScenePoolManager& pools) { return pools.DestroyPoolGroup(poolGroupName); });
}

std::shared_ptr<Engine::TemplatePool> ScenePoolComponent::CreatePool(std::shared_ptr<Engine::SceneObjectTemplate> templateAsset)
{
    // Captured by reference because a by-value capture is const in a plain lambda, and std::move
    // on it would quietly copy the pointer.
    return Forward(std::shared_ptr<Engine::TemplatePool>(), [&templateAsset](IScenePoolManager& pools) {
        return pools.CreatePool(std::move(templateAsset));
    });
}

bool ScenePoolComponent::DestroyPool(std::string_view poolName)
{
    return Forward(false, [poolName](IScenePoolManager& pools) { return pools.DestroyPool(poolName); });
}

bool ScenePoolComponent::HasPool(std::string_view poolName)
{
    return Forward(false, [poolName](IScenePoolManager& pools) { return pools.HasPool(poolName); });
}

Engine::Transform* ScenePoolComponent::Spawn(std::string_view poolName)
{
    return Forward(static_cast<Engine::Transform*>(nullptr), [poolName](IScenePoolManager& pools) { return pools.Spawn(poolName); });
}

bool ScenePoolComponent::DeSpawn(Engine::Transform& instance)
{
    return Forward(false, [&instance](IScenePoolManager& pools) { return pools.DeSpawn(instance); });
}

}  // namespace Quillborne::AppComponent
