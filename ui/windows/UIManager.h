// The window manager: the one UI root, its layer, stack and animation managers, the UI pool
// group, the open and hidden windows per name and the Escape handling. The widget base and
// the window bases reach the shared modules and the other managers through it.
#pragma once

#include "kernel/base/QuillborneFrameworkException.h"
#include "kernel/event/KernelEventArgs.h"
#include "kernel/singleton/ComponentSingleton.h"
#include "platform/engine/Component.h"
#include "platform/engine/ObjectHandle.h"
#include "platform/engine/SceneObject.h"
#include "platform/reflect/TypeName.h"
#include "ui/windows/UICallBack.h"
#include "ui/windows/UIType.h"

#include <any>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {
class Camera;
class Canvas;
class EventSystem;
class PoolGroup;
class SceneObject;
class SceneObjectTemplate;
}  // namespace Engine

namespace Quillborne::Framework::Event {
class IEventManager;
}
namespace Quillborne::Framework::LanguageManager {
class ILanguageManager;
}
namespace Quillborne::Framework::TableConfig {
class ITableConfigManager;
}
namespace Quillborne::Framework::Audio {
class IAudioManager;
}
namespace Quillborne::Framework::Assets {
class AssetRequest;
}

namespace Quillborne::Framework::UI {

class UIBase;
class UILayerManager;
class UIStackManager;
class UIAnimManager;
class UIWindowBase;

class UIManager : public ComponentSingleton<UIManager> {
public:
    static constexpr SingletonPathAttribute SingletonPath{"[QUILL BORNE]/UIManager"};
    static constexpr const char* UIRootName = "UIManager";
    static constexpr const char* UIRootResource = "UI/UIManager";
    static constexpr const char* UIGroupName = "UIGroup";

    // Whether the Escape key is handled by this manager.
    bool _isEscapeWork = true;

    // Windows of each name, in the order they were opened / hidden. A name's list stays once
    // made. Weak handles: a window destroyed by other code reads as gone and is skipped.
    using WindowList = std::vector<Engine::ObjectHandle<UIWindowBase>>;
    static inline std::map<std::string, WindowList, std::less<>> s_UIs;
    static inline std::map<std::string, WindowList, std::less<>> s_hideUIs;
    // Instance limit per name: none or negative is unlimited, 0 forbids the name.
    static inline std::map<std::string, int, std::less<>> s_uiRestrict;
    // Names whose template is being loaded for an open.
    static inline std::vector<std::string> m_windowIsCreating;
    // The loaded template's request of each name, one reference kept until the name is
    // closed-and-destroyed.
    static inline std::map<std::string, std::shared_ptr<Assets::AssetRequest>, std::less<>> m_assetsDict;

    // Builds the root and its managers once (again once the root of an earlier world is gone).
    static void Init();
    // Takes the root and its managers from `root` and keeps it across scene loads.
    static void SetUIManager(Engine::SceneObject* root);

    // The modules are looked up once and kept; null (logged by the lookup) when missing.
    static Event::IEventManager* EventMgr();
    static LanguageManager::ILanguageManager* LanguageMgr();
    static TableConfig::ITableConfigManager* TableConfigMgr();
    static Audio::IAudioManager* AudioMgr();
    // The group "UIGroup", made on first use.
    static Engine::PoolGroup* UIPoolGroup();

    // These run Init when the manager is not initialised.
    static Engine::SceneObject* UIManagerGo();
    static UI::UILayerManager* UILayerManager();
    static UI::UIStackManager* UIStackManager();
    static UI::UIAnimManager* UIAnimManager();
    static Engine::EventSystem* EventSystem();

    // Whether the Escape key is handled; setting it also sets the web view's Escape switch.
    static bool IsEscapeWork();
    static void IsEscapeWork(bool value);
    // The in-app web view's Escape-key switch, read by the web view.
    static bool WebViewEscapeKey() { return s_webViewEscapeKey; }

    // Raised and lowered by a modal box while it is shown: Escape stays off while any is
    // shown, and comes back on when the last one goes and no open has paused it since.
    static void ModalOpened();
    static void ModalClosed();
    static int ModalCount() { return s_modalCount; }

