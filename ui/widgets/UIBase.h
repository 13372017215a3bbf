// The widget base: the component at the root of every window, list, list item and composite
// widget template. It binds the template's children by name, hands out their components
// through caching getters, registers input listeners on named children, creates child items
// from the UI pool group, keeps the assets, model previews, life-cycle children and guide
// highlights that belong to it, and lets all of them go at Dispose. Main thread only.
#pragma once

#include "assets/requests/AssetRequest.h"
#include "kernel/base/Delegate.h"
#include "kernel/base/QuillborneFrameworkException.h"
#include "kernel/event/EventArgs.h"
#include "kernel/utility/FormatArg.h"
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/ObjectHandle.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/assets/Asset.h"
#include "ui/input/InputEventHandle.h"
#include "ui/input/InputEventRegisterInfo.h"
#include "ui/input/InputUILongPressEvent.h"
#include "ui/input/InputUIOnBeginDragEvent.h"
#include "ui/input/InputUIOnClickEvent.h"
#include "ui/input/InputUIOnDragEvent.h"
#include "ui/input/InputUIOnEndDragEvent.h"
#include "ui/widgets/AssetCachedState.h"
#include "ui/widgets/UIModelShowData.h"

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

namespace Engine {
class Button;
class Canvas;
class CanvasGroup;
class Image;
class InputField;
class PoolGroup;
class RawImage;
class RectTransform;
class SceneObjectTemplate;
class ScrollRect;
class Slider;
class TemplateReferences;
class Text;
class TextMesh;
class Texture2D;
class Toggle;
class UIView;
using Sprite = Texture2D;
}  // namespace Engine

namespace Quillborne::Framework::Event {
class IEventManager;
}

namespace Quillborne::Framework::UI {

class DragAcceptor;
class GuideHeightLightComponent;
class UGridListView;
class UIJoyStick;
class UIJoyStickBase;
class LongPressAcceptor;
class UILifeCycleInterface;

class UIBase : public Engine::Component {
public:
    // The typed input handlers of the listener operations.
    using ClickHandle = InputEventHandle<InputUIOnClickEvent>;
    using LongPressHandle = InputEventHandle<InputUILongPressEvent>;
    using BeginDragHandle = InputEventHandle<InputUIOnBeginDragEvent>;
    using EndDragHandle = InputEventHandle<InputUIOnEndDragEvent>;
    // The registrations of one kind, in the order they were added.
    template <class E>
    using RegisterList = std::vector<RegisterInfoHandle<InputEventRegisterInfoOf<E>>>;
    // (full name, loaded) of CacheOneAsset.
    using LoadDoneCallBack = std::function<void(const std::string& fullName, bool success)>;
    // Optional settings of a model preview; an absent one takes the preview tool's default.
    using ModelShowOptions = UIModelShowOptions;

    UIBase();
    ~UIBase() override;

    // ---- Life cycle (virtual, in this order) ----
    // A key (not null) names the widget key + "_" + its object's name; windows pass none.
    virtual void Init(const std::optional<std::string>& UIEventKey, int id);
    virtual void Dispose();
    virtual void OnInit() {}
    virtual void OnUIDestroy() {}
    virtual void RemoveAllListener();

    // ---- Template fields ----
    // "m_objectList": the children the template lists, as paths from the template root
    // (null entries allowed). Resolved once the whole copy is built.
    void ApplyReferences(const nlohmann::json& fields, const Engine::TemplateReferences& refs);
    // For trees built in code: the list the object table is made from.
    void SetObjectList(std::vector<Engine::SceneObject*> objects);
    std::vector<Engine::SceneObject*> ObjectList() const;

    // ---- Identity ----
    int UIID() const { return m_UIID; }
    void UIID(int id) { m_UIID = id; }
    const std::string& UIName();
    void UIName(std::string name) { m_UIName = std::move(name); }
    // UIName + "@" + UIID.
    std::string UIEventKey();

    Engine::RectTransform* RectTransform();
    void RectTransform(Engine::RectTransform* rect);
    void SetSizeDelta(float w, float h);

    static Event::IEventManager* EventMgr();
    static Engine::PoolGroup* UIPoolGroup();

    // ---- Object table ----
    void CreateObjectTable();
    void AddOneItemToObjectList(const std::string& key, Engine::SceneObject* object);
    bool HaveObject(const std::string& name) const;
    Engine::SceneObject* GetSceneObject(const std::string& name);
    Engine::Vector3 GetPosition(const std::string& name, bool islocal);

