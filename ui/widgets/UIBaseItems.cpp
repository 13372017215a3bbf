// The widget base's child items: spawned from the UI pool group, named after this widget,
// and given back to the group when destroyed or cleaned.
#include "ui/widgets/UIBase.h"

#include "assets/hotfix/FrameworkConstant.h"
#include "kernel/log/Log.h"
#include "kernel/module/FrameworkBoot.h"
#include "platform/engine/assets/SceneObjectTemplate.h"
#include "platform/engine/pool/PoolGroup.h"
#include "services/timers/ITimerManager.h"
#include "ui/widgets/Placement.h"
#include "ui/widgets/UITemplatePools.h"

#include <algorithm>
#include <exception>

namespace Quillborne::Framework::UI {

namespace {

// Creates a widget's child items from the UI pool group and gives them back. The CreateItem
// overloads lead to the one that spawns by name, and SetItem then initialises the instance and
// adds it to m_ChildList, which holds handles and not ownership. DestroyItem and CleanItem dispose
// the widget first and despawn its object afterwards. Lookups walk the children in creation order.
void Despawn(Engine::SceneObject& object)
{
    if (Engine::PoolGroup* group = UIBase::UIPoolGroup()) group->Despawn(object);
}

}  // namespace

std::vector<UIBase*> UIBase::LiveChildren()
{
    // Handles of children that have gone are dropped here for good, whereas the const ChildList
    // only skips them. The result is a separate vector, so callers can loop over it while
    // m_ChildList changes.
    std::erase_if(m_ChildList, [](const Engine::ObjectHandle<UIBase>& child) { return !child; });
    std::vector<UIBase*> children;
    children.reserve(m_ChildList.size());
    for (const auto& child : m_ChildList) children.push_back(child.Get());
    return children;
}

std::vector<UIBase*> UIBase::ChildList() const
{
    std::vector<UIBase*> children;
    for (const auto& child : m_ChildList)
        if (UIBase* live = child.Get()) children.push_back(live);
    return children;
}

UIBase* UIBase::CreateItem(std::string_view itemName, Engine::SceneObject* parent, bool isActive)
{
    Engine::PoolGroup* group = UIPoolGroup();
    if (group == nullptr || !group->HasPool(itemName)) {
        Log::Error("池中没有该Vorplat");
        return nullptr;
    }
    Engine::SceneObject* instance = group->Spawn(itemName);
    if (instance == nullptr) return nullptr;
    Placement::SetParentKeepingWorld(*instance, parent);
    // Set before SetItem, so the item's Init runs with the object already in the requested state.
    instance->SetActive(isActive);
    return SetItem(instance);
}

UIBase* UIBase::CreateItem(std::string_view itemName, const std::string& parentName, bool isActive)
{
    return CreateItem(itemName, GetSceneObject(parentName), isActive);
}

UIBase* UIBase::CreateItem(const std::shared_ptr<Engine::SceneObjectTemplate>& itemTemplate, Engine::SceneObject* parent,
                           bool isActive)
{
    if (!itemTemplate) throw QuillborneFrameworkException("CreateItem Error : template is null!");
    // Makes sure the pool exists before the call below, which refuses names the group has no pool
    // for.
    if (Engine::PoolGroup* group = UIPoolGroup()) UITemplatePools::Ensure(*group, itemTemplate);
    return CreateItem(itemTemplate->name(), parent, isActive);
}

UIBase* UIBase::CreateItem(std::string_view itemName, const std::string& parentName)
{
    Engine::PoolGroup* group = UIPoolGroup();
    if (group != nullptr && group->HasPool(itemName)) return CreateItem(itemName, GetSceneObject(parentName), true);
    const std::string name(itemName);
    // Without a pool this call only starts the load and returns null; no item is created when the
    // template arrives, so the caller has to ask again.
    UITemplatePools::Load(name, FrameworkConstant::AssetPath::GetUIItemTemplate(name));
    return nullptr;
}

UIBase* UIBase::SetItem(Engine::SceneObject* instance)
{
    if (instance == nullptr) throw QuillborneFrameworkException("CreateItem Error : ->null<- don't have UIBase Component!");
    // The parent was set keeping the world placement, which can leave odd local values; scale and
    // position are reset here, the rotation is not.
    instance->transform().SetLocalScale({1, 1, 1});
    instance->transform().SetLocalPosition({0, 0, 0});
    auto* item = instance->GetComponent<UIBase>();
    if (item == nullptr)
        throw QuillborneFrameworkException("CreateItem Error : ->" + instance->name() + "<- don't have UIBase Component!");
    item->Init(UIEventKey(), m_childUIIndex);
    // Numbers are not reused while items come and go: after items 0, 1 and 2, destroying 1 still
    // gives the next item 3. CleanItem starts again at 0.
    ++m_childUIIndex;
    m_ChildList.emplace_back(item);
    return item;
}

void UIBase::DestroyItem(UIBase* item, bool isActive)
{
    auto found = std::find(m_ChildList.begin(), m_ChildList.end(), Engine::ObjectHandle<UIBase>(item));
    if (item == nullptr || found == m_ChildList.end()) return;
    // Removed from the list before Dispose, so a repeated call for the same item finds nothing and
    // returns.
    m_ChildList.erase(found);
    item->Dispose();
    Engine::SceneObject& object = item->sceneObject();
    Despawn(object);
    // Set after the despawn, so isActive is the state the object is left in.
    object.SetActive(isActive);
}

// The argument's type picks the overload: true is a final state, 0.5f a delay. The item is
// disposed and leaves the list at once; only giving its object back waits.
void UIBase::DestroyItem(UIBase* item, float t)
{
    auto found = std::find(m_ChildList.begin(), m_ChildList.end(), Engine::ObjectHandle<UIBase>(item));
    if (item == nullptr || found == m_ChildList.end()) return;
    m_ChildList.erase(found);
    item->Dispose();
    // The object may be gone when the timer fires, so the callback holds a handle and checks it.
    Engine::ObjectHandle<Engine::SceneObject> object = item->sceneObject().Handle();
    auto despawn = [object] {
        Engine::SceneObject* live = object.Get();
        if (live == nullptr) return;
        Despawn(*live);
        live->SetActive(false);
    };
    Timer::ITimerManager* timers = FrameworkBoot::Timer();
    // With no timer manager, or when Post2Real returns 0, the object is given back immediately.
    if (timers == nullptr || timers->Post2Real([despawn](int) { despawn(); }, t) == 0) despawn();
}

void UIBase::CleanItem(bool isActive)
{
    for (UIBase* child : LiveChildren()) {
        // Caught per child, so one that throws does not keep the remaining ones from being
        // cleaned.
        try {
            child->Dispose();
            Engine::SceneObject& object = child->sceneObject();
            Despawn(object);
            object.SetActive(isActive);
        } catch (const std::exception& e) {
            Log::Error("CleanItem Error! UIName " + UIName() + " Exception :" + e.what());
        }
    }
    m_ChildList.clear();
    m_childUIIndex = 0;
}

UIBase* UIBase::GetItemByIndex(std::string_view itemName, int index)
{
    int count = 0;
    for (UIBase* child : LiveChildren()) {
        if (child->sceneObject().name() != itemName) continue;
        // Counts from 1 among children of that name, so index 0 matches nothing and ends in the
        // exception. GetItemIsExist answers without throwing.
        if (++count == index) return child;
    }
    throw QuillborneFrameworkException(UIName() + " GetItem Exception Dont find Item: " + std::string(itemName));
}

UIBase* UIBase::GetItemByKey(std::string_view uiEventKey)
{
    for (UIBase* child : LiveChildren())
        if (child->UIEventKey() == uiEventKey) return child;
    throw QuillborneFrameworkException(UIName() + " GetItemByKey Exception Dont find Item: " + std::string(uiEventKey));
}

bool UIBase::GetItemIsExist(std::string_view itemName) const
{
    return std::ranges::any_of(m_ChildList, [itemName](const Engine::ObjectHandle<UIBase>& child) {
        const UIBase* live = child.Get();
        return live != nullptr && live->sceneObject().name() == itemName;
    });
}

}  // namespace Quillborne::Framework::UI
