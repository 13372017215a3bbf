// Runs one piece of user code (a lifecycle hook, a listener, a routine condition) so that
// an exception is logged and the rest of the frame goes on, as an engine does.
#pragma once

#include "platform/engine/Debug.h"

#include <exception>
#include <string>
#include <string_view>

namespace Engine {

// Returns false when the call ended by an exception.
template <class F>
bool InvokeGuarded(std::string_view what, F&& call) noexcept
{
    try {
        call();
        return true;
    } catch (const std::exception& e) {
        Debug::LogException(std::string(what) + ": " + e.what());
    } catch (...) {
        Debug::LogException(std::string(what) + ": unknown exception");
    }
    return false;
}

}  // namespace Engine