    // ---- Opening ----
    // A hidden window of the name is reopened at once, else one is made from the name's
    // template pool at once; without a pool the template loads (from the asset bundles or the
    // built-in resources, over frames or at once) and the window opens in a later frame, so
    // the first open of a name gives null. Null also while the name is being created, over its
    // limit, and for a name that cannot stand in an asset path (logged).
    static UIWindowBase* OpenUIWindow(const std::string& UIName, const UICallBack& callback = nullptr,
                                      const UIParams& objs = {});
    static UIWindowBase* OpenUIWindowSync(const std::string& UIName, const UICallBack& callback = nullptr,
                                          const UIParams& objs = {});
    static UIWindowBase* OpenUIWindowFromResourcesAsync(const std::string& UIName, const UICallBack& callback = nullptr,
                                                        const UIParams& objs = {});
    static UIWindowBase* OpenUIWindowFromResourcesSync(const std::string& UIName, const UICallBack& callback = nullptr,
                                                       const UIParams& objs = {});
    static UIWindowBase* OpenUIWindow(bool isFromAssetBundle, bool isAsync, const std::string& UIName,
                                      const UICallBack& callback, const UIParams& objs);
    template <class T>
    static T* OpenUIWindow(const UICallBack& callback = nullptr, const UIParams& objs = {})
    {
        return CastWindow<T>(OpenUIWindow(TypeWindowName<T>(), callback, objs));
    }
    template <class T>
    static T* OpenUIWindowSync(const UICallBack& callback = nullptr, const UIParams& objs = {})
    {
        return CastWindow<T>(OpenUIWindowSync(TypeWindowName<T>(), callback, objs));
    }
    template <class T>
    static T* OpenUIWindowFromResourcesAsync(const UICallBack& callback = nullptr, const UIParams& objs = {})
    {
        return CastWindow<T>(OpenUIWindowFromResourcesAsync(TypeWindowName<T>(), callback, objs));
    }
    template <class T>
    static T* OpenUIWindowFromResourcesSync(const UICallBack& callback = nullptr, const UIParams& objs = {})
    {
        return CastWindow<T>(OpenUIWindowFromResourcesSync(TypeWindowName<T>(), callback, objs));
    }

    // ---- Creating ----
    // A hidden window of the name, not opened. With the name's template pool it is made at
    // once and the result is null; otherwise the template's load request, at whose completion
    // the pool is made (unless one exists by then) and the window created. The request's
    // reference is kept under the name, so close-and-destroy can let the template go.
    static std::shared_ptr<Assets::AssetRequest> CreateUIWindow(const std::string& UIName);
    static std::shared_ptr<Assets::AssetRequest> CreateUIWindowSync(const std::string& UIName);
    static std::shared_ptr<Assets::AssetRequest> CreateUIWindowFromResources(const std::string& UIName);
    static std::shared_ptr<Assets::AssetRequest> CreateUIWindowFromResourcesSync(const std::string& UIName);
    static std::shared_ptr<Assets::AssetRequest> CreateUIWindow(const std::string& UIName, bool isFromAseetBundle,
                                                                bool isAsync);
    template <class T>
    static std::shared_ptr<Assets::AssetRequest> CreateUIWindow()
    {
        return CreateUIWindow(TypeWindowName<T>());
    }
    // Whether the name can stand in an asset path: not empty, no "/", "\\", "..", NUL or
    // other control character.
    static bool IsValidUIName(std::string_view UIName);

    // A pool for the template in the UI pool group: instances keep the template's name and go
    // through the UI pool strategy. Throws when the group already has a pool of that name.
    static void RegisterUITemplate(std::shared_ptr<Engine::SceneObjectTemplate> templateAsset);
    // A new hidden window of the name from its template pool; null over the limit.
    static UIWindowBase* CreateUIWindowFromPool(const std::string& name);