    // ---- Typed getters: cached; a child without the component throws ----
    Engine::Transform* GetTransform(const std::string& name);
    Engine::RectTransform* GetRectTransform(const std::string& name);
    UIBase* GetUIBase(const std::string& name);
    Engine::Text* GetText(const std::string& name);
    Engine::TextMesh* GetTextMesh(const std::string& name);
    Engine::Toggle* GetToggle(const std::string& name);
    Engine::Button* GetButton(const std::string& name);
    Engine::InputField* GetInputField(const std::string& name);
    Engine::ScrollRect* GetScrollRect(const std::string& name);
    Engine::Image* GetImage(const std::string& name);
    // The sprite of the child's image.
    std::shared_ptr<Engine::Sprite> GetSprite(const std::string& name);
    Engine::RawImage* GetRawImage(const std::string& name);
    Engine::Slider* GetSlider(const std::string& name);
    Engine::Canvas* GetCanvas(const std::string& name);
    Engine::CanvasGroup* GetCanvasGroup(const std::string& name);
    UGridListView* GetUGridListView(const std::string& name);
    UIJoyStick* GetJoyStick(const std::string& name);
    UIJoyStickBase* GetJoyStick_ro(const std::string& name);
    Engine::UIView* GetUIView(const std::string& name);
    LongPressAcceptor* GetLongPressComp(const std::string& name);
    DragAcceptor* GetDragComp(const std::string& name);

    // ---- Input listeners ----
    void AddOnClickListener(const std::string& buttonName, const ClickHandle& callback,
                            const std::optional<std::string>& parm = std::nullopt);
    void AddOnClickListenerByCreate(Engine::Button* button, const std::string& compName, const ClickHandle& callback,
                                    const std::optional<std::string>& parm = std::nullopt);
    void AddLongPressListener(const std::string& compName, const LongPressHandle& callback,
                              const std::optional<std::string>& parm = std::nullopt);
    void AddBeginDragListener(const std::string& compName, const BeginDragHandle& callback,
                              const std::optional<std::string>& parm = std::nullopt);
    void AddEndDragListener(const std::string& compName, const EndDragHandle& callback,
                            const std::optional<std::string>& parm = std::nullopt);
    // True when no record of the list has that event key.
    template <class E>
    static bool GetRegister(const RegisterList<E>& list, std::string_view eventKey)
    {
        for (const auto& record : list)
            if (record && record->eventKey == eventKey) return false;
        return true;
    }
    InputEventRegisterInfoOf<InputUIOnClickEvent>* GetClickRegisterInfo(const std::string& buttonName, const ClickHandle& callback,
                                                                      const std::optional<std::string>& parm = std::nullopt);
    InputEventRegisterInfoOf<InputUILongPressEvent>* GetLongPressRegisterInfo(const std::string& compName,
                                                                            const LongPressHandle& callback,
                                                                            const std::optional<std::string>& parm = std::nullopt);
    void RemoveOnClickListener(const std::string& buttonName, const ClickHandle& callback,
                               const std::optional<std::string>& parm = std::nullopt);
    void RemoveLongPressListener(const std::string& compName, const LongPressHandle& callback,
                                 const std::optional<std::string>& parm = std::nullopt);
    void AddEventListener(int id, const EventHandler<AppEventArgs>& handler);

    // ---- Child items from the UI pool group ----
    UIBase* CreateItem(std::string_view itemName, Engine::SceneObject* parent, bool isActive);
    UIBase* CreateItem(std::string_view itemName, const std::string& parentName, bool isActive);
    UIBase* CreateItem(const std::shared_ptr<Engine::SceneObjectTemplate>& itemTemplate, Engine::SceneObject* parent,
                       bool isActive);
    // Null while the item's template is being loaded; a later call creates the item.
    UIBase* CreateItem(std::string_view itemName, const std::string& parentName);
    UIBase* SetItem(Engine::SceneObject* instance);
    void DestroyItem(UIBase* item) { DestroyItem(item, true); }
    void DestroyItem(UIBase* item, bool isActive);
    // Disposed at once; the object goes back to the pool after `t` seconds of real time.
    void DestroyItem(UIBase* item, float t);
    void CleanItem() { CleanItem(true); }
    void CleanItem(bool isActive);
    UIBase* GetItemByIndex(std::string_view itemName, int index);
    UIBase* GetItemByKey(std::string_view uiEventKey);
    bool GetItemIsExist(std::string_view itemName) const;
    // The live child items, in creation order.
    std::vector<UIBase*> ChildList() const;

