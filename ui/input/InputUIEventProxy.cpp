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
    explicit PooledEvent(std::unique_ptr<T> record) : m_record(std::move(record)) {}
    ~PooledEvent() { HeapObjectPool<T>::PutObject(std::move(m_record)); }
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
    return parm ? std::optional<std::string>(std::in_place, *parm) : std::nullopt;
}

std::optional<std::string_view> View(const std::optional<std::string>& parm)
{
    return parm ? std::optional<std::string_view>(*parm) : std::nullopt;
}

template <typename R, typename T>
RegisterInfoHandle<R> MakeRecord(std::string eventKey, InputEventHandle<T> callback)
{
    RegisterInfoHandle<R> record = TakeRegisterInfo<R>();
    record->eventKey = std::move(eventKey);
    record->callBack = std::move(callback);
    return record;
}

template <typename T>
RegisterInfoHandle<InputEventRegisterInfoOf<T>> Register(std::string eventKey, InputEventHandle<T> callback)
{
    auto record = MakeRecord<InputEventRegisterInfoOf<T>>(std::move(eventKey), std::move(callback));
    record->AddListener();
    return record;
}

template <typename T>
void FillDrag(T& record, const Engine::PointerEventData& eventData)
{
    record.m_dragPosition = eventData.position;
    record.m_delta = eventData.delta;
}

}  // namespace

// ---- Registration makers ----

RegisterInfoHandle<InputButtonClickRegisterInfo> InputUIEventProxy::GetOnClickListener(Engine::Button* button, std::string_view UIName,
                                                                                       std::string_view ComponentName, Parm parm,
                                                                                       InputEventHandle<InputUIOnClickEvent> callback)
{
    auto record = MakeRecord<InputButtonClickRegisterInfo>(InputUIOnClickEvent::GetEventKey(UIName, ComponentName, parm), std::move(callback));
    record->m_button = Engine::ObjectHandle<Engine::Button>(button);
    record->m_OnClick = [name = std::string(UIName), comp = std::string(ComponentName), kept = Kept(parm)] {
        DispatchOnClickEvent(name, comp, View(kept));
    };
    return record;
}

RegisterInfoHandle<InputlongPressRegisterInfo> InputUIEventProxy::GetLongPressListener(LongPressAcceptor* acceptor, std::string_view UIName,
                                                                                       std::string_view ComponentName, Parm parm,
                                                                                       InputEventHandle<InputUILongPressEvent> callback)
{
    auto record = MakeRecord<InputlongPressRegisterInfo>(InputUILongPressEvent::GetEventKey(UIName, ComponentName, parm), std::move(callback));
    record->m_acceptor = Engine::ObjectHandle<LongPressAcceptor>(acceptor);
    record->m_OnLongPress = [name = std::string(UIName), comp = std::string(ComponentName), kept = Kept(parm)](InputUIEventType type) {
        DispatchLongPressEvent(name, comp, View(kept), type);
    };
    return record;
}

RegisterInfoHandle<InputBeginDragRegisterInfo> InputUIEventProxy::GetOnBeginDragListener(DragAcceptor* acceptor, std::string_view UIName,
                                                                                         std::string_view ComponentName, Parm parm,
                                                                                         InputEventHandle<InputUIOnBeginDragEvent> callback)
{
    auto record = MakeRecord<InputBeginDragRegisterInfo>(InputUIOnBeginDragEvent::GetEventKey(UIName, ComponentName, parm), std::move(callback));
    record->m_acceptor = Engine::ObjectHandle<DragAcceptor>(acceptor);
    record->m_OnBeginDrag = [name = std::string(UIName), comp = std::string(ComponentName),
                             kept = Kept(parm)](const Engine::PointerEventData& eventData) {
        DispatchBeginDragEvent(name, comp, View(kept), eventData);
    };
    return record;
}

RegisterInfoHandle<InputDragRegisterInfo> InputUIEventProxy::GetOnDragListener(DragAcceptor* acceptor, std::string_view UIName,
                                                                               std::string_view ComponentName, Parm parm,
                                                                               InputEventHandle<InputUIOnDragEvent> callback)
{
    auto record = MakeRecord<InputDragRegisterInfo>(InputUIOnDragEvent::GetEventKey(UIName, ComponentName, parm), std::move(callback));
    record->m_acceptor = Engine::ObjectHandle<DragAcceptor>(acceptor);
    record->m_OnDrag = [name = std::string(UIName), comp = std::string(ComponentName), kept = Kept(parm)](const Engine::PointerEventData& eventData) {
        DispatchDragEvent(name, comp, View(kept), eventData);
    };
    return record;
}

RegisterInfoHandle<InputEndDragRegisterInfo> InputUIEventProxy::GetOnEndDragListener(DragAcceptor* acceptor, std::string_view UIName,
                                                                                     std::string_view ComponentName, Parm parm,
                                                                                     InputEventHandle<InputUIOnEndDragEvent> callback)
{
    auto record = MakeRecord<InputEndDragRegisterInfo>(InputUIOnEndDragEvent::GetEventKey(UIName, ComponentName, parm), std::move(callback));
    record->m_acceptor = Engine::ObjectHandle<DragAcceptor>(acceptor);
    record->m_OnEndDrag = [name = std::string(UIName), comp = std::string(ComponentName),
                           kept = Kept(parm)](const Engine::PointerEventData& eventData) {
        DispatchEndDragEvent(name, comp, View(kept), eventData);
    };
    return record;
}

// ---- Direct registrations ----

RegisterInfoHandle<InputEventRegisterInfoOf<InputUIOnBeginDragEvent>> InputUIEventProxy::GetOnBeginDragListener(
    std::string_view /*m_UIEventKey*/, std::string_view UIName, std::string_view ComponentName, InputEventHandle<InputUIOnBeginDragEvent> callback)
{
    return Register(InputUIOnBeginDragEvent::GetEventKey(UIName, ComponentName, ""), std::move(callback));
}

