// The asset manager's scene component.
#include "assets/manager/AssetsComponent.h"

#include "assets/download/NetworkMonitor.h"
#include "assets/manager/Assets.h"

namespace Quillborne::Framework::Assets {

// Registers for low-memory and reachability notices on init and withdraws both on destroy, looking
// up the current manager at each call instead of keeping a pointer to it.
void AssetsComponent::OnSingletonInit()
{
    // Nothing is freed inside the callback: the gathering pass it asks for runs in the next frame.
    m_lowMemoryListener = Engine::Application::AddLowMemoryListener([] {
        if (Assets::HasCurrent()) Assets::RemoveUnusedAssets();
    });
    SubscribeNetworkMonitor();
}

void AssetsComponent::OnDestroy()
{
    // Zero means no listener is registered, so destruction without a prior init removes nothing.
    if (m_lowMemoryListener != 0) Engine::Application::RemoveLowMemoryListener(m_lowMemoryListener);
    m_lowMemoryListener = 0;
    UnsubscribeNetworkMonitor();
}

void AssetsComponent::Update()
{
    if (Assets::HasCurrent()) Assets::Update();
}

void AssetsComponent::SubscribeNetworkMonitor()
{
    NetworkMonitor* monitor = NetworkMonitor::Instance();
    if (monitor == nullptr) return;
    m_monitor = Engine::ObjectHandle<NetworkMonitor>(monitor);
    // Kept as a member so that unsubscribing can pass the same delegate; the target itself returns
    // early when no manager exists.
    m_onReachability = Delegate<void(Engine::NetworkReachability)>(&Assets::OnReachablityChanged);
    monitor->onReachabilityChanged += m_onReachability;
}

void AssetsComponent::UnsubscribeNetworkMonitor()
{
    // Only a monitor that is still there: none is made while the world goes.
    if (NetworkMonitor* monitor = m_monitor.Get()) monitor->onReachabilityChanged -= m_onReachability;
    // Cleared last, since the removal above needs both the handle and the delegate.
    m_monitor = {};
    m_onReachability = nullptr;
}

}  // namespace Quillborne::Framework::Assets
