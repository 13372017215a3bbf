/*
 * Hands out process-wide event ids from an atomic counter starting at 1.
 */
#include "kernel/event/EventArgs.h"

#include <atomic>

namespace Quillborne::Framework {

int NextEventId()
{
    static std::atomic<int> next{1};
    return next.fetch_add(1, std::memory_order_relaxed);
}

}  // namespace Quillborne::Framework
