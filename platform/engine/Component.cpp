// Component state changes and the routines a component hosts.
#include "platform/engine/Component.h"

#include "platform/engine/Debug.h"
#include "platform/engine/Guarded.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/World.h"

namespace Engine {

Component::~Component()
{
    if (m_object) m_object->GetWorld().Delist(*this);
}

void Component::SetEnabled(bool enabled)
{
    if (m_enabled == enabled) return;
    m_enabled = enabled;
    Reconcile();
}

bool Component::isActiveAndEnabled() const { return m_enabled && !m_destroying && m_object->activeInHierarchy(); }

RoutineHandle Component::StartRoutine(Routine routine)
{
    if (m_destroying || !m_object->activeInHierarchy()) {
        Debug::LogError("A routine cannot start on \"" + m_object->name() +
                        "\": the object is inactive or being destroyed.");
        return {};
    }
    return m_object->GetWorld().Routines().Start(*this, std::move(routine));
}

void Component::StopRoutine(RoutineHandle handle) { m_object->GetWorld().Routines().Stop(*this, handle); }

void Component::StopAllRoutines() { m_object->GetWorld().Routines().StopAll(*this); }

bool Component::IsRoutineRunning(RoutineHandle handle) const
{
    return m_object->GetWorld().Routines().IsRunning(handle);
}

void Component::Reconcile()
{
    ObjectHandle<Component> self(this);
    SceneObject& object = *m_object;
    // Routines live only while their object is active (stopping them runs their destructors).
    bool active = object.activeInHierarchy();
    if (!active) {
        StopAllRoutines();
        active = object.activeInHierarchy();
    }

    if (!m_awoken && !m_destroying && active) {
        m_awoken = true;
        InvokeGuarded("Awake", [this] { Awake(); });
        if (!self.IsAlive()) return;
    }
    // Flags are set before the hook so that a hook changing the state again reconciles cleanly.
    const bool wanted = m_awoken && m_enabled && !m_destroying && object.activeInHierarchy();
    if (wanted && !m_live) {
        m_live = true;
        if (!m_started) object.GetWorld().m_startPending = true;
        InvokeGuarded("OnEnable", [this] { OnEnable(); });
    } else if (!wanted && m_live) {
        m_live = false;
        InvokeGuarded("OnDisable", [this] { OnDisable(); });
    }
}

}  // namespace Engine
