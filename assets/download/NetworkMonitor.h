// Watches the device's network reachability and tells listeners when it changes, so the
// asset manager can pause and restart running downloads.
#pragma once

#include "kernel/base/EventList.h"
#include "kernel/singleton/ComponentSingleton.h"
#include "platform/engine/Application.h"

namespace Quillborne::Framework::Assets {

// Checks every sampleTime seconds of real time. The clock is the one that never restarts,
// so a scene load does not silence the checks until the new scene's clock catches up.
class NetworkMonitor : public ComponentSingleton<NetworkMonitor> {
public:
    static constexpr SingletonPathAttribute SingletonPath{"[QUILL BORNE]/ResRoot/NetworkMonitor"};

    // Seconds of real time between checks.
    float sampleTime = 0.5f;

    // Raised with the new value before it is stored in `reachability`.
    EventList<Engine::NetworkReachability> onReachabilityChanged;

    Engine::NetworkReachability reachability() const { return m_reachability; }
    bool paused() const { return m_paused; }

    void Pause() { m_paused = true; }
    // Checks resume one sampleTime from now.
    void UnPause();

protected:
    void Start() override;
    void Update() override;

private:
    Engine::NetworkReachability m_reachability = Engine::NetworkReachability::NotReachable;
    float m_lastTime = 0.0f;
    bool m_paused = false;
};

}  // namespace Quillborne::Framework::Assets
