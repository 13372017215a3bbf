// The widget base's guide work: highlights on its children and items, and the paths by which
// the guide names a child ("Panel.Btn_Ok") or a created item's child ("Cell[1].Btn_Buy").
#include "ui/widgets/UIBase.h"

#include "kernel/log/Log.h"
#include "platform/engine/World.h"
#include "ui/guide/GuideHeightLightComponent.h"

#include <charconv>

namespace Quillborne::Framework::UI {

namespace {

// Puts highlight components on scene objects for the guide, takes them off again, and turns the
// guide's dotted paths into objects. The SetGuideMode variants differ in how they find their
// object, then meet in the overload taking an object, which records the highlight in
// m_CreateCanvasDict under the object's address. CancelGuideModel undoes one record;
// ClearGuideModel undoes this widget's records and then those of its children.
std::vector<std::string> SplitAtDots(std::string_view path)
{
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t dot = path.find('.', start);
        // Empty pieces are kept, and an empty path gives one empty piece. The result therefore has
        // at least one element, and parts[0] and back() can be read without a test.
        parts.emplace_back(path.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start));
        if (dot == std::string_view::npos) return parts;
        start = dot + 1;
    }
}

}  // namespace

// ---- Highlights ----

GuideHeightLightComponent* UIBase::SetGuideMode(Engine::SceneObject* object, int order)
{
    if (object == nullptr) return nullptr;
    if (auto found = m_CreateCanvasDict.find(object); found != m_CreateCanvasDict.end()) {
        // A live highlight keeps its old order and the caller gets null; changing the order needs
        // CancelGuideModel first.
        if (found->second) return nullptr;
        // The highlight went with an object that reused this address: the record is stale.
        m_CreateCanvasDict.erase(found);
    }
    auto* highlight = object->AddComponent<GuideHeightLightComponent>();
    if (highlight == nullptr) return nullptr;
    highlight->order = order;
    m_CreateCanvasDict.emplace(object, Engine::ObjectHandle<GuideHeightLightComponent>(highlight));
    return highlight;
}

GuideHeightLightComponent* UIBase::SetGuideMode(std::string_view objName, int order)
{
    return SetGuideMode(GetGuideFixObject(objName), order);
}

GuideHeightLightComponent* UIBase::SetItemGuideMode(std::string_view itemName, int order)
{
    Engine::SceneObject* object = GetGuideDynamicCreateItem(itemName);
    return object == nullptr ? nullptr : SetGuideMode(object, order);
}

// index counts from 1, because GetItemByIndex does, while the path form counts from 0: ("Cell", 2)
// and "Cell[1]" both mean the second Cell. A missing item throws instead of returning null.
GuideHeightLightComponent* UIBase::SetItemGuideModeByIndex(std::string_view itemName, int index, int order)
{
    return SetGuideMode(&GetItemByIndex(itemName, index)->sceneObject(), order);
}

GuideHeightLightComponent* UIBase::SetSelfGuideMode(int order) { return SetGuideMode(&sceneObject(), order); }

void UIBase::CancelGuideModel(Engine::SceneObject* object)
{
    if (object == nullptr) {
        Log::Error("go is null");
        return;
    }
    auto found = m_CreateCanvasDict.find(object);
    if (found == m_CreateCanvasDict.end()) return;
    // The handle is empty when the highlight has already gone. The object pointer serves only as a
    // key in this method, so such a stale record can still be erased.
    if (GuideHeightLightComponent* highlight = found->second.Get()) {
        highlight->ClearGuide();
        highlight->sceneObject().GetWorld().Destroy(highlight);
    }
    m_CreateCanvasDict.erase(found);
}

void UIBase::ClearGuideModel()
{
    // The keys are copied first because CancelGuideModel erases from the map, which would
    // invalidate the iterator of a loop running over it.
    std::vector<Engine::SceneObject*> objects;
    for (const auto& [object, highlight] : m_CreateCanvasDict) objects.push_back(object);
    for (Engine::SceneObject* object : objects) CancelGuideModel(object);
    for (UIBase* child : LiveChildren()) child->ClearGuideModel();
    m_CreateCanvasDict.clear();
}

