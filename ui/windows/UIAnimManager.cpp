/*
 * Runs window enter and exit animations as routines. Each Start method dispatches the start event,
 * then gives the window's animation a callback to the matching End method along with the caller's
 * own callback and parameters. The animation has to invoke that callback when it is done: the
 * status change, the completion event and the caller's callback all hang on it.
 */
#include "ui/windows/UIAnimManager.h"

#include "kernel/base/QuillborneFrameworkException.h"
#include "ui/windows/UISystemEvent.h"
#include "ui/windows/UIWindowBase.h"

namespace Quillborne::Framework::UI {

// The completion callbacks are not guarded here: a failing one goes into the routine step
// that ran it, where the engine logs it.
void UIAnimManager::StartEnterAnim(UIWindowBase* window, const UICallBack& callBack, const UIParams& objs)
{
    if (window == nullptr) throw QuillborneFrameworkException("UIAnimManager StartEnterAnim: the window is null");
    UISystemEvent::Dispatch(window, UIEvent::OnStartEnterAnim, {});
    UIAnimCallBack animComplete(this, &UIAnimManager::EndEnterAnim);
    StartRoutine(window->EnterAnim(std::move(animComplete), callBack, objs));
}

void UIAnimManager::EndEnterAnim(UIWindowBase* window, const UICallBack& callBack, const UIParams& objs)
{
    UISystemEvent::Dispatch(window, UIEvent::OnCompleteEnterAnim, {});
    window->OnCompleteEnterAnim();
    // Set after the event and the window's own hook, so those two run under the earlier status,
    // while callBack already finds the window Open.
    window->windowStatus = UIWindowBase::WindowStatus::Open;
    if (callBack) callBack(window, objs);
}

void UIAnimManager::StartExitAnim(UIWindowBase* window, const UICallBack& callBack, const UIParams& objs)
{
    if (window == nullptr) throw QuillborneFrameworkException("UIAnimManager StartExitAnim: the window is null");
    UISystemEvent::Dispatch(window, UIEvent::OnStartExitAnim, {});
    UIAnimCallBack animComplete(this, &UIAnimManager::EndExitAnim);
    StartRoutine(window->ExitAnim(std::move(animComplete), callBack, objs));
}

void UIAnimManager::EndExitAnim(UIWindowBase* window, const UICallBack& callBack, const UIParams& objs)
{
    UISystemEvent::Dispatch(window, UIEvent::OnCompleteExitAnim, {});
    window->OnCompleteExitAnim();
    window->windowStatus = UIWindowBase::WindowStatus::Close;
    // Runs last, with the status already Close; nothing here touches the window afterwards.
    if (callBack) callBack(window, objs);
}

}  // namespace Quillborne::Framework::UI
