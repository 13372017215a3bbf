// Component state changes and the routines a component hosts.
#include "platform/engine/Component.h"

#include "platform/engine/BlockPool.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Guarded.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/World.h"

#include <array>
#include <utility>

namespace Engine {

namespace {

// One pool per 16 bytes of size up to 256; anything larger is rare enough for the heap.
constexpr std::size_t kSizeStep = 16;
constexpr std::size_t kPooledSizes = 16;

template <std::size_t... Index>
constexpr std::array<BlockPool, sizeof...(Index)> MakePools(std::index_sequence<Index...>)
{
    return {BlockPool{(Index + 1) * kSizeStep}...};
}

constinit std::array<BlockPool, kPooledSizes> g_pools = MakePools(std::make_index_sequence<kPooledSizes>{});

BlockPool* PoolFor(std::size_t size)
{
    const std::size_t index = (size + kSizeStep - 1) / kSizeStep;
    return index >= 1 && index <= kPooledSizes ? &g_pools[index - 1] : nullptr;
}

}  // namespace

void* Component::operator new(std::size_t size)
{
    BlockPool* pool = PoolFor(size);
    return pool ? pool->Allocate() : ::operator new(size);
}

// The destructor is virtual, so `size` is that of the class the object was made as.
void Component::operator delete(void* block, std::size_t size) noexcept
{
    if (BlockPool* pool = PoolFor(size)) pool->Release(block);
    else ::operator delete(block);
}

void* Component::operator new(std::size_t size, std::align_val_t alignment) { return ::operator new(size, alignment); }

void Component::operator delete(void* block, std::size_t, std::align_val_t alignment) noexcept
{
    ::operator delete(block, alignment);
}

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
