// Reachability polling on the real-time clock.
#include "assets/download/NetworkMonitor.h"

#include "platform/engine/Guarded.h"
#include "platform/engine/Time.h"

namespace Quillborne::Framework::Assets {

// Compares the current reachability with the stored one at intervals and raises the event when
// they differ. The first reading is stored silently, so listeners hear of later changes only.
void NetworkMonitor::Start()
{
    m_reachability = Engine::Application::internetReachability();
    m_lastTime = Engine::Time::realtimeSinceStartup();
}

void NetworkMonitor::UnPause()
{
    // The stored reachability is left alone, so a change that came during the pause and still
    // holds is reported at the next check.
    m_lastTime = Engine::Time::realtimeSinceStartup();
    m_paused = false;
}

void NetworkMonitor::Update()
{
    if (m_paused) return;
    const float now = Engine::Time::realtimeSinceStartup();
    if (now - m_lastTime < sampleTime) return;
    const Engine::NetworkReachability current = Engine::Application::internetReachability();
    if (current != m_reachability) {
        Engine::InvokeGuarded("NetworkMonitor.onReachabilityChanged", [&] { onReachabilityChanged.Invoke(current); });
        m_reachability = current;
    }
    m_lastTime = now;
}

}  // namespace Quillborne::Framework::Assets