    // ---- Setters ----
    void SetText(const std::string& TextID, std::string_view content);
    void SetTextColor(const std::string& TextID, float r, float g, float b, float a);
    void SetTextByLangeage(const std::string& textID, std::string_view moduleName, std::string_view contentID,
                           std::span<const Utility::FormatArg> objs = {});
    void SetTextByLanguagePath(const std::string& textID, std::string_view languagePath,
                               std::span<const Utility::FormatArg> objs = {});
    void SetTextStyle(const std::string& textID, int work);
    void SetMeshText(const std::string& TextID, std::string_view txt);
    void SetInputText(const std::string& TextID, std::string_view content);
    void SetImageColor(const std::string& ImageID, float r, float g, float b, float a);
    void SetImageAlpha(const std::string& ImageID, float alpha);
    void SetImageFillAmount(const std::string& ImageID, float value);
    void SetSlider(const std::string& sliderID, float value);
    void SetActive(const std::string& name, bool isShow);
    void SetEnabeled(const std::string& ID, bool enable);
    void SetButtonInteractable(const std::string& ID, bool enable);
    void SetWidth(const std::string& TextID, float width, float height);
    void SetRectWidth(const std::string& TextID, float value, float height);
    void SetPosition(const std::string& TextID, float x, float y, float z, bool islocal);
    void SetAnchoredPosition(const std::string& ID, float x, float y);
    void SetScale(const std::string& TextID, float x, float y, float z);

    // ---- Cached assets ----
    std::shared_ptr<Assets::AssetRequest> CacheOneAsset(const std::string& fullName, Engine::AssetType type,
                                                        LoadDoneCallBack loadDone);
    std::shared_ptr<Assets::AssetRequest> GetCachedAsset(const std::string& fullName) const;
    AssetCachedState GetCachedAssetState(const std::string& fullName) const;
    void ClearCachedAsset();
    void SetImageSprite(std::vector<Engine::Image*> images, const std::string& assetFullPath);
    void SetImageSpriteSync(std::vector<Engine::Image*> images, const std::string& assetFullPath);

    // ---- Model previews ----
    std::shared_ptr<UIModelShowData> SetRawImageByModelShowCamera(const std::string& rawimageName,
                                                                  const std::string& modelName,
                                                                  const std::string& layerName,
                                                                  const ModelShowOptions& options = {});
    std::shared_ptr<UIModelShowData> CreateModelShow(const std::string& modelName, const std::string& layerName,
                                                     const ModelShowOptions& options = {});
    void RemoveModelShowCamera(const std::shared_ptr<UIModelShowData>& data);
    void CleanModelShowCameraList();

    // ---- Life-cycle components ----
    void AddLifeCycleComponent(UILifeCycleInterface* comp);
    void DisposeLifeComponent();

    // ---- Guide highlights ----
    GuideHeightLightComponent* SetGuideMode(Engine::SceneObject* object, int order);
    GuideHeightLightComponent* SetGuideMode(std::string_view objName, int order);
    GuideHeightLightComponent* SetItemGuideMode(std::string_view itemName, int order);
    GuideHeightLightComponent* SetItemGuideModeByIndex(std::string_view itemName, int index, int order);
    GuideHeightLightComponent* SetSelfGuideMode(int order);
    void CancelGuideModel(Engine::SceneObject* object);
    void ClearGuideModel();
    std::vector<Engine::SceneObject*> GetHeightLightObjects() const;
    Engine::SceneObject* GetGuideFixObject(std::string_view path);
    Engine::SceneObject* GetGuideDynamicCreateItem(std::string_view path);
    static std::vector<std::string> SplitExtend(std::string_view value, std::string_view startSign,
                                                std::string_view endSign);

    // ---- Coordinates ----
    static Engine::Vector3 WorldPosToUIPos(const Engine::Vector3& worldPos, std::string_view cameraKey);
    static Engine::Vector3 UIPosToWorldPos(const Engine::Vector3& UIPos, std::string_view cameraKey);

protected:
    // A cache of one getter: the component under the child's name, watched so that one
    // destroyed meanwhile is looked up again instead of handed out. Keyed by std::string with
    // the standard hash, so that the map keeps hash codes and scans a small table directly.
    template <class T>
    using Cache = std::unordered_map<std::string, Engine::ObjectHandle<T>>;

