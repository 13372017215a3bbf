// One pool of a pool group: the instances of one object template, handed out and taken back
// instead of being instantiated and destroyed each time. Made and driven by its PoolGroup.
#pragma once

#include "platform/engine/Math.h"
#include "platform/engine/ObjectHandle.h"
#include "platform/engine/pool/SpawnStrategy.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace Engine {

class PoolGroup;
class SceneObject;
class SceneObjectTemplate;

struct TemplatePoolOptions {
    // Instances named exactly like the template; otherwise like its root object with "(Clone)"
    // appended, as copies are named.
    bool keepTemplateName = false;
    // Null: the process-wide default strategy. Not owned; it must outlive the pool.
    SpawnStrategy* strategy = nullptr;
    // Idle instances made with the pool (negative counts as none).
    int preloadAmount = 0;
};

// Instances are known only through weak handles: one destroyed by other code is forgotten,
// never handed out again. Main thread only.
class TemplatePool {
public:
    // Only a PoolGroup makes pools.
    class Key {
        friend class PoolGroup;
        Key() = default;
    };
    TemplatePool(Key, std::shared_ptr<SceneObjectTemplate> templateAsset, TemplatePoolOptions options,
                 std::string groupName);
    TemplatePool(const TemplatePool&) = delete;
    TemplatePool& operator=(const TemplatePool&) = delete;
    ~TemplatePool();

    // The template's name: the pool's key in its group and the name of its container.
    const std::string& name() const { return m_name; }
    const std::shared_ptr<SceneObjectTemplate>& templateAsset() const { return m_template; }
    const TemplatePoolOptions& options() const { return m_options; }
    const std::string& groupName() const { return m_groupName; }
    // The pool's own strategy, else the current default.
    SpawnStrategy& strategy() const;

    // The inactive object under the group that holds the idle instances; null once dropped.
    SceneObject* container() const { return m_container.Get(); }
    // True once the pool was destroyed or its group went away; a dropped pool hands out nothing.
    bool IsDropped() const { return m_dropped; }

    // Live instances only.
    int SpawnedCount() const;
    int IdleCount() const;
    int TotalCount() const { return SpawnedCount() + IdleCount(); }
    bool IsSpawned(const SceneObject& instance) const;
    // The live instances that are out, as a list of their own (in no particular order).
    std::vector<SceneObject*> SpawnedInstances() const;

    // The strategy of pools that have none of their own; null puts back the built-in one,
    // whose hooks do nothing. Not owned.
    static void SetDefaultStrategy(SpawnStrategy* strategy);
    static SpawnStrategy& DefaultStrategy();

private:
    friend class PoolGroup;
    using Spawned = std::unordered_map<const SceneObject*, ObjectHandle<SceneObject>>;

    // Makes the container under the group's object, then the preloaded instances.
    void Attach(SceneObject& groupObject);
    SceneObject* Spawn();
    // False when the instance is not one this pool has handed out.
    bool Despawn(SceneObject& instance);
    // Forgets every instance; with destroyObjects, destroys them and the container at once.
    void Drop(bool destroyObjects);

    SceneObject* MakeInstance(SceneObject& parent);
    // A node of the instance for the idle list.
    static Spawned::node_type IdleNode(SceneObject& instance);
    SceneObject* Container();
    void Place(SceneObject& instance) const;
    void PruneSpawned();
    template <class F>
    void RunHook(const char* hook, F&& call) const;

    std::shared_ptr<SceneObjectTemplate> m_template;
    TemplatePoolOptions m_options;
    std::string m_name;
    std::string m_groupName;
    // The template root's placement, given back to every reused instance.
    Vector3 m_position;
    Quaternion m_rotation;
    Vector3 m_scale{1, 1, 1};
    ObjectHandle<SceneObject> m_groupObject;
    ObjectHandle<SceneObject> m_container;
    // An instance's entry travels between the two lists as the same node, so that a spawn and
    // a despawn allocate nothing.
    Spawned m_spawned;
    std::vector<Spawned::node_type> m_idle;  // the last given back is handed out first
    // Counts every change to m_spawned: after a hook, only a change calls for a new lookup.
    std::uint64_t m_changes = 0;
    std::size_t m_pruneAt = 16;
    bool m_dropped = false;
};

}  // namespace Engine
