// The handler types of the input dispatch. Handlers are delegates, so one can be removed by
// the value it was added with (a member function bound to its object, or the same copy).
#pragma once

#include "kernel/base/Delegate.h"
#include "kernel/base/EventList.h"
#include "platform/engine/ui/PointerEvents.h"
#include "ui/input/InputUIEventType.h"

#include <string>

namespace Quillborne::Framework::UI {

class IInputEventBase;

// A handler of the events of class T.
template <typename T>
using InputEventHandle = Delegate<void(const T&)>;

// The all-events callback: the key the event was delivered under, and the event.
using InputEventCallBack = Delegate<void(const std::string& eventType, const IInputEventBase& inputEvent)>;
using InputEventCallBacks = EventList<const std::string&, const IInputEventBase&>;

// The callbacks of the pointer components.
using InputUIEventLongPressCallBack = Delegate<void(InputUIEventType type)>;
using InputUIEventDragCallBack = Delegate<void(const Engine::PointerEventData& eventData)>;

}  // namespace Quillborne::Framework::UI
