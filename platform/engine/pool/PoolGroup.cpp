// The pools of one group: made, looked up, spawned from, given back to and destroyed by name.
#include "platform/engine/pool/PoolGroup.h"

#include "platform/engine/Debug.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/assets/SceneObjectTemplate.h"
#include "platform/engine/pool/PoolGroupTable.h"

#include <stdexcept>
#include <utility>

namespace Engine {

// Keeps pools by template name and passes each spawn and despawn to the pool concerned. Hooks of
// the instances may call back into the group, so a pool is held by a shared pointer, or taken out
// of the map, before work that can run them. OnDestroy and the destructor both leave the table and
// drop the pools, but only OnDestroy destroys the instances.
PoolGroup::PoolGroup(Key, std::string name) : m_name(std::move(name)) {}

// The world may be freeing its objects: the pools are only forgotten, not destroyed.
PoolGroup::~PoolGroup()
{
    PoolGroupTable::Forget(*this);
    DropPools(false);
}

void PoolGroup::OnDestroy()
{
    // The destructor calls Forget again later, so Forget must accept a group that has already been
    // taken out.
    PoolGroupTable::Forget(*this);
    DropPools(true);
}

std::shared_ptr<TemplatePool> PoolGroup::CreatePool(std::shared_ptr<SceneObjectTemplate> templateAsset,
                                                    TemplatePoolOptions options)
{
    if (!templateAsset || !templateAsset->IsAlive()) {
        Debug::LogError("The pool group \"" + m_name + "\" cannot make a pool without a live template.");
        return nullptr;
    }
    // Copied now because templateAsset is moved into the pool before the name is used as the map
    // key.
    const std::string name = templateAsset->name();
    if (name.empty()) {
        Debug::LogError("The pool group \"" + m_name + "\" cannot make a pool for a template without a name.");
        return nullptr;
    }
    if (m_pools.contains(name))
        throw std::invalid_argument("The pool group \"" + m_name + "\" already holds a pool for the template \"" +
                                    name + "\".");
    auto pool = std::make_shared<TemplatePool>(TemplatePool::Key{}, std::move(templateAsset), options, m_name);
    // The pool is in the map before Attach runs, so code reached from Attach can find it by name,
    // and making a second one for the same name throws. The local pointer keeps the pool alive
    // even if that code destroys it.
    m_pools.emplace(name, pool);
    pool->Attach(sceneObject());
    return pool;
}

bool PoolGroup::DestroyPool(std::string_view poolName)
{
    auto entry = m_pools.find(poolName);
    if (entry == m_pools.end()) return false;
    // Keeps the pool alive after its entry is erased, until Drop has returned.
    const std::shared_ptr<TemplatePool> pool = std::move(entry->second);
    m_pools.erase(entry);
    // Out of the group first: hooks of the dying instances may reach the group again.
    pool->Drop(true);
    return true;
}

bool PoolGroup::HasPool(std::string_view poolName) const { return m_pools.find(poolName) != m_pools.end(); }

std::shared_ptr<TemplatePool> PoolGroup::GetPool(std::string_view poolName) const
{
    auto entry = m_pools.find(poolName);
    return entry == m_pools.end() ? nullptr : entry->second;
}

std::vector<std::string> PoolGroup::PoolNames() const
{
    std::vector<std::string> names;
    names.reserve(m_pools.size());
    // The names come out in the map's sorted order, not in the order the pools were made.
    for (const auto& [name, pool] : m_pools) names.push_back(name);
    return names;
}

SceneObject* PoolGroup::Spawn(std::string_view poolName)
{
    // Held here: a hook of the instance may destroy the pool or the whole group.
    const std::shared_ptr<TemplatePool> pool = GetPool(poolName);
    if (!pool) {
        Debug::LogError("The pool group \"" + m_name + "\" has no pool named \"" + std::string(poolName) + "\".");
        return nullptr;
    }
    return pool->Spawn();
}

bool PoolGroup::Despawn(SceneObject& instance)
{
    for (const auto& [name, pool] : m_pools) {
        if (!pool->IsSpawned(instance)) continue;
        // A copy, not the map's own pointer: hooks run by Despawn may erase this entry. Returning
        // straight away also means that the loop never steps on through a map that has changed.
        const std::shared_ptr<TemplatePool> owner = pool;
        return owner->Despawn(instance);
    }
    Debug::LogError("The pool group \"" + m_name + "\" has not spawned \"" + instance.name() +
                    "\" (or has it back already); it is left as it is.");
    return false;
}

bool PoolGroup::IsSpawned(const SceneObject& instance) const
{
    for (const auto& [name, pool] : m_pools)
        if (pool->IsSpawned(instance)) return true;
    return false;
}

void PoolGroup::DropPools(bool destroyObjects)
{
    // Emptying m_pools before the first Drop means that a hook calling back finds none of these
    // pools and cannot change the map this loop walks.
    auto pools = std::exchange(m_pools, {});
    for (const auto& [name, pool] : pools) pool->Drop(destroyObjects);
}

}  // namespace Engine
