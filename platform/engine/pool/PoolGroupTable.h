// The process-wide table of pool groups by name: creating a group with or without an owner
// object, looking one up, destroying one or all. Main thread only.
#pragma once

#include "platform/engine/ObjectHandle.h"

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class PoolGroup;
class SceneObject;

class PoolGroupTable {
public:
    static PoolGroupTable& Instance();

    PoolGroupTable(const PoolGroupTable&) = delete;
    PoolGroupTable& operator=(const PoolGroupTable&) = delete;
    ~PoolGroupTable();

    // The owner is a new top-level object of the current world, named after the group.
    PoolGroup* Create(std::string_view groupName);
    // The group is added to `owner`. A name already in use keeps its group, which is returned
    // (logged as a warning); null (logged) for an empty name or, without an owner, no running
    // world.
    PoolGroup* Create(std::string_view groupName, SceneObject& owner);
    // Destroys the group's pools with their instances and then its owner object, at once, so
    // that neither the name nor the object is found afterwards. False when there is none.
    bool Destroy(std::string_view groupName);
    void DestroyAll();

    // Null when the table holds no live group of that name.
    PoolGroup* Get(std::string_view groupName) const;
    bool Contains(std::string_view groupName) const { return Get(groupName) != nullptr; }
    std::vector<std::string> Names() const;
    int Count() const { return static_cast<int>(Names().size()); }

private:
    friend class PoolGroup;
    PoolGroupTable() = default;
    // Logs why a name cannot take a new group; the group already holding it, if any.
    PoolGroup* Taken(std::string_view groupName) const;
    // Called by a group that goes away by any path.
    static void Forget(const PoolGroup& group);

    std::map<std::string, ObjectHandle<PoolGroup>, std::less<>> m_groups;
};

}  // namespace Engine
