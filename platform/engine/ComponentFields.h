// Reads the template fields of an engine component one by one: a field of the wrong form is
// logged (component, object, field and the form expected) and skipped, and the others still
// apply, so one bad value in a template loses nothing else.
#pragma once

#include "platform/engine/Math.h"

#include <nlohmann/json.hpp>

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

namespace Engine {

class Component;

class ComponentFields {
public:
    ComponentFields(const nlohmann::json& fields, const Component& component, std::string_view typeName);

    // Each returns true when the field is present and well formed, and sets `out` then.
    bool Read(const char* name, bool& out) const;
    bool Read(const char* name, int& out) const;
    bool Read(const char* name, float& out) const;
    bool Read(const char* name, std::string& out) const;
    bool Read(const char* name, Vector2& out) const;
    bool Read(const char* name, Vector3& out) const;
    bool Read(const char* name, Color& out) const;
    // A number that accept(number) takes; another is refused as not `expected` and `out` keeps
    // its value.
    template <class Accept>
    bool Read(const char* name, float& out, Accept accept, const char* expected) const
    {
        float number = out;
        if (!Read(name, number)) return false;
        if (!accept(number)) {
            Refuse(name, expected);
            return false;
        }
        out = number;
        return true;
    }
    // A text naming one of the choices.
    template <class E>
    bool Read(const char* name, E& out, std::initializer_list<std::pair<const char*, E>> choices) const
    {
        std::string text;
        if (!Read(name, text)) return false;
        for (const auto& [label, value] : choices) {
            if (text != label) continue;
            out = value;
            return true;
        }
        std::string expected;
        for (const auto& choice : choices) expected += (expected.empty() ? "" : ", ") + std::string(choice.first);
        Refuse(name, "one of " + expected);
        return false;
    }

    const nlohmann::json* Find(const char* name) const;
    void Refuse(const char* name, const std::string& expected) const;

private:
    bool ReadNumbers(const char* name, float* out, std::size_t count, const char* expected) const;

    const nlohmann::json& m_fields;
    const Component& m_component;
    std::string_view m_typeName;
};

}  // namespace Engine
