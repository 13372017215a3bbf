// Runs one caller's action or hook so that whatever it throws is logged at error level and
// goes no further: "{what} threw: {message}". `what` is asked for only when something was
// thrown, so building the text costs nothing on the way that succeeds.
#pragma once

#include "kernel/base/ExceptionText.h"
#include "kernel/log/Log.h"

#include <exception>
#include <string>
#include <utility>

namespace Quillborne::Framework {

// False when the call ended by an exception. `what` returns the text that names the call.
template <class F, class What>
bool RunGuarded(F&& run, What&& what) noexcept
{
    try {
        std::forward<F>(run)();
        return true;
    } catch (...) {
        try {
            Log::Error(std::string(what()) + " threw: " + ExceptionText(std::current_exception()));
        } catch (...) {
            // Nothing more can be said about a failure whose line cannot be made.
        }
    }
    return false;
}

}  // namespace Quillborne::Framework
