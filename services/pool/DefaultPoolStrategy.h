// The strategy of every scene pool that has none of its own: it leaves the objects as they are.
#pragma once

#include "kernel/singleton/Singleton.h"
#include "services/pool/IScenePoolStrategy.h"

namespace Quillborne::Framework::ObjectPool {

class DefaultPoolStrategy final : public Singleton<DefaultPoolStrategy>, public IScenePoolStrategy {
public:
    void ProcessRootContainer(Engine::Transform&) override {}
    void OnSpawn(Engine::Transform&) override {}
    void OnRecycle(Engine::Transform&) override {}

private:
    friend class Singleton<DefaultPoolStrategy>;
    DefaultPoolStrategy() = default;
};

}  // namespace Quillborne::Framework::ObjectPool
