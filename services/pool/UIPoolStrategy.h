// The strategy of UI pools: idle instances and their container sit on the idle UI layer (9),
// an instance in use on the UI layer (5), each with its whole tree.
#pragma once

#include "kernel/singleton/Singleton.h"
#include "services/pool/IScenePoolStrategy.h"

namespace Quillborne::Framework::ObjectPool {

class UIPoolStrategy final : public Singleton<UIPoolStrategy>, public IScenePoolStrategy {
public:
    static constexpr int UsedLayer = 5;
    static constexpr int IdleLayer = 9;

    void ProcessRootContainer(Engine::Transform& container) override;
    void OnSpawn(Engine::Transform& result) override;
    void OnRecycle(Engine::Transform& result) override;

    // The root and every transform below it, inactive ones included.
    static void SetSceneObjectLayer(Engine::Transform& root, int layer);

private:
    friend class Singleton<UIPoolStrategy>;
    UIPoolStrategy() = default;
};

}  // namespace Quillborne::Framework::ObjectPool
