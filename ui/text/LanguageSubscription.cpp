/*
 * Ties one handler to the language event and remembers the manager it was given to. m_events
 * doubles as the subscribed flag: Subscribe sets it and Unsubscribe clears it, so repeating either
 * call does nothing.
 */
#include "ui/text/LanguageSubscription.h"

#include "kernel/event/IEventManager.h"
#include "kernel/module/FrameworkBoot.h"
#include "services/language/OnLanguageChangeEventArgs.h"
#include "ui/windows/UIManager.h"

#include <algorithm>

namespace Quillborne::Framework::UI {

bool LanguageSubscription::Subscribe(const EventHandler<AppEventArgs>& handler)
{
    if (m_events != nullptr) return true;
    Event::IEventManager* events = UIManager::EventMgr();
    if (events == nullptr) return false;
    if (!events->Check(OnLanguageChangeEventArgs::EventId, handler))
        events->Subscribe(OnLanguageChangeEventArgs::EventId, handler);
    m_events = events;
    m_handler = handler;
    return true;
}

void LanguageSubscription::Unsubscribe()
{
    Event::IEventManager* events = std::exchange(m_events, nullptr);
    if (events == nullptr) return;
    // The manager may have been destroyed by now, so its address is only compared with those of
    // the running modules, and nothing is called through it without a match.
    const std::vector<QuillborneFrameworkModule*> modules = FrameworkBoot::Modules();
    const bool alive = std::any_of(modules.begin(), modules.end(), [events](QuillborneFrameworkModule* module) {
        return dynamic_cast<Event::IEventManager*>(module) == events;
    });
    if (alive && events->Check(OnLanguageChangeEventArgs::EventId, m_handler))
        events->Unsubscribe(OnLanguageChangeEventArgs::EventId, m_handler);
    m_handler = nullptr;
}

}  // namespace Quillborne::Framework::UI
