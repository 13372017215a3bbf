#include "ui/lists/ListItemPool.h"

#include "kernel/log/Log.h"
#include "platform/engine/Message.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/World.h"
#include "platform/engine/assets/SceneObjectTemplate.h"
#include "ui/lists/IUListItemView.h"

#include <algorithm>

namespace Quillborne::Framework::UI {

Engine::SceneObject* ListItemPool::Get(int slot, Engine::SceneObject& parent, const std::string& owner)
{
    if (slot < 0) return nullptr;
    const auto at = static_cast<std::size_t>(slot);
    if (at < m_items.size()) {
        if (Engine::SceneObject* object = m_items[at].Get()) {
            if (!object->activeSelf()) {
                object->SetActive(true);
                (void)Engine::SendMessage(*object, "OnShow");
            }
            return object;
        }
    }
    Engine::SceneObject* object = Make(parent, owner);
    if (object == nullptr) return nullptr;
    if (at < m_items.size())
        m_items[at] = object->Handle();
    else
        m_items.push_back(object->Handle());
    return object;
}

Engine::SceneObject* ListItemPool::Copy(Engine::SceneObject& parent, const std::string& owner)
{
    auto fail = [&](const std::string& why) -> Engine::SceneObject* {
        if (!m_loggedMissing) Log::Error("IUListView " + owner + ": " + why);
        m_loggedMissing = true;
        return nullptr;
    };
    if (!m_template) return fail("no item template");
    Engine::SceneObject* object = m_template->Instantiate(&parent);
    if (object == nullptr) return fail("the item template " + m_template->name() + " gives no object");
    if (object->GetComponent<IUListItemView>() == nullptr) {
        object->GetWorld().DestroyImmediate(object);
        return fail("the item template " + m_template->name() + " has no IUListItemView");
    }
    return object;
}

IUListItemView* ListItemPool::MakeLoose(Engine::SceneObject& parent, const std::string& owner)
{
    Engine::SceneObject* object = Copy(parent, owner);
    return object ? object->GetComponent<IUListItemView>() : nullptr;
}

Engine::SceneObject* ListItemPool::Make(Engine::SceneObject& parent, const std::string& owner)
{
    Engine::SceneObject* object = Copy(parent, owner);
    if (object == nullptr) return nullptr;
    object->SetActive(true);
    (void)Engine::SendMessage(*object, "InitItem", m_idIndex++);
    (void)Engine::SendMessage(*object, "OnShow");
    return object;
}

void ListItemPool::HideFrom(int shown)
{
    for (std::size_t i = static_cast<std::size_t>(std::max(shown, 0)); i < m_items.size(); ++i) {
        Engine::SceneObject* object = m_items[i].Get();
        if (object == nullptr || !object->activeSelf()) continue;
        (void)Engine::SendMessage(*object, "OnHide");
        object->SetActive(false);
    }
}

std::vector<Engine::SceneObject*> ListItemPool::lstItems() const
{
    std::vector<Engine::SceneObject*> objects;
    objects.reserve(m_items.size());
    for (const auto& item : m_items) objects.push_back(item.Get());
    return objects;
}

}  // namespace Quillborne::Framework::UI
