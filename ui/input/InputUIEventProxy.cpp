/*
 * Turns clicks, long presses, drags, scrolls and mouse input on UI objects into typed event
 * records and sends them through InputManager. A maker builds a registration record whose source
 * callback calls the matching Dispatch method; the caller still has to register it. A direct
 * registration has no source attached and is registered on the spot. The Dispatch methods end in
 * Deliver, which takes a record from the class's pool, fills it, dispatches it and gives it back.
 * Listener and event meet through the key, so both sides must use the same widget, child and
 * parameter.
 */
#include "ui/input/InputUIEventProxy.h"

#include "ui/input/DragAcceptor.h"
#include "ui/input/InputManager.h"
#include "ui/input/LongPressAcceptor.h"

#include <string>
#include <utility>

namespace Quillborne::Framework::UI {
namespace {

// A record taken from its pool for one delivery and given back after it. Handlers get it by
// reference; one that keeps the event keeps a copy.
template <typename T>
class PooledEvent {
public:
    // The record must not be null, since the operators below hand it out unchecked.
    explicit PooledEvent(std::unique_ptr<T> record) : m_record(std::move(record)) {}
    // Runs during unwinding as well, so the record returns to its pool when the fill step or the
    // dispatch throws.
    ~PooledEvent() { HeapObjectPool<T>::PutObject(std::move(m_record)); }
    // One holder per record, so that it goes back to the pool once.
    PooledEvent(const PooledEvent&) = delete;
    PooledEvent& operator=(const PooledEvent&) = delete;
    T* operator->() const { return m_record.get(); }
    T& operator*() const { return *m_record; }

private:
    std::unique_ptr<T> m_record;
};

// The parameter as the source's callback keeps it.
std::optional<std::string> Kept(InputUIEventProxy::Parm parm)
{
    // Makes an owned copy, because the caller's view may be gone by the time the source reports
    // input. Null stays null and does not become an empty string.
    return parm ? std::optional<std::string>(std::in_place, *parm) : std::nullopt;
}

// The reverse of Kept: the result points into parm, so parm must outlive it. In the callbacks
// below it is the string held by the closure.
std::optional<std::string_view> View(const std::optional<std::string>& parm)
{
    return parm ? std::optional<std::string_view>(*parm) : std::nullopt;
}

// Fills in the two parts that the records share, the key and the handler. Nothing is subscribed
// until AddListener() is called on the result.
template <typename R, typename T>
RegisterInfoHandle<R> MakeRecord(std::string eventKey, InputEventHandle<T> callback)
{
    RegisterInfoHandle<R> record = TakeRegisterInfo<R>();
    record->eventKey = std::move(eventKey);
    record->callBack = std::move(callback);
    return record;
}

// Builds the record and subscribes it in one step, so the caller gets back a live registration.
template <typename T>
RegisterInfoHandle<InputEventRegisterInfoOf<T>> Register(std::string eventKey, InputEventHandle<T> callback)
{
    auto record = MakeRecord<InputEventRegisterInfoOf<T>>(std::move(eventKey), std::move(callback));
    record->AddListener();
    return record;
}

// A direct registration of class T: under T's key with an empty parameter.
template <typename T>
RegisterInfoHandle<InputEventRegisterInfoOf<T>> RegisterDirect(std::string_view UIName, std::string_view ComponentName, InputEventHandle<T> callback)
{
    // An empty parameter gives the same key as a null one. An event sent with parameter "3" has a
    // different key, so this registration does not stand for it.
    return Register(T::GetEventKey(UIName, ComponentName, ""), std::move(callback));
}

// A record of class R bound to its acceptor, whose callback hands what the acceptor reports to
// Dispatch with the widget, child and parameter of the record.
template <typename R, auto Dispatch, typename T>
RegisterInfoHandle<R> MakeAcceptorRecord(typename R::Acceptor* acceptor, std::string_view UIName, std::string_view ComponentName,
                                         InputUIEventProxy::Parm parm, InputEventHandle<T> callback)
{
    // DispatchX later builds its event from these same three values, which is what makes the
    // registered key fit the delivered event.
    auto record = MakeRecord<R>(T::GetEventKey(UIName, ComponentName, parm), std::move(callback));
    record->m_acceptor = Engine::ObjectHandle<typename R::Acceptor>(acceptor);
    (*record).*R::CallBack = [name = std::string(UIName), comp = std::string(ComponentName), kept = Kept(parm)](const auto& reported) {
        // The closure owns its strings, since the acceptor reports after the arguments of this
        // call may have gone; View lends the parameter again for each report. The generic argument
        // lets one lambda pass on PointerEventData for drags and InputUIEventType for long
        // presses.
        Dispatch(name, comp, View(kept), reported);
    };
    return record;
}

// One delivery of a pooled record of class T, after fill(record) set what the class adds;
// nothing while the proxies are off.
template <typename T, typename Fill>
void Deliver(std::string_view UIName, std::string_view ComponentName, InputUIEventProxy::Parm parm, Fill fill)
{
    // Checked before the pool is touched, so input while inactive costs no record and never runs
    // fill.
    if (!InputUIEventProxy::IsActive()) return;
    // Held in this scope until the dispatch returns. A handler that keeps a pointer to the event
    // would later see another delivery's data.
    PooledEvent<T> record(InputUIEventProxy::GetUIEvent<T>(UIName, ComponentName, parm));
    // Comes after GetUIEvent, which resets the record and would wipe what fill sets, and before
    // the dispatch, so handlers see the complete event.
    fill(*record);
    // Names T so that the typed overload is chosen, which finds the dispatcher by T's class name.
    InputManager::Dispatch<T>(*record);
}

// The shared path of the three drag events, which differ in class but carry the same two values.
template <typename T>
void DeliverDrag(std::string_view UIName, std::string_view ComponentName, InputUIEventProxy::Parm parm, const Engine::PointerEventData& eventData)
{
    // Capturing by reference is enough here, as Deliver runs the lambda before it returns.
    Deliver<T>(UIName, ComponentName, parm, [&](T& record) {
        record.m_dragPosition = eventData.position;
        record.m_delta = eventData.delta;
    });
}

}  // namespace

// ---- Registration makers ----

RegisterInfoHandle<InputButtonClickRegisterInfo> InputUIEventProxy::GetOnClickListener(Engine::Button* button, std::string_view UIName,
                                                                                       std::string_view ComponentName, Parm parm,
                                                                                       InputEventHandle<InputUIOnClickEvent> callback)
{
    // Built apart from MakeAcceptorRecord because a button's click reports no value, so its
    // callback takes no argument.
    auto record = MakeRecord<InputButtonClickRegisterInfo>(InputUIOnClickEvent::GetEventKey(UIName, ComponentName, parm), std::move(callback));
    record->m_button = Engine::ObjectHandle<Engine::Button>(button);
    // Keeps its own copies of the names and the parameter for clicks that come after this call. A
    // null parameter is passed on as null, and "3" as "3".
    record->m_OnClick = [name = std::string(UIName), comp = std::string(ComponentName), kept = Kept(parm)] {
        DispatchOnClickEvent(name, comp, View(kept));
    };
    return record;
}

RegisterInfoHandle<InputlongPressRegisterInfo> InputUIEventProxy::GetLongPressListener(LongPressAcceptor* acceptor, std::string_view UIName,
                                                                                       std::string_view ComponentName, Parm parm,
                                                                                       InputEventHandle<InputUILongPressEvent> callback)
{
    // The event class is deduced from the callback's type; only the record class and the dispatch
    // target are named.
    return MakeAcceptorRecord<InputlongPressRegisterInfo, &DispatchLongPressEvent>(acceptor, UIName, ComponentName, parm, std::move(callback));
}

RegisterInfoHandle<InputBeginDragRegisterInfo> InputUIEventProxy::GetOnBeginDragListener(DragAcceptor* acceptor, std::string_view UIName,
                                                                                         std::string_view ComponentName, Parm parm,
                                                                                         InputEventHandle<InputUIOnBeginDragEvent> callback)
{
    // The acceptor's PointerEventData goes straight to DispatchBeginDragEvent, which copies the
    // position and delta into the event.
    return MakeAcceptorRecord<InputBeginDragRegisterInfo, &DispatchBeginDragEvent>(acceptor, UIName, ComponentName, parm, std::move(callback));
}

RegisterInfoHandle<InputDragRegisterInfo> InputUIEventProxy::GetOnDragListener(DragAcceptor* acceptor, std::string_view UIName,
                                                                               std::string_view ComponentName, Parm parm,
                                                                               InputEventHandle<InputUIOnDragEvent> callback)
{
    return MakeAcceptorRecord<InputDragRegisterInfo, &DispatchDragEvent>(acceptor, UIName, ComponentName, parm, std::move(callback));
}

RegisterInfoHandle<InputEndDragRegisterInfo> InputUIEventProxy::GetOnEndDragListener(DragAcceptor* acceptor, std::string_view UIName,
                                                                                     std::string_view ComponentName, Parm parm,
                                                                                     InputEventHandle<InputUIOnEndDragEvent> callback)
{
    // Record class and dispatch target must belong to the same stage of the drag, since the key
    // comes from the callback's event class while the event sent comes from the target.
    return MakeAcceptorRecord<InputEndDragRegisterInfo, &DispatchEndDragEvent>(acceptor, UIName, ComponentName, parm, std::move(callback));
}

// ---- Direct registrations ----

RegisterInfoHandle<InputEventRegisterInfoOf<InputUIOnBeginDragEvent>> InputUIEventProxy::GetOnBeginDragListener(
    std::string_view /*m_UIEventKey*/, std::string_view UIName, std::string_view ComponentName, InputEventHandle<InputUIOnBeginDragEvent> callback)
{
    // The event class, and with it the key, follows from the callback's type.
    return RegisterDirect(UIName, ComponentName, std::move(callback));
}

RegisterInfoHandle<InputEventRegisterInfoOf<InputUIOnDragEvent>> InputUIEventProxy::GetOnDragListener(std::string_view /*m_UIEventKey*/,
                                                                                                    std::string_view UIName,
                                                                                                    std::string_view ComponentName,
                                                                                                    InputEventHandle<InputUIOnDragEvent> callback)
{
    return RegisterDirect(UIName, ComponentName, std::move(callback));
}

RegisterInfoHandle<InputEventRegisterInfoOf<InputUIOnEndDragEvent>> InputUIEventProxy::GetOnEndDragListener(
    std::string_view /*m_UIEventKey*/, std::string_view UIName, std::string_view ComponentName, InputEventHandle<InputUIOnEndDragEvent> callback)
{
    return RegisterDirect(UIName, ComponentName, std::move(callback));
}

RegisterInfoHandle<InputEventRegisterInfoOf<InputUIOnMouseEvent>> InputUIEventProxy::GetOnMouseListener(std::string_view /*m_UIEventKey*/,
                                                                                                      std::string_view UIName,
                                                                                                      std::string_view ComponentName, bool isDown,
                                                                                                      InputEventHandle<InputUIOnMouseEvent> callback)
{
    // Calls Register directly because this class's GetEventKey also takes isDown, which
    // RegisterDirect has no way to pass.
    return Register(InputUIOnMouseEvent::GetEventKey(UIName, ComponentName, isDown, ""), std::move(callback));
}

RegisterInfoHandle<InputEventRegisterInfoOf<InputUIOnScrollEvent>> InputUIEventProxy::GetOnScrollListener(std::string_view UIName,
                                                                                                        std::string_view ComponentName,
                                                                                                        InputEventHandle<InputUIOnScrollEvent> callback)
{
    return RegisterDirect(UIName, ComponentName, std::move(callback));
}

// ---- Dispatch ----

void InputUIEventProxy::DispatchOnClickEvent(std::string_view UIName, std::string_view ComponentName, Parm parm)
{
    // A click carries nothing beyond widget, child and parameter, so there is nothing to fill in.
    Deliver<InputUIOnClickEvent>(UIName, ComponentName, parm, [](InputUIOnClickEvent&) {});
}

void InputUIEventProxy::DispatchLongPressEvent(std::string_view UIName, std::string_view ComponentName, Parm parm, InputUIEventType type)
{
    Deliver<InputUILongPressEvent>(UIName, ComponentName, parm, [&](InputUILongPressEvent& record) {
        // Overwrites the record's kind with the one the acceptor reported.
        record.m_type = type;
        // Built by the same call as the registration key in MakeAcceptorRecord and without type,
        // so the text is the same whichever kind is reported.
        record.m_eventKey = InputUILongPressEvent::GetEventKey(UIName, ComponentName, parm);
    });
}

std::unique_ptr<InputUIOnScrollEvent> InputUIEventProxy::GetOnScrollEvent(std::string_view UIName, std::string_view ComponentName, Parm parm,
                                                                           Engine::Vector2 position)
{
    // Skips the IsActive() check that Deliver makes, and leaves the record with the caller, who
    // has to dispatch it and return it to the pool.
    std::unique_ptr<InputUIOnScrollEvent> record = GetUIEvent<InputUIOnScrollEvent>(UIName, ComponentName, parm);
    record->m_pos = position;
    return record;
}

void InputUIEventProxy::DispatchScrollEvent(std::string_view UIName, std::string_view ComponentName, Parm parm, Engine::Vector2 position)
{
    // Fills the same field as GetOnScrollEvent but goes through Deliver, so the record finds its
    // own way back to the pool.
    Deliver<InputUIOnScrollEvent>(UIName, ComponentName, parm, [&](InputUIOnScrollEvent& record) { record.m_pos = position; });
}

void InputUIEventProxy::DispatchBeginDragEvent(std::string_view UIName, std::string_view ComponentName, Parm parm,
                                               const Engine::PointerEventData& eventData)
{
    DeliverDrag<InputUIOnBeginDragEvent>(UIName, ComponentName, parm, eventData);
}

void InputUIEventProxy::DispatchDragEvent(std::string_view UIName, std::string_view ComponentName, Parm parm, const Engine::PointerEventData& eventData)
{
    DeliverDrag<InputUIOnDragEvent>(UIName, ComponentName, parm, eventData);
}

void InputUIEventProxy::DispatchEndDragEvent(std::string_view UIName, std::string_view ComponentName, Parm parm,
                                             const Engine::PointerEventData& eventData)
{
    DeliverDrag<InputUIOnEndDragEvent>(UIName, ComponentName, parm, eventData);
}

void InputUIEventProxy::DispatchMouseEvent(std::string_view UIName, std::string_view ComponentName, bool isDown, Parm parm)
{
    // The state is set on the record before dispatch, as the pooled record may last have served
    // the opposite one.
    Deliver<InputUIOnMouseEvent>(UIName, ComponentName, parm, [&](InputUIOnMouseEvent& record) { record.SetDown(isDown); });
}

}  // namespace Quillborne::Framework::UI
