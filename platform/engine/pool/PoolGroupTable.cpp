// The table of pool groups by name.
#include "platform/engine/pool/PoolGroupTable.h"

#include "platform/engine/Debug.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/World.h"
#include "platform/engine/pool/PoolGroup.h"

namespace Engine {

namespace {

// Groups of a world that outlives the table (a static one) must not reach it at exit.
bool g_tableGone = false;

}  // namespace

PoolGroupTable& PoolGroupTable::Instance()
{
    static PoolGroupTable table;
    return table;
}

PoolGroupTable::~PoolGroupTable() { g_tableGone = true; }

PoolGroup* PoolGroupTable::Taken(std::string_view groupName) const
{
    if (groupName.empty()) {
        Debug::LogError("A pool group cannot be made without a name.");
        return nullptr;
    }
    PoolGroup* existing = Get(groupName);
    if (existing)
        Debug::LogWarning("A pool group named \"" + std::string(groupName) + "\" exists already; it is kept.");
    return existing;
}

PoolGroup* PoolGroupTable::Create(std::string_view groupName)
{
    if (groupName.empty() || Get(groupName)) return Taken(groupName);
    World* world = World::Current();
    if (!world) {
        Debug::LogError("The pool group \"" + std::string(groupName) + "\" cannot be made: no world is running.");
        return nullptr;
    }
    return Create(groupName, *world->CreateObject(std::string(groupName)));
}

PoolGroup* PoolGroupTable::Create(std::string_view groupName, SceneObject& owner)
{
    if (groupName.empty() || Get(groupName)) return Taken(groupName);
    PoolGroup* group = owner.AddComponent<PoolGroup>(PoolGroup::Key{}, std::string(groupName));
    if (!group) return nullptr;
    m_groups.insert_or_assign(std::string(groupName), ObjectHandle<PoolGroup>(group));
    return group;
}

bool PoolGroupTable::Destroy(std::string_view groupName)
{
    auto entry = m_groups.find(groupName);
    if (entry == m_groups.end()) return false;
    PoolGroup* group = entry->second.Get();
    m_groups.erase(entry);
    if (!group) return false;
    const ObjectHandle<SceneObject> owner(&group->sceneObject());
    // The pools first, also for an inactive owner whose group never woke (and so gets no OnDestroy).
    group->DropPools(true);
    if (SceneObject* alive = owner.Get()) alive->GetWorld().DestroyImmediate(alive);
    return true;
}

void PoolGroupTable::DestroyAll()
{
    // Names first: destroying one group may run hooks that make or destroy others.
    for (const std::string& name : Names()) Destroy(name);
    std::erase_if(m_groups, [](const auto& entry) { return !entry.second.IsAlive(); });
}

PoolGroup* PoolGroupTable::Get(std::string_view groupName) const
{
    auto entry = m_groups.find(groupName);
    return entry == m_groups.end() ? nullptr : entry->second.Get();
}

std::vector<std::string> PoolGroupTable::Names() const
{
    std::vector<std::string> names;
    for (const auto& [name, group] : m_groups)
        if (group.IsAlive()) names.push_back(name);
    return names;
}

void PoolGroupTable::Forget(const PoolGroup& group)
{
    if (g_tableGone) return;
    auto& groups = Instance().m_groups;
    auto entry = groups.find(group.name());
    // Only its own entry: the name may already belong to a newer group.
    if (entry != groups.end() && (entry->second.Get() == &group || !entry->second.IsAlive())) groups.erase(entry);
}

}  // namespace Engine
