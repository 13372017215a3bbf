// File-system failures as they leave the file services: a QuillborneFrameworkException that
// names the step, the file and the reason, and carries the underlying error.
#pragma once

#include "kernel/base/QuillborneFrameworkException.h"
#include "platform/engine/PathCheck.h"

#include <exception>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

namespace Quillborne::Framework {

[[noreturn]] inline void ThrowFileError(std::string_view step, const std::filesystem::path& path, std::error_code code)
{
    const std::filesystem::filesystem_error cause(std::string(step), path, code);
    throw QuillborneFrameworkException(std::string(step) + " \"" + Engine::PathCheck::Printable(path.string()) +
                                           "\": " + code.message(),
                                       std::make_exception_ptr(cause));
}

}  // namespace Quillborne::Framework
