// A material of a graphic: the named shader properties (floats and vectors) that code sets on
// it. The stand-in draws nothing; what the setters wrote is what a shader would read. The
// names a material offers are given when it is made; setting a name it does not offer is
// refused (false), as a shader without that property ignores it.
#pragma once

#include "platform/engine/Math.h"

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class Material {
public:
    struct Property {
        std::string name;
        bool isVector = false;
        float value = 0;
        Vector4 vector;
    };

    explicit Material(std::string name, std::initializer_list<std::string_view> floats = {},
                      std::initializer_list<std::string_view> vectors = {});

    const std::string& name() const { return m_name; }
    bool HasProperty(std::string_view name) const;

    bool SetFloat(std::string_view name, float value);
    // 0 when the material has no such float.
    float GetFloat(std::string_view name) const;
    bool SetVector(std::string_view name, const Vector4& value);
    Vector4 GetVector(std::string_view name) const;

    const std::vector<Property>& properties() const { return m_properties; }

private:
    Property* Find(std::string_view name, bool isVector);
    const Property* Find(std::string_view name, bool isVector) const;

    std::string m_name;
    // A handful of properties: a flat list beats a map.
    std::vector<Property> m_properties;
};

}  // namespace Engine
