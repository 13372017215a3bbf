// The member names of the enums that index the app's constant arrays, in value order (values
// are dense from 0), with the name parse the constant lookups use. C++ reads no member names
// from an enum, so each enum keeps one constexpr table here beside it.
#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

namespace Quillborne::App {

// Specialised per enum: `Names` lists every member name in value order, `TypeName` is the
// enum's full name.
template <typename E>
struct EnumNames;

// The text of the argument error a name that is not a member raises.
std::string EnumNameNotFoundMessage(std::string_view enumTypeName, std::string_view name);

// The member whose name is exactly `name` (case counts). Any other text throws
// std::invalid_argument ("Requested value '...' was not found."), and logs nothing.
template <typename E>
E ParseEnumName(std::string_view name)
{
    constexpr auto& names = EnumNames<E>::Names;
    for (std::size_t i = 0; i < names.size(); ++i)
        if (names[i].size() == name.size() && names[i] == name) return static_cast<E>(i);
    throw std::invalid_argument(EnumNameNotFoundMessage(EnumNames<E>::TypeName, name));
}

// The member's name; empty for a value outside the enum.
template <typename E>
constexpr std::string_view EnumName(E value)
{
    constexpr auto& names = EnumNames<E>::Names;
    const auto i = static_cast<std::size_t>(value);
    return i < names.size() ? names[i] : std::string_view();
}

// The names of E in value order, as the constant categories' InitArrays takes them.
template <typename E>
constexpr std::span<const std::string_view> EnumNameSpan()
{
    return EnumNames<E>::Names;
}

}  // namespace Quillborne::App
