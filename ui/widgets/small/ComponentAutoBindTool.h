// An ordered list of components bound on the template, handed out by index and type.
#pragma once

#include "kernel/log/Log.h"
#include "platform/engine/Component.h"
#include "platform/engine/ObjectHandle.h"

#include <nlohmann/json_fwd.hpp>

#include <vector>

namespace Engine {
class TemplateReferences;
}

namespace Quillborne::Framework::UI {

class ComponentAutoBindTool : public Engine::Component {
public:
    // Entry `index` when it is a T; null otherwise, logged ("索引无效" for an index outside the
    // list, "类型无效" for an entry of another type or one destroyed).
    template <class T>
    T* GetBindComponent(int index) const
    {
        if (index < 0 || static_cast<std::size_t>(index) >= m_BindComs.size()) {
            Log::Error("索引无效");
            return nullptr;
        }
        auto* entry = dynamic_cast<T*>(m_BindComs[static_cast<std::size_t>(index)].Get());
        if (entry == nullptr) Log::Error("类型无效");
        return entry;
    }

    std::size_t Count() const { return m_BindComs.size(); }
    // For trees built in code; null entries keep their place.
    void SetBindComs(const std::vector<Engine::Component*>& components);

    // "m_BindComs": an array whose entries are null or {"path": object path from the template
    // root, "type": a registered component name}. An entry that names nothing stays in the
    // list as null (logged), so the indices of the others hold.
    void ApplyReferences(const nlohmann::json& fields, const Engine::TemplateReferences& refs);

private:
    std::vector<Engine::ObjectHandle<Engine::Component>> m_BindComs;
};

}  // namespace Quillborne::Framework::UI
