/*
 * Announces input events to the all-events subscribers and writes dispatch failures to the log.
 */
#include "ui/input/IInputDispatcher.h"

#include "kernel/base/ExceptionText.h"
#include "kernel/log/Log.h"

namespace Quillborne::Framework::UI {

void IInputDispatcher::AllEventDispatch(const std::string& eventName, const IInputEventBase& inputEvent) const
{
    if (!m_OnAllEventDispatch.HasSubscribers()) return;
    // An exception from a subscriber ends here as a log entry, so it does not reach the code that
    // raised the input event.
    try {
        m_OnAllEventDispatch.Invoke(eventName, inputEvent);
    } catch (...) {
        Log::Error("AllEventDispatch name: " + eventName + " key: " + eventName + " Exception:" + ExceptionText(std::current_exception()));
    }
}

void IInputDispatcher::LogFailure(const std::string& key, const std::exception_ptr& error) const
{
    Log::Error("DispatchSingleEvent Name: " + std::string(m_eventName) + " key: " + key + " Exception: " + ExceptionText(error));
}

}  // namespace Quillborne::Framework::UI
