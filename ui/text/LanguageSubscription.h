// A text component's subscription to the language switch, ended when the component goes: the
// event manager it subscribed to is asked to drop it only while that manager still exists, so
// a component destroyed after the framework shut down is spared as well.
#pragma once

#include "kernel/event/EventArgs.h"

namespace Quillborne::Framework::Event {
class IEventManager;
}

namespace Quillborne::Framework::UI {

class LanguageSubscription {
public:
    LanguageSubscription() = default;
    ~LanguageSubscription() { Unsubscribe(); }
    LanguageSubscription(const LanguageSubscription&) = delete;
    LanguageSubscription& operator=(const LanguageSubscription&) = delete;

    // Subscribes `handler` to the language switch on UIManager's event manager, once; false
    // (logged by the lookup) without one.
    bool Subscribe(const EventHandler<AppEventArgs>& handler);
    void Unsubscribe();
    bool subscribed() const { return m_events != nullptr; }

private:
    Event::IEventManager* m_events = nullptr;
    EventHandler<AppEventArgs> m_handler;
};

}  // namespace Quillborne::Framework::UI
