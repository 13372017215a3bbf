/*
 * Supplies the default behaviour of a window, from animations that finish at once to the reading
 * of its template fields. InitWindow initialises the widget base and then walks the bound children
 * to attach their life-cycle components. Application events lead to Refresh, which tells the
 * outside observers first and then the window's own hook. The subscribed ids are kept in
 * m_EventNames, which AddEventListener checks for duplicates and RemoveAllListener uses to
 * unsubscribe.
 */
#include "ui/windows/UIWindowBase.h"

#include "kernel/event/IEventManager.h"
#include "kernel/log/Log.h"
#include "platform/engine/assets/SceneObjectTemplate.h"
#include "ui/widgets/UILifeCycleInterface.h"
#include "ui/windows/UIManager.h"
#include "ui/windows/UISystemEvent.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace Quillborne::Framework::UI {

Engine::Routine UIWindowBase::EnterAnim(UIAnimCallBack animComplete, UICallBack callBack, UIParams objs)
{
    animComplete(this, callBack, objs);
    // The co_return makes this body a coroutine; there is no co_await, so it ends without waiting
    // for a frame.
    co_return;
}

Engine::Routine UIWindowBase::ExitAnim(UIAnimCallBack animComplete, UICallBack callBack, UIParams objs)
{
    animComplete(this, callBack, objs);
    co_return;
}

void UIWindowBase::Show() { sceneObject().SetActive(true); }

void UIWindowBase::Hide() { sceneObject().SetActive(false); }

bool UIWindowBase::OnEscapeActive()
{
    // False leaves the key unhandled, so the Escape walk can go on past this window.
    if (!Escape2CloseWindow()) return false;
    UIManager::CloseUIWindow(this, true, nullptr, {});
    return true;
}

void UIWindowBase::InitWindow(int id)
{
    Init(std::nullopt, id);
    // One list serves the whole walk, so a component referenced from two different widgets is
    // caught too, not only a repeat within one widget.
    std::vector<UILifeCycleInterface*> seen;
    RegisterLifeCycleChildren(*this, seen);
}

void UIWindowBase::RegisterLifeCycleChildren(UIBase& widget, std::vector<UILifeCycleInterface*>& seen)
{
    for (Engine::SceneObject* child : widget.ObjectList()) {
        if (child == nullptr) continue;
        auto* component = child->GetComponent<UILifeCycleInterface>();
        // A child without a life-cycle component is skipped together with its own bound children,
        // since the descent happens only further down.
        if (component == nullptr) continue;
        if (std::find(seen.begin(), seen.end(), component) != seen.end()) {
            Log::Error("InitWindow 重复的引用 " + widget.UIEventKey() + " " + child->name());
            continue;
        }
        widget.AddLifeCycleComponent(component);
        // Recorded before the descent, so widgets that refer to each other cannot make the
        // recursion endless: the second meeting is logged and skipped.
        seen.push_back(component);
        if (auto* inner = child->GetComponent<UIBase>(); inner != nullptr && inner != &widget)
            RegisterLifeCycleChildren(*inner, seen);
    }
}

void UIWindowBase::Refresh(const std::any&, AppEventArgs&)
{
    UISystemEvent::Dispatch(this, UIEvent::OnRefresh, {});
    OnRefresh();
}

void UIWindowBase::AddEventListener(int eventId)
{
    if (std::find(m_EventNames.begin(), m_EventNames.end(), eventId) != m_EventNames.end()) return;
    Event::IEventManager* events = EventMgr();
    if (events == nullptr) {
        Log::Error("UIWindowBase AddEventListener: no event manager for " + UIName());
        return;
    }
    // The id is noted only when a manager exists, so a call that failed for lack of one can simply
    // be repeated later.
    m_EventNames.push_back(eventId);
    events->Subscribe(eventId, EventHandler<AppEventArgs>(this, &UIWindowBase::Refresh));
}

void UIWindowBase::RemoveAllListener()
{
    UIBase::RemoveAllListener();
    // The handler is built from the same object and method as in AddEventListener; the two places
    // must stay in step for the subscription to be found.
    if (Event::IEventManager* events = EventMgr())
        for (int id : m_EventNames) events->Unsubscribe(id, EventHandler<AppEventArgs>(this, &UIWindowBase::Refresh));
    // Cleared even when there is no manager, so the same ids can be added again.
    m_EventNames.clear();
}

// ---- Template fields ----

void UIWindowBase::ApplyFields(const nlohmann::json& fields)
{
    const std::string where = "UIWindowBase " + sceneObject().name() + ": ";
    // A null is passed over silently and, like a value of the wrong kind, leaves the present key
    // as it was.
    if (auto key = fields.find("cameraKey"); key != fields.end()) {
        if (key->is_string())
            cameraKey = key->get<std::string>();
        else if (!key->is_null())
            Log::Error(where + "cameraKey is not a text");
    }
    // The range is tested before the cast, so no value outside the enum is stored: 4 gives PopUp,
    // while 5, -1 or 2.0 is logged and the layer stays as it was.
    if (auto type = fields.find("m_UIType"); type != fields.end()) {
        if (type->is_number_integer() && *type >= 0 && *type <= static_cast<int>(UIType::PopUp))
            m_UIType = static_cast<UIType>(type->get<int>());
        else
            Log::Error(where + "m_UIType is not a layer from 0 to 4");
    }
    if (auto z = fields.find("m_PosZ"); z != fields.end()) {
        if (z->is_number())
            m_PosZ = z->get<float>();
        else
            Log::Error(where + "m_PosZ is not a number");
    }
}

void UIWindowBase::ApplyReferences(const nlohmann::json& fields, const Engine::TemplateReferences& refs)
{
    UIBase::ApplyReferences(fields, refs);
    // A key that is absent leaves its handle untouched.
    if (auto mask = fields.find("m_bgMask"); mask != fields.end())
        m_bgMask = Engine::ObjectHandle<Engine::SceneObject>(refs.Object(*mask));
    if (auto root = fields.find("m_uiRoot"); root != fields.end())
        m_uiRoot = Engine::ObjectHandle<Engine::SceneObject>(refs.Object(*root));
}

}  // namespace Quillborne::Framework::UI
