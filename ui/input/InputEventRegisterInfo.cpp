/*
 * Lets a dropped registration handle unregister its record; failures are logged with the event
 * key, because an exception leaving this noexcept deleter would terminate the program.
 */
#include "ui/input/InputEventRegisterInfo.h"

#include "kernel/base/ExceptionText.h"
#include "kernel/log/Log.h"

namespace Quillborne::Framework::UI {

void InputEventRegisterInfo::Recycler::operator()(InputEventRegisterInfo* record) const noexcept
{
    if (record == nullptr) return;
    try {
        record->RemoveListener();
    } catch (...) {
        Log::Error("InputEventRegisterInfo RemoveListener Exception: key: " + record->eventKey + " " + ExceptionText(std::current_exception()));
    }
}

}  // namespace Quillborne::Framework::UI
