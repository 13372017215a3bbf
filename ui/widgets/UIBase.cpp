// The widget base: identity, the object table, the typed getters, the setters, life-cycle
// children and the Dispose order. Child items, cached assets, input listeners and guide paths
// have files of their own.
#include "ui/widgets/UIBase.h"

#include "kernel/event/IEventManager.h"
#include "kernel/log/Log.h"
#include "platform/engine/World.h"
#include "platform/engine/assets/SceneObjectTemplate.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/ScrollRect.h"
#include "platform/engine/ui/UIView.h"
#include "platform/engine/ui/Widgets.h"
#include "services/language/ILanguageManager.h"
#include "ui/joystick/UIJoyStick.h"
#include "ui/joystick/UIJoyStickBase.h"
#include "ui/lists/UGridListView.h"
#include "ui/widgets/UIBaseAsync.h"
#include "ui/widgets/UILifeCycleInterface.h"
#include "ui/widgets/Placement.h"
#include "ui/windows/UILayerManager.h"
#include "ui/windows/UIManager.h"

#include <nlohmann/json.hpp>

#include <exception>

namespace Quillborne::Framework::UI {

// The state is shared so that it can outlive the widget, and it points back to the widget through
// `owner`, which the destructor clears.
UIBase::UIBase() : m_async(std::make_shared<AsyncState>(*this)) {}

UIBase::~UIBase()
{
    // A widget destroyed without Dispose still gives back what it holds; nothing calls back.
    m_async->owner = nullptr;
    // The owner is cleared before these releases, so nothing they trigger can reach the
    // half-destroyed widget through it. After a Dispose both calls run a second time, so they must
    // accept having nothing left to release. OnUIDestroy and the life-cycle components are left to
    // Dispose.
    ClearCachedAsset();
    ReleaseSpriteRequests();
}

// ---- Life cycle ----

void UIBase::Init(const std::optional<std::string>& UIEventKey, int id)
{
    // With key "Shop" on an object named "Panel" the name is "Shop_Panel", and with id 3
    // UIEventKey gives "Shop_Panel@3". Without a key, a name set earlier stays; if there is none,
    // UIName takes the object's own name.
    if (UIEventKey) m_UIName = *UIEventKey + "_" + sceneObject().name();
    m_UIID = id;
    m_canvas = Engine::ObjectHandle<Engine::Canvas>(sceneObject().GetComponent<Engine::Canvas>());
    // Must come before OnInit, so that an override can already use the getters by name.
    CreateObjectTable();
    OnInit();
}

// Gives back what the widget holds, then calls OnUIDestroy, then disposes of the life-cycle
// components. An OnUIDestroy override therefore runs after the listeners and child items have been
// cleared, but while registered components have not yet been disposed of here.
void UIBase::Dispose()
{
    ClearGuideModel();
    RemoveAllListener();
    CleanItem(true);
    CleanModelShowCameraList();
    ClearCachedAsset();
    ReleaseSpriteRequests();
    // An exception from the override is logged and goes no further, so the life-cycle components
    // below are still disposed of.
    try {
        OnUIDestroy();
    } catch (const std::exception& e) {
        Log::Error("UIBase Dispose Exception -> UIEventKey: " + UIEventKey() + " Exception: " + e.what());
    }
    DisposeLifeComponent();
}

void UIBase::ApplyReferences(const nlohmann::json& fields, const Engine::TemplateReferences& refs)
{
    auto list = fields.find("m_objectList");
    // Fields without an object list leave the present one in place.
    if (list == fields.end()) return;
    // Cleared before the shape is checked, so a value that is not a list leaves the widget with no
    // objects instead of the old ones. The name table is not rebuilt here; CreateObjectTable does
    // that.
    m_objectList.clear();
    if (!list->is_array()) {
        Log::Error("UIBase of " + refs.templateName() + ": m_objectList is not a list");
        return;
    }
    // A path that names nothing keeps its place as null, as an entry left empty does.
    for (const nlohmann::json& entry : *list) m_objectList.emplace_back(refs.Object(entry));
}

// Changes the list but not the name table or the component caches, which keep their old entries
// until CreateObjectTable runs. Null pointers keep their place in the list.
void UIBase::SetObjectList(std::vector<Engine::SceneObject*> objects)
{
    m_objectList.clear();
    for (Engine::SceneObject* object : objects) m_objectList.emplace_back(object);
}

// Has one entry for each place in the list, in the same order. A place whose handle is empty gives
// null, so callers must check.
std::vector<Engine::SceneObject*> UIBase::ObjectList() const
{
    std::vector<Engine::SceneObject*> objects;
    for (const auto& handle : m_objectList) objects.push_back(handle.Get());
    return objects;
}

// ---- Identity ----

const std::string& UIBase::UIName()
{
    // The name is fixed at first use, so renaming the object later does not change the widget's
    // event key.
    if (!m_UIName) m_UIName = sceneObject().name();
    return *m_UIName;
}

std::string UIBase::UIEventKey() { return UIName() + "@" + std::to_string(m_UIID); }

Engine::RectTransform* UIBase::RectTransform()
{
    // Looked up on first use and again if the handle has become empty.
    if (!m_rectTransform)
        m_rectTransform = Engine::ObjectHandle<Engine::RectTransform>(sceneObject().GetComponent<Engine::RectTransform>());
    return m_rectTransform.Get();
}

// Replaces the widget's own rectangle with another. Passing null empties the handle, and the next
// read looks on the widget's object again.
void UIBase::RectTransform(Engine::RectTransform* rect) { m_rectTransform = Engine::ObjectHandle<Engine::RectTransform>(rect); }

void UIBase::SetSizeDelta(float w, float h)
{
    // A widget without a rectangle is left alone; this is not an error.
    if (Engine::RectTransform* rect = RectTransform()) rect->SetSizeDelta({w, h});
}

Event::IEventManager* UIBase::EventMgr() { return UIManager::EventMgr(); }
Engine::PoolGroup* UIBase::UIPoolGroup() { return UIManager::UIPoolGroup(); }

// ---- Object table ----

void UIBase::CreateObjectTable()
{
    // The optional tells a table not yet built from one built but empty, and GetSceneObject builds
    // it just in the first case. The caches below are keyed by the same names, so they are emptied
    // too; otherwise a name now standing for another object could still return the old one's
    // component.
    if (!m_objects) m_objects.emplace();
    m_objects->clear();
    m_uiBases.clear();
    m_images.clear();
    m_Sprites.clear();
    m_texts.clear();
    m_textmeshs.clear();
    m_buttons.clear();
    m_scrollRects.clear();
    m_rawImages.clear();
    m_transforms.clear();
    m_rectTransforms.clear();
    m_inputFields.clear();
    m_Sliders.clear();
    m_Canvas.clear();
    m_CanvasGroup.clear();
    m_Toggle.clear();
    m_UGridListView.clear();
    m_joySticks.clear();
    m_joySticks_ro.clear();
    m_uiViews.clear();
    m_longPressList.clear();
    m_dragList.clear();
    for (const auto& entry : m_objectList) {
        Engine::SceneObject* object = entry.Get();
        if (object == nullptr) continue;
        // The first object of a name wins and later ones are logged and left out, so names in the
        // list have to be unique to be reachable.
        if (m_objects->contains(object->name())) {
            Log::Error("CreateObjectTable ContainsKey ->" + object->name() + "<-");
            continue;
        }
        m_objects->emplace(object->name(), entry);
    }
}

// Replaces an entry of the same name, unlike the list, where the first one wins. Added entries
// live in the table alone and are lost when CreateObjectTable next runs.
void UIBase::AddOneItemToObjectList(const std::string& key, Engine::SceneObject* object)
{
    if (!m_objects) m_objects.emplace();
    (*m_objects)[key] = Engine::ObjectHandle<Engine::SceneObject>(object);
}

// Checks the name alone. It is true even if the object behind the entry has since been destroyed,
// in which case GetSceneObject throws.
bool UIBase::HaveObject(const std::string& name) const { return m_objects && m_objects->find(name) != m_objects->end(); }

// Never returns null: an unknown name and an entry whose object is gone both throw, with different
// messages. That is why callers here use the result without a check.
Engine::SceneObject* UIBase::GetSceneObject(const std::string& name)
{
    // Lets a lookup work before Init has run.
    if (!m_objects) CreateObjectTable();
    auto found = m_objects->find(name);
    if (found == m_objects->end())
        throw QuillborneFrameworkException("UIWindowBase GetSceneObject error: " + UIName() + " dont find ->" +
                                           std::string(name) + "<-");
    Engine::SceneObject* object = found->second.Get();
    if (object == nullptr)
        throw QuillborneFrameworkException("UIWindowBase GetSceneObject error: " + UIName() + " m_objects[" +
                                           std::string(name) + "] is null !!");
    return object;
}

Engine::Vector3 UIBase::GetPosition(const std::string& name, bool islocal)
{
    Engine::Transform& transform = GetSceneObject(name)->transform();
    return islocal ? transform.localPosition() : Placement::WorldPosition(transform);
}

// ---- Typed getters ----

Engine::Transform* UIBase::GetTransform(const std::string& name) { return GetCachedComponent(m_transforms, name, " GetTransform ->"); }
Engine::RectTransform* UIBase::GetRectTransform(const std::string& name)
{
    return GetCachedComponent(m_rectTransforms, name, " GetRectTransform ->");
}
UIBase* UIBase::GetUIBase(const std::string& name) { return GetCachedComponent(m_uiBases, name, " GetUIBase ->"); }
Engine::Text* UIBase::GetText(const std::string& name) { return GetCachedComponent(m_texts, name, " GetText ->"); }
Engine::TextMesh* UIBase::GetTextMesh(const std::string& name) { return GetCachedComponent(m_textmeshs, name, " GetTextMesh ->"); }
Engine::Toggle* UIBase::GetToggle(const std::string& name) { return GetCachedComponent(m_Toggle, name, " GetToggle ->"); }
Engine::Button* UIBase::GetButton(const std::string& name) { return GetCachedComponent(m_buttons, name, " GetButton ->"); }
Engine::InputField* UIBase::GetInputField(const std::string& name)
{
    return GetCachedComponent(m_inputFields, name, " GetInputField ->");
}
Engine::ScrollRect* UIBase::GetScrollRect(const std::string& name)
{
    return GetCachedComponent(m_scrollRects, name, " GetScrollRect ->");
}
Engine::Image* UIBase::GetImage(const std::string& name) { return GetCachedComponent(m_images, name, " GetImage ->"); }
std::shared_ptr<Engine::Sprite> UIBase::GetSprite(const std::string& name)
{
    // What is cached is the component, not its sprite, so a sprite changed since the last call is
    // seen.
    return GetCachedComponent(m_Sprites, name, " GetImage ->")->sprite();
}
Engine::RawImage* UIBase::GetRawImage(const std::string& name) { return GetCachedComponent(m_rawImages, name, " GetRawImage ->"); }
Engine::Slider* UIBase::GetSlider(const std::string& name) { return GetCachedComponent(m_Sliders, name, " GetSlider ->"); }
Engine::Canvas* UIBase::GetCanvas(const std::string& name) { return GetCachedComponent(m_Canvas, name, " GetCanvas ->"); }
Engine::CanvasGroup* UIBase::GetCanvasGroup(const std::string& name)
{
    return GetCachedComponent(m_CanvasGroup, name, " GetCanvasGroup ->");
}
UGridListView* UIBase::GetUGridListView(const std::string& name)
{
    return GetCachedComponent(m_UGridListView, name, " GetUGridListView ->");
}
UIJoyStick* UIBase::GetJoyStick(const std::string& name) { return GetCachedComponent(m_joySticks, name, " GetJoyStick ->"); }
UIJoyStickBase* UIBase::GetJoyStick_ro(const std::string& name)
{
    return GetCachedComponent(m_joySticks_ro, name, " GetJoyStick_ro ->");
}
Engine::UIView* UIBase::GetUIView(const std::string& name) { return GetCachedComponent(m_uiViews, name, " GetUIView ->"); }

// ---- Setters ----

void UIBase::SetText(const std::string& TextID, std::string_view content)
{
    std::string text;
    text.reserve(content.size());
    for (std::size_t i = 0; i < content.size(); ++i) {
        // Turns a typed backslash followed by n into a real line break: the four characters A,
        // backslash, n, B become three. The length test keeps a backslash at the very end from
        // reading past the text; it is copied as it is.
        if (content[i] == '\\' && i + 1 < content.size() && content[i + 1] == 'n') {
            text.push_back('\n');
            // Skips the n, which the line break has already replaced.
            ++i;
        } else {
            text.push_back(content[i]);
        }
    }
    GetText(TextID)->SetText(std::move(text));
}

void UIBase::SetTextColor(const std::string& TextID, float r, float g, float b, float a) { GetText(TextID)->SetColor({r, g, b, a}); }

void UIBase::SetTextByLangeage(const std::string& textID, std::string_view moduleName, std::string_view contentID,
                               std::span<const Utility::FormatArg> objs)
{
    // Looked up before the manager is checked, so a wrong textID shows up even without a language
    // manager. In that case the text keeps its old content.
    Engine::Text* text = GetText(textID);
    LanguageManager::ILanguageManager* language = UIManager::LanguageMgr();
    if (language == nullptr) return;
    text->SetText(language->PrefixGetFormatValue(moduleName, contentID, objs));
}

void UIBase::SetTextByLanguagePath(const std::string& textID, std::string_view languagePath,
                                   std::span<const Utility::FormatArg> objs)
{
    // The same order as in SetTextByLangeage; here one path takes the place of the module name and
    // content ID.
    Engine::Text* text = GetText(textID);
    LanguageManager::ILanguageManager* language = UIManager::LanguageMgr();
    if (language == nullptr) return;
    text->SetText(language->GetFormatValue(languagePath, objs));
}

void UIBase::SetTextStyle(const std::string& /*textID*/, int /*work*/) {}

void UIBase::SetMeshText(const std::string& TextID, std::string_view txt) { GetTextMesh(TextID)->SetText(std::string(txt)); }
void UIBase::SetInputText(const std::string& TextID, std::string_view content)
{
    GetInputField(TextID)->SetText(std::string(content));
}
void UIBase::SetImageColor(const std::string& ImageID, float r, float g, float b, float a) { GetImage(ImageID)->SetColor({r, g, b, a}); }

void UIBase::SetImageAlpha(const std::string& ImageID, float alpha)
{
    Engine::Image* image = GetImage(ImageID);
    // Reads the colour back first, so red, green and blue stay as they are.
    Engine::Color color = image->color();
    color.a = alpha;
    image->SetColor(color);
}

void UIBase::SetImageFillAmount(const std::string& ImageID, float value) { GetImage(ImageID)->SetFillAmount(value); }
void UIBase::SetSlider(const std::string& sliderID, float value) { GetSlider(sliderID)->SetValue(value); }
void UIBase::SetActive(const std::string& name, bool isShow) { GetSceneObject(name)->SetActive(isShow); }
void UIBase::SetEnabeled(const std::string& ID, bool enable) { GetButton(ID)->SetEnabled(enable); }
void UIBase::SetButtonInteractable(const std::string& ID, bool enable) { GetButton(ID)->SetInteractable(enable); }
void UIBase::SetWidth(const std::string& TextID, float width, float height) { GetRectTransform(TextID)->SetSizeDelta({width, height}); }

// An inset of `value` on each side of a rectangle stretched across its parent.
void UIBase::SetRectWidth(const std::string& TextID, float value, float height)
{
    // With a value of 20 the size delta is -40: the rectangle is 40 narrower than its parent, 20
    // on each side.
    GetRectTransform(TextID)->SetSizeDelta({-2 * value, height});
}

void UIBase::SetPosition(const std::string& TextID, float x, float y, float z, bool islocal)
{
    // Goes through the rectangle getter, so the named object needs a RectTransform. SetScale takes
    // the object itself and has no such need.
    Engine::Transform& transform = GetRectTransform(TextID)->sceneObject().transform();
    if (islocal)
        transform.SetLocalPosition({x, y, z});
    else
        Placement::SetWorldPosition(transform, {x, y, z});
}

void UIBase::SetAnchoredPosition(const std::string& ID, float x, float y) { GetRectTransform(ID)->SetAnchoredPosition({x, y}); }
void UIBase::SetScale(const std::string& TextID, float x, float y, float z) { GetSceneObject(TextID)->transform().SetLocalScale({x, y, z}); }

// ---- Coordinates ----

namespace {

// The local scale of the root object belonging to the camera key. Throws when there is no layer
// manager or the root is gone, as no conversion is possible without it.
Engine::Vector3 RootScale(std::string_view cameraKey)
{
    UI::UILayerManager* layers = UIManager::UILayerManager();
    if (layers == nullptr) throw QuillborneFrameworkException("UIManager UILayerManager is invalid.");
    Engine::SceneObject* root = layers->GetUICameraDataByKey(cameraKey).m_root.Get();
    if (root == nullptr) throw QuillborneFrameworkException("UICameraData root is null: " + std::string(cameraKey));
    return root->transform().localScale();
}

}  // namespace

// Divides by the root's scale and ignores its position and rotation. With a scale of 0.01, a world
// x of 2 becomes 200. A scale of zero on an axis gives no finite result there.
Engine::Vector3 UIBase::WorldPosToUIPos(const Engine::Vector3& worldPos, std::string_view cameraKey)
{
    const Engine::Vector3 scale = RootScale(cameraKey);
    return {worldPos.x / scale.x, worldPos.y / scale.y, worldPos.z / scale.z};
}

// The inverse of WorldPosToUIPos for the same key: at a scale of 0.01, 200 becomes 2 again.
Engine::Vector3 UIBase::UIPosToWorldPos(const Engine::Vector3& UIPos, std::string_view cameraKey)
{
    const Engine::Vector3 scale = RootScale(cameraKey);
    return {UIPos.x * scale.x, UIPos.y * scale.y, UIPos.z * scale.z};
}

// ---- Life-cycle components ----

void UIBase::AddLifeCycleComponent(UILifeCycleInterface* comp)
{
    if (comp == nullptr) return;
    // The number passed is the component's place in the list, starting at 0. Init runs before the
    // component is stored, so one whose Init throws is not registered and will not be disposed of
    // here.
    comp->Init(UIEventKey(), static_cast<int>(m_lifeComponent.size()));
    LifeComponent entry{comp, {}, false};
    // An engine component can be destroyed before this widget, so a handle is kept to notice that.
    // Any other object cannot be watched and must stay alive until the widget has disposed of it.
    if (auto* component = dynamic_cast<Engine::Component*>(comp)) {
        entry.handle = Engine::ObjectHandle<Engine::Component>(component);
        entry.watched = true;
    }
    m_lifeComponent.push_back(entry);
}

void UIBase::DisposeLifeComponent()
{
    std::vector<LifeComponent> components;
    // The list is emptied before the first call, so a component that registers another or disposes
    // of the widget again cannot disturb this loop, and none is disposed of twice from here.
    components.swap(m_lifeComponent);
    for (const LifeComponent& entry : components) {
        // The component has been destroyed, so its raw pointer must not be used.
        if (entry.watched && !entry.handle) continue;
        // One try for each component, so a failure in one does not keep the rest from being
        // disposed of.
        try {
            entry.comp->Dispose();
        } catch (const std::exception& e) {
            Log::Error("UIBase DisposeLifeComponent Exception -> UIEventKey: " + UIEventKey() + " Exception: " + e.what());
        }
    }
}

}  // namespace Quillborne::Framework::UI
