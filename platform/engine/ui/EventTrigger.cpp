// Event trigger dispatch.
#include "platform/engine/ui/EventTrigger.h"

#include "platform/engine/Guarded.h"

namespace Engine {

void EventTrigger::Fire(EventTriggerType type, const PointerEventData& data)
{
    // Iterates a copy because a callback may change the list through triggers(), which could
    // invalidate a loop running over m_triggers itself.
    const std::vector<Entry> entries = m_triggers;
    for (const Entry& entry : entries)
        if (entry.eventID == type && entry.callback) InvokeGuarded("EventTrigger callback", [&] { entry.callback(data); });
}

}  // namespace Engine
