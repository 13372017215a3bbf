// How a C++ type opts in to the JSON mapping: it lists its members, by JSON name, in the
// order they are written. The list lives in the type, so private members may be named too.
//
//     struct CoreData {
//         int level = 0;
//         std::string name;
//         static constexpr auto JsonFields = Json::Fields(Json::Field("level", &CoreData::level),
//                                                         Json::Field("name", &CoreData::name));
//     };
//
// JsonFields itself is public and follows the declarations of the members it names.
// Json::Property("Level", &T::Level, &T::SetLevel) maps a getter/setter pair instead of a field.
// A derived type starts its own list with its base's: Json::Fields(Base::JsonFields, Json::Field(...)).
// A type that cannot hold the list (a platform type) specialises Json::Describe<T> instead.
#pragma once

#include <cstddef>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>

namespace Quillborne::Framework::Json {

// A data member written and read under `name`.
template <typename Owner, typename Member>
struct FieldEntry {
    using OwnerType = Owner;
    using Value = Member;
    std::string_view name;
    Member Owner::*member;
};

// A getter/setter pair written and read under `name`. Without a setter the value is written
// and skipped on reading, like a read-only property.
template <typename Owner, typename Value_, typename Getter, typename Setter>
struct PropertyEntry {
    using OwnerType = Owner;
    using Value = Value_;
    std::string_view name;
    Getter getter;
    Setter setter;
};

template <typename... Entries>
struct FieldList {
    std::tuple<Entries...> entries;
    static constexpr std::size_t size = sizeof...(Entries);
};

// For types whose definition cannot carry a JsonFields member.
template <typename T>
struct Describe;

template <typename Owner, typename Member>
consteval FieldEntry<Owner, Member> Field(std::string_view name, Member Owner::*member)
{
    return {name, member};
}

template <typename Owner, typename Result>
consteval auto Property(std::string_view name, Result (Owner::*getter)() const)
{
    return PropertyEntry<Owner, std::remove_cvref_t<Result>, decltype(getter), std::nullptr_t>{name, getter, nullptr};
}

template <typename Owner, typename Result, typename Param>
consteval auto Property(std::string_view name, Result (Owner::*getter)() const, void (Owner::*setter)(Param))
{
    using Value = std::remove_cvref_t<Result>;
    static_assert(std::is_same_v<std::remove_cvref_t<Param>, Value>, "a property's setter takes the type its getter returns");
    return PropertyEntry<Owner, Value, decltype(getter), decltype(setter)>{name, getter, setter};
}

namespace Detail {

template <typename T>
struct IsFieldList : std::false_type {};
template <typename... E>
struct IsFieldList<FieldList<E...>> : std::true_type {};

template <typename T>
constexpr auto AsTuple(const T& item)
{
    if constexpr (IsFieldList<T>::value)
        return item.entries;
    else
        return std::tuple<T>(item);
}

template <typename Tuple, std::size_t... I>
consteval bool HasDuplicateNames(const Tuple& all, std::index_sequence<I...>)
{
    const std::string_view names[] = {std::get<I>(all).name..., std::string_view{}};
    for (std::size_t i = 0; i < sizeof...(I); ++i)
        for (std::size_t j = i + 1; j < sizeof...(I); ++j)
            if (names[i] == names[j]) return true;
    return false;
}

template <typename Tuple, std::size_t... I>
consteval auto MakeList(const Tuple& all, std::index_sequence<I...>)
{
    return FieldList<std::tuple_element_t<I, Tuple>...>{{std::get<I>(all)...}};
}

}  // namespace Detail

// The member list of a type: entries from Field and Property, and whole lists (a base's) spliced in.
// Two members of one name do not compile.
template <typename... Items>
consteval auto Fields(const Items&... items)
{
    const auto all = std::tuple_cat(Detail::AsTuple(items)...);
    constexpr std::size_t count = std::tuple_size_v<std::remove_const_t<decltype(all)>>;
    if (Detail::HasDuplicateNames(all, std::make_index_sequence<count>{}))
        throw "a JSON field list names one member twice";
    return Detail::MakeList(all, std::make_index_sequence<count>{});
}

template <typename T>
concept HasMemberFields = requires { T::JsonFields; } && Detail::IsFieldList<std::remove_cvref_t<decltype(T::JsonFields)>>::value;

template <typename T>
concept HasDescribedFields = requires { Describe<T>::JsonFields; };

// A type with a member list, of its own or through Describe.
template <typename T>
concept Registered = HasMemberFields<T> || HasDescribedFields<T>;

namespace Detail {

// Two lists are one object exactly when these name the same type. Compared as template
// arguments, not as pointers: g++ does not evaluate a comparison of two addresses as a
// constant under -fsanitize=undefined.
template <const auto* List>
struct ListIdentity {};

// True when T's JsonFields is the very object one of its bases declared: T added no list of
// its own and would silently be written as its base.
template <typename T, typename Base>
consteval bool IsInheritedFrom()
{
    if constexpr (!std::is_same_v<Base, T> && HasMemberFields<Base>) {
        if constexpr (std::is_same_v<decltype(T::JsonFields), decltype(Base::JsonFields)>)
            return std::is_same_v<ListIdentity<&T::JsonFields>, ListIdentity<&Base::JsonFields>>;
    }
    return false;
}

template <typename T, typename... E>
consteval bool ListIsInherited(const FieldList<E...>*)
{
    return (IsInheritedFrom<T, typename E::OwnerType>() || ... || false);
}

}  // namespace Detail

template <Registered T>
constexpr const auto& FieldsOf()
{
    if constexpr (HasMemberFields<T>) {
        static_assert(!Detail::ListIsInherited<T>(static_cast<std::remove_cvref_t<decltype(T::JsonFields)>*>(nullptr)),
                      "this type inherits its base's JsonFields: declare its own list, "
                      "Json::Fields(Base::JsonFields, ...)");
        return T::JsonFields;
    } else {
        return Describe<T>::JsonFields;
    }
}

// Calls fn(entry) for every entry of T's list, in order.
template <Registered T, typename Fn>
constexpr void ForEachField(Fn&& fn)
{
    std::apply([&](const auto&... entry) { (fn(entry), ...); }, FieldsOf<T>().entries);
}

}  // namespace Quillborne::Framework::Json
