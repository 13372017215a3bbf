// The text a call throws, so a test can pin the exact message.
#pragma once

#include "kernel/base/QuillborneFrameworkException.h"

#include <string>

namespace Quillborne::Testing {

// What `action` throws as an `Error`, or "(nothing thrown)". An exception of another type passes on.
template <typename Error = Framework::QuillborneFrameworkException, typename Action>
std::string ThrownMessage(Action&& action)
{
    try {
        action();
    } catch (const Error& error) {
        return error.what();
    }
    return "(nothing thrown)";
}

}  // namespace Quillborne::Testing