std::vector<Engine::SceneObject*> UIBase::GetHeightLightObjects() const
{
    std::vector<Engine::SceneObject*> objects;
    for (const auto& [object, highlight] : m_CreateCanvasDict)
        if (highlight) objects.push_back(object);
    return objects;
}

// ---- Guide paths ----

Engine::SceneObject* UIBase::GetGuideFixObject(std::string_view path)
{
    // Without a dot the path names an object of this widget. "A.B.C" steps into widget A, then
    // into B inside it, and looks up object C there.
    if (path.find('.') == std::string_view::npos) return GetSceneObject(std::string(path));
    const std::vector<std::string> parts = SplitAtDots(path);
    UIBase* current = GetUIBase(parts[0]);
    for (std::size_t i = 1; i + 1 < parts.size(); ++i) current = current->GetUIBase(parts[i]);
    return current->GetSceneObject(parts.back());
}

Engine::SceneObject* UIBase::GetGuideDynamicCreateItem(std::string_view path)
{
    if (path.empty()) {
        Log::Error("GetGuideDynamicCreateItem itemName is Null!! ");
        return nullptr;
    }
    auto fail = [this, path]() -> Engine::SceneObject* {
        Log::Error("GetGuideDynamicCreateItem error :UIEventKey " + UIEventKey() + "itemName " + std::string(path));
        return nullptr;
    };

    const std::vector<std::string> parts = SplitAtDots(path);
    const std::string& first = parts[0];
    // The first part names a created item and its index among the items of that name.
    const std::vector<std::string> indices = SplitExtend(first, "[", "]");
    int k = 0;
    if (indices.empty()) return fail();
    const std::string& digits = indices.front();
    const auto parsed = std::from_chars(digits.data(), digits.data() + digits.size(), k);
    // The whole text between the brackets must be a number: "1x" and "" both fail here. "-1"
    // parses, but matches no count below and fails as a missing item.
    if (parsed.ec != std::errc() || parsed.ptr != digits.data() + digits.size()) return fail();
    const std::string itemName = first.substr(0, first.find('['));

    UIBase* item = nullptr;
    int count = 0;
    for (UIBase* child : LiveChildren()) {
        if (child->sceneObject().name() != itemName) continue;
        // The count moves on only for children of the right name: with children Cell, Title, Cell,
        // the path "Cell[1]" picks the third child.
        if (count++ == k) {
            item = child;
            break;
        }
    }
    if (item == nullptr) return fail();
    if (parts.size() == 1) return &item->sceneObject();

    // Only the leading item part goes; the rest is a path inside the found item.
    const std::string_view rest = path.substr(first.size() + 1);
    Engine::SceneObject* result = nullptr;
    // An index in the second part means an item created by the found item, so that item resolves
    // the rest itself. If it fails, the error is logged there and again here with the longer path.
    if (parts[1].find('[') != std::string_view::npos) {
        result = item->GetGuideDynamicCreateItem(rest);
    } else {
        const std::vector<std::string> names = SplitAtDots(rest);
        UIBase* current = item;
        for (std::size_t i = 0; i + 1 < names.size(); ++i) current = current->GetUIBase(names[i]);
        result = current->GetSceneObject(names.back());
    }
    return result == nullptr ? fail() : result;
}

std::vector<std::string> UIBase::SplitExtend(std::string_view value, std::string_view startSign, std::string_view endSign)
{
    std::vector<std::string> found;
    // Two empty signs would match without shortening value, and the loop would never end.
    if (startSign.empty() || endSign.empty()) return found;
    while (true) {
        const std::size_t start = value.find(startSign);
        if (start == std::string_view::npos) return found;
        const std::size_t end = value.find(endSign, start + startSign.size());
        if (end == std::string_view::npos) return found;
        // The search resumes after the end sign, so "a[1]b[2]" gives "1" and "2".
        found.emplace_back(value.substr(start + startSign.size(), end - start - startSign.size()));
        value.remove_prefix(end + endSign.size());
    }
}

}  // namespace Quillborne::Framework::UI
