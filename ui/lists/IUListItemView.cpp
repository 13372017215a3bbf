/*
 * Lets a list drive an item view by named messages: ReceiveMessage turns each known name into a
 * virtual call, so derived views react by overriding the handlers.
 */
#include "ui/lists/IUListItemView.h"

#include "kernel/log/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/ui/RectTransform.h"

namespace Quillborne::Framework::UI {

void IUListItemView::InitItem(int id) { UIBase::Init(sceneObject().name(), id); }

Engine::Vector2 IUListItemView::GetItemSize(const std::any&)
{
    Engine::RectTransform* rect = rectTransform();
    return rect ? rect->rect().size() : Engine::Vector2{};
}

void IUListItemView::SetIndex(int index, int currentShowIndex, int currentShowNum)
{
    m_index = index;
    m_currentShowIndex = currentShowIndex;
    m_currentShowNum = currentShowNum;
}

Engine::RectTransform* IUListItemView::rectTransform()
{
    // The lookup runs again on later calls as long as the handle is empty, so a rectangle added
    // afterwards is still found.
    if (!m_rectTransform)
        m_rectTransform = Engine::ObjectHandle<Engine::RectTransform>(sceneObject().GetComponent<Engine::RectTransform>());
    return m_rectTransform.Get();
}

bool IUListItemView::ReceiveMessage(std::string_view name, const std::any& argument)
{
    if (name == "InitItem") {
        // The pointer form of any_cast gives null instead of throwing, and it matches int exactly:
        // an empty value or a long is refused.
        const int* id = std::any_cast<int>(&argument);
        if (id == nullptr) {
            Log::Error("IUListItemView InitItem of " + sceneObject().name() + " without an id");
            return false;
        }
        InitItem(*id);
        return true;
    }
    if (name == "OnShow") {
        OnShow();
        return true;
    }
    if (name == "OnHide") {
        OnHide();
        return true;
    }
    return false;
}

}  // namespace Quillborne::Framework::UI
