/*
 * Turns a type's runtime name into dotted form and splits such names at their last namespace
 * point. FullNameOf builds the string; NamespaceOf and ShortNameOf cut it at the same position,
 * found by one shared scan, and return views into the caller's text, which must outlive them.
 */
#include "platform/reflect/TypeName.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace Engine::Reflect {

namespace {

// Index of the point that separates the namespace from the short name, ignoring
// points inside template argument lists.
std::string_view::size_type LastTopLevelPoint(std::string_view name)
{
    int depth = 0;
    // Scanning backwards meets '>' before its '<', so depth is above zero inside an argument list:
    // "A.B<C.D>" skips the point at 5 and returns 1.
    for (auto i = name.size(); i-- > 0;) {
        char c = name[i];
        if (c == '>') ++depth;
        else if (c == '<') --depth;
        else if (c == '.' && depth == 0) return i;
    }
    return std::string_view::npos;
}

}  // namespace

std::string FullNameOf(const std::type_info& type)
{
    int status = 0;
    // __cxa_demangle allocates its result with malloc, hence std::free as the deleter.
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    // When demangling fails, the raw type name is used, so the result is never built from null.
    std::string name = status == 0 && demangled ? demangled.get() : type.name();

    std::string dotted;
    dotted.reserve(name.size());
    for (std::size_t i = 0; i < name.size(); ++i) {
        if (name[i] == ':' && i + 1 < name.size() && name[i + 1] == ':') {
            dotted += '.';
            ++i;
        } else {
            dotted += name[i];
        }
    }
    return dotted;
}

std::string_view NamespaceOf(std::string_view fullName)
{
    auto dot = LastTopLevelPoint(fullName);
    return dot == std::string_view::npos ? std::string_view{} : fullName.substr(0, dot);
}

std::string_view ShortNameOf(std::string_view fullName)
{
    auto dot = LastTopLevelPoint(fullName);
    return dot == std::string_view::npos ? fullName : fullName.substr(dot + 1);
}

}  // namespace Engine::Reflect
