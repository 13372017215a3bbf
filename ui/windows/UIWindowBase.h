// The base of every window: the component on a window template's root that the window manager
// creates, opens, closes and reuses. It adds to the widget base the window's layer, camera key
// and status, the open and close parameters, the lifecycle hooks, the enter and exit
// animations, refresh on application events and the answer to Escape.
#pragma once

#include "kernel/event/EventArgs.h"
#include "platform/engine/ObjectHandle.h"
#include "platform/engine/Routine.h"
#include "ui/widgets/UIBase.h"
#include "ui/windows/UICallBack.h"
#include "ui/windows/UIType.h"

#include <nlohmann/json_fwd.hpp>

#include <any>
#include <string>
#include <vector>

namespace Quillborne::Framework::UI {

class UILifeCycleInterface;

class UIWindowBase : public UIBase {
public:
    enum class WindowStatus : int {
        Create = 0,
        Open = 1,
        Close = 2,
        OpenAnim = 3,
        CloseAnim = 4,
        Hide = 5,
    };

    // From the template: the camera data the window belongs to (empty: the first), its
    // layer, its background mask and content root, and its local z when layered.
    std::string cameraKey;
    UIType m_UIType = UIType::GameUI;
    WindowStatus windowStatus = WindowStatus::Create;
    Engine::ObjectHandle<Engine::SceneObject> m_bgMask;
    Engine::ObjectHandle<Engine::SceneObject> m_uiRoot;
    UIParams m_OpenUIParams;
    UIParams m_CloseUIParams;
    float m_PosZ = 0;

    // ---- Overridable, in this order after the widget base's ----
    // The widget base's removals, then the refresh subscriptions of AddEventListener.
    void RemoveAllListener() override;
    virtual void OnOpen() {}
    virtual void OnClose() {}
    virtual void OnHide() {}
    virtual void OnShow() {}
    virtual void OnRefresh() {}
    // A routine that ends by invoking animComplete(this, callBack, objs) once. The base's
    // first step does so at once, so a window without an animation completes inside the call
    // that started it.
    virtual Engine::Routine EnterAnim(UIAnimCallBack animComplete, UICallBack callBack, UIParams objs);
    virtual void OnCompleteEnterAnim() {}
    virtual Engine::Routine ExitAnim(UIAnimCallBack animComplete, UICallBack callBack, UIParams objs);
    virtual void OnCompleteExitAnim() {}
    // Activate and deactivate the window's object.
    virtual void Show();
    virtual void Hide();
    // Whether Escape closes the window.
    virtual bool Escape2CloseWindow() const { return false; }
    // Asked by the Escape walk on the top window of a stack; true: handled, the walk stops.
    virtual bool OnEscapeActive();

    // After the window is instantiated: the widget base's Init with no key, then every
    // life-cycle component among the bound children (and theirs, through child widgets),
    // registered once each.
    void InitWindow(int id);
    // The handler of the application events the window listens to.
    void Refresh(const std::any& sender, AppEventArgs& e);
    using UIBase::AddEventListener;
    // Refreshes the window whenever that application event fires; once per id until the next close.
    void AddEventListener(int eventId);
    void SetOpenParam(UIParams objs) { m_OpenUIParams = std::move(objs); }
    void SetCloseParam(UIParams objs) { m_CloseUIParams = std::move(objs); }

    // Template fields: "cameraKey" (text), "m_UIType" (0 to 4), "m_PosZ" (number); the
    // references "m_bgMask" and "m_uiRoot" (paths in the template) and the widget base's.
    void ApplyFields(const nlohmann::json& fields);
    void ApplyReferences(const nlohmann::json& fields, const Engine::TemplateReferences& refs);

private:
    void RegisterLifeCycleChildren(UIBase& widget, std::vector<UILifeCycleInterface*>& seen);
};

}  // namespace Quillborne::Framework::UI
