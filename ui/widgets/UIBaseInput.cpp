// The widget base's listeners: input registrations on its named children, keyed by the
// widget's event key, and app-event handlers on the UI manager's event manager.
#include "ui/widgets/UIBase.h"

#include "kernel/event/IEventManager.h"
#include "kernel/log/Log.h"
#include "ui/input/DragAcceptor.h"
#include "ui/input/InputUIEventProxy.h"
#include "ui/input/LongPressAcceptor.h"

#include <algorithm>
#include <exception>

namespace Quillborne::Framework::UI {

namespace {

// Registers input callbacks on named child components and app-event handlers on the event manager,
// and keeps what is needed to undo both. An Add method for input finds the component, takes a
// record from InputUIEventProxy, switches it on with AddListener and moves it into the list for
// its event type. Single removal finds the record by event key and callback and erases it.
// App-event handlers are held by id in m_EventListeners, and RemoveAllListener empties that map
// together with the input lists.
InputUIEventProxy::Parm ToParm(const std::optional<std::string>& parm)
{
    // An absent parm stays absent and is not turned into an empty string, so the two remain
    // different inputs to GetEventKey.
    return parm ? InputUIEventProxy::Parm(*parm) : std::nullopt;
}

std::string ParmText(const std::optional<std::string>& parm) { return parm.value_or(std::string()); }

// Key and callback must both match, since different callbacks can be registered under one key. The
// first match in list order is returned, so removing a listener that was added twice takes away
// the earlier record and leaves the later one.
template <class E>
InputEventRegisterInfoOf<E>* FindRecord(const UIBase::RegisterList<E>& list, const std::string& eventKey,
                                      const InputEventHandle<E>& callback)
{
    for (const auto& record : list)
        if (record && record->eventKey == eventKey && record->callBack == callback) return record.get();
    return nullptr;
}

template <class E>
void RemoveRecord(UIBase::RegisterList<E>& list, const InputEventRegisterInfoOf<E>* record)
{
    auto found = std::find_if(list.begin(), list.end(), [record](const auto& held) { return held.get() == record; });
    if (found == list.end()) return;
    // Dropping the handle unregisters the record and gives it back to its pool.
    list.erase(found);
}

template <class E>
void RemoveAll(UIBase::RegisterList<E>& list)
{
    // The list is emptied before a handle is dropped, so code run by an unregistration finds it
    // empty rather than half cleared. The clear() is needed because a moved-from container is only
    // promised to be valid, not empty.
    auto records = std::move(list);
    list.clear();
    // In list order: each handle unregisters its record and gives it back as it goes.
    for (auto& record : records) record.reset();
}

}  // namespace

void UIBase::AddOnClickListener(const std::string& buttonName, const ClickHandle& callback, const std::optional<std::string>& parm)
{
    Engine::Button* button = GetButton(buttonName);
    AddOnClickListenerByCreate(button, buttonName, callback, parm);
}

// Takes the button itself instead of looking it up. compName still identifies the listener, so
// GetClickRegisterInfo needs the same name, parm and callback to find the record later.
void UIBase::AddOnClickListenerByCreate(Engine::Button* button, const std::string& compName, const ClickHandle& callback,
                                        const std::optional<std::string>& parm)
{
    auto record = InputUIEventProxy::GetOnClickListener(button, UIEventKey(), compName, ToParm(parm), callback);
    record->AddListener();
    // The list becomes the record's owner. Without this step the handle would end with the method
    // and take the registration with it.
    m_OnClickEvents.emplace_back(std::move(record));
}

void UIBase::AddLongPressListener(const std::string& compName, const LongPressHandle& callback, const std::optional<std::string>& parm)
{
    LongPressAcceptor* acceptor = GetLongPressComp(compName);
    auto record = InputUIEventProxy::GetLongPressListener(acceptor, UIEventKey(), compName, ToParm(parm), callback);
    record->AddListener();
    m_LongPressEvents.emplace_back(std::move(record));
}

void UIBase::AddBeginDragListener(const std::string& compName, const BeginDragHandle& callback, const std::optional<std::string>& parm)
{
    DragAcceptor* acceptor = GetDragComp(compName);
    auto record = InputUIEventProxy::GetOnBeginDragListener(acceptor, UIEventKey(), compName, ToParm(parm), callback);
    record->AddListener();
    m_BeginDragEvents.emplace_back(std::move(record));
}

void UIBase::AddEndDragListener(const std::string& compName, const EndDragHandle& callback, const std::optional<std::string>& parm)
{
    DragAcceptor* acceptor = GetDragComp(compName);
    auto record = InputUIEventProxy::GetOnEndDragListener(acceptor, UIEventKey(), compName, ToParm(parm), callback);
    record->AddListener();
    m_EndDragEvents.emplace_back(std::move(record));
}

// Rebuilds the key from the widget's event key, the name and the parm, so the event key must be
// the one the listener was added under. A missing record throws instead of giving null, and
// RemoveOnClickListener lets that exception through, so removing a listener twice is an error.
InputEventRegisterInfoOf<InputUIOnClickEvent>* UIBase::GetClickRegisterInfo(const std::string& buttonName, const ClickHandle& callback,
                                                                          const std::optional<std::string>& parm)
{
    const std::string key = InputUIOnClickEvent::GetEventKey(UIEventKey(), buttonName, ToParm(parm));
    if (auto* record = FindRecord(m_OnClickEvents, key, callback)) return record;
    throw QuillborneFrameworkException("GetClickRegisterInfo Exception not find RegisterInfo by " + std::string(buttonName) +
                                       " parm " + ParmText(parm));
}

InputEventRegisterInfoOf<InputUILongPressEvent>* UIBase::GetLongPressRegisterInfo(const std::string& compName,
                                                                                const LongPressHandle& callback,
                                                                                const std::optional<std::string>& parm)
{
    const std::string key = InputUILongPressEvent::GetEventKey(UIEventKey(), compName, ToParm(parm));
    if (auto* record = FindRecord(m_LongPressEvents, key, callback)) return record;
    throw QuillborneFrameworkException("GetLongPressRegisterInfo Exception not find RegisterInfo by " + std::string(compName) +
                                       " parm " + ParmText(parm));
}

void UIBase::RemoveOnClickListener(const std::string& buttonName, const ClickHandle& callback, const std::optional<std::string>& parm)
{
    RemoveRecord(m_OnClickEvents, GetClickRegisterInfo(buttonName, callback, parm));
}

void UIBase::RemoveLongPressListener(const std::string& compName, const LongPressHandle& callback,
                                     const std::optional<std::string>& parm)
{
    RemoveRecord(m_LongPressEvents, GetLongPressRegisterInfo(compName, callback, parm));
}

void UIBase::AddEventListener(int id, const EventHandler<AppEventArgs>& handler)
{
    Event::IEventManager* events = EventMgr();
    if (events == nullptr) {
        Log::Error("Event manager is invalid.");
        return;
    }
    // Subscribed first and recorded afterwards: if Subscribe throws, the map does not hold a
    // handler that was never subscribed.
    events->Subscribe(id, handler);
    if (auto found = m_EventListeners.find(id); found != m_EventListeners.end()) {
        Log::Error("重复的事件handler");
        // The handler is already subscribed at this point, so it joins the list in this branch
        // too; otherwise RemoveAllListener would leave it subscribed.
        found->second.push_back(handler);
        return;
    }
    m_EventListeners[id].push_back(handler);
}

void UIBase::RemoveAllListener()
{
    // The map is moved out first, so the loop runs over a local that nothing else can change, and
    // a second call finds nothing to undo. Without an event manager the handlers are simply
    // dropped.
    auto listeners = std::move(m_EventListeners);
    m_EventListeners.clear();
    if (Event::IEventManager* events = EventMgr()) {
        for (auto& [id, handlers] : listeners)
            for (const auto& handler : handlers) {
                // One handler that is no longer subscribed must not keep the others subscribed.
                try {
                    events->Unsubscribe(id, handler);
                } catch (const std::exception& e) {
                    Log::Error(std::string("RemoveAllListener: ") + e.what());
                }
            }
    }
    RemoveAll(m_OnClickEvents);
    RemoveAll(m_LongPressEvents);
    RemoveAll(m_DragEvents);
    RemoveAll(m_BeginDragEvents);
    RemoveAll(m_EndDragEvents);
}

LongPressAcceptor* UIBase::GetLongPressComp(const std::string& name)
{
    return GetCachedComponent(m_longPressList, name, " GetLongPressComp ->");
}

DragAcceptor* UIBase::GetDragComp(const std::string& name) { return GetCachedComponent(m_dragList, name, " GetDragComp ->"); }

}  // namespace Quillborne::Framework::UI
