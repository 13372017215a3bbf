// Shared by the collection tests: the text a call throws, so a test can pin the exact message.
#pragma once

#include "kernel/base/QuillborneFrameworkException.h"

#include <string>

namespace Quillborne::Framework::Testing {

template <typename Action>
std::string ThrownMessage(Action&& action)
{
    try {
        action();
    } catch (const QuillborneFrameworkException& error) {
        return error.what();
    }
    return "(nothing thrown)";
}

}  // namespace Quillborne::Framework::Testing
