// The text of a caught exception, for log lines: its message, or "unknown exception".
#pragma once

#include <exception>
#include <string>

namespace Quillborne::Framework {

inline std::string ExceptionText(const std::exception_ptr& error)
{
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown exception";
    }
}

}  // namespace Quillborne::Framework
