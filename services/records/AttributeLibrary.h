// A library's table of the classes that carry framework attributes, written by our code at
// compile time: the only classes the attribute registry can list or create.
//
//     AttributeLibrary library("Quillborne.App");
//     library.Mark<CoreDataController>(AppDataAttribute());
#pragma once

#include "platform/reflect/TypeName.h"
#include "services/records/BaseAttribute.h"

#include <concepts>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

namespace Quillborne::Framework {

namespace Detail {

template <typename A>
struct AttributeTargetOf {
    using type = void;
};
template <typename A>
    requires requires { typename A::Target; }
struct AttributeTargetOf<A> {
    using type = typename A::Target;
};

}  // namespace Detail

// One class of a library with the attributes it carries itself, in the order written.
class AttributedClass {
public:
    std::type_index Type() const { return m_type; }
    // The qualified name with dots ("Quillborne.App.CoreDataController") and the last part.
    const std::string& FullName() const { return m_fullName; }
    std::string_view Name() const { return Engine::Reflect::ShortNameOf(m_fullName); }
    const std::vector<std::shared_ptr<const BaseAttribute>>& Attributes() const { return m_attributes; }

    // Whether the class itself carries an attribute of class A.
    template <typename A>
    bool Carries() const
    {
        for (const auto& attribute : m_attributes)
            if (attribute->AttributeType() == typeid(A)) return true;
        return false;
    }

    // Whether a new instance can be made as a Base: the class derives from the Target of its
    // first attribute, that Target is Base, and it has a parameterless constructor.
    template <typename Base>
    bool CanCreateAs() const
    {
        return m_create && m_createdAs == typeid(Base);
    }
    // A new instance as a Base; null when CanCreateAs<Base>() is false.
    template <typename Base>
    std::shared_ptr<Base> Create() const
    {
        if (!CanCreateAs<Base>()) return nullptr;
        return std::static_pointer_cast<Base>(m_create());
    }

private:
    friend class AttributeLibrary;
    AttributedClass(std::type_index type, std::string fullName) : m_type(type), m_fullName(std::move(fullName)) {}

    std::type_index m_type;
    std::string m_fullName;
    std::vector<std::shared_ptr<const BaseAttribute>> m_attributes;
    // Makes the instance as its first attribute's Target, erased to void (the pointer is to
    // that Target, so casting back to it is exact).
    std::type_index m_createdAs = typeid(void);
    std::function<std::shared_ptr<void>()> m_create;
};

class AttributeLibrary {
public:
    explicit AttributeLibrary(std::string name) : m_name(std::move(name)) {}

    // The framework's own classes that carry attributes.
    static const AttributeLibrary& Framework();

    const std::string& Name() const { return m_name; }
    const std::vector<std::shared_ptr<const AttributedClass>>& Classes() const { return m_classes; }

    // Adds class T with the attributes it carries, in order.
    template <typename T, std::derived_from<BaseAttribute>... A>
        requires(sizeof...(A) > 0)
    AttributeLibrary& Mark(A... attributes)
    {
        auto entry = std::shared_ptr<AttributedClass>(new AttributedClass(typeid(T), Engine::Reflect::FullName<T>()));
        (entry->m_attributes.push_back(std::make_shared<const A>(std::move(attributes))), ...);
        using First = std::tuple_element_t<0, std::tuple<A...>>;
        using Target = typename Detail::AttributeTargetOf<First>::type;
        if constexpr (!std::is_void_v<Target>) {
            if constexpr (std::is_base_of_v<Target, T> && !std::is_abstract_v<T> && std::is_default_constructible_v<T>) {
                entry->m_createdAs = typeid(Target);
                entry->m_create = [] { return std::static_pointer_cast<void>(std::shared_ptr<Target>(std::make_shared<T>())); };
            }
        }
        m_classes.push_back(std::move(entry));
        return *this;
    }

private:
    std::string m_name;
    std::vector<std::shared_ptr<const AttributedClass>> m_classes;
};

}  // namespace Quillborne::Framework
