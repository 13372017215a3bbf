// The event manager's interface: application events by id, queued or immediate.
#pragma once

#include "kernel/event/EventArgs.h"

#include <any>

namespace Quillborne::Framework::Event {

class IEventManager {
public:
    virtual ~IEventManager() = default;

    virtual int EventHandlerCount() const = 0;
    virtual int EventCount() const = 0;
    virtual int Count(int id) const = 0;
    virtual bool Check(int id, const EventHandler<AppEventArgs>& handler) const = 0;
    virtual void Subscribe(int id, const EventHandler<AppEventArgs>& handler) = 0;
    virtual void Unsubscribe(int id, const EventHandler<AppEventArgs>& handler) = 0;
    virtual void SetDefaultHandler(EventHandler<AppEventArgs> handler) = 0;
    // Queued, safe from any thread, delivered in the next update.
    virtual void Fire(std::any sender, AppEventArgs* e) = 0;
    virtual void FireNow(const std::any& sender, AppEventArgs* e) = 0;
};

}  // namespace Quillborne::Framework::Event
