// Full names of C++ types in the dotted form used in messages, keys and lookups
// ("Quillborne.Framework.Event.EventManager").
#pragma once

#include <string>
#include <string_view>
#include <typeinfo>

namespace Engine::Reflect {

// Demangled qualified name with every "::" written as ".".
std::string FullNameOf(const std::type_info& type);

template <typename T>
const std::string& FullName()
{
    static const std::string name = FullNameOf(typeid(T));
    return name;
}

// "A.B.C" -> "A.B"; empty for a name without a namespace. Template arguments are not split.
std::string_view NamespaceOf(std::string_view fullName);
// "A.B.C" -> "C".
std::string_view ShortNameOf(std::string_view fullName);

template <typename T>
std::string_view ShortName()
{
    return ShortNameOf(FullName<T>());
}

}  // namespace Engine::Reflect
