// A named pool group: a component on its owner object that holds one TemplatePool per
// template, keyed by the template's name. Groups are made and listed by the PoolGroupTable.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/pool/TemplatePool.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class PoolGroupTable;
class SceneObject;
class SceneObjectTemplate;

// Containers of idle instances sit under the owner object, and so do spawned instances until
// their user moves them. A group's instances go with it, wherever they are: through
// PoolGroupTable::Destroy, and when its owner object is destroyed after having been active
// (an owner that never was active gets no destroy hook: its group only forgets its instances).
class PoolGroup final : public Component {
public:
    // Only the table makes groups.
    class Key {
        friend class PoolGroupTable;
        Key() = default;
    };
    PoolGroup(Key, std::string name);
    ~PoolGroup() override;

    const std::string& name() const { return m_name; }

    // A pool for the template, named after it: its container is made at once and its
    // preloaded instances in it. Null (logged) for a missing or destroyed template or one
    // without a name. Throws std::invalid_argument when the group already holds a pool of that name.
    std::shared_ptr<TemplatePool> CreatePool(std::shared_ptr<SceneObjectTemplate> templateAsset,
                                             TemplatePoolOptions options = {});
    // Destroys the pool with every instance it holds, spawned or idle; false when there is none.
    bool DestroyPool(std::string_view poolName);
    bool HasPool(std::string_view poolName) const;
    // Null when there is none.
    std::shared_ptr<TemplatePool> GetPool(std::string_view poolName) const;
    std::vector<std::string> PoolNames() const;

    // An idle instance of the pool, else a new one; placed under the owner object with the
    // template's placement and activated. Null when the pool is missing (logged) or the
    // template cannot be instantiated.
    SceneObject* Spawn(std::string_view poolName);
    // Gives an instance back to the pool that spawned it. An object that no pool of this group
    // has out (never spawned, already given back, another group's) is logged and left as it is.
    bool Despawn(SceneObject& instance);
    bool IsSpawned(const SceneObject& instance) const;

protected:
    void OnDestroy() override;

private:
    friend class PoolGroupTable;
    void DropPools(bool destroyObjects);

    std::string m_name;
    std::map<std::string, std::shared_ptr<TemplatePool>, std::less<>> m_pools;
};

}  // namespace Engine
