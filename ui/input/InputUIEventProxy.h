// Where the pointer components' raw input becomes UI input events: registration makers for
// widgets, direct registrations for objects outside widgets, and the dispatch operations.
// Dispatch does nothing while IInputProxyBase::IsActive() is false.
#pragma once

#include "platform/engine/Math.h"
#include "platform/engine/ui/PointerEvents.h"
#include "ui/input/IInputProxyBase.h"
#include "ui/input/InputBeginDragRegisterInfo.h"
#include "ui/input/InputButtonClickRegisterInfo.h"
#include "ui/input/InputDragRegisterInfo.h"
#include "ui/input/InputEndDragRegisterInfo.h"
#include "ui/input/InputEventRegisterInfo.h"
#include "ui/input/InputUILongPressEvent.h"
#include "ui/input/InputUIOnBeginDragEvent.h"
#include "ui/input/InputUIOnClickEvent.h"
#include "ui/input/InputUIOnDragEvent.h"
#include "ui/input/InputUIOnEndDragEvent.h"
#include "ui/input/InputUIOnMouseEvent.h"
#include "ui/input/InputUIOnScrollEvent.h"
#include "ui/input/InputlongPressRegisterInfo.h"

#include <concepts>
#include <memory>
#include <optional>
#include <string_view>

namespace Engine {
class Button;
}

namespace Quillborne::Framework::UI {

// Declarations are enough here, since the acceptors appear only as pointers; the .cpp includes
// their full definitions.
class DragAcceptor;
class LongPressAcceptor;

// Static operations without state of their own. A Parm is a view and has to stay valid only for
// the call, because the makers copy it into the source's callback and the dispatch side copies it
// into the event. Null and "" stay different values in the event but give the same key.
class InputUIEventProxy : public IInputProxyBase {
public:
    using Parm = std::optional<std::string_view>;

    // ---- Registration makers: the record is bound to its source and returned unregistered;
    // the caller calls AddListener() on it ----
    static RegisterInfoHandle<InputButtonClickRegisterInfo> GetOnClickListener(Engine::Button* button, std::string_view UIName,
                                                                               std::string_view ComponentName, Parm parm,
                                                                               InputEventHandle<InputUIOnClickEvent> callback);
    // The acceptor reports an InputUIEventType, which the handler finds in the event's m_type.
    static RegisterInfoHandle<InputlongPressRegisterInfo> GetLongPressListener(LongPressAcceptor* acceptor, std::string_view UIName,
                                                                               std::string_view ComponentName, Parm parm,
                                                                               InputEventHandle<InputUILongPressEvent> callback);
    // The maker takes five arguments with the acceptor first; the direct overload of the same name
    // takes four. Mixing them up also changes who registers: the caller for this one, the call
    // itself for the other.
    static RegisterInfoHandle<InputBeginDragRegisterInfo> GetOnBeginDragListener(DragAcceptor* acceptor, std::string_view UIName,
                                                                                 std::string_view ComponentName, Parm parm,
                                                                                 InputEventHandle<InputUIOnBeginDragEvent> callback);
    // Covers the steps of a drag only. Following a drag from start to end takes three records,
    // which may share one acceptor.
    static RegisterInfoHandle<InputDragRegisterInfo> GetOnDragListener(DragAcceptor* acceptor, std::string_view UIName,
                                                                       std::string_view ComponentName, Parm parm,
                                                                       InputEventHandle<InputUIOnDragEvent> callback);
    // Like the other makers it binds one record to one widget, child and parameter; another
    // parameter, such as "4" in place of "3", needs a record of its own.
    static RegisterInfoHandle<InputEndDragRegisterInfo> GetOnEndDragListener(DragAcceptor* acceptor, std::string_view UIName,
                                                                             std::string_view ComponentName, Parm parm,
                                                                             InputEventHandle<InputUIOnEndDragEvent> callback);

