// The item objects of one list, one per slot: made from the item template when a slot is
// first needed, hidden when the slot goes out of use and shown again when it comes back.
// The pool never destroys an object it made; one destroyed by others is made again.
#pragma once

#include "platform/engine/ObjectHandle.h"

#include <memory>
#include <string>
#include <vector>

namespace Engine {
class SceneObject;
class SceneObjectTemplate;
}  // namespace Engine

namespace Quillborne::Framework::UI {

class IUListItemView;

class ListItemPool {
public:
    void SetTemplate(std::shared_ptr<Engine::SceneObjectTemplate> itemTemplate) { m_template = std::move(itemTemplate); }
    const std::shared_ptr<Engine::SceneObjectTemplate>& itemTemplate() const { return m_template; }

    // The object of `slot` (activated and sent "OnShow" when it was hidden), or a new one made
    // under `parent`, sent "InitItem" with the next id and "OnShow". Null (logged once per
    // list) without a template or when the template's root has no item view.
    Engine::SceneObject* Get(int slot, Engine::SceneObject& parent, const std::string& owner);
    // A copy of the template under `parent` that is no item of the list (it gets no id and
    // no slot); its item view, or null (logged once per list).
    IUListItemView* MakeLoose(Engine::SceneObject& parent, const std::string& owner);
    // Sends "OnHide" to every active object of the slots from `shown` on and hides it.
    void HideFrom(int shown);

    // The objects made so far, one per slot (a slot whose object was destroyed reads null).
    std::vector<Engine::SceneObject*> lstItems() const;
    int IdIndex() const { return m_idIndex; }

private:
    Engine::SceneObject* Make(Engine::SceneObject& parent, const std::string& owner);
    Engine::SceneObject* Copy(Engine::SceneObject& parent, const std::string& owner);

    std::shared_ptr<Engine::SceneObjectTemplate> m_template;
    std::vector<Engine::ObjectHandle<Engine::SceneObject>> m_items;
    int m_idIndex = 0;
    bool m_loggedMissing = false;
};

}  // namespace Quillborne::Framework::UI
