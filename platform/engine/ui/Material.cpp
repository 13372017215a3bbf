/*
 * Keeps a list of named float and vector slots that is filled at construction and then read or
 * written by name. Setters and getters both go through Find, which matches the kind as well as the
 * name. A float setter therefore refuses a name that was declared as a vector, and a getter falls
 * back to a default value.
 */
#include "platform/engine/ui/Material.h"

namespace Engine {

Material::Material(std::string name, std::initializer_list<std::string_view> floats,
                   std::initializer_list<std::string_view> vectors)
    : m_name(std::move(name))
{
    // A name given in both lists gets two separate slots, one of each kind.
    for (std::string_view property : floats) m_properties.push_back({std::string(property), false, 0, {}});
    for (std::string_view property : vectors) m_properties.push_back({std::string(property), true, 0, {}});
}

bool Material::HasProperty(std::string_view name) const
{
    // Ignores the kind, so true here does not promise that SetFloat will succeed.
    for (const Property& property : m_properties)
        if (property.name == name) return true;
    return false;
}

Material::Property* Material::Find(std::string_view name, bool isVector)
{
    for (Property& property : m_properties)
        if (property.isVector == isVector && property.name == name) return &property;
    return nullptr;
}

const Material::Property* Material::Find(std::string_view name, bool isVector) const
{
    for (const Property& property : m_properties)
        if (property.isVector == isVector && property.name == name) return &property;
    return nullptr;
}

bool Material::SetFloat(std::string_view name, float value)
{
    Property* property = Find(name, false);
    if (property == nullptr) return false;
    property->value = value;
    return true;
}

float Material::GetFloat(std::string_view name) const
{
    const Property* property = Find(name, false);
    return property == nullptr ? 0.0f : property->value;
}

bool Material::SetVector(std::string_view name, const Vector4& value)
{
    Property* property = Find(name, true);
    if (property == nullptr) return false;
    property->vector = value;
    return true;
}

Vector4 Material::GetVector(std::string_view name) const
{
    const Property* property = Find(name, true);
    return property == nullptr ? Vector4{} : property->vector;
}

}  // namespace Engine
