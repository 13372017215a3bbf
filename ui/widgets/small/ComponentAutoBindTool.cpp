/*
 * Fills an ordered list of components, either from pointers handed over by code or from the
 * entries of a template. ApplyReferences walks the template's array and has Resolve turn each
 * entry into a component on the object at its path. Readers ask by index, so a failed entry is
 * stored as null rather than left out.
 */
#include "ui/widgets/small/ComponentAutoBindTool.h"

#include "platform/engine/SceneObject.h"
#include "platform/engine/assets/ComponentRegistry.h"
#include "platform/engine/assets/SceneObjectTemplate.h"

#include <nlohmann/json.hpp>

#include <typeindex>

namespace Quillborne::Framework::UI {

void ComponentAutoBindTool::SetBindComs(const std::vector<Engine::Component*>& components)
{
    m_BindComs.clear();
    for (Engine::Component* component : components) m_BindComs.emplace_back(component);
}

namespace {

// Looks up the type name before the path, so an unknown type is reported without searching the
// tree. The index serves only the log text, as in "Shop m_BindComs[2]".
Engine::Component* Resolve(const nlohmann::json& entry, const Engine::TemplateReferences& refs, std::size_t index)
{
    // A null entry is an allowed gap, so it is not logged, unlike the malformed ones below.
    if (entry.is_null()) return nullptr;
    const std::string where = refs.templateName() + " m_BindComs[" + std::to_string(index) + "]";
    if (!entry.is_object() || !entry.contains("path") || !entry.contains("type") || !entry["type"].is_string()) {
        Log::Error("ComponentAutoBindTool " + where + " must be null or {\"path\", \"type\"}");
        return nullptr;
    }
    const std::string type = entry["type"].get<std::string>();
    const Engine::ComponentRegistry::Entry* known = Engine::ComponentRegistry::Find(type);
    if (known == nullptr) {
        Log::Error("ComponentAutoBindTool " + where + " names no known component: " + type);
        return nullptr;
    }
    Engine::SceneObject* object = refs.Object(entry["path"]);
    if (object == nullptr) return nullptr;
    // The dynamic type must match exactly: a component of a class derived from the named one is
    // passed over. Of several that match, the first is taken.
    for (Engine::Component* component : object->GetComponents<Engine::Component>())
        if (std::type_index(typeid(*component)) == known->type) return component;
    Log::Error("ComponentAutoBindTool " + where + ": " + object->name() + " has no " + type);
    return nullptr;
}

}  // namespace

void ComponentAutoBindTool::ApplyReferences(const nlohmann::json& fields, const Engine::TemplateReferences& refs)
{
    auto list = fields.find("m_BindComs");
    // Without the field the present list stays; a field that is not an array leaves the list
    // empty, as the clearing comes before that check.
    if (list == fields.end()) return;
    m_BindComs.clear();
    if (!list->is_array()) {
        Log::Error("ComponentAutoBindTool " + refs.templateName() + " m_BindComs must be an array");
        return;
    }
    for (std::size_t i = 0; i < list->size(); ++i) m_BindComs.emplace_back(Resolve((*list)[i], refs, i));
}

}  // namespace Quillborne::Framework::UI
