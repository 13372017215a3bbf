// Class attributes of the framework: marks that our code attaches to classes in an attribute
// library (AttributeLibrary.h), so that a registry can list the classes carrying each mark.
#pragma once

#include <typeindex>
#include <typeinfo>

namespace Quillborne::Framework {

class BaseAttribute {
public:
    virtual ~BaseAttribute() = default;

    // The attribute's own class, fixed when it is constructed.
    std::type_index AttributeType() const { return m_AttributeType; }

protected:
    explicit BaseAttribute(std::type_index attributeType) : m_AttributeType(attributeType) {}

private:
    std::type_index m_AttributeType;
};

// The base of a concrete attribute class: records Self as the attribute type. An attribute
// whose classes are created from the registry names their common base as `Target`.
template <typename Self>
class Attribute : public BaseAttribute {
protected:
    Attribute() : BaseAttribute(typeid(Self)) {}
};

}  // namespace Quillborne::Framework
