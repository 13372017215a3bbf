// A closed registry from full type name to factory. Nothing is ever created from a
// name that no code registered: names in data choose only among registered entries.
#pragma once

#include "platform/reflect/TypeName.h"

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>

namespace Engine::Reflect {

template <typename Base>
class TypeRegistry {
public:
    using Factory = std::function<std::unique_ptr<Base>()>;

    struct Entry {
        std::string fullName;
        std::type_index type;
        Factory create;  // empty for a registered abstract type
    };

    static TypeRegistry& Instance()
    {
        static TypeRegistry registry;
        return registry;
    }

    // Registers T under its full name; registering twice keeps the first entry.
    template <typename T>
    const Entry& Register()
    {
        static_assert(std::is_base_of_v<Base, T>, "registered type must derive from the registry's base");
        Factory factory;
        if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>) {
            factory = [] { return std::unique_ptr<Base>(std::make_unique<T>()); };
        }
        return Add(FullName<T>(), std::type_index(typeid(T)), std::move(factory));
    }

    const Entry& Add(std::string fullName, std::type_index type, Factory factory)
    {
        std::lock_guard lock(m_mutex);
        auto [it, added] = m_byName.try_emplace(fullName, Entry{fullName, type, std::move(factory)});
        if (added) m_byType.emplace(type, &it->second);
        return it->second;
    }

    const Entry* Find(std::string_view fullName) const
    {
        std::lock_guard lock(m_mutex);
        auto it = m_byName.find(fullName);
        return it == m_byName.end() ? nullptr : &it->second;
    }

    const Entry* Find(std::type_index type) const
    {
        std::lock_guard lock(m_mutex);
        auto it = m_byType.find(type);
        return it == m_byType.end() ? nullptr : it->second;
    }

private:
    TypeRegistry() = default;

    mutable std::mutex m_mutex;
    std::map<std::string, Entry, std::less<>> m_byName;  // node-based: entries never move
    std::map<std::type_index, const Entry*> m_byType;
};

}  // namespace Engine::Reflect
