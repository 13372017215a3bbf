// The event module: one pool of application events, several handlers per id, none required.
#pragma once

#include "kernel/event/EventPool.h"
#include "kernel/event/IEventManager.h"
#include "kernel/module/QuillborneFrameworkModule.h"

namespace Quillborne::Framework::Event {

class EventManager final : public QuillborneFrameworkModule, public IEventManager {
public:
    int Priority() const override { return 100; }
    bool NeedUpdate() const override { return true; }
    // Events that handlers queue during this call are delivered before it returns.
    void Update(float elapseSeconds, float realElapseSeconds) override { m_EventPool.Update(elapseSeconds, realElapseSeconds); }
    // Drops queued events undelivered, releasing their arguments, then removes every handler and
    // the default one.
    void Shutdown() override { m_EventPool.Shutdown(); }

    int EventHandlerCount() const override { return m_EventPool.EventHandlerCount(); }
    int EventCount() const override { return m_EventPool.EventCount(); }
    int Count(int id) const override { return m_EventPool.Count(id); }
    bool Check(int id, const EventHandler<AppEventArgs>& handler) const override { return m_EventPool.Check(id, handler); }
    void Subscribe(int id, const EventHandler<AppEventArgs>& handler) override { m_EventPool.Subscribe(id, handler); }
    // Throws when the handler is not subscribed to this id.
    void Unsubscribe(int id, const EventHandler<AppEventArgs>& handler) override { m_EventPool.Unsubscribe(id, handler); }
    void SetDefaultHandler(EventHandler<AppEventArgs> handler) override { m_EventPool.SetDefaultHandler(std::move(handler)); }
    void Fire(std::any sender, AppEventArgs* e) override { m_EventPool.Fire(std::move(sender), e); }
    // Releases e to the reference pool once the handlers have run, even if one throws, so the
    // caller must not use e afterwards.
    void FireNow(const std::any& sender, AppEventArgs* e) override { m_EventPool.FireNow(sender, e); }

private:
    // AllowDuplicateHandler is left out: a second, different handler for an id is accepted, but
    // subscribing the same one twice throws. An event with neither a handler nor a default one is
    // released without an error.
    EventPool<AppEventArgs> m_EventPool{EventPoolMode::AllowNoHandler | EventPoolMode::AllowMultiHandler};
};

}  // namespace Quillborne::Framework::Event
