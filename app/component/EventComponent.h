// The app's door to the event manager: handlers by event id, events fired queued (from any
// thread) or at once.
#pragma once

#include "app/component/ModuleComponent.h"
#include "kernel/event/EventArgs.h"
#include "kernel/event/IEventManager.h"

#include <any>
#include <string_view>
#include <utility>

namespace Quillborne::AppComponent {

class EventComponent final : public ModuleComponent<EventComponent, Framework::Event::IEventManager> {
public:
    static constexpr std::string_view ModuleMissingMessage = "Event manager is invalid.";
    static constexpr bool ModuleMissingIsFatal = false;

    using Handler = Framework::EventHandler<Framework::AppEventArgs>;

    int EventHandlerCount() { return Forward(0, [](auto& events) { return events.EventHandlerCount(); }); }
    int EventCount() { return Forward(0, [](auto& events) { return events.EventCount(); }); }
    int Count(int id) { return Forward(0, [&](auto& events) { return events.Count(id); }); }
    bool Check(int id, const Handler& handler)
    {
        return Forward(false, [&](auto& events) { return events.Check(id, handler); });
    }
    void Subscribe(int id, const Handler& handler)
    {
        Forward([&](auto& events) { events.Subscribe(id, handler); });
    }
    void Unsubscribe(int id, const Handler& handler)
    {
        Forward([&](auto& events) { events.Unsubscribe(id, handler); });
    }
    void SetDefaultHandler(Handler handler)
    {
        Forward([&](auto& events) { events.SetDefaultHandler(std::move(handler)); });
    }
    // Queued; safe from any thread. Without the module the arguments go back to their pool.
    void Fire(std::any sender, Framework::AppEventArgs* e);
    // Delivered before the call returns.
    void FireNow(const std::any& sender, Framework::AppEventArgs* e);
};

}  // namespace Quillborne::AppComponent
