// The key of the state machine table: an owner class and a name (empty when none given).
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>

namespace Quillborne::Framework::Fsm {

class TypeNamePair {
public:
    // A null type throws "Type is invalid.".
    explicit TypeNamePair(const std::type_info* type, std::string_view name = {});

    template <typename T>
    static TypeNamePair Of(std::string_view name = {})
    {
        return TypeNamePair(&typeid(T), name);
    }

    const std::type_info& Type() const { return *m_Type; }
    const std::string& Name() const { return m_Name; }

    // The type's full name when the name is empty, else "{full name}.{name}".
    std::string ToString() const;

    friend bool operator==(const TypeNamePair& a, const TypeNamePair& b)
    {
        return *a.m_Type == *b.m_Type && a.m_Name == b.m_Name;
    }

    std::size_t Hash() const { return std::type_index(*m_Type).hash_code() ^ std::hash<std::string>{}(m_Name); }

private:
    const std::type_info* m_Type;
    std::string m_Name;
};

}  // namespace Quillborne::Framework::Fsm

template <>
struct std::hash<Quillborne::Framework::Fsm::TypeNamePair> {
    std::size_t operator()(const Quillborne::Framework::Fsm::TypeNamePair& pair) const noexcept { return pair.Hash(); }
};
