// The base of behaviour attached to a scene object: lifecycle hooks the engine calls,
// the enabled flag, and the frame-stepped routines it hosts.
#pragma once

#include "platform/engine/ObjectHandle.h"
#include "platform/engine/Routine.h"

#include <cstddef>
#include <cstdint>
#include <new>

namespace Engine {

class SceneObject;

class Component : public Trackable {
public:
    virtual ~Component();

    // Components come and go with their objects by the thousand: the storage of the small
    // ones is pooled by size. Over-aligned ones take the heap's aligned storage.
    static void* operator new(std::size_t size);
    static void operator delete(void* block, std::size_t size) noexcept;
    static void* operator new(std::size_t size, std::align_val_t alignment);
    static void operator delete(void* block, std::size_t size, std::align_val_t alignment) noexcept;

    SceneObject& sceneObject() const { return *m_object; }
    bool enabled() const { return m_enabled; }
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const;
    ObjectHandle<Component> Handle() { return ObjectHandle<Component>(this); }

    // Refused (logged, empty handle) while the object is inactive or the component is being destroyed.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();
    bool IsRoutineRunning(RoutineHandle handle) const;

protected:
    Component() = default;

    // Awake once, when the object is first active; OnEnable and OnDisable each time the
    // component starts or stops taking part; Start before its first update.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void FixedUpdate() {}
    virtual void OnGUI() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationFocus(bool /*focused*/) {}
    virtual void OnApplicationQuit() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

private:
    friend class SceneObject;
    friend class World;

    // Brings the delivered hooks in line with the current state (active, enabled, being
    // destroyed). Idempotent, so that a hook changing the state again is safe.
    void Reconcile();

    static constexpr std::uint32_t NotListed = ~std::uint32_t{0};

    SceneObject* m_object = nullptr;
    std::uint32_t m_orderSlot = NotListed;  // the place in the world's pass order
    bool m_enabled = true;
    bool m_awoken = false;
    bool m_live = false;  // OnEnable delivered and OnDisable not yet
    bool m_started = false;
    bool m_pendingDestroy = false;
    bool m_destroying = false;
};

}  // namespace Engine
