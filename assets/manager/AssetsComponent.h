// The asset manager's scene component: steps the current manager once a frame and passes it
// the engine's notifications (network reachability through the monitor, low memory). It holds
// no state of the manager, so a world may come and go while the manager stays.
#pragma once

#include "kernel/base/Delegate.h"
#include "kernel/singleton/ComponentSingleton.h"
#include "platform/engine/Application.h"

namespace Quillborne::Framework::Assets {

class NetworkMonitor;

class AssetsComponent : public ComponentSingleton<AssetsComponent> {
public:
    static constexpr SingletonPathAttribute SingletonPath{"[QUILL BORNE]/ResRoot/Assets"};

    void Update() override;
    void OnSingletonInit() override;

protected:
    void OnDestroy() override;

private:
    void SubscribeNetworkMonitor();
    void UnsubscribeNetworkMonitor();

    int m_lowMemoryListener = 0;
    Delegate<void(Engine::NetworkReachability)> m_onReachability;
    Engine::ObjectHandle<NetworkMonitor> m_monitor;
};

}  // namespace Quillborne::Framework::Assets
