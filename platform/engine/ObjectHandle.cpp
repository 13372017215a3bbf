// The slot table behind object handles: a free list threaded through the slots, grown by
// doubling, so taking and giving back a slot is constant time and allocates only on growth.
#include "platform/engine/ObjectHandle.h"

#include <algorithm>
#include <limits>
#include <memory>
#include <new>

namespace Engine {

std::uint32_t TrackingTable::Take()
{
    std::uint32_t index = 0;
    if (s_freeHead != 0) {
        index = s_freeHead - 1;
        s_freeHead = s_slots[index].nextFree;
    } else {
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
        index = s_size++;
    }
    s_slots[index].nextFree = 0;
    ++s_live;
    return index;
}

void TrackingTable::Release(std::uint32_t index)
{
    Slot& slot = s_slots[index];
    --s_live;
    // A slot whose generation would wrap is retired, so that no old handle ever matches again.
    if (++slot.generation == 0) return;
    slot.nextFree = s_freeHead;
    s_freeHead = index + 1;
}

}  // namespace Engine
