// The text helper of the framework: composite formatting ("{0:d2}:{1:d2}") through one reused
// builder per thread, full type names with a name appended, and byte counts for display.
#pragma once

#include "kernel/utility/FormatArg.h"
#include "platform/reflect/TypeName.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <typeinfo>

namespace Quillborne::Framework::Utility {

class Text {
public:
    Text() = delete;

    // Composite formatting: "{index[,alignment][:formatString]}" items, "{{" and "}}" for braces.
    // Bad syntax throws QuillborneFrameworkException "Input string was not in a correct format.",
    // an index past the arguments "Index (zero based) must be greater than or equal to zero and less
    // than the size of the argument list.".
    template <Formattable... Args>
    static std::string Format(std::string_view format, const Args&... args)
    {
        const std::array<FormatArg, sizeof...(Args)> packed{FormatArg(args)...};
        return Format(format, std::span<const FormatArg>(packed));
    }

    // A null format throws "Format is invalid.".
    template <Formattable... Args>
    static std::string Format(const char* format, const Args&... args)
    {
        return Format(CheckedFormat(format), args...);
    }

    // The argument-array form.
    static std::string Format(std::string_view format, std::span<const FormatArg> args);
    static std::string Format(const char* format, std::span<const FormatArg> args);
    // A null array throws "Args is invalid.".
    static std::string Format(std::string_view format, const FormatArg* args, std::size_t count);

    // The formatting core, for callers that keep a builder of their own: appends to `builder`.
    static void AppendFormat(std::string& builder, std::string_view format, std::span<const FormatArg> args);

    template <Formattable... Args>
    static void AppendFormat(std::string& builder, std::string_view format, const Args&... args)
    {
        const std::array<FormatArg, sizeof...(Args)> packed{FormatArg(args)...};
        AppendFormat(builder, format, std::span<const FormatArg>(packed));
    }

    // The type's full name ("Quillborne.Framework.Event.EventManager") when name is empty or null,
    // else "{full}.{name}". A null type throws "Type is invalid.".
    template <typename T>
    static std::string GetFullName(std::string_view name = {})
    {
        return JoinName(Engine::Reflect::FullName<T>(), name);
    }

    template <typename T>
    static std::string GetFullName(const char* name)
    {
        return JoinName(Engine::Reflect::FullName<T>(), name != nullptr ? std::string_view(name) : std::string_view());
    }

    static std::string GetFullName(const std::type_info* type, std::string_view name = {});
    static std::string GetFullName(const std::type_info* type, const char* name);

    // "1023 B", "1.50 KB", "1.00 MB" ... "EB": two decimals of the count in the largest unit below it.
    static std::string GetByteLengthString(std::int64_t byteLength);

private:
    static std::string_view CheckedFormat(const char* format);
    static std::string JoinName(std::string_view fullName, std::string_view name);
};

}  // namespace Quillborne::Framework::Utility