    // The one getter behind every typed getter.
    template <class T>
    T* GetCachedComponent(Cache<T>& cache, const std::string& name, std::string_view tag);

    Engine::ObjectHandle<Engine::Canvas> m_canvas;
    int m_UIID = -1;
    std::optional<std::string> m_UIName;
    std::vector<Engine::ObjectHandle<Engine::SceneObject>> m_objectList;
    Cache<UIBase> m_uiBases;
    std::optional<std::unordered_map<std::string, Engine::ObjectHandle<Engine::SceneObject>>> m_objects;
    Cache<Engine::Image> m_images;
    Cache<Engine::Image> m_Sprites;
    Cache<Engine::Text> m_texts;
    Cache<Engine::TextMesh> m_textmeshs;
    Cache<Engine::Button> m_buttons;
    Cache<Engine::ScrollRect> m_scrollRects;
    Cache<Engine::RawImage> m_rawImages;
    Cache<Engine::Transform> m_transforms;
    Cache<Engine::RectTransform> m_rectTransforms;
    Cache<Engine::InputField> m_inputFields;
    Cache<Engine::Slider> m_Sliders;
    Cache<Engine::Canvas> m_Canvas;
    Cache<Engine::CanvasGroup> m_CanvasGroup;
    Cache<Engine::Toggle> m_Toggle;
    Cache<UGridListView> m_UGridListView;
    Cache<UIJoyStick> m_joySticks;
    Cache<UIJoyStickBase> m_joySticks_ro;
    Cache<Engine::UIView> m_uiViews;
    Cache<LongPressAcceptor> m_longPressList;
    Cache<DragAcceptor> m_dragList;
    Engine::ObjectHandle<Engine::RectTransform> m_rectTransform;
    // App-event ids on which a window refreshes (filled by the window base).
    std::vector<int> m_EventNames;
    std::map<int, std::list<EventHandler<AppEventArgs>>> m_EventListeners;
    RegisterList<InputUIOnClickEvent> m_OnClickEvents;
    RegisterList<InputUILongPressEvent> m_LongPressEvents;
    RegisterList<InputUIOnDragEvent> m_DragEvents;
    RegisterList<InputUIOnBeginDragEvent> m_BeginDragEvents;
    RegisterList<InputUIOnEndDragEvent> m_EndDragEvents;
    std::vector<Engine::ObjectHandle<UIBase>> m_ChildList;
    int m_childUIIndex = 0;
    std::unordered_map<std::string, std::shared_ptr<Assets::AssetRequest>> cachedAssets;
    std::unordered_map<std::string, AssetCachedState> cachedAssetSuccessChecker;
    std::unordered_map<std::string, Engine::AssetType> cachedAssetsType;
    std::vector<std::shared_ptr<UIModelShowData>> modelList;
    // A life-cycle child that is a component is watched, so that one destroyed meanwhile is skipped.
    struct LifeComponent {
        UILifeCycleInterface* comp = nullptr;
        Engine::ObjectHandle<Engine::Component> handle;
        bool watched = false;
    };
    std::vector<LifeComponent> m_lifeComponent;
    std::map<Engine::SceneObject*, Engine::ObjectHandle<GuideHeightLightComponent>> m_CreateCanvasDict;

private:
    struct AsyncState;

    void SetImageSpriteFrom(std::vector<Engine::Image*> images, const std::string& assetFullPath, bool async);
    void ReleaseSpriteRequests();
    // The live children, dead ones dropped from the list.
    std::vector<UIBase*> LiveChildren();

    // Held weakly by the completions of the widget's loads, so that one ending after Dispose
    // or destruction finds out that it is too late instead of touching the widget.
    std::shared_ptr<AsyncState> m_async;
};

template <class T>
T* UIBase::GetCachedComponent(Cache<T>& cache, const std::string& name, std::string_view tag)
{
    if (auto found = cache.find(name); found != cache.end()) {
        if (T* cached = found->second.Get()) return cached;
        cache.erase(found);
    }
    Engine::SceneObject* object = GetSceneObject(name);
    T* component = nullptr;
    if constexpr (std::is_same_v<T, Engine::Transform>)
        component = &object->transform();
    else
        component = object->GetComponent<T>();
    if (component == nullptr)
        throw QuillborneFrameworkException(UIName() + std::string(tag) + name + "<- is Null !");
    cache.emplace(name, Engine::ObjectHandle<T>(component));
    return component;
}

}  // namespace Quillborne::Framework::UI
