// The registry behind class discovery: per attribute class, the classes of the added
// libraries that carry it, in the order they were added.
#pragma once

#include "kernel/collections/UnOrderMultiMap.h"
#include "kernel/singleton/Singleton.h"
#include "services/records/AttributeLibrary.h"

#include <memory>
#include <typeindex>
#include <vector>

namespace Quillborne::Framework {

// Main thread only.
class AttributeManager final : public Singleton<AttributeManager> {
public:
    using TypeList = std::vector<std::shared_ptr<const AttributedClass>>;

    // Empties the registry, then adds the framework's own library.
    void OnSingletonInit() override;

    // Every class of the library that carries attributes goes under its first attribute's
    // class. Adding a class twice under one attribute keeps the first: a library added again
    // never makes two records of one class.
    void Add(const AttributeLibrary& assembly);

    // The classes registered under the attribute class; empty when none.
    TypeList GetTypes(std::type_index systemAttributeType) const;
    template <typename A>
    TypeList GetTypes() const
    {
        return GetTypes(typeid(A));
    }

private:
    friend class Singleton<AttributeManager>;
    AttributeManager() = default;

    UnOrderMultiMap<std::type_index, std::shared_ptr<const AttributedClass>> types;
};

}  // namespace Quillborne::Framework