RegisterInfoHandle<InputEventRegisterInfoOf<InputUIOnDragEvent>> InputUIEventProxy::GetOnDragListener(std::string_view /*m_UIEventKey*/,
                                                                                                    std::string_view UIName,
                                                                                                    std::string_view ComponentName,
                                                                                                    InputEventHandle<InputUIOnDragEvent> callback)
{
    return Register(InputUIOnDragEvent::GetEventKey(UIName, ComponentName, ""), std::move(callback));
}

RegisterInfoHandle<InputEventRegisterInfoOf<InputUIOnEndDragEvent>> InputUIEventProxy::GetOnEndDragListener(
    std::string_view /*m_UIEventKey*/, std::string_view UIName, std::string_view ComponentName, InputEventHandle<InputUIOnEndDragEvent> callback)
{
    return Register(InputUIOnEndDragEvent::GetEventKey(UIName, ComponentName, ""), std::move(callback));
}

RegisterInfoHandle<InputEventRegisterInfoOf<InputUIOnMouseEvent>> InputUIEventProxy::GetOnMouseListener(std::string_view /*m_UIEventKey*/,
                                                                                                      std::string_view UIName,
                                                                                                      std::string_view ComponentName, bool isDown,
                                                                                                      InputEventHandle<InputUIOnMouseEvent> callback)
{
    return Register(InputUIOnMouseEvent::GetEventKey(UIName, ComponentName, isDown, ""), std::move(callback));
}

RegisterInfoHandle<InputEventRegisterInfoOf<InputUIOnScrollEvent>> InputUIEventProxy::GetOnScrollListener(std::string_view UIName,
                                                                                                        std::string_view ComponentName,
                                                                                                        InputEventHandle<InputUIOnScrollEvent> callback)
{
    return Register(InputUIOnScrollEvent::GetEventKey(UIName, ComponentName, ""), std::move(callback));
}

// ---- Dispatch ----

void InputUIEventProxy::DispatchOnClickEvent(std::string_view UIName, std::string_view ComponentName, Parm parm)
{
    if (!IsActive()) return;
    PooledEvent<InputUIOnClickEvent> record(GetUIEvent<InputUIOnClickEvent>(UIName, ComponentName, parm));
    InputManager::Dispatch<InputUIOnClickEvent>(*record);
}

void InputUIEventProxy::DispatchLongPressEvent(std::string_view UIName, std::string_view ComponentName, Parm parm, InputUIEventType type)
{
    if (!IsActive()) return;
    PooledEvent<InputUILongPressEvent> record(GetUIEvent<InputUILongPressEvent>(UIName, ComponentName, parm));
    record->m_type = type;
    record->m_eventKey = InputUILongPressEvent::GetEventKey(UIName, ComponentName, parm);
    InputManager::Dispatch<InputUILongPressEvent>(*record);
}

std::unique_ptr<InputUIOnScrollEvent> InputUIEventProxy::GetOnScrollEvent(std::string_view UIName, std::string_view ComponentName, Parm parm,
                                                                           Engine::Vector2 position)
{
    std::unique_ptr<InputUIOnScrollEvent> record = GetUIEvent<InputUIOnScrollEvent>(UIName, ComponentName, parm);
    record->m_pos = position;
    return record;
}

void InputUIEventProxy::DispatchScrollEvent(std::string_view UIName, std::string_view ComponentName, Parm parm, Engine::Vector2 position)
{
    if (!IsActive()) return;
    PooledEvent<InputUIOnScrollEvent> record(GetOnScrollEvent(UIName, ComponentName, parm, position));
    InputManager::Dispatch<InputUIOnScrollEvent>(*record);
}

void InputUIEventProxy::DispatchBeginDragEvent(std::string_view UIName, std::string_view ComponentName, Parm parm,
                                               const Engine::PointerEventData& eventData)
{
    if (!IsActive()) return;
    PooledEvent<InputUIOnBeginDragEvent> record(GetUIEvent<InputUIOnBeginDragEvent>(UIName, ComponentName, parm));
    FillDrag(*record, eventData);
    InputManager::Dispatch<InputUIOnBeginDragEvent>(*record);
}

void InputUIEventProxy::DispatchDragEvent(std::string_view UIName, std::string_view ComponentName, Parm parm, const Engine::PointerEventData& eventData)
{
    if (!IsActive()) return;
    PooledEvent<InputUIOnDragEvent> record(GetUIEvent<InputUIOnDragEvent>(UIName, ComponentName, parm));
    FillDrag(*record, eventData);
    InputManager::Dispatch<InputUIOnDragEvent>(*record);
}

void InputUIEventProxy::DispatchEndDragEvent(std::string_view UIName, std::string_view ComponentName, Parm parm,
                                             const Engine::PointerEventData& eventData)
{
    if (!IsActive()) return;
    PooledEvent<InputUIOnEndDragEvent> record(GetUIEvent<InputUIOnEndDragEvent>(UIName, ComponentName, parm));
    FillDrag(*record, eventData);
    InputManager::Dispatch<InputUIOnEndDragEvent>(*record);
}

void InputUIEventProxy::DispatchMouseEvent(std::string_view UIName, std::string_view ComponentName, bool isDown, Parm parm)
{
    if (!IsActive()) return;
    PooledEvent<InputUIOnMouseEvent> record(GetUIEvent<InputUIOnMouseEvent>(UIName, ComponentName, parm));
    record->SetDown(isDown);
    InputManager::Dispatch<InputUIOnMouseEvent>(*record);
}

}  // namespace Quillborne::Framework::UI
