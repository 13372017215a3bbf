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

namespace Quillborne::Framework::UI {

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

    // Builds the root and its managers once (again once the root of an earlier world is gone).
    static void Init();
    // Takes the root and its managers from `root` and keeps it across scene loads.
    static void SetUIManager(Engine::SceneObject* root);

    // The modules are looked up once and kept; null (logged by the lookup) when missing.
    static Event::IEventManager* EventMgr();
    static LanguageManager::ILanguageManager* LanguageMgr();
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
    // Opens a window of the name from its template pool: a hidden window is reused, else one
    // is created. Null when the name is being created, over its limit, or has no template
    // pool yet (loading the template from the assets comes with the asset paths).
    static UIWindowBase* OpenUIWindow(const std::string& name, const UICallBack& callback = nullptr,
                                      const UIParams& objs = {});
    static UIWindowBase* OpenUIWindow(bool isFromAssetBundle, bool isAsync, const std::string& name,
                                      const UICallBack& callback, const UIParams& objs);
    template <class T>
    static T* OpenUIWindow(const UICallBack& callback = nullptr, const UIParams& objs = {})
    {
        return CastWindow<T>(OpenUIWindow(std::string(Engine::Reflect::ShortName<T>()), callback, objs));
    }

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
    static void CloseAllUI(bool isPlayerAnim = true);
    static void CloseLastUI(UIType uiType);

    // ---- Lists, limits and ids ----
    static void AddUI(UIWindowBase* UI);
    static void RemoveUI(UIWindowBase* UI);
    static void AddHideUI(UIWindowBase* UI);
    static void RemoveHideUI(UIWindowBase* UI);
    static UIWindowBase* GetUI(std::string_view UIName);
    static UIWindowBase* GetHideUI(std::string_view UIName);
    static bool GetIsExits(UIWindowBase* UI);
    static bool GetIsExitsHide(UIWindowBase* UI);
    static bool GetIsExits(std::string_view UIName);
    static bool GeIsCreating(std::string_view UIName);
    static bool GetUiIsOrTryOpen(std::string_view UIName);
    static int GetNormalUICount();
    static bool CheckCanOpenAgain(std::string_view UIName);
    static bool CheckCanCreateAgain(std::string_view UIName);
    static int GetUIID(std::string_view UIName);

    // ---- Cameras and input ----
    static Engine::Camera* GetCamera(std::string_view cameraKey = {});
    static Engine::Canvas* GetCanvas(std::string_view cameraKey = {});
    static std::vector<std::string> GetCameraNames();
    static void ChangeUICamera(UIWindowBase* UI, std::string_view cameraKey);
    static void ResetUICamera(UIWindowBase* UI);
    static void SetEventSystemEnable(bool enable);

protected:
    void Start() override;
    void OnDestroy() override;

private:
    template <class T>
    static T* CastWindow(UIWindowBase* window);
    static std::string WindowName(UIWindowBase* window);
    static bool IsInitialised();
    static void ForgetRoot();
    static int Limit(std::string_view UIName);
    static int LiveCount(const std::map<std::string, WindowList, std::less<>>& lists, std::string_view UIName);
    static void OpenSequence(UIWindowBase* window, const UICallBack& callback, const UIParams& objs);
    static void CloseUIWindowCallBack(UIWindowBase* UI, const UIParams& objs);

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