    // ---- Closing ----
    static void CloseUIWindow(UIWindowBase* UI, bool isPlayAnim = true, const UICallBack& callback = nullptr,
                              const UIParams& objs = {});
    // The last open window of the name; none is logged.
    static void CloseUIWindow(const std::string& UIName, bool isPlayAnim = true, const UICallBack& callback = nullptr,
                              const UIParams& objs = {});
    // The last open window of the type's name.
    template <class T>
    static void CloseUIWindow(bool isPlayAnim = true, const UICallBack& callback = nullptr, const UIParams& objs = {})
    {
        CloseUIWindow(TypeWindowName<T>(), isPlayAnim, callback, objs);
    }
    // Every open window of every name, over a copy of the lists.
    static void CloseAllUI(bool isPlayerAnim = true);
    static void CloseLastUI(UIType uiType);
    // Closes the last open window of the name and destroys it once closed; when no window of
    // the name is left then, the template pool goes and the template's request is released.
    // A name without an open window is logged as the close is, and nothing is armed.
    static void CloseAndDestroyUIWindow(const std::string& UIName, bool isPlayAnim = true,
                                        const UICallBack& callback = nullptr, const UIParams& objs = {});
    template <class T>
    static void CloseAndDestroyUIWindow(bool isPlayAnim = true, const UICallBack& callback = nullptr,
                                        const UIParams& objs = {})
    {
        CloseAndDestroyUIWindow(TypeWindowName<T>(), isPlayAnim, callback, objs);
    }
    // The OnClosed observer that close-and-destroy arms for the window's name.
    static void OnClosedToDestroy(UIWindowBase* UI, const UIParams& objs);

    // ---- Show and hide in place ----
    // Neither moves the window between the lists nor touches the stacks. The name forms act on
    // the last open window of the name; none is logged and gives null.
    static UIWindowBase* ShowUI(UIWindowBase* UI);
    static UIWindowBase* HideUI(UIWindowBase* UI);
    static UIWindowBase* ShowUI(std::string_view UIName);
    static UIWindowBase* HideUI(std::string_view UIName);
    template <class T>
    static T* ShowUI()
    {
        return CastWindow<T>(ShowUI(std::string_view(TypeWindowName<T>())));
    }
    template <class T>
    static T* HideUI()
    {
        return CastWindow<T>(HideUI(std::string_view(TypeWindowName<T>())));
    }
    // Every open window whose name differs.
    static void ShowOtherUI(std::string_view UIName);
    static void HideOtherUI(std::string_view UIName);
    template <class T>
    static void ShowOtherUI()
    {
        ShowOtherUI(TypeWindowName<T>());
    }
    template <class T>
    static void HideOtherUI()
    {
        HideOtherUI(TypeWindowName<T>());
    }

    // ---- Destroying ----
    // Takes the window out of its list and off its layer stack, disposes it and gives its
    // object back to the pool group; the template pool stays.
    static void DestroyUI(UIWindowBase* UI);
    static void DestroyAllUI();
    static void DestroyAllActiveUI();
    static void DestroyAllHideUI();

    // ---- Lists, limits and ids ----
    static void AddUI(UIWindowBase* UI);
    static void RemoveUI(UIWindowBase* UI);
    static void AddHideUI(UIWindowBase* UI);
    static void RemoveHideUI(UIWindowBase* UI);
    static UIWindowBase* GetUI(std::string_view UIName);
    static UIWindowBase* GetHideUI(std::string_view UIName);
    template <class T>
    static T* GetUI()
    {
        return CastWindow<T>(GetUI(TypeWindowName<T>()));
    }
    template <class T>
    static T* GetHideUI()
    {
        return CastWindow<T>(GetHideUI(TypeWindowName<T>()));
    }
    static bool GetIsExits(UIWindowBase* UI);
    static bool GetIsExitsHide(UIWindowBase* UI);
    // Whether a window of the name is open now.
    static bool GetIsExits(std::string_view UIName);
    static bool GeIsCreating(std::string_view UIName);
    static bool GetUiIsOrTryOpen(std::string_view UIName);
    static int GetNormalUICount();
    static bool CheckCanOpenAgain(std::string_view UIName);
    static bool CheckCanCreateAgain(std::string_view UIName);
    // The number of open windows of the name, raised past every id an open or hidden window
    // of the name holds, so two windows of a name never share an event key.
    static int GetUIID(std::string_view UIName);

