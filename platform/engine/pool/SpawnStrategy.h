// The hooks a template pool calls at the three moments of an instance's pooled life, so that
// a kind of content (UI, effects) can prepare its objects without the pool knowing about it.
#pragma once

namespace Engine {

class Transform;

class SpawnStrategy {
public:
    virtual ~SpawnStrategy() = default;

    // Once, when the pool is made, with the container that will hold its idle instances.
    virtual void ProcessRootContainer(Transform& container) = 0;
    // Each time an instance is handed out, once it has been placed and activated.
    virtual void OnSpawn(Transform& result) = 0;
    // Each time an instance is given back (and for each preloaded one), before it is
    // deactivated and moved under the container.
    virtual void OnRecycle(Transform& result) = 0;
};

}  // namespace Engine
