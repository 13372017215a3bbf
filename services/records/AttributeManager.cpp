// The attribute registry: filling it from libraries and listing per attribute.
#include "services/records/AttributeManager.h"

#include <algorithm>

namespace Quillborne::Framework {

// Builds the per-attribute lists that class discovery reads. Initialisation clears them and adds
// the framework's library first, so its classes precede those of libraries added later.
void AttributeManager::OnSingletonInit()
{
    types.Clear();
    Add(AttributeLibrary::Framework());
}

void AttributeManager::Add(const AttributeLibrary& assembly)
{
    for (const auto& type : assembly.Classes()) {
        if (type->Attributes().empty()) continue;
        // Only the first attribute decides the list: a class marked with two is not found under
        // the second.
        const std::type_index attribute = type->Attributes().front()->AttributeType();
        if (const TypeList* listed = types[attribute]) {
            // Compares class types, not entries, so two libraries marking one class still yield
            // one entry.
            const bool known = std::any_of(listed->begin(), listed->end(),
                                           [&](const auto& entry) { return entry->Type() == type->Type(); });
            if (known) continue;
        }
        types.Add(attribute, type);
    }
}

AttributeManager::TypeList AttributeManager::GetTypes(std::type_index systemAttributeType) const
{
    return types.GetAll(systemAttributeType);
}

}  // namespace Quillborne::Framework