    // ---- Lookups by event key ----
    // The open window whose event key is `UIEventKey`; throws when there is none.
    static UIWindowBase* GetUIWindowByEventKey(std::string_view UIEventKey);
    // The widget of an input key (its part before the first "."): the open window whose key
    // begins it, then child by child the item whose key continues it up to the next "_" or
    // the end, so names holding "_" are found too. Throws when a step finds none.
    static UIBase* GetUIBaseByEventKey(std::string_view UIEventKey);

    // ---- Cameras and input ----
    static Engine::Camera* GetCamera(std::string_view cameraKey = {});
    static Engine::Canvas* GetCanvas(std::string_view cameraKey = {});
    static std::vector<std::string> GetCameraNames();
    static void ChangeUICamera(UIWindowBase* UI, std::string_view cameraKey);
    static void ResetUICamera(UIWindowBase* UI);
    static void SetEventSystemEnable(bool enable);
    // The screen height above the safe area, less 30 when there is any; never below 0.
    static float SafeScreenTopOffset();

protected:
    void Start() override;
    void OnDestroy() override;

private:
    template <class T>
    static std::string TypeWindowName()
    {
        return std::string(Engine::Reflect::ShortName<T>());
    }
    template <class T>
    static T* CastWindow(UIWindowBase* window);
    static std::string WindowName(UIWindowBase* window);
    static bool IsInitialised();
    static void ForgetRoot();
    static int Limit(std::string_view UIName);
    static int LiveCount(const std::map<std::string, WindowList, std::less<>>& lists, std::string_view UIName);
    static void OpenSequence(UIWindowBase* window, const UICallBack& callback, const UIParams& objs);
    static void CloseUIWindowCallBack(UIWindowBase* UI, const UIParams& objs);
    // The end of an animated close: nothing when the window was destroyed while it animated.
    static void CloseAnimatedUIWindowCallBack(UIWindowBase* UI, const UIParams& objs);
    static std::shared_ptr<Assets::AssetRequest> CreateUIWindow(const std::string& UIName, bool isFromAseetBundle,
                                                                bool isAsync, bool forOpen);
    static void DisposeWindow(UIWindowBase* UI);
    static void DropTemplate(const std::string& UIName);

    void OnFrameUpdate(const std::any& sender, UpdateEventArgs& e);
    void EscapeWalk();

    static inline bool isInit = false;
    static inline bool s_webViewEscapeKey = true;
    static inline int s_modalCount = 0;
    static inline Engine::ObjectHandle<Engine::SceneObject> s_UIManagerGo;
    static inline Engine::ObjectHandle<UI::UILayerManager> s_UILayerManager;
    static inline Engine::ObjectHandle<UI::UIAnimManager> s_UIAnimManager;
    static inline Engine::ObjectHandle<UI::UIStackManager> s_UIStackManager;
    static inline Engine::ObjectHandle<Engine::EventSystem> s_EventSystem;
    static inline Engine::ObjectHandle<Engine::PoolGroup> m_uiPoolGroup;
    // Windows that close-and-destroy closes, destroyed when their close completes.
    static inline std::vector<Engine::ObjectHandle<UIWindowBase>> s_closingToDestroy;
    // Windows in their animated close, until it ends or they are destroyed.
    static inline std::vector<Engine::ObjectHandle<UIWindowBase>> s_exitAnimating;
    bool m_subscribed = false;
};

template <class T>
T* UIManager::CastWindow(UIWindowBase* window)
{
    if (window == nullptr) return nullptr;
    T* typed = dynamic_cast<T*>(window);
    if (typed == nullptr)
        throw QuillborneFrameworkException("UIManager: the window " + WindowName(window) + " is not a " +
                                           std::string(Engine::Reflect::ShortName<T>()));
    return typed;
}

}  // namespace Quillborne::Framework::UI
