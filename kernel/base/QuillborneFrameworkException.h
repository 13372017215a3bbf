// The one exception type framework code throws for misuse.
#pragma once

#include <exception>
#include <stdexcept>
#include <string>

namespace Quillborne::Framework {

// Pairs a message, kept by std::runtime_error, with an optional captured exception that caused it,
// so a handler can catch this one type and still reach the cause.
class QuillborneFrameworkException : public std::runtime_error {
public:
    QuillborneFrameworkException() : std::runtime_error("") {}
    explicit QuillborneFrameworkException(const std::string& message) : std::runtime_error(message) {}
    QuillborneFrameworkException(const std::string& message, std::exception_ptr innerException)
        : std::runtime_error(message), m_InnerException(std::move(innerException)) {}

    // Null when no cause was given, so test it before std::rethrow_exception; the reference lives
    // only as long as this exception.
    const std::exception_ptr& InnerException() const { return m_InnerException; }

private:
    std::exception_ptr m_InnerException;
};

}  // namespace Quillborne::Framework
