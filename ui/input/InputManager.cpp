/*
 * Routes listeners and events to one dispatcher per event class, found by class name in a shared
 * table. A dispatcher is created the first time its name is used, through the maker listed in
 * InputEventClasses, so listeners may be added before any event is sent. The calls by name all end
 * in Find() or Load(), and the dispatcher itself does the delivery.
 */
#include "ui/input/InputManager.h"

#include "ui/input/InputOperationEventProxy.h"

#include <functional>
#include <unordered_map>

namespace Quillborne::Framework::UI {
namespace {

// With is_transparent and std::equal_to<>, a string_view can be looked up without building a
// std::string.
struct NameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
};

// Shared, so that a delivery keeps its dispatcher alive when a handler removes it.
using Dispatchers = std::unordered_map<std::string, std::shared_ptr<IInputDispatcher>, NameHash, std::equal_to<>>;

Dispatchers& s_dispatcher()
{
    static Dispatchers dispatchers;
    return dispatchers;
}

}  // namespace

void InputManager::Init() { InputOperationEventProxy::Init(); }

std::shared_ptr<IInputDispatcher> InputManager::Find(std::string_view name)
{
    const Dispatchers& dispatchers = s_dispatcher();
    auto found = dispatchers.find(name);
    return found == dispatchers.end() ? nullptr : found->second;
}

std::shared_ptr<IInputDispatcher> InputManager::Load(std::string_view name)
{
    Dispatchers& dispatchers = s_dispatcher();
    // Load() refuses a name already in the table, so callers that accept an existing dispatcher
    // try Find() first.
    if (dispatchers.find(name) != dispatchers.end()) throw QuillborneFrameworkException(std::string(name) + " Dispatcher has exist!");
    const InputEventClasses::Entry* entry = InputEventClasses::Find(name);
    if (entry == nullptr) throw QuillborneFrameworkException(std::string(name) + " is not dont have class!");
    // Reached for listed names without a maker: "IInputDispatcher" fails here, a misspelt name one
    // line earlier.
    if (!entry->makeDispatcher) throw QuillborneFrameworkException(std::string(name) + " is not IInputDispatcher subclass!");
    std::shared_ptr<IInputDispatcher> dispatcher = entry->makeDispatcher();
    // Set before the dispatcher enters the table, so its first delivery already runs the shared
    // all-events callbacks.
    dispatcher->m_OnAllEventDispatch = s_OnEventDispatch;
    dispatchers.emplace(std::string(name), dispatcher);
    return dispatcher;
}

IInputDispatcher& InputManager::GetDispatcher(std::string_view name)
{
    // The returned reference outlives this shared_ptr because the table holds another; it is good
    // only until RemoveDispatcher() is called for the name.
    if (auto found = Find(name)) return *found;
    return *Load(name);
}

IInputDispatcher& InputManager::LoadDispatcher(std::string_view name) { return *Load(name); }

void InputManager::RemoveDispatcher(std::string_view name)
{
    Dispatchers& dispatchers = s_dispatcher();
    // The listeners go with the dispatcher, and the next use of the name loads a new one without
    // them. An unknown name changes nothing.
    if (auto found = dispatchers.find(name); found != dispatchers.end()) dispatchers.erase(found);
}

void InputManager::Dispatch(std::string_view eventName, const IInputEventBase& inputEvent)
{
    // Holds a shared_ptr rather than using GetDispatcher(), whose plain reference would dangle if
    // a handler removed the dispatcher during delivery.
    std::shared_ptr<IInputDispatcher> dispatcher = Find(eventName);
    if (!dispatcher) dispatcher = Load(eventName);
    dispatcher->Dispatch(inputEvent);
}

void InputManager::AddListener(std::string_view eventName, const std::string& eventKey, const InputEventHandle<IInputEventBase>& callback)
{
    GetDispatcher(eventName).AddListener(eventKey, callback);
}

void InputManager::RemoveListener(std::string_view eventName, const std::string& eventKey, const InputEventHandle<IInputEventBase>& callback)
{
    // May load a dispatcher just to search it; a handler not found under the key makes it throw
    // QuillborneFrameworkException.
    GetDispatcher(eventName).RemoveListener(eventKey, callback);
}

void InputManager::AddAllEventListener(std::string_view eventName, const InputEventCallBack& callback)
{
    // Reaches this one event class; the shared s_OnEventDispatch list is left as it is.
    GetDispatcher(eventName).m_OnAllEventDispatch.Add(callback);
}

void InputManager::RemoveAllEventListener(std::string_view eventName, const InputEventCallBack& callback)
{
    GetDispatcher(eventName).m_OnAllEventDispatch.Remove(callback);
}

}  // namespace Quillborne::Framework::UI
