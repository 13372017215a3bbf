/*
 * Ties the opening and closing of a window to the UI view on its own root. OnInit finds the view
 * and subscribes to its visibility signal, which writes each report to m_AnimTime. OnOpen starts
 * the showing and EnterAnim waits for its end, whereas ExitAnim both starts the hiding and waits
 * for it. Without a live view both routines call animComplete at once.
 */
#include "ui/windows/UIViewWindowBase.h"

#include "platform/engine/SceneObject.h"

namespace Quillborne::Framework::UI {
namespace {

// Walks the whole subtree, starting with the given object, so views on nested objects are hidden
// as well as the one on the root.
void HideViewsBelow(Engine::SceneObject& object)
{
    for (Engine::UIView* view : object.GetComponents<Engine::UIView>()) view->InstantHide();
    for (int i = 0; i < object.ChildCount(); ++i) HideViewsBelow(*object.GetChild(i));
}

}  // namespace

UIViewWindowBase::~UIViewWindowBase() { Unsubscribe(); }

void UIViewWindowBase::Unsubscribe()
{
    // The view may have gone before the window. While it lives its signal holds a lambda that
    // captures this, which must be removed before the window dies.
    if (Engine::UIView* view = m_View.Get(); view != nullptr && m_viewToken != 0)
        view->onVisibilityChanged().Remove(m_viewToken);
    m_viewToken = 0;
}

void UIViewWindowBase::HideAllViewsAtOnce() { HideViewsBelow(sceneObject()); }

void UIViewWindowBase::OnInit()
{
    UIWindowBase::OnInit();
    HideAllViewsAtOnce();
    // A repeated OnInit would otherwise overwrite the token of the earlier subscription and leave
    // that one on its view.
    Unsubscribe();
    isViewWindow = false;
    m_AnimTime = 0;
    m_View = Engine::ObjectHandle<Engine::UIView>(sceneObject().GetComponent<Engine::UIView>());
    if (Engine::UIView* view = m_View.Get()) {
        m_viewToken = view->onVisibilityChanged().Add([this](float time) { UpdateViewTime(time); });
        isViewWindow = true;
    }
}

void UIViewWindowBase::OnOpen()
{
    UIWindowBase::OnOpen();
    HideAllViewsAtOnce();
    if (!isViewWindow) return;
    // Set before the view starts, so that a report arriving at once is kept.
    m_AnimTime = 0;
    if (Engine::UIView* view = m_View.Get()) view->Show();
}

bool UIViewWindowBase::ViewReached(bool shown) const
{
    // The reports are asked first. If they fall short, say 0.4 while waiting for shown, the view's
    // own state and visibility decide, which covers a view that was already there and reports
    // nothing.
    if (shown ? m_AnimTime >= 1 : m_AnimTime <= 0) return true;
    const Engine::UIView* view = m_View.Get();
    if (view == nullptr) return false;
    return shown ? view->state() == Engine::UIView::State::Shown && view->visibility() >= 1
                 : view->state() == Engine::UIView::State::Hidden && view->visibility() <= 0;
}

Engine::Routine UIViewWindowBase::EnterAnim(UIAnimCallBack animComplete, UICallBack callBack, UIParams objs)
{
    if (!isViewWindow || !m_View) {
        animComplete(this, callBack, objs);
        co_await Engine::WaitForEndOfFrame{};
        co_return;
    }
    // A view not started yet has reported nothing that could be lost.
    if (m_View->state() == Engine::UIView::State::Hidden) m_AnimTime = 0;
    // The window can be destroyed while the routine is suspended, so the handle is tested after
    // each wait before a member is touched. In that case animComplete is not called.
    const Engine::ObjectHandle<UIViewWindowBase> self(this);
    while (!ViewReached(true)) {
        co_await Engine::WaitForEndOfFrame{};
        if (!self) co_return;
    }
    animComplete(this, callBack, objs);
    co_await Engine::WaitForEndOfFrame{};
}

Engine::Routine UIViewWindowBase::ExitAnim(UIAnimCallBack animComplete, UICallBack callBack, UIParams objs)
{
    if (!isViewWindow || !m_View) {
        animComplete(this, callBack, objs);
        co_await Engine::WaitForEndOfFrame{};
        co_return;
    }
    // Set before the view starts hiding, so that a report arriving at once is kept.
    m_AnimTime = 1;
    m_View->Hide();
    const Engine::ObjectHandle<UIViewWindowBase> self(this);
    // A 0 left in m_AnimTime would end this wait before the hiding began, hence the 1 above; a
    // report of 0.6 keeps the loop going.
    while (!ViewReached(false)) {
        co_await Engine::WaitForEndOfFrame{};
        if (!self) co_return;
    }
    animComplete(this, callBack, objs);
    co_await Engine::WaitForEndOfFrame{};
}

}  // namespace Quillborne::Framework::UI
