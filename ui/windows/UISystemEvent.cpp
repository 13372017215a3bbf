/*
 * Holds window lifecycle callbacks in two static maps, one keyed by event and one by object name
 * and then event, and runs the matching ones on Dispatch. Registering creates the entry on demand,
 * while removing needs an entry that exists and otherwise only logs. Both groups pass through
 * InvokeGuarded, so an exception from the first does not keep the second from running.
 */
#include "ui/windows/UISystemEvent.h"

#include "kernel/log/Log.h"
#include "platform/engine/SceneObject.h"
#include "ui/windows/UIWindowBase.h"

#include <exception>

namespace Quillborne::Framework::UI {
namespace {

// A copy of the callback is invoked, so an observer may change the registry as it runs.
void InvokeGuarded(const UICallBack& callBack, UIWindowBase* window, const UIParams& objs)
{
    // An entry whose last callback was removed is still in its map, so an empty callback is a
    // normal case here.
    if (!callBack) return;
    UICallBack running = callBack;
    try {
        running(window, objs);
    } catch (const std::exception& e) {
        Log::Error(std::string("UISystemEvent Dispatch error:") + e.what());
    } catch (...) {
        Log::Error(std::string("UISystemEvent Dispatch error:unknown exception"));
    }
}

}  // namespace

void UISystemEvent::RegisterAllUIEvent(UIEvent event, Handler callBack)
{
    s_allUIEvents[event] += std::move(callBack);
}

void UISystemEvent::RemoveAllUIEvent(UIEvent event, const Handler& callBack)
{
    auto found = s_allUIEvents.find(event);
    if (found == s_allUIEvents.end()) {
        Log::Error("RemoveAllUIEvent don't exits: " + std::string(UIEventName(event)));
        return;
    }
    found->second -= callBack;
}

void UISystemEvent::RegisterEvent(const std::string& name, UIEvent event, Handler callBack)
{
    s_singleUIEvents[name][event] += std::move(callBack);
}

void UISystemEvent::RemoveEvent(const std::string& name, UIEvent event, const Handler& callBack)
{
    auto events = s_singleUIEvents.find(name);
    // The decltype operand is never evaluated, so an unknown name does not dereference the end
    // iterator. In that case found is just a placeholder, and the test below stops at its first
    // half without comparing it.
    auto found = events == s_singleUIEvents.end() ? decltype(events->second.end()){} : events->second.find(event);
    if (events == s_singleUIEvents.end() || found == events->second.end()) {
        Log::Error("RemoveEvent 不存在的事件！ UIName " + name + " UIEvent " + std::string(UIEventName(event)));
        return;
    }
    found->second -= callBack;
}

void UISystemEvent::Dispatch(UIWindowBase* window, UIEvent event, const UIParams& objs)
{
    if (window == nullptr) {
        Log::Error(std::string("Dispatch l_UI is null!"));
        return;
    }
    // An event without observers is looked up with find, so a dispatch adds no entries to either
    // map.
    if (auto all = s_allUIEvents.find(event); all != s_allUIEvents.end()) InvokeGuarded(all->second, window, objs);
    // Looked up again after the first group: an observer may have registered for the name.
    auto events = s_singleUIEvents.find(window->sceneObject().name());
    if (events == s_singleUIEvents.end()) return;
    if (auto single = events->second.find(event); single != events->second.end())
        InvokeGuarded(single->second, window, objs);
}

}  // namespace Quillborne::Framework::UI
