// The slot table behind object handles: a free list threaded through the slots, grown by
// doubling, so taking and giving back a slot is constant time and allocates only on growth.
#include "platform/engine/ObjectHandle.h"

#include <algorithm>
#include <limits>
#include <memory>
#include <new>

namespace Engine {

std::uint32_t TrackingTable::Grow()
{
    if (s_size == s_capacity) {
        if (s_capacity > std::numeric_limits<std::uint32_t>::max() / 2) throw std::bad_alloc();
        const std::uint32_t capacity = std::max<std::uint32_t>(1024, s_capacity * 2);
        std::allocator<Slot> allocator;
        Slot* grown = allocator.allocate(capacity);
        std::uninitialized_copy_n(s_slots, s_size, grown);
        std::uninitialized_default_construct_n(grown + s_size, capacity - s_size);
        if (s_slots) allocator.deallocate(s_slots, s_capacity);
        s_slots = grown;
        s_capacity = capacity;
    }
    ++s_live;
    return s_size++;
}

}  // namespace Engine
