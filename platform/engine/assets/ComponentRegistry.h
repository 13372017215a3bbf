// The closed registry of component classes that object templates and scenes may name. Only
// our code fills it: a type name in a template picks among registered entries and nothing else.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/SceneObject.h"
#include "platform/reflect/TypeName.h"

#include <nlohmann/json_fwd.hpp>

#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>

namespace Engine {

// A component class may take its template fields (the entry's members other than "type")
// through a public `void ApplyFields(const nlohmann::json& fields)`; it runs right after the
// component is added, before the object is activated, so Awake already sees them.
template <class T>
concept TakesTemplateFields = requires(T& component, const nlohmann::json& fields) { component.ApplyFields(fields); };

class TemplateReferences;

// A component class may also resolve references to other objects of its own tree through a
// public `void ApplyReferences(const nlohmann::json& fields, const TemplateReferences& refs)`;
// it runs once the whole new tree is built and every ApplyFields ran, before the root is
// activated. Each copy of a template resolves against its own objects.
template <class T>
concept TakesTemplateReferences = requires(T& component, const nlohmann::json& fields, const TemplateReferences& refs) {
    component.ApplyReferences(fields, refs);
};

class ComponentRegistry {
public:
    ComponentRegistry() = delete;

    using Create = std::function<Component*(SceneObject&)>;
    using Apply = std::function<void(Component&, const nlohmann::json&)>;
    using ApplyRefs = std::function<void(Component&, const nlohmann::json&, const TemplateReferences&)>;

    struct Entry {
        std::string fullName;
        std::type_index type;
        Create create;
        Apply apply;            // empty when the class takes no fields
        ApplyRefs applyRefs{};  // empty when the class keeps no references
    };

    // False (logged) when the name is empty or already names another class; registering
    // the same class under the same name again changes nothing.
    template <class T>
    static bool Register(std::string fullName)
    {
        static_assert(std::is_base_of_v<Component, T>, "registered types derive from Engine::Component");
        static_assert(std::is_default_constructible_v<T>, "templates create components without arguments");
        Apply apply;
        if constexpr (TakesTemplateFields<T>)
            apply = [](Component& component, const nlohmann::json& fields) { static_cast<T&>(component).ApplyFields(fields); };
        ApplyRefs applyRefs;
        if constexpr (TakesTemplateReferences<T>)
            applyRefs = [](Component& component, const nlohmann::json& fields, const TemplateReferences& refs) {
                static_cast<T&>(component).ApplyReferences(fields, refs);
            };
        return Add(Entry{std::move(fullName), std::type_index(typeid(T)),
                         [](SceneObject& object) -> Component* { return object.AddComponent<T>(); }, std::move(apply),
                         std::move(applyRefs)});
    }

    // Under the class's own full name ("Quillborne.UI.Text").
    template <class T>
    static bool Register()
    {
        return Register<T>(Reflect::FullName<T>());
    }

    // The engine's UI components are registered before the first lookup answers.
    static const Entry* Find(std::string_view fullName);

private:
    static bool Add(Entry entry);
};

}  // namespace Engine