    // ---- Direct registrations: registered at once, under the key with an empty parameter;
    // m_UIEventKey is not part of the key ----
    static RegisterInfoHandle<InputEventRegisterInfoOf<InputUIOnBeginDragEvent>> GetOnBeginDragListener(
        std::string_view m_UIEventKey, std::string_view UIName, std::string_view ComponentName, InputEventHandle<InputUIOnBeginDragEvent> callback);
    static RegisterInfoHandle<InputEventRegisterInfoOf<InputUIOnDragEvent>> GetOnDragListener(std::string_view m_UIEventKey, std::string_view UIName,
                                                                                            std::string_view ComponentName,
                                                                                            InputEventHandle<InputUIOnDragEvent> callback);
    static RegisterInfoHandle<InputEventRegisterInfoOf<InputUIOnEndDragEvent>> GetOnEndDragListener(
        std::string_view m_UIEventKey, std::string_view UIName, std::string_view ComponentName, InputEventHandle<InputUIOnEndDragEvent> callback);
    // Takes isDown as part of what is listened for, so a caller interested in both press and
    // release makes two registrations.
    static RegisterInfoHandle<InputEventRegisterInfoOf<InputUIOnMouseEvent>> GetOnMouseListener(std::string_view m_UIEventKey, std::string_view UIName,
                                                                                              std::string_view ComponentName, bool isDown,
                                                                                              InputEventHandle<InputUIOnMouseEvent> callback);
    // Scrolling has this direct form and no maker, so no source is bound to the record; events
    // come from calls to DispatchScrollEvent.
    static RegisterInfoHandle<InputEventRegisterInfoOf<InputUIOnScrollEvent>> GetOnScrollListener(std::string_view UIName,
                                                                                                std::string_view ComponentName,
                                                                                                InputEventHandle<InputUIOnScrollEvent> callback);

    // ---- Dispatch ----
    static void DispatchOnClickEvent(std::string_view UIName, std::string_view ComponentName, Parm parm);
    // The type is stored in the event but left out of its m_eventKey.
    static void DispatchLongPressEvent(std::string_view UIName, std::string_view ComponentName, Parm parm, InputUIEventType type);
    // The position reaches handlers as the event's m_pos.
    static void DispatchScrollEvent(std::string_view UIName, std::string_view ComponentName, Parm parm, Engine::Vector2 position);
    // Position and delta are copied out during the call, so eventData need not outlive it.
    static void DispatchBeginDragEvent(std::string_view UIName, std::string_view ComponentName, Parm parm, const Engine::PointerEventData& eventData);
    static void DispatchDragEvent(std::string_view UIName, std::string_view ComponentName, Parm parm, const Engine::PointerEventData& eventData);
    static void DispatchEndDragEvent(std::string_view UIName, std::string_view ComponentName, Parm parm, const Engine::PointerEventData& eventData);
    // The state comes before the parameter here, unlike the value arguments of the other dispatch
    // methods, which follow it.
    static void DispatchMouseEvent(std::string_view UIName, std::string_view ComponentName, bool isDown, Parm parm);

    // A record of class T from its pool, reset, with the widget, child and parameter set.
    template <std::derived_from<InputUIEventBase> T>
    static std::unique_ptr<T> GetUIEvent(std::string_view UIName, std::string_view ComponentName, Parm parm)
    {
        // The caller owns the record from here on. Deliver wraps it in a PooledEvent to give it
        // back; other callers return it themselves with PutObject.
        std::unique_ptr<T> record = HeapObjectPool<T>::GetObject();
        // A pooled record may still hold the values of its last delivery, so it is cleared before
        // the new ones are written; done later, it would wipe them.
        record->Reset();
        // The text is copied into the record, so the views need not outlive this call.
        record->m_name.assign(UIName);
        record->m_compName.assign(ComponentName);
        // Null clears the parameter, while "" is stored as an empty string. The kind is not set
        // here; DispatchLongPressEvent, for one, writes m_type afterwards.
        record->SetPram(parm);
        return record;
    }
    // Builds the event without sending it and without looking at IsActive(); use
    // DispatchScrollEvent to send one and have its record returned.
    static std::unique_ptr<InputUIOnScrollEvent> GetOnScrollEvent(std::string_view UIName, std::string_view ComponentName, Parm parm,
                                                                  Engine::Vector2 position);
};

}  // namespace Quillborne::Framework::UI
