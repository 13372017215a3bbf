// The per-template hooks of scene pools: called by the spawn-pool facility when a pool's
// container is made, when an instance is handed out and when it is given back.
#pragma once

#include "platform/engine/pool/SpawnStrategy.h"

namespace Quillborne::Framework::ObjectPool {

class IScenePoolStrategy : public Engine::SpawnStrategy {
public:
    // Once per pool, with its new container (named after the template, under the group).
    void ProcessRootContainer(Engine::Transform& container) override = 0;
    // After the instance has been placed and activated.
    void OnSpawn(Engine::Transform& result) override = 0;
    // Before the instance is deactivated and moved under the container.
    void OnRecycle(Engine::Transform& result) override = 0;
};

}  // namespace Quillborne::Framework::ObjectPool
