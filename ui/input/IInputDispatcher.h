// What InputManager keeps per event class: listeners by event key, taking handlers and events
// of the base record type, and the all-events callback.
#pragma once

#include "ui/input/IInputEventBase.h"
#include "ui/input/InputEventHandle.h"

#include <string>
#include <string_view>
#include <typeindex>

namespace Quillborne::Framework::UI {

class IInputDispatcher {
public:
    virtual ~IInputDispatcher() = default;
    IInputDispatcher(const IInputDispatcher&) = delete;
    IInputDispatcher& operator=(const IInputDispatcher&) = delete;

    InputEventCallBacks m_OnAllEventDispatch;

    virtual void AddListener(const std::string& eventKey, const InputEventHandle<IInputEventBase>& callBack) = 0;
    virtual void RemoveListener(const std::string& eventKey, const InputEventHandle<IInputEventBase>& callBack) = 0;
    // Throws std::invalid_argument for an event that is not of the dispatcher's class.
    virtual void Dispatch(const IInputEventBase& inputEvent) = 0;

    // Runs the all-events callback guarded: a failure is logged, never thrown.
    void AllEventDispatch(const std::string& eventName, const IInputEventBase& inputEvent) const;

    // The event class (its name is the dispatcher's name).
    std::type_index EventType() const { return m_eventType; }
    std::string_view EventName() const { return m_eventName; }

protected:
    IInputDispatcher(std::type_index eventType, std::string_view eventName) : m_eventType(eventType), m_eventName(eventName) {}

    // Runs one step of a delivery; a failure is logged with the event class and key.
    template <typename Step>
    void DispatchGuarded(const std::string& key, Step&& step) const
    {
        try {
            step();
        } catch (...) {
            LogFailure(key, std::current_exception());
        }
    }

private:
    void LogFailure(const std::string& key, const std::exception_ptr& error) const;

    std::type_index m_eventType;
    std::string_view m_eventName;
};

}  // namespace Quillborne::Framework::UI
