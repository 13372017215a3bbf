// A row type as the loader keys its categories: comparable, hashable and able to tell its
// full name for messages.
#pragma once

#include "platform/reflect/TypeName.h"

#include <cstddef>
#include <functional>
#include <string>
#include <typeindex>
#include <typeinfo>

namespace Quillborne::Framework::TableConfig {

class TableType {
public:
    TableType(const std::type_info& type) : m_type(&type) {}  // NOLINT: typeid(T) converts

    std::type_index Index() const { return std::type_index(*m_type); }
    std::string FullName() const { return Engine::Reflect::FullNameOf(*m_type); }
    friend bool operator==(const TableType& a, const TableType& b) { return *a.m_type == *b.m_type; }

private:
    const std::type_info* m_type;
};

}  // namespace Quillborne::Framework::TableConfig

template <>
struct std::hash<Quillborne::Framework::TableConfig::TableType> {
    std::size_t operator()(const Quillborne::Framework::TableConfig::TableType& type) const noexcept
    {
        return std::hash<std::type_index>()(type.Index());
    }
};
