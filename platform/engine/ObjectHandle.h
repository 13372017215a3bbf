// Weak handles to engine objects (scene objects, components, assets): an index into one slot
// table plus the generation the slot had when the handle was taken. Destroying an object
// bumps its slot's generation, so an old handle reads as gone, even once the slot holds
// another object. Taking a slot allocates nothing per object. Main thread only.
#pragma once

#include <cstdint>
#include <type_traits>

namespace Engine {

class Trackable;

// The slot table every Trackable takes its slot from.
class TrackingTable {
public:
    // Whether that slot still has that generation; generation 0 is no object.
    static bool Holds(std::uint32_t index, std::uint32_t generation)
    {
        return generation != 0 && s_slots[index].generation == generation;
    }
    // Slots in use, for tests that pin down that destroyed objects give theirs back.
    static std::uint32_t LiveCount() { return s_live; }

private:
    friend class Trackable;
    struct Slot {
        std::uint32_t generation = 1;  // of the current or the next occupant
        std::uint32_t nextFree = 0;    // 1 + index of the next free slot; 0 ends the list
    };
    static std::uint32_t Take()
    {
        if (s_freeHead == 0) return Grow();
        const std::uint32_t index = s_freeHead - 1;
        s_freeHead = s_slots[index].nextFree;
        ++s_live;
        return index;
    }
    static void Release(std::uint32_t index)
    {
        Slot& slot = s_slots[index];
        --s_live;
        // A slot whose generation would wrap is retired, so that no old handle ever matches again.
        if (++slot.generation == 0) return;
        slot.nextFree = s_freeHead;
        s_freeHead = index + 1;
    }
    // A slot never used before, growing the table when it is full.
    static std::uint32_t Grow();

    // Plain pointers and counts, never freed: objects destroyed during static destruction
    // (a world kept by a static) still find the table.
    static constinit inline Slot* s_slots = nullptr;
    static constinit inline std::uint32_t s_size = 0;
    static constinit inline std::uint32_t s_capacity = 0;
    static constinit inline std::uint32_t s_freeHead = 0;
    static constinit inline std::uint32_t s_live = 0;
};

// Base of everything a handle can watch.
class Trackable {
public:
    Trackable(const Trackable&) = delete;
    Trackable& operator=(const Trackable&) = delete;

    std::uint32_t TrackingIndex() const { return m_index; }
    // 0 once the object is destroyed (or released early by Untrack).
    std::uint32_t TrackingGeneration() const { return m_generation; }

protected:
    Trackable() : m_index(TrackingTable::Take()), m_generation(TrackingTable::s_slots[m_index].generation) {}
    ~Trackable() { Untrack(); }
    // Makes every handle read as gone before the object itself goes (an asset destroyed
    // while its users still hold it).
    void Untrack()
    {
        if (m_generation == 0) return;
        m_generation = 0;
        TrackingTable::Release(m_index);
    }

private:
    std::uint32_t m_index;
    std::uint32_t m_generation;
};

// The handle keeps the pointer it was made from beside the slot and generation, so that it
// works with a class only declared where it is used; the pointer is handed out only while the
// generation matches.
template <class T>
class ObjectHandle {
public:
    ObjectHandle() = default;
    explicit ObjectHandle(T* object)
    {
        if (object) {
            m_object = object;
            m_index = object->TrackingIndex();
            m_generation = object->TrackingGeneration();
        }
    }
    // A handle of a derived class serves as one of its base.
    template <class D>
        requires(std::is_convertible_v<D*, T*> && !std::is_same_v<T, D>)
    ObjectHandle(const ObjectHandle<D>& other) : ObjectHandle(other.Get())
    {
    }

    // An object marked for destruction stays alive until the end of its frame.
    bool IsAlive() const { return TrackingTable::Holds(m_index, m_generation); }
    T* Get() const { return IsAlive() ? m_object : nullptr; }
    T* operator->() const { return Get(); }
    explicit operator bool() const { return IsAlive(); }
    bool operator==(const ObjectHandle& other) const
    {
        return m_index == other.m_index && m_generation == other.m_generation;
    }

private:
    T* m_object = nullptr;
    std::uint32_t m_index = 0;
    std::uint32_t m_generation = 0;
};

}  // namespace Engine
