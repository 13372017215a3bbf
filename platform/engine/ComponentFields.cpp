// Field by field reading of component templates.
#include "platform/engine/ComponentFields.h"

#include "platform/engine/Debug.h"
#include "platform/engine/SceneObject.h"

#include <cmath>
#include <limits>

namespace Engine {

// Keeps references to the JSON and the component and a view of the type name, copying none of
// them, so all three must outlive this reader.
ComponentFields::ComponentFields(const nlohmann::json& fields, const Component& component, std::string_view typeName)
    : m_fields(fields), m_component(component), m_typeName(typeName)
{
}

// Null means the field is absent, which the Read overloads pass over without logging. A field
// present with the JSON value null still gives a pointer, so it reaches the type check and is
// refused.
const nlohmann::json* ComponentFields::Find(const char* name) const
{
    // Anything but an object counts as having no fields, so each Read then returns false and
    // leaves its output alone.
    if (!m_fields.is_object()) return nullptr;
    auto found = m_fields.find(name);
    return found == m_fields.end() ? nullptr : &*found;
}

// The object's name comes through the component's owner, so the component must already be attached
// to a scene object when a field is refused.
void ComponentFields::Refuse(const char* name, const std::string& expected) const
{
    Debug::LogError(std::string(m_typeName) + " on \"" + m_component.sceneObject().name() + "\": the field \"" + name +
                    "\" is skipped, " + expected + " is expected.");
}

bool ComponentFields::Read(const char* name, bool& out) const
{
    const nlohmann::json* value = Find(name);
    if (!value) return false;
    // Only a JSON boolean passes: 0, 1 or "true" is refused, not converted.
    if (!value->is_boolean()) {
        Refuse(name, "true or false");
        return false;
    }
    out = value->get<bool>();
    return true;
}

bool ComponentFields::Read(const char* name, int& out) const
{
    const nlohmann::json* value = Find(name);
    if (!value) return false;
    // Unsigned texts are read as unsigned: a huge one must not wrap into range.
    const bool fits = value->is_number_unsigned()
                          ? value->get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<int>::max())
                          : value->is_number_integer() && value->get<std::int64_t>() >= std::numeric_limits<int>::min() &&
                                value->get<std::int64_t>() <= std::numeric_limits<int>::max();
    // 4294967297 is refused here, where a plain conversion to a 32-bit int could give 1. 2.0 is
    // refused too, since the JSON library keeps it as floating point and neither branch accepts
    // that.
    if (!fits) {
        Refuse(name, "a whole number");
        return false;
    }
    out = value->get<int>();
    return true;
}

bool ComponentFields::Read(const char* name, float& out) const { return ReadNumbers(name, &out, 1, "a number"); }

bool ComponentFields::Read(const char* name, std::string& out) const
{
    const nlohmann::json* value = Find(name);
    if (!value) return false;
    if (!value->is_string()) {
        Refuse(name, "a text");
        return false;
    }
    out = value->get<std::string>();
    return true;
}

bool ComponentFields::Read(const char* name, Vector2& out) const
{
    // The numbers land in a local array first, so a refused list leaves `out` as it was.
    float read[2];
    if (!ReadNumbers(name, read, 2, "a list of two numbers")) return false;
    out = {read[0], read[1]};
    return true;
}

bool ComponentFields::Read(const char* name, Vector3& out) const
{
    float read[3];
    if (!ReadNumbers(name, read, 3, "a list of three numbers")) return false;
    out = {read[0], read[1], read[2]};
    return true;
}

bool ComponentFields::Read(const char* name, Color& out) const
{
    float read[4];
    if (!ReadNumbers(name, read, 4, "a list of four numbers (r, g, b, a)")) return false;
    out = {read[0], read[1], read[2], read[3]};
    return true;
}

// A count of 1 expects a bare number, and a larger count an array of exactly that length. The
// local buffer holds four values, so count must not exceed 4.
bool ComponentFields::ReadNumbers(const char* name, float* out, std::size_t count, const char* expected) const
{
    const nlohmann::json* value = Find(name);
    if (!value) return false;
    // The range is tested on the double, before narrowing: 1e39 is finite as a double but too
    // large for a float. The limit sits just under the largest float.
    const auto finite = [](const nlohmann::json& number) {
        return number.is_number() && std::isfinite(number.get<double>()) && std::fabs(number.get<double>()) <= 3.4e38;
    };
    float read[4] = {};
    if (count == 1) {
        if (!finite(*value)) {
            Refuse(name, expected);
            return false;
        }
        read[0] = static_cast<float>(value->get<double>());
    } else {
        // The length must match exactly: a colour given as [1, 0, 0] is refused, with no default
        // for alpha.
        if (!value->is_array() || value->size() != count) {
            Refuse(name, expected);
            return false;
        }
        for (std::size_t i = 0; i < count; ++i) {
            if (!finite((*value)[i])) {
                Refuse(name, expected);
                return false;
            }
            read[i] = static_cast<float>((*value)[i].get<double>());
        }
    }
    // Reached only once each number has passed, so [1, 2, "x"] writes nothing, not even the first
    // two.
    for (std::size_t i = 0; i < count; ++i) out[i] = read[i];
    return true;
}

}  // namespace Engine
