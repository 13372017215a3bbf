/*
 * Reads the UI cameras and their layer nodes from template data in two passes, then places windows
 * under those nodes. ApplyFields builds one camera entry per list element, and ApplyReferences
 * fills the handles of the same entries by position, so it has to run second and over the same
 * fields. Awake only reports empty handles and repairs nothing. SetLayer finds the camera by key,
 * takes the node for the window's type, reparents the window and resets its placement.
 */
#include "ui/windows/UILayerManager.h"

#include "kernel/base/QuillborneFrameworkException.h"
#include "kernel/log/Log.h"
#include "platform/engine/assets/SceneObjectTemplate.h"
#include "platform/engine/ui/RectTransform.h"
#include "ui/windows/UIWindowBase.h"

#include <nlohmann/json.hpp>

namespace Quillborne::Framework::UI {
namespace {

// Bad data is logged once, by the fields pass.
const nlohmann::json* CameraList(const nlohmann::json& fields, bool report)
{
    auto list = fields.find("UICameraList");
    if (list == fields.end()) return nullptr;
    if (!list->is_array()) {
        if (report) Log::Error(std::string("UILayerManager: UICameraList is not a list"));
        return nullptr;
    }
    // Points into `fields`, so it is valid only as long as the caller's JSON is.
    return &*list;
}

// An entry that is not an object and an entry without the member both give the same null value, so
// callers need no check of their own. That value is static because a reference to it leaves the
// function.
const nlohmann::json& Member(const nlohmann::json& entry, const char* name)
{
    static const nlohmann::json none;
    if (!entry.is_object()) return none;
    auto found = entry.find(name);
    return found == entry.end() ? none : *found;
}

Engine::ObjectHandle<Engine::Transform> Node(const nlohmann::json& entry, const char* name,
                                            const Engine::TemplateReferences& refs)
{
    Engine::SceneObject* object = refs.Object(Member(entry, name));
    return Engine::ObjectHandle<Engine::Transform>(object == nullptr ? nullptr : &object->transform());
}

// Empty when the path leads to no object, and also when the object has no T.
template <class T>
Engine::ObjectHandle<T> ComponentOf(const nlohmann::json& entry, const char* name, const Engine::TemplateReferences& refs)
{
    Engine::SceneObject* object = refs.Object(Member(entry, name));
    return Engine::ObjectHandle<T>(object == nullptr ? nullptr : object->GetComponent<T>());
}

// Null for a destroyed or unassigned node as well as for a type outside the five; SetLayer then
// leaves the parent alone.
Engine::Transform* LayerNode(const UICameraData& data, UIType type)
{
    switch (type) {
    case UIType::GameUI: return data.m_GameUILayerParent.Get();
    case UIType::Fixed: return data.m_FixedLayerParent.Get();
    case UIType::Normal: return data.m_NormalLayerParent.Get();
    case UIType::TopBar: return data.m_TopbarLayerParent.Get();
    case UIType::PopUp: return data.m_PopUpLayerParent.Get();
    }
    return nullptr;
}

}  // namespace

void UILayerManager::ApplyFields(const nlohmann::json& fields)
{
    const nlohmann::json* list = CameraList(fields, true);
    if (list == nullptr) return;
    // Applying the fields again replaces the entries instead of appending. A missing or malformed
    // list has returned above and keeps the old ones.
    UICameraList.clear();
    for (const nlohmann::json& entry : *list) {
        UICameraData data;
        const nlohmann::json& key = Member(entry, "m_key");
        if (key.is_string())
            data.m_key = key.get<std::string>();
        else if (!key.is_null())
            Log::Error(std::string("UILayerManager: m_key of UICameraList[") + std::to_string(UICameraList.size()) +
                       "] is not a text");
        // Added even when the key is bad, with an empty key, so that index i here stays element i
        // of the JSON for ApplyReferences.
        UICameraList.push_back(std::move(data));
    }
}

void UILayerManager::ApplyReferences(const nlohmann::json& fields, const Engine::TemplateReferences& refs)
{
    const nlohmann::json* list = CameraList(fields, false);
    if (list == nullptr) return;
    std::size_t i = 0;
    for (const nlohmann::json& entry : *list) {
        if (i >= UICameraList.size()) break;
        UICameraData& data = UICameraList[i++];
        data.m_root = Engine::ObjectHandle<Engine::SceneObject>(refs.Object(Member(entry, "m_root")));
        data.m_camera = ComponentOf<Engine::Camera>(entry, "m_camera", refs);
        data.m_canvas = ComponentOf<Engine::Canvas>(entry, "m_canvas", refs);
        data.m_GameUILayerParent = Node(entry, "m_GameUILayerParent", refs);
        data.m_FixedLayerParent = Node(entry, "m_FixedLayerParent", refs);
        data.m_NormalLayerParent = Node(entry, "m_NormalLayerParent", refs);
        data.m_TopbarLayerParent = Node(entry, "m_TopbarLayerParent", refs);
        data.m_PopUpLayerParent = Node(entry, "m_PopUpLayerParent", refs);
    }
}

void UILayerManager::Awake()
{
    for (std::size_t i = 0; i < UICameraList.size(); ++i) {
        const UICameraData& data = UICameraList[i];
        // The index tells apart entries with empty or equal keys: key "A" at position 1 reads "A
        // index : 1".
        const std::string where = data.m_key + " index : " + std::to_string(i);
        if (!data.m_root) Log::Error("UILayerManager :Root is null!  key : " + where);
        if (!data.m_camera) Log::Error("UILayerManager :Camera is null!  key : " + where);
        if (!data.m_GameUILayerParent) Log::Error("UILayerManager :GameUILayerParent is null! key : " + where);
        if (!data.m_FixedLayerParent) Log::Error("UILayerManager :FixedLayerParent is null! key : " + where);
        if (!data.m_NormalLayerParent) Log::Error("UILayerManager :NormalLayerParent is null! key : " + where);
        if (!data.m_TopbarLayerParent) Log::Error("UILayerManager :TopbarLayerParent is null! key : " + where);
        if (!data.m_PopUpLayerParent) Log::Error("UILayerManager :popUpLayerParent is null! key : " + where);
    }
}

// With duplicate keys the first entry wins. The reference points into UICameraList and must not be
// kept across a change of that list.
const UICameraData& UILayerManager::GetUICameraDataByKey(std::string_view key) const
{
    if (key.empty()) {
        if (UICameraList.empty()) throw QuillborneFrameworkException("UICameraList is null ! " + std::string(key));
        return UICameraList.front();
    }
    for (const UICameraData& data : UICameraList)
        if (data.m_key == key) return data;
    throw QuillborneFrameworkException("Dont Find UILayerData by " + std::string(key));
}

// A null window is passed on with an empty key, so that the other overload throws for it instead
// of cameraKey being read through null.
void UILayerManager::SetLayer(UIWindowBase* ui) { SetLayer(ui, ui == nullptr ? std::string_view{} : ui->cameraKey); }

void UILayerManager::SetLayer(UIWindowBase* ui, std::string_view cameraKey)
{
    if (ui == nullptr) throw QuillborneFrameworkException("UILayerManager SetLayer: the window is null");
    // Looked up before the window is touched: an unknown key throws and leaves the window as it
    // was.
    const UICameraData& data = GetUICameraDataByKey(cameraKey);
    Engine::SceneObject& object = ui->sceneObject();
    Engine::Transform& transform = object.transform();
    const UIType type = ui->m_UIType;
    // Without a node the window keeps its present parent, and the resets below still run.
    if (Engine::Transform* node = LayerNode(data, type)) object.SetParent(&node->sceneObject());
    auto* rect = object.GetComponent<Engine::RectTransform>();

    transform.SetLocalScale({1, 1, 1});
    if (rect != nullptr) rect->SetSizeDelta({0, 0});
    // Anchors at (0, 0) and (1, 1) with a zero size delta stretch the window over its whole
    // parent. The depth comes from the window's own m_PosZ.
    if (type != UIType::GameUI) {
        if (rect != nullptr) {
            rect->SetAnchorMin({0, 0});
            rect->SetAnchorMax({1, 1});
            rect->SetSizeDelta({0, 0});
        }
        transform.SetLocalPosition({0, 0, ui->m_PosZ});
        if (rect != nullptr) rect->SetAnchoredPosition3D({0, 0, ui->m_PosZ});
        object.SetAsLastSibling();
    } else {
        // A GameUI window keeps its x, y and sibling order; only the depth is flattened, so (120,
        // 40, 7) becomes (120, 40, 0).
        Engine::Vector3 position = transform.localPosition();
        position.z = 0;
        transform.SetLocalPosition(position);
    }
}

}  // namespace Quillborne::Framework::UI
